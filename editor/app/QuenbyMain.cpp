// The configuration editor: one wizard window; the process ends when it has closed.
#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include "editor/Config.h"
#include "ui/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  ui::Application.Initialize();
  ui::Application.Title = L"Quenby";
  {
    TQuenbyFm form;
    ui::Application.SetMainForm(&form);
    form.ShowWindowState();
    ui::Application.Run();
    form.FormDestroy();
    ui::Application.SetMainForm(nullptr);
  }
  OleUninitialize();
  return 0;
}
