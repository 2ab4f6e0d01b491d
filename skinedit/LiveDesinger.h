#pragma once
// The live designer: a loop of its own over the GUI thread's messages in
// which a skin author picks the controls of the running main window and moves
// or sizes them with the mouse (Ctrl drags, Shift sizes) and the arrow keys.
// It writes nothing itself; its caller writes the positions back.
#include <windows.h>

#include <optional>

#include "skinedit/LiveDesignerRules.h"

namespace ui {
class TControl;
class TForm;
}  // namespace ui

// The innermost visible control under the screen point P, and of overlapping
// siblings the later one; null when P lies over no window of ours or Wnd (the
// window of the message) is none of ours.
ui::TControl* FindControlAtPoint(HWND Wnd, POINT P);
// The form holding the control of the window; null for a window not ours.
ui::TForm* FindParentForm(HWND Wnd);

class TLiveDesignerLoop {
 public:
  explicit TLiveDesignerLoop(ui::TForm& owner);
  TLiveDesignerLoop(const TLiveDesignerLoop&) = delete;
  TLiveDesignerLoop& operator=(const TLiveDesignerLoop&) = delete;
  ~TLiveDesignerLoop();

  // Returns when the run ends: Escape, a right click, a click on the caption
  // or a border box, the application's activation changing, or WM_QUIT, which
  // is posted again for the program's own loop.
  void RunLiveDesinger();

 private:
  void HookFormWndProc();
  void UnhookFormWndProc();
  LRESULT LiveDesignerWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l);
  static LRESULT CALLBACK HookProc(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR ref);
  void StartRun();
  void EndRun();
  void Act(const MSG& msg);
  void Pick(const MSG& msg);
  void Follow(const MSG& msg);
  void Finish(const MSG& msg);
  void KeyDown(WORD vk);
  void KeyUp(WORD vk);
  void SetSelBounds(const TDesignerBounds& b);
  void DrawMoveGuides();
  void DrawSizeGuides();
  void DrawGuides(const TGuideLines& lines);
  void SetScreenCursor(HCURSOR c);
  void ReleaseDesignerCapture();

  ui::TForm& owner_;
  WNDPROC OldWndProc = nullptr;  // the procedure before the hook; set while hooked
  HWND hookedWnd_ = nullptr;
  HCURSOR OldCursor = nullptr;
  ui::TForm* Hookform = nullptr;              // not owned
  ui::TControl* CurrentSelControl = nullptr;  // not owned
  bool Tested = false;
  bool Handled = false;
  // One run's state.
  POINT lastPoint_{};
  TDesignerDrag drag_;
  bool moveGuidesShown_ = false, sizeGuidesShown_ = false;
  HWND captureWnd_ = nullptr;  // the window the designer gave the mouse to
  std::optional<WPARAM> quitCode_;
};

// The installer's help button in a demonstration page runs this.
void RunLiveDesignerLoop(ui::TForm& owner);
