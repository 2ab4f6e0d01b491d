// The buttons' column: transparent buttons over the wallpaper, link labels,
// glyph buttons as push buttons, check boxes and radio buttons, and the
// balloon hint window, in their main states.
#include <algorithm>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "base/IniFile.h"
#include "controls/CoolButton.h"
#include "controls/MyHintWindow.h"
#include "controls/TransparentButton.h"
#include "controls/UrlLabel.h"
#include "engine/SkinFonts.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Timer.h"

using namespace controls;

namespace {

// Builds one column of sample controls in fixed rows under a parent window and hands every sample
// to the caller by name through made. BuildButtonSection prepares the shared hint style, then
// calls the row builders from top to bottom; from the first glyph row on, each top comes from the
// row before. Looks that need a window on the screen are put off: SetState only collects buttons
// to be pressed, and the afterShow timer calls ShowAfterTheWindow until the parent shows. The
// vectors and pointers at file scope keep everything alive for that later moment.
const wchar_t* const kSkinset = L"Skinset_DEFxDEF";

// The controls live as long as the program.
std::vector<std::unique_ptr<ui::TControl>> owned;
// Held apart from owned because ShowAfterTheWindow has to reach it by its own type. It must exist
// before the timer does, since the timer's handler uses it without a check.
std::unique_ptr<TMyHintWindow> hint;
std::unique_ptr<ui::TTimer> afterShow;
// SetState fills this while the rows are built and ShowAfterTheWindow reads it later. The pointers
// stay good because owned never lets a button go before the program ends.
std::vector<TTransparentButton*> pressed;  // not owned
// In client coordinates of the parent; ShowAfterTheWindow turns it into a screen position.
int hintTop = 0;                           // where the cursor the hint points at stands

// Ownership goes to owned at once, so the returned pointer is for setting up only and must not be
// deleted. T needs a default constructor and must derive from ui::TControl.
template <class T>
T* Make(ui::TWinControl* parent) {
  auto c = std::make_unique<T>();
  T* p = c.get();
  owned.push_back(std::move(c));
  p->SetParent(parent);
  return p;
}

// A font of the default skin on a control: its text colour, and the hover colour it gives.
ui::TColor ApplySkinFont(const wchar_t* key, ui::TFont& font) {
  // Static, so the file object is made on the first call and serves all later ones.
  static base::TMemIniFile ini(GallerySkinFile(L"skin.ini"));
  TFontParam f;
  ReadSkinFont(ini, kSkinset, key, f);
  font.SetName(f.Name);
  font.SetSize(f.Size);
  // Only bold and italic are carried over; other bits in the skin's style are dropped.
  ui::TFontStyles s = 0;
  if (f.Style & fpBold) s |= ui::fsBold;
  if (f.Style & fpItalic) s |= ui::fsItalic;
  font.SetStyle(s);
  font.SetColor(static_cast<ui::TColor>(SkinColorToRGB(f.Color, 0)));
  // The font has room for one colour, so the hover colour goes back to the caller, which passes it
  // to SetActiveColor.
  return static_cast<ui::TColor>(SkinColorToRGB(f.ActiveColor, 0));
}

// The caption is 14 high, and rows put their controls 16 or more below y. It is not entered in
// made, so the caller's list holds the samples only.
void RowCaption(ui::TWinControl* parent, int y, const wchar_t* text) {
  auto* l = Make<ui::TLabel>(parent);
  l->Font().SetName(L"Tahoma");
  l->Font().SetStyle(ui::fsBold);
  l->SetCaption(text);
  l->SetBounds(8, y, 380, 14);
}

void Add(std::vector<TGalleryControl>& made, const std::wstring& name, ui::TControl* c) {
  made.push_back(TGalleryControl{name, c});
}

// The tables fill this by position, so the order of the fields matters: {L"Disabled", false,
// false, false, true} is not hovered, not pressed, not enabled, but checked.
struct TState {
  const wchar_t* caption;
  bool hovered, pressed, enabled, checked;
};

// Hover, enabled and checked are set at once; pressed waits, because it is given by a message to
// the button's window. Link labels and glyph buttons come through here too, as they convert to
// TTransparentButton.
void SetState(TTransparentButton* b, const TState& s) {
  b->SetHovered(s.hovered);
  b->SetEnabled(s.enabled);
  b->SetChecked(s.checked);
  if (s.pressed) pressed.push_back(b);
}

void BuildTransparentRow(ui::TWinControl* parent, int y, std::vector<TGalleryControl>& made) {
  RowCaption(parent, y, L"Transparent button over the wallpaper");
  auto* wall = Make<ui::TImage>(parent);
  wall->Picture().LoadFromFile(GallerySkinFile(L"wallpaper.jpg"));
  wall->Stretch = true;
  // Covers y + 16 to y + 50. The buttons start at y + 22, inside the picture, so it shows through
  // them.
  wall->SetBounds(8, y + 16, 384, 34);
  const TState states[] = {{L"&Normal", false, false, true, true},
                           {L"Hovered", true, false, true, true},
                           {L"Pressed", false, true, true, true},
                           {L"Disabled", false, false, false, true}};
  int x = 14;
  for (const auto& s : states) {
    auto* b = Make<TTransparentButton>(parent);
    ui::TColor active = ApplySkinFont(L"ButtonFont", b->Font());
    b->SetActiveColor(active);
    b->SetCaption(s.caption);
    // Passes the button's own size back and so only moves it. The width is read after font and
    // caption are set, since the next place is counted from it: a button 75 wide at 14 puts the
    // next one at 14 + 75 + 16 = 105.
    b->SetBounds(x, y + 22, b->Width(), b->Height());
    SetState(b, s);
    Add(made, std::wstring(L"transparent button ") + s.caption, b);
    x += b->Width() + 16;
  }
}

// Two lines: the three states at y + 18, then the right-to-left and the wrapped label side by side
// at y + 40. The wrapped one is 40 high, so the block ends at y + 80.
void BuildLinkRows(ui::TWinControl* parent, int y, std::vector<TGalleryControl>& made) {
  RowCaption(parent, y, L"Link label");
  const TState states[] = {{L"www.example.org", false, false, true, true},
                           {L"Hovered link", true, false, true, true},
                           {L"Disabled link", false, false, false, true}};
  int x = 12;
  for (const auto& s : states) {
    auto* l = Make<TUrlLabel>(parent);
    l->SetActiveColor(ApplySkinFont(L"UrlLabelFont", l->Font()));
    l->SetCaption(s.caption);
    l->SetBounds(x, y + 18, l->Width(), l->Height());
    SetState(l, s);
    Add(made, std::wstring(L"link label ") + s.caption, l);
    x += l->Width() + 16;
  }
  // Right-to-left reading, right aligned at the column's right side.
  auto* rtl = Make<TUrlLabel>(parent);
  rtl->SetActiveColor(ApplySkinFont(L"UrlLabelFont", rtl->Font()));
  rtl->SetBiDiMode(ui::bdRightToLeft);
  rtl->SetAlignment(ui::taLeftJustify);  // mirrored: keeps its right edge
  // 200 + 190 puts the right edge at 390 before the caption comes in.
  rtl->SetBounds(200, y + 40, 190, 17);
  rtl->SetCaption(L"Right-to-left link (mirrored)");
  Add(made, L"link label right-to-left", rtl);
  // Word wrap with the text centred.
  auto* wrap = Make<TUrlLabel>(parent);
  wrap->SetActiveColor(ApplySkinFont(L"UrlLabelFont", wrap->Font()));
  // Without this the label could fit itself to the text; the box has to stay 150 wide for the
  // caption to wrap.
  wrap->SetAutoSize(false);
  wrap->SetWordWrap(true);
  wrap->SetAlignment(ui::taCenter);
  wrap->SetLayout(ui::tlCenter);
  wrap->SetBounds(12, y + 40, 150, 40);
  wrap->SetCaption(L"A wrapped link label, centred over two lines");
  wrap->SetHovered(true);
  Add(made, L"link label wrapped and hovered", wrap);
}

// Answers the top of the next row; buttons that do not fit the column's width go on a second line.
int BuildGlyphRow(ui::TWinControl* parent, int y, const wchar_t* title, const wchar_t* strip,
                  TCoolButtonMode mode, const TState (&states)[4], std::vector<TGalleryControl>& made) {
  RowCaption(parent, y, title);
  // x and top are the place of the next button, bottom the lowest edge so far in the whole row.
  int x = 8, top = y + 18, bottom = top;
  for (const auto& s : states) {
    auto* b = Make<TCoolButton>(parent);
    b->SetActiveColor(ApplySkinFont(L"ButtonFont", b->Font()));
    b->SetMode(mode);  // before the strip: the cell width follows the mode
    b->LoadGlyphFromFile(GallerySkinFile(strip));
    b->SetCaption(s.caption);
    // 392 is the right limit. With y = 166 the first line starts at 184; if its buttons are 30
    // high and the next would end at 400, that one goes to x = 8, top = 214 + 4 = 218, and the row
    // answers 218 + 30 + 10 = 258 instead of 224.
    if (x + b->Width() > 392) {
      x = 8;
      top = bottom + 4;
    }
    b->SetBounds(x, top, b->Width(), b->Height());
    bottom = std::max(bottom, top + b->Height());
    SetState(b, s);
    Add(made, std::wstring(title) + L" " + s.caption, b);
    x += b->Width() + 10;
  }
  return bottom + 10;
}

void BuildGlyphOnlyRow(ui::TWinControl* parent, int y, std::vector<TGalleryControl>& made) {
  RowCaption(parent, y, L"Glyph button without caption");
  struct {
    const wchar_t* strip;
    bool hovered, enabled;
  } buttons[] = {{L"tray.bmp", false, true}, {L"tray.bmp", true, true},   {L"help.bmp", false, true},
                 {L"help.bmp", true, true},  {L"close.bmp", false, true}, {L"close.bmp", false, false}};
  int x = 8;
  for (const auto& g : buttons) {
    auto* b = Make<TCoolButton>(parent);
    b->LoadGlyphFromFile(GallerySkinFile(g.strip));
    b->SetBounds(x, y + 18, b->Width(), b->Height());
    b->SetHovered(g.hovered);
    b->SetEnabled(g.enabled);
    // The file name and state make the name: {L"close.bmp", false, false} becomes "glyph only
    // close.bmp disabled". Hovered is tested first, so it would win over disabled.
    Add(made,
        std::wstring(L"glyph only ") + g.strip +
            (g.hovered   ? L" hovered"
             : g.enabled ? L""
                         : L" disabled"),
        b);
    x += b->Width() + 12;
  }
}

// Things a shown window gives: the pressed look and the hint popup at its place.
// Other columns may run messages while they are built: wait for the window.
void ShowAfterTheWindow(ui::TWinControl* parent) {
  // Returning here leaves the timer on, so the next tick tries again.
  if (!parent->Showing()) return;
  // Off before anything else, so the steps below run only once.
  afterShow->SetEnabled(false);
  // BM_SETSTATE gives the pushed look without a click, and it stays until it is cleared.
  for (TTransparentButton* b : pressed) SendMessageW(b->Handle(), BM_SETSTATE, TRUE, 0);
  POINT cursor = parent->ClientToScreen(POINT{24, hintTop});
  SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  hint->ActivateHintAt(L"Next step##Goes on to the next page of the installation.", cursor, screen, 0);
}

}  // namespace

