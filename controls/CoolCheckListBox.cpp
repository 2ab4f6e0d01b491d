/*
 * Keeps and paints a list whose items have a check picture, a caption and optional wrapped info
 * text, both taken from the item's text by splitting it at a separator. Check state, flags and the
 * caller's data sit in a wrapper made on first need, owned by FWrapperList and reached through the
 * item's data word. Mouse and space bar both end in ToggleItem, whose state changes invalidate the
 * check column and so lead back to drawing through WndProc. One height serves all items; it is
 * measured from the texts at the current width, and DrawTexts must lay them out with the same
 * fonts, flags and margins.
 */
#include "controls/CoolCheckListBox.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "controls/FlatFrame.h"
#include "engine/CommonProc.h"

namespace controls {

namespace {

// The band between the flat frame and the items.
constexpr int ListBorderWidth = 10;

// The caption and info lines of an item: DrawText flags shared by measuring and drawing.
constexpr UINT CaptionFlags = DT_END_ELLIPSIS | DT_NOPREFIX;
constexpr UINT InfoFlags = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;

// The rectangle is a copy, so DT_CALCRECT leaves the caller's alone. Its width is the limit at
// which text with DT_WORDBREAK wraps.
int TextBlockHeight(HDC dc, HFONT font, const std::wstring& text, RECT r, UINT flags) {
  base::TSelectObject sel(dc, font);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
  return r.bottom - r.top;
}

}  // namespace

TCoolCheckListBox::TCoolCheckListBox()
    : FCaptionFont(std::make_unique<ui::TFont>()),
      FGlyph(std::make_unique<ui::TBitmap>()),
      FFocusGlyph(std::make_unique<ui::TBitmap>()) {
  Style = ui::lbOwnerDrawFixed;
  // The caption font starts as a copy of the list's font, bold and 2 sizes larger. It is separate
  // from then on: FontChanged does not carry later changes over to it.
  FCaptionFont->Assign(Font());
  FCaptionFont->SetStyle(FCaptionFont->Style() | ui::fsBold);
  FCaptionFont->SetSize(FCaptionFont->Size() + 2);
}

TCoolCheckListBox::~TCoolCheckListBox() {
  // Makes DrawCoolItem return at once if a draw request still arrives while the window is being
  // destroyed.
  destroying_ = true;
  // The window goes first: its last messages must not meet freed wrappers.
  DestroyHandle();
}

// The cells do not follow the order of the states: checked, grayed and unchecked are 0, 1 and 4
// when enabled, and 3, 5 and 7 when disabled. Cells 2 and 6 are not used here.
int TCoolCheckListBox::GlyphCellIndex(ui::TCheckBoxState state, bool enabled) {
  switch (state) {
    case ui::cbChecked:
      return enabled ? 0 : 3;
    case ui::cbGrayed:
      return enabled ? 1 : 5;
    default:
      return enabled ? 4 : 7;
  }
}

// The division comes before the multiplication, so sizes are rounded down to a multiple of four
// first: 16 gives 4 * 5 + 2 = 22, and 18 gives 22 as well.
SIZE TCoolCheckListBox::CheckAreaFor(int cellWidth, int cellHeight) {
  return SIZE{(cellWidth / 4) * 5 + 2, (cellHeight / 4) * 5 + 2};
}

void TCoolCheckListBox::CreateParams(ui::TCreateParams& p) {
  TListBox::CreateParams(p);
  // With this style Windows keeps a single height for all items, which is why ResetItemHeight
  // looks for the tallest one.
  p.style |= LBS_OWNERDRAWFIXED;
}

void TCoolCheckListBox::HandleCreated() {
  TListBox::HandleCreated();
  RecalcFrame(handle_);
  // Measuring needs a window, and ResetItemHeight does nothing without one; this call makes up for
  // fonts and items set earlier.
  ResetItemHeight();
}

void TCoolCheckListBox::SetGlyph(const ui::TBitmap* Value) {
  if (!Value) {
    ResetItemHeight();
    return;
  }
  FGlyph->Assign(*Value);
  // The strip is cut into GlyphCellCount equal cells; pixels left over by the division stay unused
  // at its right end.
  FGlyphCellWidth = FGlyph->Width() / GlyphCellCount;
  FGlyphCellHeight = FGlyph->Height();
  SIZE area = CheckAreaFor(FGlyphCellWidth, FGlyphCellHeight);
  FCheckWidth = area.cx;
  FCheckHeight = area.cy;
  FGlyph->SetTransparentMode(ui::tmAuto);
  FGlyph->SetTransparent(true);
  Invalidate();
}

void TCoolCheckListBox::LoadGlyphFromFile(const std::wstring& FileName) {
  if (!base::FileExists(FileName)) return;
  ui::TBitmap bmp;
  if (!bmp.LoadFromFile(FileName) || bmp.Empty()) return;
  SetGlyph(&bmp);
}

void TCoolCheckListBox::LoadGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap bmp;
  if (bmp.LoadFromResourceName(Instance, ResourceName) && !bmp.Empty()) SetGlyph(&bmp);
}

