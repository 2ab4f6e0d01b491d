#pragma once
// The tray icon, the taskbar and the main window's message procedures: the
// window flies into the notification area and back, the tray menu, the
// close command that never closes the window, and dragging the borderless
// window by its background.
#include <windows.h>

#include "ui/Canvas.h"
#include "ui/PopupMenu.h"
#include "ui/Types.h"

namespace installer {

class TInstallFm;

// The tray icon and the window's place in the tray.
struct TTrayState {
  bool IconShown = false;      // the tray icon exists
  bool InTray = false;         // the user put the window into the tray
  BYTE Stage = 0;              // the icon's animation frame
  UINT TaskbarCreatedMsg = 0;  // the shell's restart broadcast
};

// Dragging the borderless window by its background.
struct TWindowDrag {
  bool Moving = false;
  int OldLeft = 0, OldTop = 0;  // the press point, in the pressed control
};

// The shell's notification structure as the current Windows has it.
constexpr DWORD NotifyIconDataSize = 956;

bool AddTrayIcon(TInstallFm& form);
bool SetTrayIcon(TInstallFm& form, BYTE frame);
void RemoveTrayIcon(TInstallFm& form);
void TrayTimerTimer(TInstallFm& form);
// The tray at start-up, outside demo mode: the icon, the shell's restart
// message, and a hidden taskbar under a full-screen stay-on-top window.
void SetupTray(TInstallFm& form);

void ShowTaskbar(bool Visible);
RECT GetTrayRect();
void MinimizeToTray(TInstallFm& form, bool ToTray);
void ActivateWindow(HWND wnd, bool Restore);
void ForceForegroundWindow(HWND wnd);
void CancelActiveMode();
void PopupTrayMenu(TInstallFm& form, POINT at);

void TrayBtClick(TInstallFm& form);
void TrayMenuClick(TInstallFm& form);

// The messages of the application as a whole: the shell's restart, the close
// command of the taskbar, the end of the Windows session.
LRESULT AppWndProc(TInstallFm& form, UINT msg, WPARAM w, LPARAM l);

void TrayMenuDrawItem(TInstallFm& form, ui::TMenuItem& item, ui::TCanvas& canvas, const RECT& rect,
                      UINT state);
void MiMeasureItem(TInstallFm& form, ui::TMenuItem& item, int& width, int& height);

void BkgrWallpapersMouseDown(TInstallFm& form, ui::TMouseButton button, ui::TShiftState shift, int x, int y);
void BkgrWallpapersMouseMove(TInstallFm& form, ui::TShiftState shift, int x, int y);
void BkgrWallpapersMouseUp(TInstallFm& form, ui::TMouseButton button, ui::TShiftState shift, int x, int y);

}  // namespace installer
