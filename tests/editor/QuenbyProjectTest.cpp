// The editor's project steps and settings file as plain routines, on real
// files in the test prefix.
#include <windows.h>
#include <gtest/gtest.h>

#include "QuenbyTestUtil.h"
#include "editor/EditExtendetMenu.h"
#include "editor/EditorSettings.h"
#include "editor/EngineTexts.h"
#include "editor/ProjectFile.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/InstallProc.h"
#include "tests/support/Locale.h"
#include "ui/Application.h"
#include "ui/Form.h"

using namespace editor;

using namespace quenbytest;

namespace {

// Fixture for tests that load and save sets through the engine's global state. SetUp clears that
// state, then creates the lists, and TearDown clears it again, so a test can't pass on values an
// earlier one left behind.
class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    CreateInstallLists();
    // The folder is named after the running test, so two tests never write to the same set file.
    // It ends with a backslash, and names are appended to it directly.
    dir = FreshDir(base::Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // These two globals go together: the flag and the folder, which is given here without its
    // trailing backslash.
    SourceOverride = true;
    SourceOverrideFolder = base::ExcludeTrailingPathDelimiter(dir);
  }
  void TearDown() override { ResetEngineState(); }
  // Returns the full path even when the write fails. The failure is recorded and the test goes on,
  // so the load that follows usually fails as well.
  std::wstring Write(const wchar_t* name, const std::string& bytes) {
    std::wstring path = dir + name;
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }
  std::wstring dir;
};

TEST_F(ProjectTest, SetsThatCannotBeOpenedLeaveTheModelEmpty) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"no [Setup]", "[Common_Info]\r\nVer=2.1\r\n[SoftwareGroup]\r\nTools=x\r\n"},
      {"empty [SoftwareGroup]",
       "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nLogFile=a.log\r\n[SoftwareGroup]\r\n"},
      {"no [SoftwareGroup]", "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nLogFile=a.log\r\n"},
  };
  for (const Case& c : cases) {
    // The three cases share the same check lines, so the trace is what tells which one failed.
    SCOPED_TRACE(c.what);
    std::wstring file = Write(L"bad.ini", c.text);
    EXPECT_FALSE(LoadProjectFile(file));
    // The first case does hold a group, Tools=x, so a count of 0 also shows that a refused set
    // leaves nothing half read.
    EXPECT_EQ(GroupCount(), 0);
  }
  EXPECT_FALSE(LoadProjectFile(dir + L"missing.ini"));
}

TEST_F(ProjectTest, AnOlderSetOpensAndAsksForConversion) {
  ASSERT_TRUE(LoadProjectFile(Write(L"old.ini", OldSet())));
  // Loading doesn't raise the version: the model keeps the 2.0 it read, and the need for
  // conversion is reported separately.
  EXPECT_EQ(ConfigVer, L"2.0");
  EXPECT_TRUE(ProjectNeedsConversion());
  EXPECT_EQ(GroupCount(), 2);
}

TEST_F(ProjectTest, SavingOverAFileLeavesAByteIdenticalBackup) {
  std::string old = OldSet();
  std::wstring file = Write(L"set.ini", old);
  ASSERT_TRUE(LoadProjectFile(file));
  // The second argument picks the encoding: true writes UTF-16, false writes ANSI.
  TProjectSaveResult r = SaveProjectFile(file, true, false);
  ASSERT_TRUE(r.Written) << r.Error;
  EXPECT_FALSE(r.BackupFailed);
  // A backup is named after the set, with an underscore, a stamp and .bak. The search returns bare
  // names, so the folder is put in front before comparing with the reported path.
  std::vector<std::wstring> backups = FilesLike(dir, L"set.ini_");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(dir + backups[0], r.BackupFile);
  EXPECT_TRUE(base::EndsText(L".bak", backups[0]));
  EXPECT_EQ(ReadBytes(r.BackupFile), old);
  // Without this check a save that wrote nothing would pass too, as the backup alone equals the
  // old bytes.
  EXPECT_NE(ReadBytes(file), old);
  // The version is written back as it was read: conversion is the author's choice.
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Ver"), L"2.0");
  // The keys no page edits keep what the file held.
  EXPECT_EQ(IniValue(file, L"Setup", L"BeepOnStart"), L"1");
  EXPECT_EQ(IniValue(file, L"Setup", L"EnableScipProgramButton"), L"0");
  EXPECT_EQ(IniValue(file, L"Setup", L"SupressReboot"), L"1");
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Date"), L"01.02.2003");

  // A target that doesn't exist yet has nothing to back up, so the reported name is empty and that
  // isn't counted as a failure.
  TProjectSaveResult fresh = SaveProjectFile(dir + L"other.ini", true, false);
  ASSERT_TRUE(fresh.Written);
  EXPECT_TRUE(fresh.BackupFile.empty());
  EXPECT_TRUE(FilesLike(dir, L"other.ini_").empty());
}

