#pragma once
// The application object: the GUI thread's message loop, the key routing of
// forms (shortcuts, key preview, dialog keys and accelerators) and the
// exception barrier's report.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Timer.h"

namespace ui {

class TForm;
class TControl;
class THintWindow;

class TApplication {
 public:
  TApplication();
  ~TApplication();
  // Common controls and the wait pump of the engine.
  void Initialize();
  void Run();
  // Handles every pending message, then returns.
  void ProcessMessages();
  // One message if there is one; false when the queue was empty.
  bool ProcessMessage();
  // One message, waiting for it when the queue is empty.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // The code of the WM_QUIT that ended the loop (0 for Terminate's own).
  int QuitCode() const { return quitCode_; }
  // Back to a fresh state (tests).
  void ResetTerminated();

  TForm* MainForm() const { return mainForm_; }  // not owned
  void SetMainForm(TForm* f) { mainForm_ = f; }
  std::wstring Title;
  // Reading order of the program's windows; dialogs mirror their texts when set.
  bool RightToLeft = false;

  // Called inside the catch block of every window procedure, timer and hook
  // of the layer. The default writes the exception to the debugger output.
  // The silent abort ends its event only: it is neither counted nor passed on.
  void HandleException();
  std::function<void(const std::wstring& what)> OnException;
  int ExceptionCount = 0;
  std::wstring LastExceptionText;

  // Sees every message before it is dispatched; set handled to swallow it.
  std::function<void(MSG& msg, bool& handled)> OnMessage;
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
  void Activated(bool active);
  bool Active() const { return active_; }

  // A modal form or popup runs its own loop: hints go, and the handlers
  // hear of it. Phases nest; ModalLevel counts the open ones.
  void ModalStarted();
  void ModalFinished();
  int ModalLevel() const { return modalLevel_; }
  std::function<void()> OnModalBegin;
  std::function<void()> OnModalEnd;

  // Tool tips: the control under the mouse shows its Hint after HintPause ms,
  // for HintHidePause ms, in a window the factory makes.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);
  UINT HintPause = 500;
  UINT HintShortPause = 50;  // moving on from a control whose hint shows
  UINT HintHidePause = 2500;
  TColor HintColor = clInfoBk;
  TFont& HintFont();  // the screen's tool tip (status) font; the skin may change it
  using THintWindowFactory = std::function<std::unique_ptr<THintWindow>()>;
  // Installs another hint window class; a hint showing goes away.
  void SetHintWindowClass(THintWindowFactory factory);
  THintWindow* HintWindow() const { return hintWindow_.get(); }  // null until a hint was shown
  // The mouse is over control (null: over nothing of ours); screen point.
  void HintMouseMove(TControl* control, POINT screen);
  void CancelHint();
  // Shows the hint of the control under the mouse now.
  void ActivateHint(POINT screen);
  TControl* HintControl() const { return hintControl_; }  // not owned
  // The control is going away: forget it.
  void ControlDestroyed(TControl* control);

  // Runs the action once no mouse button is held (at once when none is), so
  // that a press reaches the control under it before the action moves that
  // control away. One action waits at a time; its owner's destruction drops it.
  void AfterMouseRelease(TControl* owner, std::function<void()> action);

 private:
  bool IsKeyMsg(MSG& msg);
  bool RouteMouseWheel(const MSG& msg);
  void RunReleaseAction();
  TControl* releaseOwner_ = nullptr;  // not owned
  std::function<void()> releaseAction_;
  void HintTimerTick();
  std::wstring HintTextOf(TControl* c) const;
  bool showHint_ = true;
  std::unique_ptr<TFont> hintFont_;
  THintWindowFactory hintFactory_;
  std::unique_ptr<THintWindow> hintWindow_;
  TControl* hintControl_ = nullptr;
  std::unique_ptr<TTimer> hintTimer_;
  bool hintShowing_ = false;
  bool terminated_ = false;
  int quitCode_ = 0;
  bool active_ = false;
  int modalLevel_ = 0;
  TForm* mainForm_ = nullptr;
};

extern TApplication Application;

// One modal phase for the lifetime of the object.
class TModalPhase {
 public:
  TModalPhase() { Application.ModalStarted(); }
  TModalPhase(const TModalPhase&) = delete;
  TModalPhase& operator=(const TModalPhase&) = delete;
  ~TModalPhase() { Application.ModalFinished(); }
};

}  // namespace ui
