#pragma once
// The project steps apart from the window: a new or loaded model, the save
// with its backup copy, the test run of the installer and the summary.
#include <windows.h>

#include <string>
#include <vector>

namespace editor {

// The configuration set version the editor writes.
extern const wchar_t* const CurrentConfigVersion;

// An empty model with the header of a new project: today's date, the
// current version, and the keys' own defaults for the two settings that no
// page edits (no beep at start, the skip button shown).
void CreateNewProject();
// The set read into the emptied model: the Setup section and at least one
// group are needed, any version is accepted and programs of missing groups
// are kept.
bool LoadProjectFile(const std::wstring& fileName);
// The loaded set is older than the editor's own version.
bool ProjectNeedsConversion();

// "<target>_<stamp>.bak": the whole target name, extension included.
std::wstring BackupFileName(const std::wstring& target, const std::wstring& stamp);

struct TProjectSaveResult {
  bool Written = false;
  // The target existed and could not be copied; the save went on.
  bool BackupFailed = false;
  std::wstring BackupFile;  // the copy made or attempted; empty for a new file
  DWORD BackupError = 0;
  std::wstring Error;  // why the writer refused, in the editor's words, when not written
};
// Backs the target up when it exists, renumbers, and writes the set in
// UTF-16 or ANSI. The writer writes beside the target and replaces it, so a
// failed write leaves the old file and the model as they were. Groups
// without programs are kept.
TProjectSaveResult SaveProjectFile(const std::wstring& target, bool unicode, bool nonDefaultOnly);

// "/test /ini:"<file>"".
std::wstring TestRunParameters(const std::wstring& projectFile);
// Starts editorFolder\Zelvar.exe on the file without waiting; false when
// that program is missing (nothing is started then).
bool StartTestRun(HWND owner, const std::wstring& editorFolder, const std::wstring& projectFile);

// The lines of the save page's summary.
std::vector<std::wstring> ProjectSummaryLines(const std::wstring& projectFile);

}  // namespace editor
