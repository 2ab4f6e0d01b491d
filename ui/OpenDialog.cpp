/*
 * Runs the system's open-file dialog over the owner window and blocks until it closes. FileName
 * goes in as the start name and is replaced only when the user confirms.
 */
#include "ui/OpenDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "ui/Application.h"
#include "ui/CommonDialogs.h"

namespace ui {

bool TOpenDialog::Execute(HWND owner) {
  std::wstring filter = DialogFilter(Filter);
  // The dialog writes the chosen path back into this buffer. At most 32767 characters are copied
  // in, so the closing zero stays.
  std::vector<wchar_t> name(32768, L'\0');
  FileName.copy(name.data(), std::min(FileName.size(), name.size() - 1));
  OPENFILENAMEW of{};
  of.lStructSize = sizeof of;
  of.hwndOwner = owner;
  of.lpstrFilter = filter.c_str();
  of.nFilterIndex = 1;
  of.lpstrFile = name.data();
  of.nMaxFile = static_cast<DWORD>(name.size());
  of.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  of.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  of.Flags = (FileMustExist ? OFN_FILEMUSTEXIST : 0) | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER |
             OFN_NOCHANGEDIR;
  Application.ModalStarted();
  BOOL ok = GetOpenFileNameW(&of);
  Application.ModalFinished();
  if (!ok) return false;
  FileName = name.data();
  return true;
}

}  // namespace ui