void TCoolCheckListBox::SetCaptionFont(const ui::TFont& Value) {
  FCaptionFont->Assign(Value);
  Invalidate();
  ResetItemHeight();
}

void TCoolCheckListBox::SetActiveCaptionTextColor(ui::TColor Value) {
  FActiveCaptionTextColor = Value;
  Invalidate();
}

void TCoolCheckListBox::SetActiveInfoTextColor(ui::TColor Value) {
  FActiveInfoTextColor = Value;
  Invalidate();
}

void TCoolCheckListBox::FontChanged() {
  TListBox::FontChanged();
  // The info text is measured in the list's own font, so the item height depends on it as well as
  // on the caption font.
  ResetItemHeight();
}

// The texts wrap at the width: a list measured before its layout gave it
// its width keeps items far too high otherwise.
void TCoolCheckListBox::Resize() {
  if (HandleAllocated() && Count() > 0 && ClientWidth() != FMeasuredWidth) {
    // ResetItemHeight leaves the list scrolled to its first item, so the position is saved here
    // and put back afterwards.
    const int top = TopIndex();
    ResetItemHeight();
    SetTopIndex(top);
  }
  TListBox::Resize();
}

void TCoolCheckListBox::ColorChanged() {
  TListBox::ColorChanged();
  RedrawFrame(handle_);
}

// The base list's data word holds the wrapper pointer, zero until NeedWrapper stores one. The call
// must name TListBox: this class's ItemData answers the caller's data and itself calls GetWrapper,
// so it would recurse without end.
TCoolCheckListBoxDataWrapper* TCoolCheckListBox::GetWrapper(int Index) const {
  return reinterpret_cast<TCoolCheckListBoxDataWrapper*>(TListBox::ItemData(Index));
}

// FWrapperList owns the wrapper and the item holds only a plain pointer, so the two must be
// dropped together, as Delete and Clear do. Being allocated singly, a wrapper keeps its address
// when the list grows.
TCoolCheckListBoxDataWrapper& TCoolCheckListBox::NeedWrapper(int Index) {
  if (TCoolCheckListBoxDataWrapper* w = GetWrapper(Index)) return *w;
  FWrapperList.push_back(std::make_unique<TCoolCheckListBoxDataWrapper>());
  TCoolCheckListBoxDataWrapper* w = FWrapperList.back().get();
  TListBox::SetItemData(Index, reinterpret_cast<LPARAM>(w));
  return *w;
}

// The per-item getters and setters throw on a bad index, whereas Insert appends and Delete ignores
// the call.
void TCoolCheckListBox::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

void TCoolCheckListBox::Insert(int index, const std::wstring& text, LPARAM data) {
  if (index < 0 || index > Count()) index = Count();
  // The data word is reserved for the wrapper pointer, so the base gets 0 and the caller's data
  // goes into a wrapper. Zero data needs none, since ItemData answers 0 without a wrapper.
  TListBox::Insert(index, text, 0);
  if (data) NeedWrapper(index).FData = data;
}

