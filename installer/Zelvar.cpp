// The installer program.
#include <windows.h>

#include "installer/Startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return InstallerMain(); }