TEST_F(ProjectTest, TheChosenEncodingIsWritten) {
  ASSERT_TRUE(LoadProjectFile(Write(L"set.ini", OldSet())));
  // Both files come from the same model and differ in the encoding argument alone.
  ASSERT_TRUE(SaveProjectFile(dir + L"u.ini", true, false).Written);
  ASSERT_TRUE(SaveProjectFile(dir + L"a.ini", false, false).Written);
  std::string u = ReadBytes(dir + L"u.ini"), a = ReadBytes(dir + L"a.ini");
  // The first six bytes are the UTF-16 mark FF FE, then CR and LF as two bytes each, low byte
  // first. The expected literal holds zero bytes, so its length is passed explicitly.
  ASSERT_GE(u.size(), 8u);
  // The writer begins with the blank line before the first section.
  EXPECT_EQ(u.substr(0, 6), std::string("\xFF\xFE\r\0\n\0", 6));
  EXPECT_EQ(a.substr(0, 3), "\r\n[");
  EXPECT_EQ(a.find('\0'), std::string::npos);
}

TEST_F(ProjectTest, AGroupWithoutProgramsIsSavedAndOpensAgain) {
  ASSERT_TRUE(LoadProjectFile(Write(L"set.ini", OldSet())));
  ASSERT_TRUE(SaveProjectFile(dir + L"saved.ini", true, false).Written);
  // Loading replaces the model instead of adding to it: two groups are in memory already, and the
  // count is still 2 afterwards.
  ASSERT_TRUE(LoadProjectFile(dir + L"saved.ini"));
  ASSERT_EQ(GroupCount(), 2);
  EXPECT_EQ(GetGroup(1)->Group, L"Later");
  EXPECT_EQ(GetGroup(1)->Description, L"Nothing yet");

  // A new project whose only group has no program yet opens again too.
  CreateNewProject();
  // The two groups loaded above must be gone by now, or the count after reopening would be 3.
  AddGroup(L"First", L"Still empty");
  ASSERT_TRUE(SaveProjectFile(dir + L"new.ini", false, false).Written);
  ASSERT_TRUE(LoadProjectFile(dir + L"new.ini"));
  EXPECT_EQ(GroupCount(), 1);
}

TEST_F(ProjectTest, ANewProjectHasTheCurrentVersionTodayAndTheKeyDefaults) {
  // An old set is loaded first on purpose. Its version 2.0, BeepOnStart=1 and
  // EnableScipProgramButton=0 all differ from the defaults expected below, so a value that
  // survived CreateNewProject would show.
  ASSERT_TRUE(LoadProjectFile(Write(L"set.ini", OldSet())));
  CreateNewProject();
  EXPECT_EQ(GroupCount(), 0);
  ASSERT_TRUE(SaveProjectFile(dir + L"new.ini", true, false).Written);
  std::wstring file = dir + L"new.ini";
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Ver"), L"2.1");
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Date"), NowDateText());
  EXPECT_EQ(IniValue(file, L"Setup", L"BeepOnStart"), L"0");
  EXPECT_EQ(IniValue(file, L"Setup", L"EnableScipProgramButton"), L"1");
}

TEST_F(ProjectTest, AFailedWriteKeepsTheOldFileAndTheModel) {
  std::string old = OldSet();
  std::wstring file = Write(L"set.ini", old);
  ASSERT_TRUE(LoadProjectFile(file));
  // The writer's file beside the target cannot be made.
  ASSERT_TRUE(CreateDirectoryW((file + L".~tmp").c_str(), nullptr));
  TProjectSaveResult r = SaveProjectFile(file, true, false);
  EXPECT_FALSE(r.Written);
  // rfind with position 0 tests the beginning of the text. The error number after it comes from
  // the system and is left open.
  EXPECT_EQ(r.Error.rfind(L"Не удалось записать файл " + file + L" (код ошибки ", 0), 0u) << r.Error;
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_EQ(GroupCount(), 2);
  // With the folder gone the same save succeeds, so the failed attempt left the model fit for
  // another try.
  RemoveDirectoryW((file + L".~tmp").c_str());
  EXPECT_TRUE(SaveProjectFile(file, true, false).Written);
}

