// The installer program.
#include <windows.h>

#include <string>

#include "engine/LogEngine.h"
#include "installer/ConfigWizard.h"
#include "installer/LiveDesignerSeam.h"
#include "installer/Startup.h"
#include "skinedit/LiveDesinger.h"
#include "skinedit/SkinEditMain.h"
#include "ui/Application.h"

namespace {

// A fault that reached the window layer's barrier: in the log, and told to
// the user; the run goes on where it can.
void ReportException(const std::wstring& what) {
  LogError(L"Internal error: " + what);
  MessageBoxW(nullptr, (L"Internal error: " + what).c_str(), ui::Application.Title.c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  installer::RunSkinEditorWindow = RunSkinEditor;
  installer::RunConfigWizardWindow = installer::RunConfigWizard;
  installer::LiveDesignerRun = RunLiveDesignerLoop;
  ui::Application.OnException = ReportException;
  return installer::InstallerMain();
}
