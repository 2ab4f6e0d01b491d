#pragma once
// An owner-drawn list of two-line items ("caption##info"), each with a large
// skinned check or radio picture in a column at its left; the installer's
// preset list. Per-item state (check state, disabled flag, the application's
// data) lives in small wrapper objects the list owns.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/Font.h"
#include "ui/ListBox.h"
#include "ui/Types.h"

namespace controls {

class TCoolCheckListBoxDataWrapper {
 public:
  LPARAM FData = 0;
  ui::TCheckBoxState FState = ui::cbUnchecked;
  bool FDisabled = false;
  bool FHeader = false;

  // The state of an item without a wrapper.
  static ui::TCheckBoxState GetDefaultState() { return ui::cbUnchecked; }
  bool Checked() const { return FState == ui::cbChecked; }
  void SetChecked(bool v) { FState = v ? ui::cbChecked : ui::cbUnchecked; }
};

class TCoolCheckListBox : public ui::TListBox {
 public:
  TCoolCheckListBox();
  ~TCoolCheckListBox() override;

  // Check glyph strip: 8 cells side by side; 0 checked, 1 grayed, 3 checked
  // and disabled, 4 unchecked, 5 grayed and disabled, 7 unchecked and disabled.
  static constexpr int GlyphCellCount = 8;
  static int GlyphCellIndex(ui::TCheckBoxState state, bool enabled);
  // The check area a glyph cell asks for (48 x 48 without a glyph).
  static SIZE CheckAreaFor(int cellWidth, int cellHeight);
  int CheckColumnWidth() const { return FCheckWidth + 12; }
  int GlyphCellWidth() const { return FGlyphCellWidth; }
  int GlyphCellHeight() const { return FGlyphCellHeight; }
  int CheckWidth() const { return FCheckWidth; }
  int CheckHeight() const { return FCheckHeight; }

  // A copy is kept; null recomputes the item height only.
  void SetGlyph(const ui::TBitmap* Value);
  const ui::TBitmap& Glyph() const { return *FGlyph; }
  // A bitmap file (an empty or missing one changes nothing) or resource.
  void LoadGlyphFromFile(const std::wstring& FileName);
  void LoadGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName);

  const ui::TFont& CaptionFont() const { return *FCaptionFont; }
  void SetCaptionFont(const ui::TFont& Value);
  ui::TColor ActiveCaptionTextColor() const { return FActiveCaptionTextColor; }
  void SetActiveCaptionTextColor(ui::TColor Value);
  ui::TColor ActiveInfoTextColor() const { return FActiveInfoTextColor; }
  void SetActiveInfoTextColor(ui::TColor Value);

  bool AllowGrayed = false;
  bool AsRadioGroup = true;
  bool Flat = true;          // the flat frame is drawn in any case
  std::wstring ActivateSnd;  // stored, not played
  std::wstring ClickSnd;     // played when the user toggled an item
  ui::TNotifyEvent OnClickCheck;

  // Out-of-range indexes throw std::out_of_range.
  bool Checked(int Index) const;
  void SetChecked(int Index, bool Value);
  bool ItemEnabled(int Index) const;
  void SetItemEnabled(int Index, bool Value);
  ui::TCheckBoxState State(int Index) const;
  void SetState(int Index, ui::TCheckBoxState Value);
  bool Header(int Index) const;
  void SetHeader(int Index, bool Value);
  // The application's data of an item, kept in its wrapper.
  LPARAM ItemData(int Index) const;
  void SetItemData(int Index, LPARAM Data);

  void CheckAll(ui::TCheckBoxState AState, bool AllowGrayed, bool AllowDisabled);
  // In radio-group mode the first checked item; -1 otherwise.
  int SelectedIndex() const;
  void SetSelectedIndex(int Value);
  void ScrollToSelectedItem();
  void ResetItemHeight();
  int MeasureItemHeight(int Index);
  // What a click in the check column or Space does; true when the item changed.
  bool ToggleItem(int Index);
  // The check column of an item in client coordinates.
  RECT CheckColumnRect(int Index) const;

  void Insert(int index, const std::wstring& text, LPARAM data = 0) override;
  void Delete(int index) override;
  void Clear() override;
  void FocusChanged(ui::TWinControl* focused) override;
  bool Active() const { return fActive; }

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void KeyPress(wchar_t& key) override;
  void FontChanged() override;
  void ColorChanged() override;
  void Resize() override;

 private:
  TCoolCheckListBoxDataWrapper* GetWrapper(int Index) const;
  TCoolCheckListBoxDataWrapper& NeedWrapper(int Index);
  void CheckIndex(int Index) const;
  void InvalidateCheck(int Index);
  void DrawCoolItem(const DRAWITEMSTRUCT& dis);
  void DrawCheck(int Index, const RECT& itemRect);
  void DrawTexts(int Index, const RECT& rect, bool selected);
  void ClickCheckAt(POINT p);

  std::unique_ptr<ui::TFont> FCaptionFont;
  bool fActive = false;
  int FStandardItemHeight = 0;
  int FMeasuredWidth = -1;  // the client width the item height was measured at
  std::vector<std::unique_ptr<TCoolCheckListBoxDataWrapper>> FWrapperList;
  std::unique_ptr<ui::TBitmap> FGlyph;
  std::unique_ptr<ui::TBitmap> FFocusGlyph;  // kept, never drawn
  int FGlyphCellWidth = 22;
  int FGlyphCellHeight = 22;
  int FCheckWidth = 48;
  int FCheckHeight = 48;
  ui::TColor FActiveCaptionTextColor = ui::clHotLight;
  ui::TColor FActiveInfoTextColor = ui::clHotLight;
};

}  // namespace controls