// Text that the ANSI code page cannot hold: refused in the editor's words,
// the old file kept.
TEST_F(ProjectTest, AnAnsiSaveOfCyrillicTextIsRefusedInRussian) {
  std::string old = OldSet();
  std::wstring file = Write(L"set.ini", old);
  ASSERT_TRUE(LoadProjectFile(file));
  // The description gets characters outside the ANSI code page, and the save below asks for ANSI.
  ConfigDescription = testutil::TextOutsideAnsi();
  TProjectSaveResult r = SaveProjectFile(file, false, false);
  EXPECT_FALSE(r.Written);
  EXPECT_EQ(r.Error,
            L"Проект содержит символы, которых нет в кодировке ANSI; сохраните его в формате UNICODE.");
  EXPECT_EQ(ReadBytes(file), old);
}

// Every fault the writer reports has a Russian wording that uses the same
// parameters as the English one and nothing of the English text.
TEST(EngineTextsTest, EveryWriterFaultHasARussianWording) {
  // Kind 0 is left out here. A default fault is checked after the loop and must give an empty
  // message.
  for (size_t k = 1; k < (size_t)TSaveFaultKind::Count; ++k) {
    // Each parameter is a marker that no wording would hold by itself, so finding <p1> in a
    // message proves that the second parameter was used. The order may differ between the
    // languages.
    TSaveFault f{(TSaveFaultKind)k, {L"<p0>", L"<p1>", L"<p2>"}};
    std::wstring ru = SaveFaultMessage(f), en = SaveFaultText(f, EnglishSaveFaultTexts);
    // A kind added without a Russian entry stops the test here with its number.
    ASSERT_NE(RussianSaveFaultTexts[k], nullptr) << k;
    EXPECT_NE(ru.find_first_of(L"абвгдежзийклмнопрстуфхцчшщыьэюя"), std::wstring::npos) << k;
    for (const std::wstring& p : f.Params)
      EXPECT_EQ(ru.find(p) != std::wstring::npos, en.find(p) != std::wstring::npos)
          << k << " " << base::WideToUtf8(p);
    for (const wchar_t* english : {L"The ", L"Two ", L"No ", L"could not", L"cannot", L"[Invalid"})
      EXPECT_EQ(ru.find(english), std::wstring::npos) << k;
  }
  EXPECT_EQ(SaveFaultMessage(TSaveFault{}), L"");
}

TEST_F(ProjectTest, AFailedBackupIsReportedAndTheSaveGoesOn) {
  std::wstring file = Write(L"set.ini", OldSet());
  ASSERT_TRUE(LoadProjectFile(file));
  // Folders in the way of every backup name of the next seconds.
  for (const std::wstring& stamp : StampsFromNow(5))
    CreateDirectoryW(BackupFileName(file, stamp).c_str(), nullptr);
  TProjectSaveResult r = SaveProjectFile(file, true, false);
  // The backup and the write are reported separately: BackupFailed and Written are both true for
  // the same save.
  EXPECT_TRUE(r.BackupFailed);
  EXPECT_NE(r.BackupError, 0u);
  EXPECT_TRUE(r.Written);
}

TEST_F(ProjectTest, TheTestRunStartsTheInstallerBesideTheEditor) {
  // The blanks in the folder and project names make the test depend on correct quoting.
  std::wstring editorDir = dir + L"editor with blanks\\";
  base::ForceDirectories(editorDir);
  std::wstring project = dir + L"my project.ini";
  // Zelvar.exe isn't in the folder yet, so the start must report failure. The probe program is
  // then copied there under that name and writes down how it was called.
  EXPECT_FALSE(StartTestRun(nullptr, editorDir, project));
  ASSERT_TRUE(
      CopyFileW(base::Utf8ToWide(ZELVAR_PROBE_PATH).c_str(), (editorDir + L"Zelvar.exe").c_str(), FALSE));
  EXPECT_EQ(TestRunParameters(project), L"/test /ini:\"" + project + L"\"");
  ASSERT_TRUE(StartTestRun(nullptr, editorDir, project));
  ASSERT_TRUE(WaitForFile(editorDir + L"probe.txt", 20000));
  std::wstring cmdline = ProbeValue(editorDir + L"probe.txt", L"cmdline");
  // The command line begins with the program itself, so its end alone is compared.
  EXPECT_TRUE(base::EndsText(L" /test /ini:\"" + project + L"\"", cmdline)) << base::WideToUtf8(cmdline);
  // The probe reports its current folder without the final backslash, which is added to match
  // editorDir.
  EXPECT_TRUE(base::SameText(ProbeValue(editorDir + L"probe.txt", L"cwd") + L"\\", editorDir));
}

