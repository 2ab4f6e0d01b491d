#pragma once
// The application object: the GUI thread's message loop, the key routing of
// forms (shortcuts, key preview, dialog keys and accelerators) and the
// exception barrier's report.
#include <windows.h>

#include <functional>
#include <string>

namespace ui {

class TForm;

class TApplication {
 public:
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
  // Back to a fresh state (tests).
  void ResetTerminated();

  TForm* MainForm() const { return mainForm_; }  // not owned
  void SetMainForm(TForm* f) { mainForm_ = f; }
  std::wstring Title;

  // Called inside the catch block of every window procedure, timer and hook
  // of the layer. The default writes the exception to the debugger output.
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

 private:
  bool IsKeyMsg(MSG& msg);
  bool terminated_ = false;
  bool active_ = false;
  TForm* mainForm_ = nullptr;
};

extern TApplication Application;

}  // namespace ui
