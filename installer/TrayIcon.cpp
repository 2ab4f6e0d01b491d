#include "installer/TrayIcon.h"

#include <shellapi.h>

#include <algorithm>

#include "base/GdiHandle.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/WaitPump.h"
#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "ui/Application.h"
#include "ui/Font.h"

namespace installer {

using namespace controls;

namespace {

// The shell identifies an icon by window and id together, so adding, changing and deleting all
// start from this same pair.
NOTIFYICONDATAW TrayData(TInstallFm& form) {
  NOTIFYICONDATAW nd{};
  nd.cbSize = NotifyIconDataSize;
  nd.hWnd = form.Handle();
  nd.uID = TrayIconId;
  return nd;
}

void SetTrayTip(NOTIFYICONDATAW& nd) {
  std::wstring tip = L"Zelvar\nInstaller v." + ExpandEnvStr(L"%ShortPrgVer%");
  // The structure arrives zeroed and the last character is never written, so a tip that is too
  // long is cut but still terminated.
  wcsncpy(nd.szTip, tip.c_str(), std::size(nd.szTip) - 1);
}

// The icon is built from the frame for the call and freed afterwards.
bool NotifyWithFrame(TInstallFm& form, DWORD message, BYTE frame, UINT extraFlags) {
  NOTIFYICONDATAW nd = TrayData(form);
  nd.uFlags = NIF_ICON | NIF_TIP | extraFlags;
  // The shell reads this field only when NIF_MESSAGE is set, which AddTrayIcon passes; a later
  // frame change leaves the registered message as it was.
  nd.uCallbackMessage = TrayCallbackMsg;
  base::TIconHandle icon(ImageList_GetIcon(form.TrayIconImageList.Handle(), frame, ILD_NORMAL));
  nd.hIcon = icon.get();
  SetTrayTip(nd);
  return Shell_NotifyIconW(message, &nd) != FALSE;
}

HWND TaskbarWindow() { return FindWindowW(L"Shell_TrayWnd", nullptr); }

bool FullScreenOnTop(const TInstallFm& form) { return StayOnTop && form.RunState.FullScreen; }

// The system's menu font, bold for the default item.
base::TFontHandle MenuFont(bool bold) {
  NONCLIENTMETRICSW ncm;
  if (!ui::GetNonClientMetrics(ncm))
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(ncm.lfMenuFont), &ncm.lfMenuFont);
  if (bold) ncm.lfMenuFont.lfWeight = FW_BOLD;
  return base::TFontHandle(CreateFontIndirectW(&ncm.lfMenuFont));
}

}  // namespace

bool AddTrayIcon(TInstallFm& form) { return NotifyWithFrame(form, NIM_ADD, form.Tray.Stage, NIF_MESSAGE); }

bool SetTrayIcon(TInstallFm& form, BYTE frame) { return NotifyWithFrame(form, NIM_MODIFY, frame, 0); }

void RemoveTrayIcon(TInstallFm& form) {
  form.TrayTimer.SetEnabled(false);
  // Without a window there is no icon to delete; the timer is stopped before this check, so it
  // ends in either case.
  if (!form.HandleAllocated()) return;
  NOTIFYICONDATAW nd = TrayData(form);
  Shell_NotifyIconW(NIM_DELETE, &nd);
}

void TrayTimerTimer(TInstallFm& form) {
  int frames = form.TrayIconImageList.Count();
  form.Tray.Stage = static_cast<BYTE>(form.Tray.Stage + 1);
  if (form.Tray.Stage >= frames) form.Tray.Stage = 1;
  SetTrayIcon(form, form.Tray.Stage);
}

void SetupTray(TInstallFm& form) {
  if (PEMode || !IsTaskbarPresent()) return;
  form.Tray.IconShown = true;
  if (form.TrayBt) form.TrayBt->SetEnabled(true);
  form.Tray.Stage = 0;
  AddTrayIcon(form);
  form.Tray.TaskbarCreatedMsg = RegisterWindowMessageW(L"TaskbarCreated");
  if (FullScreenOnTop(form)) ShowTaskbar(false);
}