void BuildButtonSection(ui::TWinControl* parent, std::vector<TGalleryControl>& made) {
  // The default skin's balloon hints (Interface BallonHintStyle=1).
  SetupHintWindow(1, 3, true, ui::taLeftJustify, 255);
  // The style and the tip picture are set before the hint window is made further down.
  HintTipBitmap().LoadFromFile(GallerySkinFile(L"hint_tip.bmp"));
  HintTipBitmap().SetTransparent(true);

  // The first two rows have fixed heights and so fixed tops: the first ends at 8 + 50 = 58, the
  // second at 72 + 80 = 152. The glyph rows may wrap, so from there on y is carried along.
  BuildTransparentRow(parent, 8, made);
  BuildLinkRows(parent, 72, made);
  const TState push[4] = {{L"&Next", false, false, true, true},
                          {L"Hovered", true, false, true, true},
                          {L"Pressed", false, true, true, true},
                          {L"Disabled", false, false, false, true}};
  int y = BuildGlyphRow(parent, 166, L"Glyph button", L"right.bmp", cmButton, push, made);
  const TState check[4] = {{L"Checked", false, false, true, true},
                           {L"Unchecked", false, false, true, false},
                           {L"Hovered", true, false, true, false},
                           {L"Disabled", false, false, false, true}};
  y = BuildGlyphRow(parent, y, L"Check box", L"liccheck.bmp", cmCheckBox, check, made);
  const TState radio[4] = {{L"Checked", false, false, true, true},
                           {L"Unchecked", false, false, true, false},
                           {L"Pressed", false, true, true, false},
                           {L"Disabled", false, false, false, false}};
  y = BuildGlyphRow(parent, y, L"Radio button", L"checktg.bmp", cmRadioButton, radio, made);
  BuildGlyphOnlyRow(parent, y, made);

  RowCaption(parent, y + 64, L"Hint window (balloon, with heading)");
  // With y = 400 the caption stands at 464 to 478 and the cursor at 590, which leaves 112 for the
  // balloon between them.
  hintTop = y + 190;  // the balloon stands above the cursor, below its caption
  hint = std::make_unique<TMyHintWindow>();
  Add(made, L"hint window", hint.get());
  // Made last, when hint and hintTop are ready. The handler keeps the bare parent pointer, so the
  // parent must live until the timer has done its work.
  afterShow = std::make_unique<ui::TTimer>(10);
  afterShow->OnTimer = [parent] { ShowAfterTheWindow(parent); };
}