void TCoolCheckListBox::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Fetched before the item goes, because the index then belongs to its successor. The wrapper is
  // freed last, so no item ever points to a freed one.
  TCoolCheckListBoxDataWrapper* w = GetWrapper(index);
  TListBox::Delete(index);
  if (w)
    FWrapperList.erase(
        std::find_if(FWrapperList.begin(), FWrapperList.end(), [w](const auto& p) { return p.get() == w; }));
}

void TCoolCheckListBox::Clear() {
  // Items before wrappers, in the same order as in Delete.
  TListBox::Clear();
  FWrapperList.clear();
}

LPARAM TCoolCheckListBox::ItemData(int Index) const {
  CheckIndex(Index);
  TCoolCheckListBoxDataWrapper* w = GetWrapper(Index);
  return w ? w->FData : 0;
}

void TCoolCheckListBox::SetItemData(int Index, LPARAM Data) {
  CheckIndex(Index);
  NeedWrapper(Index).FData = Data;
}

bool TCoolCheckListBox::Checked(int Index) const {
  CheckIndex(Index);
  TCoolCheckListBoxDataWrapper* w = GetWrapper(Index);
  return w && w->Checked();
}

void TCoolCheckListBox::SetChecked(int Index, bool Value) {
  // Checked also validates the index. An unchanged value creates no wrapper and causes no repaint.
  if (Checked(Index) == Value) return;
  NeedWrapper(Index).SetChecked(Value);
  InvalidateCheck(Index);
}

bool TCoolCheckListBox::ItemEnabled(int Index) const {
  CheckIndex(Index);
  TCoolCheckListBoxDataWrapper* w = GetWrapper(Index);
  // The flag is stored inverted so that an item without a wrapper counts as enabled.
  return !w || !w->FDisabled;
}

void TCoolCheckListBox::SetItemEnabled(int Index, bool Value) {
  if (ItemEnabled(Index) == Value) return;
  NeedWrapper(Index).FDisabled = !Value;
  InvalidateCheck(Index);
}

ui::TCheckBoxState TCoolCheckListBox::State(int Index) const {
  CheckIndex(Index);
  TCoolCheckListBoxDataWrapper* w = GetWrapper(Index);
  return w ? w->FState : TCoolCheckListBoxDataWrapper::GetDefaultState();
}

void TCoolCheckListBox::SetState(int Index, ui::TCheckBoxState Value) {
  if (State(Index) == Value) return;
  NeedWrapper(Index).FState = Value;
  InvalidateCheck(Index);
}

bool TCoolCheckListBox::Header(int Index) const {
  CheckIndex(Index);
  TCoolCheckListBoxDataWrapper* w = GetWrapper(Index);
  return w && w->FHeader;
}

void TCoolCheckListBox::SetHeader(int Index, bool Value) {
  CheckIndex(Index);
  NeedWrapper(Index).FHeader = Value;
}

// Grayed and disabled items are skipped unless the matching argument allows them. The changes go
// through SetState, so only items that really change are invalidated, and OnClickCheck is not
// called.
void TCoolCheckListBox::CheckAll(ui::TCheckBoxState AState, bool AllowGrayedItems, bool AllowDisabled) {
  for (int i = 0; i < Count(); ++i) {
    if (!ItemEnabled(i) && !AllowDisabled) continue;
    if (State(i) == ui::cbGrayed && !AllowGrayedItems) continue;
    SetState(i, AState);
  }
}

int TCoolCheckListBox::SelectedIndex() const {
  // Outside a radio group the answer is -1 even if items are checked.
  if (!AsRadioGroup) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Checked(i)) return i;
  return -1;
}