void ShowTaskbar(bool Visible) {
  HWND tray = TaskbarWindow();
  if (!tray) return;
  int cmd = Visible ? SW_SHOW : SW_HIDE;
  ShowWindow(tray, cmd);
  if (HWND start = FindWindowExW(tray, nullptr, L"Button", nullptr)) ShowWindow(start, cmd);
}

// Tries the notification area, then the whole taskbar, then a 32-pixel square in the corner: on a
// 1920 by 1080 screen that is 1888, 1048 to 1920, 1080.
RECT GetTrayRect() {
  RECT r{};
  HWND tray = TaskbarWindow();
  HWND notify = tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
  if (notify && GetWindowRect(notify, &r)) return r;
  if (tray && GetWindowRect(tray, &r)) return r;
  // No taskbar to fly to: the bottom right corner of the screen.
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  return RECT{cx - 32, cy - 32, cx, cy};
}

void MinimizeToTray(TInstallFm& form, bool ToTray) {
  HWND wnd = form.Handle();
  RECT bounds = form.BoundsRect();
  RECT tray = GetTrayRect();
  if (ToTray) {
    form.Hide();
    DrawAnimatedRects(wnd, IDANI_CAPTION, &bounds, &tray);
    form.RestoreMi->Caption = RestoreMiCaptionUp;
    if (FullScreenOnTop(form)) ShowTaskbar(true);
    return;
  }
  form.RestoreMi->Caption = RestoreMiCaptionDown;
  DrawAnimatedRects(wnd, IDANI_CAPTION, &tray, &bounds);
  if (FullScreenOnTop(form)) ShowTaskbar(false);
  form.Show();
  SetActiveWindow(wnd);
  SetForegroundWindow(wnd);
  form.Tray.InTray = false;
}

void ActivateWindow(HWND wnd, bool Restore) {
  // A disabled window usually has a modal dialog in front of it, and activating it would take the
  // focus from that dialog.
  if (!wnd || !IsWindowEnabled(wnd)) return;
  SetForegroundWindow(wnd);
  if (Restore && IsWindowVisible(wnd)) {
    // A maximized window is skipped because SC_RESTORE would shrink it to its normal size.
    if (!IsZoomed(wnd)) SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetFocus(wnd);
  }
}

// Windows restricts which thread may take the foreground. Joining the input queue of the thread
// that holds it lets the request count as coming from there; the two queues must be parted again
// afterwards, or they would go on sharing focus and key state.
void ForceForegroundWindow(HWND wnd) {
  HWND fore = GetForegroundWindow();
  if (fore == wnd) return;
  DWORD foreThread = fore ? GetWindowThreadProcessId(fore, nullptr) : 0;
  DWORD ownThread = GetWindowThreadProcessId(wnd, nullptr);
  if (foreThread && foreThread != ownThread) {
    AttachThreadInput(foreThread, ownThread, TRUE);
    SetForegroundWindow(wnd);
    SetFocus(wnd);
    AttachThreadInput(foreThread, ownThread, FALSE);
  } else {
    SetForegroundWindow(wnd);
  }
  ShowWindow(wnd, IsIconic(wnd) ? SW_RESTORE : SW_SHOWNORMAL);
}

void CancelActiveMode() {
  HWND active = GetActiveWindow();
  ui::TForm* main = ui::Application.MainForm();
  // GetActiveWindow knows just the calling thread's windows and gives null while another program
  // is active, so the main window stands in.
  if (!active && main && main->HandleAllocated()) active = main->Handle();
  if (active) SendMessageW(active, WM_CANCELMODE, 0, 0);
}

void PopupTrayMenu(TInstallFm& form, POINT at) {
  CancelActiveMode();
  // A popup menu closes on a click elsewhere only if its owner is in the foreground, so the window
  // is activated first, and waiting messages are handled before the menu opens.
  ActivateWindow(form.Handle(), false);
  ui::Application.ProcessMessages();
  form.TrayMenu.Popup(at.x, at.y);
  // Active again, so that the next click elsewhere closes a menu.
  ActivateWindow(form.Handle(), false);
}

