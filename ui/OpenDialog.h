#pragma once
// The standard dialog that opens one file. Filter pairs a
// description with a pattern, each pair and its parts separated by "|", as
// in "Ini files|*.ini".
#include <windows.h>

#include <string>

namespace ui {

class TOpenDialog {
 public:
  std::wstring Filter;
  std::wstring InitialDir;
  std::wstring FileName;  // the start name and, when confirmed, the chosen file's full path
  std::wstring Title;
  bool FileMustExist = true;  // false: a typed name of a file yet to be made is taken too
  // True when the user chose a file.
  bool Execute(HWND owner);
};

}  // namespace ui
