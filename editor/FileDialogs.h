#pragma once
// The project's file dialogs and the folder browser of the start page.
#include <windows.h>

#include <string>

// A common open or save dialog. filter: description and pattern pairs
// separated by bars; defaultExt without its dot ("" for none). On
// confirmation fileName holds the chosen file and the answer is true.
struct TFileDialogParams {
  bool Save = false;
  std::wstring Title;
  std::wstring Filter;
  std::wstring DefaultExt;
};
bool ExecuteFileDialog(HWND owner, const TFileDialogParams& params, std::wstring& fileName);

// The bar-separated filter in the dialog's form: pairs ended by NUL
// characters, the whole ended by two.
std::wstring DialogFilter(const std::wstring& barFilter);

// The system's folder browser, opened at startFolder; true with folder set
// when one was chosen.
bool BrowseForFolder(HWND owner, const std::wstring& caption, const std::wstring& startFolder,
                     std::wstring& folder);

// Centres a dialog over the window that owns it (none: left where it is).
void CentreOverOwner(HWND dialog);
// The hook of an open or save dialog that only centres it over its owner
// once it is laid out.
UINT_PTR CALLBACK CentringOpenDialogHook(HWND dlg, UINT msg, WPARAM w, LPARAM l);
