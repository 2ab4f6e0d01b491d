#pragma once
// The system's file and folder dialogs as the programs open them: the filter
// in its "description|pattern" form, the open and save dialog centred over
// its owner, and the folder browser.
#include <windows.h>
// After windows.h, which they need.
#include <shlobj.h>

#include <functional>
#include <string>
#include <string_view>

namespace ui {

// The bar-separated filter ("Ini files|*.ini|All files|*.*") in the dialog's
// form: description and pattern each ended by a NUL, the whole by two.
std::wstring DialogFilter(std::wstring_view barFilter);

// Centres a dialog over the window that owns it (none: left where it is),
// kept on the owner's monitor.
void CentreOverOwner(HWND dialog);
// The hook of an open or save dialog that only centres it over its owner
// once it is laid out.
UINT_PTR CALLBACK CentringOpenDialogHook(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// A common open or save dialog. Filter: bar-separated pairs; DefaultExt
// without its dot ("" for none).
struct TFileDialogParams {
  bool Save = false;
  std::wstring Title;
  std::wstring Filter;
  std::wstring DefaultExt;
};
// The start text of fileName shows in the name box, its folder part opens;
// on confirmation fileName holds the chosen file and the answer is true.
bool ExecuteFileDialog(HWND owner, const TFileDialogParams& params, std::wstring& fileName);

// The folder browser with the caller's own handling of its two events; the
// events' exceptions go to the application's handler.
struct TFolderBrowseParams {
  HWND Owner = nullptr;
  std::wstring Caption;
  PCIDLIST_ABSOLUTE Root = nullptr;  // not owned: the tree's root; none for the desktop
  std::function<void(HWND browser)> OnInitialized;
  std::function<void(HWND browser)> OnSelChanged;
};
// True with folder set when a file-system folder was chosen.
bool BrowseForFolder(const TFolderBrowseParams& params, std::wstring& folder);
// The plain browser, centred over its owner and opened at startFolder.
bool BrowseForFolder(HWND owner, const std::wstring& caption, const std::wstring& startFolder,
                     std::wstring& folder);

}  // namespace ui