void TCoolCheckListBox::SetSelectedIndex(int Value) {
  // A negative Value passes this test and matches no item in the loop, so it clears the choice; a
  // Value past the end changes nothing.
  if (!AsRadioGroup || Value >= Count()) return;
  for (int i = 0; i < Count(); ++i) SetChecked(i, i == Value);
}

void TCoolCheckListBox::ScrollToSelectedItem() { SetItemIndex(SelectedIndex()); }

// The column lies at the item's right edge in a right-to-left list. Hit testing and invalidation
// both use this rectangle, so they agree on where the check is.
RECT TCoolCheckListBox::CheckColumnRect(int Index) const {
  RECT r = ItemRect(Index);
  if (UseRightToLeftAlignment()) {
    r.left = r.right - CheckColumnWidth();
  } else {
    r.right = r.left + CheckColumnWidth();
  }
  return r;
}

void TCoolCheckListBox::InvalidateCheck(int Index) {
  if (!HandleAllocated()) return;
  RECT r = CheckColumnRect(Index);
  // No erasing is asked for: DrawCheck fills the check's area with the list colour before it draws
  // the picture.
  InvalidateRect(handle_, &r, FALSE);
}

// Adds a margin of 4 above and below the texts and a gap of 8 between them. A caption 16 high with
// info 13 high gives 4 + 16 = 20, info from 28 to 41, and a height of 45; without info it is 24.
// Without a device context the answer is 0, and the minimum in ResetItemHeight applies.
int TCoolCheckListBox::MeasureItemHeight(int Index) {
  CheckIndex(Index);
  base::TWindowDC dc(handle_);
  if (!dc.get()) return 0;
  const std::wstring& text = Item(Index);
  std::wstring caption = TextBeforeSeparator(text), info = TextAfterSeparator(text);
  int width = ClientWidth() - CheckColumnWidth();
  RECT r{4, 4, width - 4, 4};
  int height = 4 + TextBlockHeight(dc.get(), FCaptionFont->Handle(), caption, r, CaptionFlags);
  if (!info.empty()) {
    r.top = height + 8;
    height = r.top + TextBlockHeight(dc.get(), Font().Handle(), info, r, InfoFlags);
  }
  return height + 4;
}

// An empty list gets three caption lines, any other the height of its tallest item, and neither
// goes below 10 or the check area's height. Items of 24 and 45 with a check area of 22 thus all
// become 45 high.
void TCoolCheckListBox::ResetItemHeight() {
  if (!HandleAllocated()) return;
  int height = 10;
  if (Count() == 0) {
    base::TWindowDC dc(handle_);
    RECT r{0, 0, 0, 0};
    if (dc.get()) height = 3 * TextBlockHeight(dc.get(), FCaptionFont->Handle(), L"Wg", r, DT_SINGLELINE);
  } else {
    for (int i = 0; i < Count(); ++i) height = std::max(height, MeasureItemHeight(i));
  }
  height = std::max(height, FCheckHeight);
  // Taken before the new height is set: if that height brings a scroll bar and narrows the client
  // area, a later Resize finds another width and measures again.
  FMeasuredWidth = ClientWidth();
  FStandardItemHeight = height;
  SetItemHeight(height);
  if (Count() > 0) {
    SetTopIndex(Count() - 1);
    SetTopIndex(0);
  }
}

// Answers whether the state changed, which callers use to decide on the click sound. An index of
// -1 is harmless, so KeyPress can pass ItemIndex unchecked. With AllowGrayed the cycle is
// unchecked, grayed, checked, unchecked; without it a grayed item still goes to checked.
bool TCoolCheckListBox::ToggleItem(int Index) {
  if (Index < 0 || Index >= Count() || !ItemEnabled(Index)) return false;
  if (!AsRadioGroup) {
    switch (State(Index)) {
      case ui::cbUnchecked:
        SetState(Index, AllowGrayed ? ui::cbGrayed : ui::cbChecked);
        break;
      case ui::cbChecked:
        SetState(Index, ui::cbUnchecked);
        break;
      case ui::cbGrayed:
        SetState(Index, ui::cbChecked);
        break;
    }
  } else {
    // Choosing the checked item of a radio group again is no change: no event and no sound follow.
    if (State(Index) == ui::cbChecked) return false;
    // Grayed items keep their state.
    CheckAll(ui::cbUnchecked, false, true);
    SetState(Index, ui::cbChecked);
  }
  // The handler runs last, and no member may be used after it, because it may free the list.
  if (OnClickCheck) OnClickCheck();
  return true;
}

