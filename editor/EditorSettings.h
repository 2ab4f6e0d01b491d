#pragma once
// The editor's settings file: an INI file beside the program (its name with
// ".cfg"), read and written directly through the profile functions, so that
// a missing or partly written file simply gives the defaults. It is written
// as UTF-16 with a byte-order mark; an ANSI file is read as well.
#include <windows.h>

#include <array>
#include <string>

namespace editor {

constexpr int CollapsibleBoxCount = 18;

struct TCollapsibleBoxName {
  const wchar_t* Name;
  bool Collapsed;  // the state of a first start
};
extern const std::array<TCollapsibleBoxName, CollapsibleBoxCount> CollapsibleBoxNames;
// Index into CollapsibleBoxNames, -1 for another name.
int CollapsibleBoxIndex(const std::wstring& name);

struct TEditorSettings {
  std::wstring LastProject;
  std::wstring LastRootDir;
  bool Maximize = false;
  // The window's normal bounds; read only when Maximize is off.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::array<bool, CollapsibleBoxCount> BoxCollapsed{};
  bool ReturnToFirstPage = false;
  bool RunTestAfterSave = false;
  bool SaveAsUnicode = true;
  TEditorSettings();  // the box defaults of the table
};

// The program's own file name with the extension ".cfg".
std::wstring EditorSettingsFile();

// Fills s from the file; every key missing or not a number keeps the value s
// held (pass the defaults in). The bounds are not read when Maximize is on.
void ReadEditorSettings(const std::wstring& file, TEditorSettings& s);
// The bounds are written only when Maximize is off, so a maximised window
// leaves the last normal bounds in the file. False when a key could not be
// written.
bool WriteEditorSettings(const std::wstring& file, const TEditorSettings& s);

}  // namespace editor
