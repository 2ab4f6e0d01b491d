// The list column: check list boxes in radio and check mode (checked,
// grayed, disabled item, disabled list, right to left), the text memo with
// RTF and with plain text, the tree view, and the viewer's picture.
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "controls/CoolCheckListBox.h"
#include "controls/CoolImage.h"
#include "controls/CoolTreeView.h"
#include "controls/RichViewFm.h"
#include "controls/SmartMemo.h"
#include "ui/Label.h"

using namespace controls;

namespace {

// Everything the column makes lives as long as the program.
std::vector<std::unique_ptr<ui::TControl>>& Owned() {
  // Made by the first call and destroyed at program exit, taking the controls with it.
  static std::vector<std::unique_ptr<ui::TControl>> owned;
  return owned;
}

// Bounds come before the parent, so a control enters the window at its final place. An empty name
// keeps it out of made; Owned() has it either way, and the returned pointer must not be deleted.
template <class T>
T* Make(ui::TWinControl* parent, std::vector<TGalleryControl>& made, const std::wstring& name, int x, int y,
        int w, int h) {
  auto c = std::make_unique<T>();
  c->SetBounds(x, y, w, h);
  c->SetParent(parent);
  T* p = c.get();
  Owned().push_back(std::move(c));
  if (!name.empty()) made.push_back(TGalleryControl{name, p});
  return p;
}

void Caption(ui::TWinControl* parent, const std::wstring& text, int x, int y) {
  // Make wants a list, but a caption is no sample: the empty name means nothing is ever put into
  // this one.
  std::vector<TGalleryControl> none;
  auto* l = Make<ui::TLabel>(parent, none, L"", x, y, 190, 14);
  l->SetCaption(text);
}

// The default skin's check-list fonts and colours.
TCoolCheckListBox* CheckList(ui::TWinControl* parent, std::vector<TGalleryControl>& made,
                             const std::wstring& name, int x, int y, int w, int h) {
  auto* list = Make<TCoolCheckListBox>(parent, made, name, x, y, w, h);
  ui::TFont caption;
  caption.SetName(L"Tahoma");
  caption.SetStyle(ui::fsBold);
  caption.SetSize(9);
  // Colours are written blue, green, red: 0x00603A1F is red 0x1F, green 0x3A, blue 0x60, a dark
  // blue, and 0x003DA3E8 below is an orange.
  caption.SetColor(0x00603A1F);
  list->SetCaptionFont(caption);
  // The captions have a font of their own, so this size of 7 does not touch their 9.
  list->Font().SetSize(7);
  list->Font().SetColor(0x00505050);
  list->SetActiveCaptionTextColor(0x003DA3E8);
  list->SetActiveInfoTextColor(0x00A46534);
  list->SetColor(ui::clWhite);
  list->LoadGlyphFromFile(GallerySkinFile(L"checktg.bmp"));
  return list;
}

// The item height is worked out anew once, after the last item and after CheckList has set the
// fonts.
void AddPresets(TCoolCheckListBox* list, const std::vector<std::wstring>& items) {
  for (const auto& item : items) list->Add(item);
  list->ResetItemHeight();
}

}  // namespace