TEST_F(ProjectTest, TheSummaryCountsGroupsAndVisiblePrograms) {
  ASSERT_TRUE(LoadProjectFile(Write(L"set.ini", OldSet())));
  // The path goes into the first line as given and needn't be the file that was loaded. The
  // version line reads 2.1 although the set itself says 2.0.
  std::vector<std::wstring> lines = ProjectSummaryLines(L"C:\\p.ini");
  std::vector<std::wstring> expected = {
      L"Проект: C:\\p.ini",    L"", L"Версия скрипта: 2.1", L"Дата создания: 01.02.2003", L"Автор: Tester",
      L"Комментарий: Old set", L"", L"Всего групп: 2",      L"Всего программ: 1"};
  EXPECT_EQ(lines, expected);
}

class SettingsTest : public ::testing::Test {
 protected:
  // The folder is fresh, so the settings file doesn't exist until a test writes it.
  void SetUp() override { file = FreshDir(L"settings") + L"Quenby.cfg"; }
  std::wstring file;
};

TEST_F(SettingsTest, AMissingFileGivesTheDefaults) {
  TEditorSettings s;
  // The bounds have no stored default: whatever the caller put in before reading stays when the
  // file lacks the key.
  s.Left = 11, s.Top = 22, s.Width = 333, s.Height = 444;
  ReadEditorSettings(file, s);
  EXPECT_EQ(s.Left, 11);
  EXPECT_EQ(s.Width, 333);
  EXPECT_FALSE(s.Maximize);
  EXPECT_TRUE(s.SaveAsUnicode);
  EXPECT_FALSE(s.ReturnToFirstPage);
  EXPECT_FALSE(s.RunTestAfterSave);
  EXPECT_TRUE(s.LastProject.empty());
  for (int i = 0; i < CollapsibleBoxCount; ++i)
    EXPECT_EQ(s.BoxCollapsed[i], CollapsibleBoxNames[i].Collapsed);
  // One box that starts open and one that starts collapsed, so a table with the same value
  // everywhere would fail.
  EXPECT_FALSE(s.BoxCollapsed[CollapsibleBoxIndex(L"OemInfoGb")]);
  EXPECT_TRUE(s.BoxCollapsed[CollapsibleBoxIndex(L"PrgItemCheckTagGb")]);
}

TEST_F(SettingsTest, EveryKeyReadsBackAndBadNumbersKeepTheirDefaults) {
  TEditorSettings s;
  s.LastProject = L"C:\\Sets\\a b.ini";
  s.LastRootDir = L"C:\\Sets";
  s.Left = 5, s.Top = 6, s.Width = 700, s.Height = 690;
  s.BoxCollapsed[0] = true;
  s.BoxCollapsed[17] = false;
  s.SaveAsUnicode = false;
  s.RunTestAfterSave = true;
  ASSERT_TRUE(WriteEditorSettings(file, s));
  TEditorSettings r;
  ReadEditorSettings(file, r);
  EXPECT_EQ(r.LastProject, s.LastProject);
  EXPECT_EQ(r.LastRootDir, s.LastRootDir);
  EXPECT_EQ(r.Left, 5);
  EXPECT_EQ(r.Height, 690);
  EXPECT_EQ(r.BoxCollapsed, s.BoxCollapsed);
  EXPECT_FALSE(r.SaveAsUnicode);
  EXPECT_TRUE(r.RunTestAfterSave);

  // Two keys of the written file are spoiled in place, while the others keep their good values.
  WritePrivateProfileStringW(L"FormState", L"Width", L"wide", file.c_str());
  WritePrivateProfileStringW(L"ControlState", L"OemInfoGb", L"x", file.c_str());
  TEditorSettings d;
  // The fallback is the caller's 646, not the 700 that was stored before the key was spoiled.
  d.Width = 646;
  ReadEditorSettings(file, d);
  EXPECT_EQ(d.Width, 646);
  // The box was stored as collapsed above, so false here is the default coming back.
  EXPECT_FALSE(d.BoxCollapsed[0]);
}

