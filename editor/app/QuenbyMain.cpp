// The configuration editor: one wizard window; the process ends when it has closed.
#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <string>

#include "editor/Config.h"
#include "ui/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  ui::Application.Initialize();
  ui::Application.Title = L"Quenby";
  // A fault that reached the window layer's barrier is told to the author;
  // the editor goes on, so that the project can still be saved.
  ui::Application.OnException = [](const std::wstring& what) {
    MessageBoxW(nullptr, (L"Внутренняя ошибка: " + what).c_str(), ui::Application.Title.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
  };
  {
    editor::TQuenbyFm form;
    ui::Application.SetMainForm(&form);
    form.ShowWindowState();
    ui::Application.Run();
    form.FormDestroy();
    ui::Application.SetMainForm(nullptr);
  }
  OleUninitialize();
  return 0;
}