void TCoolCheckListBox::ClickCheckAt(POINT p) {
  int i = ItemAtPos(p);
  if (i < 0 || !Enabled() || !ItemEnabled(i)) return;
  RECT column = CheckColumnRect(i);
  // A click beside the check column only selects the item, which the base class has already done
  // by now.
  if (!PtInRect(&column, p)) return;
  // The click handler may free the list: the sound goes by a copy of its name.
  std::wstring sound = ClickSnd;
  if (ToggleItem(i)) PlaySkinSound(sound, false);
}

void TCoolCheckListBox::KeyPress(wchar_t& key) {
  if (key == L' ' && Enabled()) {
    std::wstring sound = ClickSnd;
    if (ToggleItem(ItemIndex())) PlaySkinSound(sound, false);
    // The key goes on to the base class, even a space that toggled an item, but only while the
    // list still exists.
    if (DestroyedInHandler(this)) return;
  }
  TListBox::KeyPress(key);
}

void TCoolCheckListBox::FocusChanged(ui::TWinControl* focused) {
  bool active = focused == this;
  // Focus moving between other controls leaves the flag as it is and costs no frame repaint.
  if (active == fActive) return;
  fActive = active;
  RedrawFrame(handle_);
}

void TCoolCheckListBox::DrawCheck(int Index, const RECT& itemRect) {
  ui::TCanvas& c = ItemCanvas();
  int column = CheckColumnWidth();
  // itemRect is the text part only, already cut by DrawCoolItem, so the check column lies just
  // outside it: to its left, or to its right in a right-to-left list.
  int columnLeft = UseRightToLeftAlignment() ? itemRect.right : itemRect.left - column;
  RECT area;
  area.left = columnLeft + (column - FCheckWidth) / 2;
  area.top = itemRect.top + 5;
  area.right = area.left + FCheckWidth;
  area.bottom = area.top + FCheckHeight;
  c.Brush.SetColor(Color());
  c.FillRect(area);
  if (FGlyph->Empty() || FGlyphCellWidth <= 0) return;
  // Disabling the whole list shows each check in its disabled cell without touching the items' own
  // flags.
  int cell = GlyphCellIndex(State(Index), Enabled() && ItemEnabled(Index));
  // Centres the cell in the area: a cell 16 wide in an area of 22 starts 3 pixels in.
  int x = area.left + (FCheckWidth - FGlyphCellWidth) / 2;
  DrawBitmapBlended(c, x, area.top + 1, FGlyphCellWidth, FGlyphCellHeight, *FGlyph, cell * FGlyphCellWidth, 0,
                    FGlyphCellWidth, FGlyphCellHeight);
}