// The places are fixed numbers: every caption is followed by its control 16 lower. Pairs share the
// width, 4 to 196 and 202 to 394, which is also where a control 390 wide at 4 ends. A block that
// grows needs all those below it moved.
void BuildListSection(ui::TWinControl* parent, std::vector<TGalleryControl>& made) {
  const int w = 390;
  // The memo and the tree take their contents into their windows.
  parent->HandleNeeded();
  Caption(parent, L"Check list, radio mode", 4, 2);
  auto* radio = CheckList(parent, made, L"check list radio", 4, 18, w, 148);
  AddPresets(radio, {L"Standard##The programs most people want", L"Full##Every program of the set",
                     L"Minimal##Only what the system needs"});
  // Items count from 0, so both calls point at "Full": one chooses it, the other makes it the
  // current row.
  radio->SetSelectedIndex(1);
  radio->SetItemIndex(1);

  Caption(parent, L"Check list, check mode: grayed, disabled item", 4, 170);
  auto* check = CheckList(parent, made, L"check list check mode", 4, 186, w, 148);
  // The radio list above leaves this alone, so radio mode is what CheckList gives and check mode
  // has to be asked for.
  check->AsRadioGroup = false;
  check->AllowGrayed = true;
  AddPresets(check, {L"Checked##A chosen program", L"Grayed##Partly chosen", L"Disabled##Cannot be changed"});
  // States go by item index, so they can only be set once AddPresets has filled the list.
  check->SetState(0, ui::cbChecked);
  check->SetState(1, ui::cbGrayed);
  check->SetItemEnabled(2, false);

  Caption(parent, L"Disabled list", 4, 338);
  auto* disabled = CheckList(parent, made, L"check list disabled", 4, 354, 192, 108);
  AddPresets(disabled, {L"Checked##Embossed", L"Unchecked"});
  disabled->SetChecked(0, true);
  disabled->SetEnabled(false);
  Caption(parent, L"Right to left", 202, 338);
  auto* rtl = CheckList(parent, made, L"check list right to left", 202, 354, 192, 108);
  rtl->SetBiDiMode(ui::bdRightToLeft);
  AddPresets(rtl, {L"Checked##Mirrored", L"Unchecked"});
  rtl->SetChecked(0, true);

  Caption(parent, L"Memo with RTF, memo with plain text", 4, 466);
  auto* rich = Make<TSmartMemo>(parent, made, L"memo rtf", 4, 482, 192, 90);
  rich->SetFontName(L"Tahoma");
  rich->SetFontSize(8);
  rich->UpdateText(true);
  // Turned on before loading, so that it already holds when the text with its web address comes
  // in.
  rich->SetAutoUrlDetect(true);
  rich->LoadFromBytes(
      "{\\rtf1\\ansi {\\b Licence}\\par Read the {\\i whole} text before you go on.\\par "
      "See http://www.example.com/}",
      true);
  auto* plain = Make<TSmartMemo>(parent, made, L"memo plain", 202, 482, 192, 90);
  plain->SetFontName(L"Tahoma");
  plain->SetFontSize(8);
  plain->SetFontColor(0x00505050);
  plain->UpdateText(false);
  // The last line opens like RTF; read as RTF it would not appear as written, so it shows that
  // this memo takes the text literally.
  plain->LoadFromText(L"Readme\r\nA plain text file, shown as its bytes say.\r\n{\\rtf1 stays raw}");

  Caption(parent, L"Tree view", 4, 576);
  auto* tree = Make<TCoolTreeView>(parent, made, L"tree view", 4, 592, w, 84);
  tree->SetColor(ui::clWhite);
  // A null parent makes a top-level node; the returned handle is the parent for its children.
  HTREEITEM office = tree->AddChild(nullptr, L"Office");
  tree->AddChild(office, L"Text editor");
  tree->AddChild(office, L"Spreadsheet");
  HTREEITEM tools = tree->AddChild(nullptr, L"Tools");
  tree->AddChild(tools, L"Archiver");
  // Opened only after the children are added, as a node without children has nothing to open.
  tree->Expand(office, true);
  tree->Expand(tools, true);
  tree->Select(office);

  Caption(parent, L"Viewer picture (reduced, centred)", 4, 680);
  auto* shot = Make<TCoolImage>(parent, made, L"viewer picture", 4, 696, w, 60);
  // The fitting rules are set first, so the picture is loaded into a frame that already knows how
  // to show it.
  shot->SetCenter(true);
  shot->SetProportional(true);
  shot->SetStretch(stReduce);
  shot->Picture().LoadFromFile(GallerySkinFile(L"leftwiz_logo.bmp"));
}
