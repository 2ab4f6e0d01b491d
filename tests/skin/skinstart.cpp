// The installer's start-up up to the skin: loads the skin and the texts and
// ends when the skin is refused. Exit code 0 after a refusal (as the
// installer's), 1 when the start-up would go on.
#include <windows.h>

#include "controls/MyDialogs.h"
#include "engine/SkinLoader.h"
#include "ui/Application.h"

using namespace controls;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ui::Application.Initialize();
  ui::Application.Title = L"Zelvar Installer";
  // The installer reaches the dialog through its own messages too; this
  // start-up has none, so keep the dialog unit (and its hook) linked.
  volatile auto keep = &MyMessageDlg;
  (void)keep;
  if (!LoadSkinAndStrings()) return 0;
  return 1;
}
