// The installer program.
#include <windows.h>

#include "installer/ConfigWizard.h"
#include "installer/LiveDesignerSeam.h"
#include "installer/Startup.h"
#include "skinedit/LiveDesinger.h"
#include "skinedit/SkinEditMain.h"

// The window routines are plugged in before InstallerMain runs; a switch whose pointer was still
// null would run nothing.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RunSkinEditorWindow = RunSkinEditor;
  RunConfigWizardWindow = RunConfigWizard;
  LiveDesignerRun = RunLiveDesignerLoop;
  return InstallerMain();
}
