// The folder browser apart from the other dialogs: only a program that opens
// it imports the shell's browser and the COM allocator.
#include <algorithm>

#include "base/Files.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"

namespace ui {

namespace {

int CALLBACK BrowseCallback(HWND wnd, UINT msg, LPARAM, LPARAM data) {
  const auto& params = *reinterpret_cast<const TFolderBrowseParams*>(data);
  try {
    if (msg == BFFM_INITIALIZED && params.OnInitialized) params.OnInitialized(wnd);
    if (msg == BFFM_SELCHANGED && params.OnSelChanged) params.OnSelChanged(wnd);
  } catch (...) {
    Application.HandleException();
  }
  return 0;
}

}  // namespace

bool BrowseForFolder(const TFolderBrowseParams& params, std::wstring& folder) {
  wchar_t name[MAX_PATH] = {};
  BROWSEINFOW bi = {};
  bi.hwndOwner = params.Owner;
  bi.pidlRoot = params.Root;
  bi.pszDisplayName = name;
  bi.lpszTitle = params.Caption.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = BrowseCallback;
  bi.lParam = reinterpret_cast<LPARAM>(&params);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
  if (!chosen) return false;
  wchar_t path[MAX_PATH] = {};
  bool ok = SHGetPathFromIDListW(chosen, path) && path[0];
  CoTaskMemFree(chosen);
  if (ok) folder = path;
  return ok;
}

bool BrowseForFolder(HWND owner, const std::wstring& caption, const std::wstring& startFolder,
                     std::wstring& folder) {
  std::wstring start = base::ExcludeTrailingPathDelimiter(startFolder);
  TFolderBrowseParams params;
  params.Owner = owner;
  params.Caption = caption;
  params.OnInitialized = [&start](HWND browser) {
    CentreOverOwner(browser);
    if (!start.empty())
      SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
  };
  return BrowseForFolder(params, folder);
}

}  // namespace ui
