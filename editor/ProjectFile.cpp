#include "editor/ProjectFile.h"

#include <shellapi.h>

#include "base/Files.h"
#include "base/Str.h"
#include "editor/EditModel.h"
#include "editor/EngineTexts.h"
#include "engine/CommonProc.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/ConfigWriter.h"
#include "engine/InstallProc.h"
#include "engine/SoftwareTree.h"

namespace editor {

const wchar_t* const CurrentConfigVersion = L"2.1";

void CreateNewProject() {
  ClearInstallGroups(false);
  ConfigDate = NowDateText();
  ConfigVer = CurrentConfigVersion;
  BeepOnStart = false;
  EnableScipProgramButton = true;
}

// The old groups go first, so a failed load does not bring them back.
bool LoadProjectFile(const std::wstring& fileName) {
  ClearInstallGroups(false);
  if (!base::FileExists(fileName) || !ReadCommonConfig(fileName, false)) return false;
  if (LoadSoftwareTree(fileName, true)) return true;
  // Drops whatever groups a load that failed midway had already added.
  ClearInstallGroups(false);
  return false;
}

// Tests for difference, not age: "2.0" and "2.2" both need conversion.
bool ProjectNeedsConversion() { return ConfigVer != CurrentConfigVersion; }

// For example, a.ini with stamp S gives a.ini_S.bak.
std::wstring BackupFileName(const std::wstring& target, const std::wstring& stamp) {
  return target + L"_" + stamp + L".bak";
}

TProjectSaveResult SaveProjectFile(const std::wstring& target, bool unicode, bool nonDefaultOnly) {
  TProjectSaveResult r;
  if (base::FileExists(target)) {
    r.BackupFile = BackupFileName(target, DateTimeStamp());
    if (!CopyFileW(target.c_str(), r.BackupFile.c_str(), FALSE)) {
      r.BackupFailed = true;
      r.BackupError = GetLastError();
    }
  }
  RenumberItems();
  // SaveConfig takes no encoding argument, so the choice is set beforehand.
  ConfigIsUnicode = unicode;
  r.Written = SaveConfig(target, false, nonDefaultOnly, true);
  if (!r.Written) r.Error = SaveFaultMessage(SaveConfigFault());
  return r;
}

std::wstring TestRunParameters(const std::wstring& projectFile) {
  // The quotes keep a path with spaces in one argument.
  return L"/test /ini:\"" + projectFile + L"\"";
}

bool StartTestRun(HWND owner, const std::wstring& editorFolder, const std::wstring& projectFile) {
  std::wstring folder = base::IncludeTrailingPathDelimiter(editorFolder);
  std::wstring program = folder + L"Zelvar.exe";
  if (!base::FileExists(program)) return false;
  ShellExecuteW(owner, L"open", program.c_str(), TestRunParameters(projectFile).c_str(), folder.c_str(),
                SW_SHOWNORMAL);
  return true;
}

std::vector<std::wstring> ProjectSummaryLines(const std::wstring& projectFile) {
  return {L"Проект: " + projectFile,
          L"",
          L"Версия скрипта: 2.1",
          L"Дата создания: " + ConfigDate,
          L"Автор: " + ConfigAuthor,
          L"Комментарий: " + ConfigDescription,
          L"",
          L"Всего групп: " + base::IntToStr(GroupCount()),
          L"Всего программ: " + base::IntToStr(VisibleItemCount())};
}

}  // namespace editor
