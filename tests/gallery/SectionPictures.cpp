// The picture column: stage labels, the running indicator, progress bars and
// marquees, text labels, pictures and icons, each in its main states.
#include <memory>

#include "Gallery.h"
#include "controls/CheckLabel.h"
#include "controls/CoolImage.h"
#include "controls/IconImage.h"
#include "controls/MyProgress.h"
#include "controls/ProgressImage.h"
#include "controls/ShadowLabel.h"
#include "controls/UnicodeLabel.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Panel.h"

using namespace controls;

namespace {

// Everything the column makes lives as long as the program.
std::vector<std::unique_ptr<ui::TControl>>& Kept() {
  // Made by the first Make call and kept until the program exits.
  static std::vector<std::unique_ptr<ui::TControl>> kept;
  return kept;
}

// The bytes run blue, green, red: red 31, green 58, blue 96.
const ui::TColor kDarkBlue = static_cast<ui::TColor>(0x00603A1F);
const ui::TColor kText = static_cast<ui::TColor>(0x00303030);

// Sets the place only, so a control keeps its own size unless the caller gives bounds. Kept() owns
// it; the returned pointer is for setting up.
template <typename T>
T* Make(ui::TWinControl* parent, int x, int y) {
  auto c = std::make_unique<T>();
  T* p = c.get();
  p->SetLeft(x);
  p->SetTop(y);
  p->SetParent(parent);
  Kept().push_back(std::move(c));
  return p;
}

// Make plus an entry in made. Captions and background panels use Make directly and so stay out of
// the caller's list.
template <typename T>
T* Show(ui::TWinControl* parent, std::vector<TGalleryControl>& made, const wchar_t* name, int x, int y) {
  T* c = Make<T>(parent, x, y);
  made.push_back({name, c});
  return c;
}

void Caption(ui::TWinControl* parent, int x, int y, const wchar_t* text, ui::TColor colour = ui::clBtnText) {
  auto* l = Make<ui::TLabel>(parent, x, y);
  l->Font().SetName(L"Tahoma");
  l->Font().SetSize(7);
  l->Font().SetColor(colour);
  l->SetCaption(text);
}

// A horizontal two-row glyph turned into the two columns of a vertical bar.
std::unique_ptr<ui::TBitmap> Transposed(const std::wstring& file) {
  ui::TBitmap src;
  // A null answer makes the callers leave out the vertical sample, which then has no entry in made
  // either.
  if (!src.LoadFromFile(file)) return nullptr;
  auto dst = std::make_unique<ui::TBitmap>(src.Height(), src.Width());
  // A quarter turn to the left: source (x, y) goes to (y, width - 1 - x). In a strip of 10 by 2,
  // (0, 0) lands at (0, 9) and (9, 1) at (1, 0), so the left end becomes the bottom and each row a
  // column. That puts the source's top-left pixel at the bottom left, where the transparent colour
  // is read, hence the correction after the loop.
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      dst->Canvas().SetPixel(y, src.Width() - 1 - x, static_cast<ui::TColor>(src.PixelRGB(x, y)));
  // The bar takes its transparent colour from the bottom-left pixel: keep the source's there.
  dst->Canvas().SetPixel(0, dst->Height() - 1, static_cast<ui::TColor>(src.PixelRGB(0, src.Height() - 1)));
  // GDI may hold drawing calls back in a batch; this completes them before the bitmap's bits are
  // read in another way.
  GdiFlush();
  return dst;
}

// The labels are children of the dark panel, so the table's places count from its corner: with top
// = 4, the label at (8, 6) stands at (16, 24) in the parent.
void BuildStageLabels(ui::TWinControl* parent, std::vector<TGalleryControl>& made, int top) {
  Caption(parent, 8, top, L"Stage labels: done (after its animation), current, ahead; right-aligned");
  auto* dark = Make<ui::TPanel>(parent, 8, top + 14);
  dark->SetBounds(8, top + 14, 384, 66);
  dark->SetColor(kDarkBlue);
  struct TStage {
    const wchar_t* caption;
    TCheckState state;
    int x, y;
    // When set, x above is the label's right edge instead of its left.
    bool right;
  };
  const TStage stages[] = {{L"Welcome", csAfter, 8, 6, false},
                           {L"Choice of programs", csCurrent, 8, 26, false},
                           {L"Installation", csBefore, 8, 46, false},
                           {L"Finish (right-aligned)", csCurrent, 376, 26, true}};
  for (const TStage& s : stages) {
    auto* l = Show<TCheckLabel>(dark, made, s.caption, s.x, s.y);
    l->LoadBulbImgFromFile(GallerySkinFile(L"bulb.bmp"));
    l->SetNormalColor(static_cast<ui::TColor>(0x00E0E0E0));
    // Has to come before the caption: the box from 366 to 376 and the alignment settle which edge
    // stays put when the text widens the label.
    if (s.right) {
      l->SetAlignment(ui::taRightJustify);
      l->SetBounds(s.x - 10, s.y, 10, 16);  // grows to the left from its right edge
    }
    l->SetCaption(s.caption);
    // Last, so that the change of state meets a label that already has its picture and text.
    l->SetCheckState(s.state);
  }
}

void BuildProgress(ui::TWinControl* parent, std::vector<TGalleryControl>& made, int top) {
  Caption(parent, 8, top, L"Running indicator; bars at 0, 50, 100 %; marquee; vertical bar, marquee");
  auto* running = Show<TProgressImage>(parent, made, L"running indicator", 8, top + 16);
  running->LoadPictImgFromFile(GallerySkinFile(L"prcheck.bmp"));
  auto* stopped = Show<TProgressImage>(parent, made, L"running indicator, stopped", 200, top + 16);
  stopped->LoadPictImgFromFile(GallerySkinFile(L"prcheck.bmp"));
  stopped->SetPictSpacing(4);
  stopped->SetActive(false);
  // The timer is off and the steps are made by hand, so the indicator stands at the same step in
  // every run.
  for (int i = 0; i < 6; ++i) stopped->TimerTick();

  const int percents[] = {0, 50, 100};
  const wchar_t* names[] = {L"bar at 0 %", L"bar at 50 %", L"bar at 100 %"};
  // names and percents are read with the same index. The bars are 14 high and 18 apart: with top =
  // 92 they stand at 126, 144 and 162 and end at 176, above the marquee at 182.
  for (int i = 0; i < 3; ++i) {
    auto* bar = Show<TMyProgress>(parent, made, names[i], 8, top + 34 + i * 18);
    bar->LoadGlyphFromFile(GallerySkinFile(i == 1 ? L"progress_grp.bmp" : L"progress_all.bmp"));
    // Off before the bounds, so that the 300 by 14 given next is not replaced by a size of the
    // bar's own choosing.
    bar->AutoSize = false;
    bar->SetBounds(8, top + 34 + i * 18, 300, 14);
    bar->SetProgress(percents[i]);
  }
  auto* marquee = Show<TMyProgress>(parent, made, L"marquee", 8, top + 90);
  marquee->SetKind(pkHorizontalMarcue);
  marquee->LoadGlyphFromFile(GallerySkinFile(L"loading.bmp"));
  marquee->SetActive(true);

  if (auto glyph = Transposed(GallerySkinFile(L"progress_all.bmp"))) {
    auto* vertical = Show<TMyProgress>(parent, made, L"vertical bar at 70 %", 330, top + 16);
    vertical->SetKind(pkVerticalBar);
    vertical->SetGlyph(*glyph);
    vertical->AutoSize = false;
    // Beside the horizontal bars, which end at 8 + 300 = 308; this one takes 330 to 344 and the
    // vertical marquee 356 to 368. Both end at top + 106, the lowest point of the block.
    vertical->SetBounds(330, top + 16, 14, 90);
    vertical->SetProgress(70);
  }
  if (auto glyph = Transposed(GallerySkinFile(L"loading.bmp"))) {
    auto* vertical = Show<TMyProgress>(parent, made, L"vertical marquee", 356, top + 16);
    vertical->SetKind(pkVerticalMarcue);
    vertical->SetGlyph(*glyph);
    vertical->AutoSize = false;
    vertical->SetBounds(356, top + 16, 12, 90);
    vertical->SetActive(true);
  }
}

// Gives the look the shadow labels share and returns the label, so a caller overrides only what
// its sample is about: leftTop replaces the shadow's place, size and colour and keeps the font.
TShadowLabel* ShadowText(ui::TWinControl* parent, std::vector<TGalleryControl>& made, const wchar_t* name,
                         int x, int y, const wchar_t* caption) {
  auto* l = Show<TShadowLabel>(parent, made, name, x, y);
  l->SetTransparent(true);
  l->Font().SetName(L"Tahoma");
  l->Font().SetSize(9);
  l->Font().SetColor(kText);
  l->SetShadowColor(static_cast<ui::TColor>(0x00D8D8D8));
  l->SetShadowPos(spRightBottom);
  l->SetCaption(caption);
  return l;
}

void BuildTextLabels(ui::TWinControl* parent, std::vector<TGalleryControl>& made, int top) {
  Caption(parent, 8, top, L"Shadow labels: bottom right, top left, clickable, disabled; plain labels");
  ShadowText(parent, made, L"shadow label, bottom right", 8, top + 16, L"Total progress: 42 %");
  auto* leftTop =
      ShadowText(parent, made, L"shadow label, top left", 200, top + 16, L"Shadow to the top left");
  leftTop->SetShadowPos(spLeftTop);
  leftTop->SetShadowSize(2);
  leftTop->SetShadowColor(ui::clWhite);
  auto* link = ShadowText(parent, made, L"shadow label, clickable", 8, top + 36, L"Clickable (hand cursor)");
  link->Font().SetStyle(ui::fsUnderline);
  link->Font().SetColor(static_cast<ui::TColor>(0x00A46534));
  link->SetClickable(true);
  link->ClickSnd = GallerySkinFile(L"click.wav");
  auto* off = ShadowText(parent, made, L"shadow label, disabled", 200, top + 36, L"Disabled & greyed");
  off->SetShadowSize(0);
  off->SetEnabled(false);

  auto* dark = Make<ui::TPanel>(parent, 8, top + 56);
  dark->SetBounds(8, top + 56, 384, 30);
  dark->SetColor(kDarkBlue);
  // The parent is the panel, so (8, 4) counts from the panel's corner.
  auto* big = ShadowText(dark, made, L"shadow label, big caption", 8, 4, L"Installing the programs");
  big->Font().SetSize(15);
  big->Font().SetStyle(ui::fsBold);
  big->Font().SetColor(ui::clWhite);
  // Each part is about half of kDarkBlue's (0x60 to 0x30, 0x3A to 0x1D, 0x1F to 0x10), so the
  // shadow is still darker than the panel.
  big->SetShadowColor(static_cast<ui::TColor>(0x00301D10));

  auto* wrapped = Show<TUnicodeLabel>(parent, made, L"plain label, word ellipsis", 8, top + 92);
  wrapped->Font().SetColor(kText);
  // The box must stay 180 by 28: a label that grew with its text would have nothing to cut and so
  // no dots to show.
  wrapped->SetAutoSize(false);
  wrapped->SetWordWrap(true);
  wrapped->EllipsisPosition = epEndEllipsis;
  wrapped->SetBounds(8, top + 92, 180, 28);
  wrapped->SetCaption(
      L"A long description that wraps onto a second line and is then cut with dots at the end");
  auto* rtl = Show<TUnicodeLabel>(parent, made, L"plain label, right-to-left reading", 200, top + 92);
  rtl->Font().SetColor(kText);
  rtl->RightToLeftReading = true;
  // The exclamation mark has no direction of its own, so right-to-left reading moves it to the
  // left end; that is how the setting can be seen with Latin text.
  rtl->SetCaption(L"Right-to-left reading!");
  auto* grey = Show<TUnicodeLabel>(parent, made, L"plain label, disabled", 200, top + 108);
  grey->SetCaption(L"Disabled plain label");
  grey->SetEnabled(false);
}

void BuildPictures(ui::TWinControl* parent, std::vector<TGalleryControl>& made, int top) {
  Caption(parent, 8, top, L"Pictures: transparent, opaque; reduced; JPEG; out of shape; icons");
  auto* logo = Show<TCoolImage>(parent, made, L"picture, transparent logo", 8, top + 16);
  logo->SetAutoSize(true);
  logo->SetTransparent(true);
  logo->LoadImgFromFile(GallerySkinFile(L"top_logo.bmp"));
  auto* opaque = Show<TCoolImage>(parent, made, L"picture, opaque logo", 200, top + 16);
  opaque->SetAutoSize(true);
  // The same file as the transparent logo to its left, so the two differ only in the transparency
  // setting.
  opaque->LoadImgFromFile(GallerySkinFile(L"top_logo.bmp"));

  auto* reduced = Show<TCoolImage>(parent, made, L"picture, reduced and centred", 8, top + 70);
  reduced->SetBounds(8, top + 70, 120, 90);
  reduced->SetStretch(stReduce);
  reduced->SetProportional(true);
  reduced->SetCenter(true);
  reduced->SetTransparent(true);
  reduced->LoadImgFromFile(GallerySkinFile(L"big_logo.bmp"));
  auto* jpeg = Show<TCoolImage>(parent, made, L"picture, JPEG stretched proportionally", 136, top + 70);
  jpeg->SetBounds(136, top + 70, 120, 90);
  jpeg->SetStretch(stAlwas);
  jpeg->SetProportional(true);
  jpeg->SetCenter(true);
  // Goes in through Picture(), whereas the bitmaps around it use LoadImgFromFile.
  jpeg->Picture().LoadFromFile(GallerySkinFile(L"wallpaper.jpg"));
  auto* distorted = Show<TCoolImage>(parent, made, L"picture, stretched out of shape", 264, top + 70);
  distorted->SetBounds(264, top + 70, 128, 40);
  // Proportional is not set here, so width and height are stretched each by its own factor to fill
  // 128 by 40.
  distorted->SetStretch(stAlwas);
  distorted->SetTransparent(true);
  distorted->LoadImgFromFile(GallerySkinFile(L"big_logo.bmp"));

  // Static because the icons are given its address and go on using it after this function returns.
  static ui::TImageList groups(22, 22);
  ui::TBitmap strip;
  // If the strip cannot be loaded the list stays empty, the loop below does not run and the column
  // has no icons.
  if (strip.LoadFromFile(GallerySkinFile(L"group_big.bmp"))) {
    strip.SetTransparent(true);
    groups.Add(strip);
  }
  // At most five icons, 26 apart: the fifth starts at 264 + 4 * 26 = 368 and ends at 390, within
  // the column. Those after the first share one name in made, so names are not unique.
  for (int i = 0; i < groups.Count() && i < 5; ++i) {
    auto* icon =
        Show<TIconImage>(parent, made, i == 0 ? L"icon" : L"icon, clickable", 264 + i * 26, top + 120);
    icon->SetImages(&groups);
    icon->SetImageIndex(i);
    icon->SetClickable(i > 0);
    icon->ClickSnd = GallerySkinFile(L"click.wav");
  }
}

}  // namespace

// The tops are fixed and fit the heights closely: the stage labels end at 84, the progress block
// at 92 + 106 = 198, the text labels at 206 + 92 + 28 = 326. If a block grows, the tops after it
// must follow.
void BuildPictureSection(ui::TWinControl* parent, std::vector<TGalleryControl>& made) {
  BuildStageLabels(parent, made, 4);
  BuildProgress(parent, made, 92);
  BuildTextLabels(parent, made, 206);
  BuildPictures(parent, made, 338);
}