void TrayBtClick(TInstallFm& form) {
  if (form.RunState.DemoStage > 0) return;
  form.Tray.InTray = true;
  MinimizeToTray(form, form.Visible());
}

void TrayMenuClick(TInstallFm& form) { TrayBtClick(form); }

namespace {

// A close command hides the window into the tray, and only when the tray
// icon exists to bring it back; otherwise it does nothing.
void CloseCommandToTray(TInstallFm& form) {
  if (!form.Tray.IconShown) return;
  MinimizeToTray(form, true);
  form.Tray.InTray = true;
}

// A double click brings a visible window to the front and flies a hidden one back. The menu opens
// at the cursor, since the message carries no position.
void TrayCallback(TInstallFm& form, LPARAM l) {
  if (l == WM_LBUTTONDBLCLK) {
    if (form.Visible()) {
      SetForegroundWindow(form.Handle());
    } else {
      MinimizeToTray(form, false);
    }
  } else if (l == WM_RBUTTONDOWN) {
    POINT p;
    GetCursorPos(&p);
    PopupTrayMenu(form, p);
  }
}

// Help, Space and Tab leave the countdown running; other keys stop it.
bool IsCountdownKey(WPARAM key) { return key != VK_F1 && key != VK_SPACE && key != VK_TAB; }

// The buttons that leave the countdown running when pressed.
bool UnderCountdownSafeButton(TInstallFm& form) {
  POINT p;
  GetCursorPos(&p);
  // Compares window handles instead of rectangles, so a button covered by another window does not
  // count. A button that does not exist or has no handle yet is skipped.
  HWND under = WindowFromPoint(p);
  for (TCoolButton* b : {form.HelpBt.get(), form.CloseBt.get(), form.TrayBt.get()}) {
    if (b && b->HandleAllocated() && b->Handle() == under) return true;
  }
  return false;
}

// The two ranges cover presses, releases and double clicks of the left, right and middle buttons,
// in the client area and on the frame. Moving the mouse or turning the wheel lies outside them.
bool IsMouseButtonMsg(UINT msg) {
  return (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) ||
         (msg >= WM_NCLBUTTONDOWN && msg <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

LRESULT TInstallFm::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case TrayCallbackMsg:
      if (!Tray.IconShown) break;
      if (l == WM_LBUTTONDBLCLK || l == WM_RBUTTONDOWN) {
        TrayCallback(*this, l);
        return 0;
      }
      break;
    case WM_CHANGEUISTATE:
      // Focus and accelerator cues never appear.
      return 1;
    case WM_QUERYUISTATE:
      // Asked by the skinned controls before they draw a focus frame.
      return UISF_HIDEFOCUS | UISF_HIDEACCEL;
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) CloseCommandToTray(*this);
      // Every system command is the window's own: a close command never
      // closes it, the window ends only through its buttons.
      return 0;
    case WM_CLOSE:
      // A close request from another program counts as the close command.
      CloseCommandToTray(*this);
      return 0;
    default:
      if (msg >= WM_KEYDOWN && msg <= WM_UNICHAR) {
        if (RunState.CountdownActive && IsCountdownKey(w)) StopCountdown(*this);
      } else if (IsMouseButtonMsg(msg)) {
        if (RunState.CountdownActive && !UnderCountdownSafeButton(*this)) StopCountdown(*this);
      }
      break;
  }
  return ui::TForm::WndProc(msg, w, l);
}

LRESULT AppWndProc(TInstallFm& form, UINT msg, WPARAM w, LPARAM l) {
  if (form.Tray.TaskbarCreatedMsg != 0 && msg == form.Tray.TaskbarCreatedMsg) {
    // The shell restarted: the icon comes back, without its animation.
    RemoveTrayIcon(form);
    InstallDelay(10);
    AddTrayIcon(form);
    return 0;
  }
  switch (msg) {
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) {
        CloseCommandToTray(form);
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The process may be ended as soon as this returns: close as the Close
      // button does, without asking, and release everything now.
      if (w) EndSessionClose(form);
      return 0;
    default:
      break;
  }
  return form.CallOldAppWndProc(msg, w, l);
}

