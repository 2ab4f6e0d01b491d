// A program with a main window that opens a text popup over a panel as soon
// as it shows; its test closes the main window while the popup is open and
// expects the process to end.
#include <windows.h>

#include <memory>

#include "controls/CommonCtrl.h"
#include "controls/RichViewFm.h"
#include "engine/SkinLoader.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/Timer.h"

using namespace controls;

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring file = argv[1];
  ui::Application.Initialize();
  ConnectEngineWaits();
  NfoPreviewHidePause = 600;  // the popup never closes by itself here
  ui::TForm main;
  main.SetCaption(L"Popup host");
  main.SetBounds(50, 50, 600, 480);
  ui::Application.SetMainForm(&main);
  ui::TPanel panel;
  panel.SetBounds(20, 20, 540, 400);
  panel.SetParent(&main);
  ui::TTimer open(200);
  open.OnTimer = [&] {
    open.SetEnabled(false);
    ShowNfoPreview(&panel, file, L"Info");
  };
  ui::Application.Run();
  return 0;
}