void TCoolCheckListBox::DrawTexts(int Index, const RECT& rect, bool selected) {
  ui::TCanvas& c = ItemCanvas();
  const std::wstring& text = Item(Index);
  std::wstring caption = TextBeforeSeparator(text), info = TextAfterSeparator(text);
  UINT align = DrawTextBiDiModeFlags(DT_LEFT);
  RECT capRect{rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom};
  RECT measured = capRect;
  // Measured with the font, flags and side margins of MeasureItemHeight, so the info lands where
  // the height allowed for it: a caption 16 high puts it 4 + 16 + 8 = 28 below the item's top.
  int capHeight = TextBlockHeight(c.Handle(), FCaptionFont->Handle(), caption, measured, CaptionFlags);
  RECT infoRect{rect.left + 4, capRect.top + capHeight + 8, rect.right - 4, rect.bottom - 4};
  // A disabled list is embossed: highlight one pixel right and down, then shadow.
  bool embossed = !Enabled();
  c.Brush.SetStyle(ui::bsClear);
  // An enabled list starts at pass 1 and draws once, without offset. A disabled one runs both
  // passes, and the selection colours then play no part.
  for (int pass = embossed ? 0 : 1; pass < 2; ++pass) {
    int d = pass == 0 ? 1 : 0;
    auto colorOf = [&](ui::TColor normal, ui::TColor active) {
      if (embossed) return pass == 0 ? ui::clBtnHighlight : ui::clBtnShadow;
      return selected ? active : normal;
    };
    RECT r = capRect;
    OffsetRect(&r, d, d);
    c.Font.Assign(*FCaptionFont);
    c.Font.SetColor(colorOf(FCaptionFont->Color(), FActiveCaptionTextColor));
    c.DrawText(caption, r, CaptionFlags | align);
    if (info.empty()) continue;
    r = infoRect;
    OffsetRect(&r, d, d);
    c.Font.Assign(Font());
    c.Font.SetColor(colorOf(Font().Color(), FActiveInfoTextColor));
    c.DrawText(info, r, InfoFlags | align);
  }
}

void TCoolCheckListBox::DrawCoolItem(const DRAWITEMSTRUCT& dis) {
  if (destroying_ || Count() == 0) return;
  RECT rect = dis.rcItem;
  if (UseRightToLeftAlignment()) {
    rect.right -= CheckColumnWidth();
  } else {
    rect.left += CheckColumnWidth();
  }
  ui::TCanvas& c = ItemCanvas();
  c.Font.Assign(Font());
  c.Brush.SetColor(Color());
  // A request for a focus change alone draws just the rectangle. It is drawn by XOR, so the same
  // call shows it the first time and removes it the next; filling the item here would break that
  // pairing.
  if (dis.itemAction == ODA_FOCUS) {
    if (!FocusCuesHidden(Handle())) c.DrawFocusRect(rect);
    return;
  }
  int index = static_cast<int>(dis.itemID);
  // Windows may send an item number of -1, which becomes negative in the cast and ends here.
  if (index < 0 || index >= Count()) return;
  DrawCheck(index, rect);
  c.Brush.SetColor(Color());
  c.FillRect(rect);
  DrawTexts(index, rect, (dis.itemState & ODS_SELECTED) != 0);
  c.Brush.SetColor(Color());
  c.Font.Assign(Font());
}

LRESULT TCoolCheckListBox::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case ui::CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      ItemCanvas().SetHandle(dis->hDC);
      // The DC is lent for this message only. The guard detaches the canvas on each way out of
      // DrawCoolItem, also when an exception leaves it.
      struct TDetach {
        ui::TCanvas& c;
        ~TDetach() { c.SetHandle(nullptr); }
      } detach{ItemCanvas()};
      DrawCoolItem(*dis);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The list's own handling moves the selection first.
      LRESULT r = TListBox::WndProc(msg, w, l);
      // Moving the selection can run handlers that free the list, and then no member may be
      // touched.
      if (DestroyedInHandler(this)) return r;
      ClickCheckAt(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      return r;
    }
    case WM_NCCALCSIZE: {
      LRESULT r = DefaultHandler(msg, w, l);
      // Takes a band of ListBorderWidth off the client area after the default calculation.
      // WM_NCPAINT paints a band of the same width, so both must use the same constant.
      ShrinkClientByBorder(w, l, ListBorderWidth);
      return r;
    }
    case WM_NCPAINT: {
      // The default painting draws the scroll bars and comes first, so that the flat frame ends up
      // on top.
      DefaultHandler(msg, w, l);
      PaintFlatFrame(handle_, FlatFrameColor(this, fActive), true, Color(), ListBorderWidth);
      return 0;
    }
    default:
      return TListBox::WndProc(msg, w, l);
  }
}

}  // namespace controls
