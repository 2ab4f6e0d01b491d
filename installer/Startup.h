#pragma once
// The installer program's start-up: the checks of its surroundings and its
// command line, then the one window it runs.
#include <windows.h>

#include <string>

namespace installer {

// The built-in switch help ("/help", "/?"); fixed, not taken from the skin.
extern const wchar_t* const SwitchHelpText;
extern const wchar_t* const InstallerCaption;      // "Zelvar Installer"
extern const wchar_t* const InstallerHelpCaption;  // "Zelvar Installer help"
extern const wchar_t* const InstallerMutexName;    // "ZELVAR_INSTALLER"

// The windows that run instead of the installation window; their units fill
// these in. None: the switch runs nothing and the program ends.
using TRunWindowFunc = void (*)();
extern TRunWindowFunc RunSkinEditorWindow;
extern TRunWindowFunc RunConfigWizardWindow;

// The elevation check and the elevated restart; replaceable, since under
// Wine every process is an administrator and no prompt can appear.
using TNeedsAdminRestartFunc = bool (*)();
using TRestartAsAdminFunc = DWORD (*)();
extern TNeedsAdminRestartFunc NeedsAdminRestartCheck;
extern TRestartAsAdminFunc RestartAsAdminRun;

// The program's main routine; answers the process exit code.
int InstallerMain();

}  // namespace installer
