#include "ui/CommonDialogs.h"

#include <commdlg.h>

#include <algorithm>

#include "base/Files.h"
#include "ui/Application.h"

namespace ui {

std::wstring DialogFilter(std::wstring_view barFilter) {
  std::wstring out(barFilter);
  std::replace(out.begin(), out.end(), L'|', L'\0');
  out.append(2, L'\0');
  return out;
}

void CentreOverOwner(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (!owner) return;
  RECT o{}, d{};
  GetWindowRect(owner, &o);
  GetWindowRect(dialog, &d);
  int width = d.right - d.left, height = d.bottom - d.top;
  int left = o.left + ((o.right - o.left) - width) / 2;
  int top = o.top + ((o.bottom - o.top) - height) / 2;
  // Kept on the owner's monitor when the owner is smaller than the dialog.
  MONITORINFO mi = {sizeof mi};
  if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &mi)) {
    left = std::max<int>(mi.rcWork.left, std::min<int>(left, mi.rcWork.right - width));
    top = std::max<int>(mi.rcWork.top, std::min<int>(top, mi.rcWork.bottom - height));
  }
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK CentringOpenDialogHook(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  // The hook's dialog is a child of the system's one.
  try {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == CDN_INITDONE)
      CentreOverOwner(GetParent(dlg));
  } catch (...) {
    Application.HandleException();
  }
  return 0;
}

bool ExecuteFileDialog(HWND owner, const TFileDialogParams& params, std::wstring& fileName) {
  std::wstring filter = DialogFilter(params.Filter);
  std::wstring buf(32768, L'\0');
  // The edit shows the start text as the file name; a folder part opens there.
  std::wstring start = fileName.substr(0, buf.size() - 1);
  std::copy(start.begin(), start.end(), buf.begin());
  std::wstring dir = base::ExtractFileDir(start);
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buf.data();
  ofn.nMaxFile = (DWORD)buf.size();
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = params.Title.empty() ? nullptr : params.Title.c_str();
  ofn.lpstrDefExt = params.DefaultExt.empty() ? nullptr : params.DefaultExt.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
              OFN_ENABLEHOOK;
  ofn.lpfnHook = CentringOpenDialogHook;
  BOOL ok = params.Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return false;
  fileName = buf.c_str();
  return true;
}

}  // namespace ui