void TrayMenuDrawItem(TInstallFm& form, ui::TMenuItem& item, ui::TCanvas& canvas, const RECT& rect,
                      UINT state) {
  HDC dc = canvas.Handle();
  const ui::TBitmap& band = form.LeftMargin->Picture().Bitmap();
  RECT r = rect;
  // Keeps the item's background off the side band: a band 20 pixels wide makes the item start at
  // 21, its image at 25 and, with 16-pixel images, its text at 47.
  r.left = std::max<LONG>(r.left, band.Width() + 1);
  bool selected = (state & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
  bool disabled = (state & (ODS_DISABLED | ODS_GRAYED)) != 0;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (item.IsSeparator()) {
    RECT line = r;
    line.top += 4;
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  } else {
    int x = r.left + 4;
    if (item.ImageIndex >= 0 && item.ImageIndex < form.TrayImg.Count()) {
      form.TrayImg.Draw(canvas, x, r.top + 2, item.ImageIndex, !disabled);
    }
    x += form.TrayImg.Width() + 6;
    // Declared before the selection and so destroyed after it; a font must not be deleted while it
    // is selected into a device context.
    base::TFontHandle font = MenuFont(item.Default);
    base::TSelectObject sel(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    RECT text{x, r.top, r.right - 4, r.bottom};
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    if (disabled) {
      // Disabled text is drawn twice, a light copy one pixel down and right and then the dark one
      // over it, which gives the engraved look.
      RECT light = text;
      OffsetRect(&light, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, item.Caption.c_str(), -1, &light, flags);
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawTextW(dc, item.Caption.c_str(), -1, &text, flags);
  }
  // Drawn at the menu's origin after each item, so the band stays whole whichever item was
  // repainted.
  if (!band.Empty()) canvas.Draw(0, 0, band);
}

void MiMeasureItem(TInstallFm& form, ui::TMenuItem& item, int& width, int& height) {
  if (!item.IsSeparator()) {
    // The caption's own width in the bold font, as the menu would measure it.
    base::TTextMeasureDC screen;
    base::TFontHandle font = MenuFont(true);
    base::TSelectObject sel(screen.get(), font.get());
    SIZE s{};
    GetTextExtentPoint32W(screen.get(), item.Caption.c_str(), static_cast<int>(item.Caption.size()), &s);
    width = 4 + form.TrayImg.Width() + 6 + s.cx + 16;
    height = form.TrayImg.Height() + 4;
  }
  width += form.LeftMargin->Picture().Width() + 8;
}

void BkgrWallpapersMouseDown(TInstallFm& form, ui::TMouseButton button, ui::TShiftState, int x, int y) {
  if (!Movable || button != ui::TMouseButton::mbLeft) return;
  SetCapture(form.Handle());
  form.Drag.OldLeft = x;
  form.Drag.OldTop = y;
  SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
  form.Drag.Moving = true;
}

void BkgrWallpapersMouseMove(TInstallFm& form, ui::TShiftState, int x, int y) {
  if (!form.Drag.Moving) return;
  form.SetBounds(form.Left() + x - form.Drag.OldLeft, form.Top() + y - form.Drag.OldTop, form.Width(),
                 form.Height());
}

void BkgrWallpapersMouseUp(TInstallFm& form, ui::TMouseButton, ui::TShiftState, int x, int y) {
  if (!form.Drag.Moving) return;
  ReleaseCapture();
  int left = form.Left() + x - form.Drag.OldLeft, top = form.Top() + y - form.Drag.OldTop;
  if (left != form.Left() || top != form.Top()) form.SetBounds(left, top, form.Width(), form.Height());
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  form.Drag.Moving = false;
}

}  // namespace installer
