#pragma once
// A top-level window: shown modeless (Show) or modal (ShowModal, with its own
// nested message loop until ModalResult is set). Translucency and a window
// region can be set at any time.
#include <windows.h>

#include <functional>
#include <vector>

#include "base/GdiHandle.h"
#include "ui/WinControl.h"

namespace ui {

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  void Show();
  void Hide();
  // Asks the form to close: a modal form ends with mrCancel (unless a
  // ModalResult is set), a modeless one runs OnCloseQuery and OnClose.
  void Close();
  TModalResult ShowModal();
  // A popup that runs like a modal form (its own loop until ModalResult is
  // set, Close sets mrCancel, termination ends it) but leaves the other
  // windows enabled. The form is hidden when the loop ends.
  TModalResult ShowPopup();
  bool Modal() const { return modal_; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }

  void SetVisible(bool v) override;
  POINT ClientOrigin() const override;
  void SetClientSize(int width, int height);
  void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
  void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
  RECT ClientRect() const override;
  bool Showing() const override { return Visible() && handle_ && IsWindowVisible(handle_); }

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool SystemMenu = true;  // caption buttons as the border style has them
  bool MinimizeBox = true;
  bool MaximizeBox = true;
  TPosition Position = poDesigned;
  bool KeyPreview = false;
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool v);
  // Owner window of the popup; none: the main form (or no owner for the main form itself).
  HWND PopupParent = nullptr;

  // Constant translucency (layered window).
  void SetAlphaBlend(bool on, BYTE value = 255);
  bool AlphaBlend() const { return alphaBlend_; }
  BYTE AlphaBlendValue() const { return alphaValue_; }
  // A colour drawn fully transparent (layered window colour key).
  void SetTransparentColor(bool on, TColor color = clFuchsia);
  // The window's shape; the form owns the region. nullptr restores the rectangle.
  void SetRegion(HRGN region);

  TWinControl* ActiveControl() const { return activeControl_; }  // not owned
  void SetActiveControl(TWinControl* c);
  // Tab order: the windowed children that take the focus, in creation order,
  // or, when TabOrder names any, those of its controls in its order.
  void SelectNext(bool forward);
  std::vector<TWinControl*> TabOrder;  // not owned

  bool DialogKey(WORD key, TShiftState shift) override;

  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void(TCloseAction& action)> OnClose;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // Key combinations of the form, tried before any control sees the key.
  std::function<bool(WORD key, TShiftState shift)> OnShortCut;

  // Called by the message loop: shortcuts and key preview of this form.
  bool IsShortCut(WORD key, TShiftState shift);
  // The focused control changed: remembered, and every control of the form is told.
  void FocusChanged(TWinControl* c) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void UpdateBoundsFromWindow() override;
  // The registered window class; a form type may choose its own.
  std::wstring WindowClassName = L"ZelvarForm";

 private:
  bool CloseQuery();
  // Handles messages until a ModalResult the close handlers accept is set,
  // the window is gone or the application terminates.
  void RunModalLoop();
  void ApplyLayered();
  void PlaceOnShow();
  void CollectTabStops(TWinControl* parent, std::vector<TWinControl*>& out);

  TBorderStyle borderStyle_ = bsSizeable;
  bool stayOnTop_ = false;
  bool modal_ = false;
  TModalResult modalResult_ = mrNone;
  bool alphaBlend_ = false;
  BYTE alphaValue_ = 255;
  bool colorKey_ = false;
  TColor keyColor_ = clFuchsia;
  base::TRegionHandle region_;  // kept only until the window exists; then the system owns it
  TWinControl* activeControl_ = nullptr;
  bool placed_ = false;
};

}  // namespace ui