TEST_F(SettingsTest, AMaximisedWindowKeepsTheLastNormalBounds) {
  TEditorSettings s;
  s.Left = 40, s.Top = 50, s.Width = 700, s.Height = 690;
  ASSERT_TRUE(WriteEditorSettings(file, s));
  s.Maximize = true;
  // These are the bounds of the maximised window. The second write must leave them out, so Left
  // stays 40 and Width 700 in the file.
  s.Left = 0, s.Width = 1280;
  ASSERT_TRUE(WriteEditorSettings(file, s));
  EXPECT_EQ(IniValue(file, L"FormState", L"Maximize"), L"1");
  EXPECT_EQ(IniValue(file, L"FormState", L"Left"), L"40");
  EXPECT_EQ(IniValue(file, L"FormState", L"Width"), L"700");
  TEditorSettings r;
  r.Left = 99;
  ReadEditorSettings(file, r);
  EXPECT_TRUE(r.Maximize);
  EXPECT_EQ(r.Left, 99);  // not read while maximised
}

// An older editor's ANSI file is read, and the next write turns it into
// UTF-16 with its other keys kept, so a folder outside the code page stays.
TEST_F(SettingsTest, AnAnsiFileIsReadAndWrittenBackAsUnicode) {
  ASSERT_TRUE(WriteBytes(file,
                         "[Projects]\r\nLastProject=C:\\Sets\\old.ini\r\n"
                         "[FormState]\r\nWidth=700\r\n[Other]\r\nKept=yes\r\n"));
  TEditorSettings s;
  ReadEditorSettings(file, s);
  EXPECT_EQ(s.LastProject, L"C:\\Sets\\old.ini");
  EXPECT_EQ(s.Width, 700);
  // Cyrillic and Greek letters in one path: code page 1251 lacks the Greek ones and 1253 the
  // Cyrillic, so neither could hold it.
  s.LastProject = L"C:\\Наборы\\Ελληνικά\\set.ini";
  ASSERT_TRUE(WriteEditorSettings(file, s));
  std::string bytes;
  ASSERT_TRUE(base::ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  TEditorSettings r;
  ReadEditorSettings(file, r);
  EXPECT_EQ(r.LastProject, s.LastProject);
  EXPECT_EQ(r.Width, 700);
  EXPECT_EQ(IniValue(file, L"Other", L"Kept"), L"yes");
}

// The variable menu on a real edit.
TEST(EditMenuTest, AVariableReplacesTheSelectionOrGoesInAtTheCaret) {
  ui::Application.Initialize();
  ui::TForm form;
  form.SetBounds(10, 10, 300, 100);
  ui::TEdit edit;
  edit.SetBounds(8, 8, 200, 21);
  edit.SetParent(&form);
  edit.SetText(L"C:\\Old\\Path");
  form.Show();
  TEditExtendetMenu menu;
  menu.SetPopupEdit(&edit);
  // 0 and -1 select the whole text, which is why the menu then offers no "select all".
  SendMessageW(edit.Handle(), EM_SETSEL, 0, -1);
  // The item states are worked out when the menu pops up, so this call is repeated after each
  // change of the selection.
  menu.EditExtendetMenuPopup();
  EXPECT_FALSE(menu.Find(L"Выделить все")->Enabled);
  EXPECT_TRUE(menu.Find(L"Вырезать")->Enabled);
  menu.Find(L"%TEMP%")->OnClick();
  EXPECT_EQ(edit.Text(), L"%TEMP%");
  // An empty selection at position 0 puts the caret in front, so %ROOT% lands before %TEMP% and
  // nothing is replaced.
  SendMessageW(edit.Handle(), EM_SETSEL, 0, 0);
  menu.EditExtendetMenuPopup();
  EXPECT_TRUE(menu.Find(L"Выделить все")->Enabled);
  EXPECT_FALSE(menu.Find(L"Копировать")->Enabled);
  menu.Find(L"%ROOT%")->OnClick();
  EXPECT_EQ(edit.Text(), L"%ROOT%%TEMP%");
  // Without an edit every item does nothing.
  menu.SetPopupEdit(nullptr);
  menu.Find(L"%SELF%")->OnClick();
  EXPECT_EQ(edit.Text(), L"%ROOT%%TEMP%");
  // The heading of the variables is an item as well, but can't be chosen.
  EXPECT_FALSE(menu.Find(L"Внутренние переменные:")->Enabled);
}

}  // namespace
