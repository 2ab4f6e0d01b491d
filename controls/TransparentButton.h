#pragma once
// A push button without a face of its own: it paints the parent's background
// under itself and draws only its caption, so the skin's wallpaper shows
// through. Hovering underlines and colours the caption and plays a sound; the
// accelerator, Enter while focused and Escape on a cancel button press it.
#include <windows.h>

#include <string>

#include "ui/Canvas.h"
#include "ui/Color.h"
#include "ui/WinControl.h"

namespace controls {

enum TCoolButtonState { cbUp, cbDown, cbDisabled };

class TTransparentButton : public ui::TWinControl {
 public:
  TTransparentButton();
  ~TTransparentButton() override;

  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  const std::wstring& ActivateSnd() const { return FActivateSnd; }
  void SetActivateSnd(const std::wstring& v) { FActivateSnd = v; }
  const std::wstring& ClickSnd() const { return FClickSnd; }
  void SetClickSnd(const std::wstring& v) { FClickSnd = v; }
  ui::TColor ActiveColor() const { return FActiveColor; }
  void SetActiveColor(ui::TColor v);
  bool ActiveUnderline() const { return FActiveUnderline; }
  void SetActiveUnderline(bool v);
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool v) { FChecked = v; }

  // The look of the last drawing, and whether the mouse hovers over the button.
  TCoolButtonState State() const { return FState; }
  bool Hovered() const { return FMouseInControl; }
  bool DrawnFocused() const { return FActive; }
  // Forces the hover look without a mouse (the gallery shows it this way).
  void SetHovered(bool v);

  // Size from the caption: 22 x 22 without one, else its text + 8 by text + 6.
  virtual void AdjustBounds();
  // Owner drawing from the system's draw-item record.
  virtual void DrawItem(const DRAWITEMSTRUCT& item);

  void Click() override;
  bool DialogChar(wchar_t ch) override;
  bool DialogKey(WORD key, ui::TShiftState shift) override;
  void FocusChanged(ui::TWinControl* focused) override;

  // The button's size for a caption of the measured text size.
  static SIZE BoundsForCaption(bool hasCaption, SIZE text);

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void EnabledChanged() override;
  void TextChanged() override;
  void FontChanged() override;
  // Measures text in the control's font on a screen context (DrawTextW with flags).
  RECT MeasureCaption(const std::wstring& text, RECT r, UINT flags, bool underline) const;
  // Parent background, hover font and colour: the steps every drawing shares.
  void BeginDrawItem(const DRAWITEMSTRUCT& item);
  void ApplyHoverFont(ui::TColor activeColor);
  void DrawCaptionText(RECT r, UINT flags);
  void DrawFocusFrame(RECT r, bool wholeClient, ui::TColor pen);

  ui::TCanvas FCanvas;
  bool FActive = false;
  bool FChecked = true;
  TCoolButtonState FState = cbUp;
  bool FMouseInControl = false;

 private:
  void HoverTimerTick();
  void StopHoverTimer();
  // The pressed look for 100 ms, then a click, as a key press gives it.
  void PressFromKeyboard();

  bool FCancel = false;
  std::wstring FActivateSnd;
  std::wstring FClickSnd;
  bool FDragging = false;
  // The hover timer runs on the window's own timer id while the mouse is
  // over the button; its tick ends it by that id, so nothing is freed inside
  // its own callback.
  bool FTimer = false;
  bool FActiveUnderline = true;
  ui::TColor FActiveColor = ui::clHotLight;
};

}  // namespace controls
