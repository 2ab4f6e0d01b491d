#pragma once
// A control with a window of its own: either a window of one of our classes,
// painted by Paint and hosting windowless children, or a standard control
// (BUTTON, EDIT, ...) subclassed so that it reaches its object.
//
// The parent hands the child window the notifications that concern it
// (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*, ... as CN_*), so every
// control decodes its own. No exception leaves a window procedure.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/GdiHandle.h"
#include "ui/Canvas.h"
#include "ui/Control.h"

namespace ui {

using TKeyEvent = std::function<void(WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(wchar_t& key)>;

struct TCreateParams {
  std::wstring className;    // ours is registered on first use
  bool systemClass = false;  // a standard control: subclassed after creation
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT classStyle = CS_DBLCLKS;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;
  HMENU id = nullptr;
  std::wstring caption;
};

class TWinControl : public TControl {
 public:
  TWinControl();
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  // The window, created on first use (with the parents' windows first).
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  void DestroyHandle();
  // For a window of many controls, most of them on pages not shown: between
  // the two calls the children get no windows; at the end the visible ones
  // get theirs, in order, and a hidden one gets its window when it is shown
  // or first needs it.
  void BeginChildBuild() { buildingChildren_ = true; }
  void EndChildBuild();
  static TWinControl* FromHandle(HWND wnd);
  // The object of the window or of its nearest ancestor that has one.
  static TWinControl* FindControl(HWND wnd);
  // The control under a screen point, windowless children included; with
  // allowDisabled, disabled windows and controls count too. Null when the
  // point lies over no window of ours.
  static TControl* FindControlAtPos(POINT screen, bool allowDisabled);

  void SetParent(TWinControl* parent) override;
  void SetBounds(int left, int top, int width, int height) override;
  RECT ClientRect() const override;
  POINT ClientOrigin() const override;
  void SetVisible(bool v) override;
  bool Showing() const override;
  void SetEnabled(bool v) override;
  void Invalidate() override;
  void Repaint() override;

  const std::vector<TControl*>& Controls() const { return controls_; }  // children, z-order bottom first
  // The topmost windowless child under a client point.
  TControl* ControlAtPos(POINT p, bool allowDisabled) const;
  // Fills the client area with Color (what WM_ERASEBKGND does).
  virtual void PaintBackground(HDC dc);
  // Paints the visible windowless children in z-order into dc.
  void PaintControls(HDC dc);
  // Paints the whole client area (background, Paint, children) into dc.
  void PaintWindow(HDC dc);
  // Paints the window with its child windows into dc, the window's top-left
  // corner at (x, y): a picture of what it shows, also where it is covered.
  void PaintTo(HDC dc, int x, int y);
  TCanvas& Canvas() { return canvas_; }

  bool DoubleBuffered = true;
  bool TabStop = false;
  bool Focused() const;
  bool CanFocus() const;
  virtual void SetFocus();
  // Whether the child can take the focus here (by Tab or its accelerator);
  // a folded box keeps its controls out of reach.
  virtual bool ChildFocusable(const TControl* child) const { return true; }

  bool DialogChar(wchar_t ch) override;  // offered to every child in turn
  bool DialogKey(WORD key, TShiftState shift) override;
  void FocusChanged(TWinControl* focused) override;  // passed on to every child

  // Sends the message to the window procedure of this object (through the
  // same exception barrier); works before the window exists too.
  LRESULT Perform(UINT msg, WPARAM w, LPARAM l);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnResize;
  TNotifyEvent OnPaint;

 protected:
  virtual void CreateParams(TCreateParams& params);
  // After the window exists: font, texts, children's windows.
  virtual void HandleCreated();
  virtual LRESULT WndProc(UINT msg, WPARAM w, LPARAM l);
  // The window class's own handling (DefWindowProc or the standard control's).
  LRESULT DefaultHandler(UINT msg, WPARAM w, LPARAM l);
  virtual void Paint();
  virtual void Resize();
  virtual void AlignControls();
  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(wchar_t& key);
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void EnabledChanged() override;
  void BoundsChanged() override;
  // The window moved or was sized by the system: take its position.
  virtual void UpdateBoundsFromWindow();
  void ParentFontChanged() override;
  void ParentColorChanged() override;
  void BiDiModeChanged() override;  // passed on to the children that follow it

  HWND handle_ = nullptr;
  // Set by the destructors: the window's last messages raise no events.
  bool destroying_ = false;
  HBRUSH BackgroundBrush();
  // Inside the handling of a message for c: whether one of the handlers
  // destroyed c. Compares the address only, so it may be asked after an event
  // handler ran; the code that follows returns at once when it answers true.
  static bool DestroyedInHandler(const TWinControl* c);

 private:
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  void MoveControl(TControl* c, bool toFront);
  void CreateWindowHandle();
  bool DispatchMouse(UINT msg, WPARAM w, LPARAM l);
  // Still one of the children (an event handler may have destroyed it).
  bool HasChild(const TControl* c) const;
  void SetMouseControl(TControl* c);
  LRESULT ReflectToChild(HWND child, UINT msg, WPARAM w, LPARAM l, bool& handled);
  // The steps of WndProc. Each answers true when the message is done (its
  // result in r); otherwise the window's own handling follows.
  bool HandleNotification(UINT msg, WPARAM w, LPARAM l, LRESULT& r);
  bool HandlePaintMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& r);
  bool HandleMouseMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& r);
  bool HandleSetCursor(WPARAM w, LPARAM l);
  bool HandleKeyMessage(UINT msg, WPARAM& w, LRESULT& r);
  void HandleStateMessage(UINT msg, WPARAM w);
  void DoPaint(HDC dc, const RECT& clip);
  static LRESULT CALLBACK StaticWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l);
  static LRESULT CALLBACK SystemClassProc(HWND wnd, UINT msg, WPARAM w, LPARAM l);
  static LRESULT SafeWndProc(TWinControl* self, UINT msg, WPARAM w, LPARAM l);
  bool ChildWindowWanted(const TControl* c) const;
  void PlaceAmongSiblings();

  std::vector<TControl*> controls_;     // not owned
  TControl* mouseControl_ = nullptr;    // windowless child under the mouse
  TControl* captureControl_ = nullptr;  // windowless child holding the mouse
  bool trackingLeave_ = false;
  bool subclassed_ = false;
  WNDPROC systemProc_ = nullptr;  // a standard control's own procedure
  bool creating_ = false;
  bool buildingChildren_ = false;
  bool lazyHiddenChildren_ = false;  // since EndChildBuild
  TCanvas canvas_;
  base::TBrushHandle bgBrush_;
  TColor bgBrushColor_ = clNone;
};

}  // namespace ui
