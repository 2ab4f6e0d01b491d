#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "base/Str.h"
#include "editor/CommandLineEdit.h"
#include "editor/IconPicker.h"
#include "editor/PathPickers.h"
#include "editor/PreviewPaths.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/StubInterfaceCommand.h"

using namespace editor;

namespace {

TEST(CommandLineEdit, SplitForTheDialog) {
  struct Case {
    const wchar_t* line;
    const wchar_t* prefix;
    const wchar_t* program;
    const wchar_t* params;
    // The value a picker starts from; a later test hands it to PickerStartFolder.
    const wchar_t* start;
  };
  // Prefixes come back in upper case, and #HIDE: with #CMD: merges into #HCMD:. A #hide: in the
  // middle of the line is lifted out too, so "setup.exe /HIDE:#hide:x" leaves "/HIDE:x" as
  // parameters. Parameters of a plain program keep their leading space, and quotes around the
  // program are removed.
  const Case cases[] = {
      {L"#kill:setup.exe", L"#KILL:", L"setup.exe", L"", L"setup.exe"},
      {L"#KILLALL:a.exe", L"#KILLALL:", L"a.exe", L"", L"a.exe"},
      {L"#CMD:copy a b", L"#CMD:", L"cmd.exe", L"copy a b", L"copy a b"},
      {L"#hcmd:del x", L"#HCMD:", L"cmd.exe", L"del x", L"del x"},
      {L"#HIDE:#CMD:del x", L"#HCMD:", L"cmd.exe", L"del x", L"del x"},
      {L"#WAIT:5", L"#WAIT:", L"", L"5", L"5"},
      {L"setup.exe /S", L"", L"setup.exe", L" /S", L"setup.exe"},
      {L"#HIDE:bin\\setup.exe /q", L"#HIDE:", L"bin\\setup.exe", L" /q", L"bin\\setup.exe"},
      {L"setup.exe /HIDE:#hide:x", L"#HIDE:", L"setup.exe", L" /HIDE:x", L"setup.exe"},
      {L"\"C:\\Program Files\\A\\setup.exe\" /S", L"", L"C:\\Program Files\\A\\setup.exe", L" /S",
       L"C:\\Program Files\\A\\setup.exe"},
      {L"\"C:\\Program Files\\A\\setup.exe\"", L"", L"C:\\Program Files\\A\\setup.exe", L"",
       L"C:\\Program Files\\A\\setup.exe"},
      {L"C:\\Tools\\x.exe", L"", L"C:\\Tools\\x.exe", L"", L"C:\\Tools\\x.exe"},
      {L"", L"", L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TEditedCommand e = SplitEditedCommand(c.line);
    EXPECT_EQ(e.Prefix, c.prefix);
    EXPECT_EQ(e.Program, c.program);
    EXPECT_EQ(e.Params, c.params);
    EXPECT_EQ(e.StartValue, c.start);
  }
}

TEST(CommandLineEdit, RebuildFromTheDialog) {
  struct Case {
    const wchar_t* prefix;
    const wchar_t* file;
    const wchar_t* params;
    const wchar_t* want;
  };
  // The kill prefixes keep just the file name and drop folder and parameters; #CMD: and #HCMD:
  // drop the file and keep the parameters. Elsewhere a path with a space gets quotes, and a space
  // is put before the parameters unless they already begin with white space: "/S" gains one,
  // "\t-q" does not.
  const Case cases[] = {
      {L"#KILL:", L"D:\\Tools\\setup.exe", L"", L"#KILL:setup.exe"},
      {L"#KILLALL:", L"D:\\Tools\\setup.exe", L"x", L"#KILLALL:setup.exe"},
      {L"#CMD:", L"D:\\Tools\\other.exe", L"copy a b", L"#CMD:copy a b"},
      {L"#HCMD:", L"cmd.exe", L"del x", L"#HCMD:del x"},
      {L"#WAIT:", L"", L"5", L"#WAIT:5"},
      {L"", L"bin\\setup.exe", L" /S", L"bin\\setup.exe /S"},
      {L"", L"setup.exe", L"/S", L"setup.exe /S"},
      {L"", L"cmd.exe", L"copy a b", L"cmd.exe copy a b"},
      {L"", L"C:\\Program Files\\A\\setup.exe", L" /S", L"\"C:\\Program Files\\A\\setup.exe\" /S"},
      {L"", L"C:\\Program Files\\A\\setup.exe", L"", L"\"C:\\Program Files\\A\\setup.exe\""},
      {L"#HIDE:", L"a.exe", L"", L"#HIDE:a.exe"},
      {L"#HIDE:", L"My App\\a.exe", L"-q", L"#HIDE:\"My App\\a.exe\" -q"},
      {L"", L"a.exe", L"\t-q", L"a.exe\t-q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "prefix " << c.prefix << ", file " << c.file);
    EXPECT_EQ(RebuildCommandLine(c.prefix, c.file, c.params), c.want);
  }
}

// What the dialog gives back, unchanged, is what the installer starts.
TEST(CommandLineEdit, AnUnchangedCommandRunsAsBefore) {
  const wchar_t* lines[] = {L"setup.exe /S",
                            L"\"C:\\Program Files\\A\\setup.exe\" /S",
                            L"#HIDE:C:\\Program Files\\A\\setup.exe /S",
                            L"#CMD:copy a b",
                            L"#kill:setup.exe",
                            L"C:\\Tools\\x.exe"};
  // The texts themselves may differ, since rebuilding adds quotes to the unquoted Program Files
  // path and turns #kill: into upper case. So the parsed meaning is compared instead.
  for (const wchar_t* line : lines) {
    SCOPED_TRACE(line);
    TEditedCommand e = SplitEditedCommand(line);
    std::wstring back = RebuildCommandLine(e.Prefix, e.Program, e.Params);
    TCommandPrefixes before = ApplyCommandPrefixes(line, true), after = ApplyCommandPrefixes(back, true);
    EXPECT_EQ(after.Hide, before.Hide);
    EXPECT_EQ(after.Cmd, before.Cmd);
    EXPECT_EQ(after.Kill, before.Kill);
    // For a special command the flags above are the whole comparison; its rest is not split into
    // program and parameters.
    if (before.IsSpecial()) continue;
    std::wstring p1, a1, p2, a2;
    SplitCommandProgram(before.Rest, p1, a1);
    SplitCommandProgram(after.Rest, p2, a2);
    EXPECT_EQ(p2, p1);
    // Trimmed, because white space around the parameters may change in the round trip.
    EXPECT_EQ(base::Trim(a2), base::Trim(a1));
  }
}

// Some tests assign RootInstallDir. The reset on both sides keeps that value from reaching the
// next test, and TearDown runs even after a failed check.
class PathPickers : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override { ResetEngineState(); }
};

// A new project has no RootInstallDir yet: the project root stands in.
TEST_F(PathPickers, StartFolderAndRelativeOption) {
  struct Case {
    const wchar_t* value;
    const wchar_t* folder;
    const wchar_t* start;
    bool relative;
  };
  // A relative or empty value starts in the program's folder, an absolute one in the folder of the
  // file itself. A leading "|" is stripped from folder and value alike, and the result ends in a
  // backslash.
  const Case cases[] = {
      {L"setup.exe", L"Apps\\Foo", L"D:\\Dist\\Apps\\Foo\\", true},
      {L"", L"Apps\\Foo", L"D:\\Dist\\Apps\\Foo\\", true},
      {L"x.reg", L"", L"D:\\Dist\\", true},
      {L"x.reg", L"E:\\Own", L"E:\\Own\\", true},
      {L"x.reg", L"|E:\\Own\\", L"E:\\Own\\", true},
      {L"C:\\Tools\\x.exe", L"Apps\\Foo", L"C:\\Tools\\", false},
      {L"|C:\\Tools\\x.exe", L"Apps\\Foo", L"C:\\Tools\\", false},
      {L"\\\\srv\\share\\x.exe", L"", L"\\\\srv\\share\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PickerStartFolder(L"D:\\Dist", c.folder, c.value), c.start);
    EXPECT_EQ(PickerStartsRelative(c.value), c.relative);
  }
}

TEST_F(PathPickers, RelativeToTheProgramsBaseFolder) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* chosen;
    bool relative;
    const wchar_t* want;
  };
  // Letter case is ignored when the folders are compared, and ".." climbs as far as needed: from
  // D:\Dist\Apps\Foo to D:\Dist\Common takes two steps. A file on another drive or share stays
  // absolute, because no ".." leads there, and so does any file when the relative option is off.
  const Case cases[] = {
      {L"Apps\\Foo", L"D:\\Dist\\Apps\\Foo\\bin\\setup.exe", true, L"bin\\setup.exe"},
      {L"Apps\\Foo", L"d:\\dist\\apps\\foo\\setup.exe", true, L"setup.exe"},
      {L"Apps\\Foo", L"D:\\Dist\\Common\\x.reg", true, L"..\\..\\Common\\x.reg"},
      {L"Apps\\Foo", L"E:\\Other\\setup.exe", true, L"E:\\Other\\setup.exe"},
      {L"Apps\\Foo", L"\\\\srv\\share\\setup.exe", true, L"\\\\srv\\share\\setup.exe"},
      {L"Apps\\Foo", L"D:\\Dist\\Apps\\Foo\\bin\\setup.exe", false, L"D:\\Dist\\Apps\\Foo\\bin\\setup.exe"},
      {L"", L"D:\\Dist\\a.txt", true, L"a.txt"},
      {L"E:\\Own", L"E:\\Own\\sub\\a.txt", true, L"sub\\a.txt"},
      {L"E:\\Own", L"D:\\Dist\\a.txt", true, L"D:\\Dist\\a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(PickedFilePath(L"D:\\Dist", c.folder, c.chosen, c.relative), c.want);
  }
  EXPECT_EQ(RelativeFilePath(L"\\\\srv\\share\\a\\", L"\\\\SRV\\Share\\a\\b.exe"), L"b.exe");
  // Server and share together form the root, so two shares of one server have no relative path
  // between them.
  EXPECT_EQ(RelativeFilePath(L"\\\\srv\\share\\a\\", L"\\\\srv\\other\\a\\b.exe"),
            L"\\\\srv\\other\\a\\b.exe");
  // A path that is already relative comes back as it is.
  EXPECT_EQ(RelativeFilePath(L"D:\\Dist\\", L"bin\\x.exe"), L"bin\\x.exe");
}

// A file picked while the command's own folder is elsewhere is made relative
// to the folder the installer resolves it from, and the installer then finds
// the very file that was picked.
TEST_F(PathPickers, ARelativeResultResolvesToThePickedFile) {
  RootInstallDir = L"D:\\Dist";
  TEditedCommand e = SplitEditedCommand(L"C:\\Tools\\x.exe /S");
  EXPECT_EQ(PickerStartFolder(L"D:\\Dist", L"Apps\\Foo", e.StartValue), L"C:\\Tools\\");
  std::wstring chosen = L"D:\\Dist\\Apps\\Bar\\y.exe";
  // The program's folder is D:\Dist\Apps\Foo, so Bar is one step up: "..\Bar\y.exe". It must not
  // be related to C:\Tools, where the picker started.
  std::wstring line =
      RebuildCommandLine(e.Prefix, PickedFilePath(L"D:\\Dist", L"Apps\\Foo", chosen, true), e.Params);
  EXPECT_EQ(line, L"..\\Bar\\y.exe /S");
  TPreparedRun run = PrepareCommand(ApplyCommandPrefixes(line, true), L"Apps\\Foo");
  // ExpandFileName folds a ".." in the path, so that it can be compared with the plain picked
  // path.
  EXPECT_EQ(base::ExpandFileName(run.Program), chosen);
  EXPECT_EQ(run.Params, L" /S");
}

// The programs' folders lie below RootInstallDir, which need not be the
// project root itself: pickers start and relate there, where the installer
// looks.
TEST_F(PathPickers, TheBaseFolderLiesBelowTheInstallersRoot) {
  // SELF belongs to the whole process, so its old value is put back at the end. The checks between
  // are EXPECTs, which do not leave the test early.
  std::wstring oldSelf = base::GetEnv(L"SELF");
  base::SetEnv(L"SELF", L"D:\\Dist");
  // %SELF% expands to D:\Dist, so the programs' folders start at D:\Dist\Soft and not at the
  // project root passed in.
  RootInstallDir = L"%SELF%\\Soft";
  EXPECT_EQ(PickerStartFolder(L"D:\\Dist", L"Apps\\Foo", L"setup.exe"), L"D:\\Dist\\Soft\\Apps\\Foo\\");
  EXPECT_EQ(PickedFilePath(L"D:\\Dist", L"Apps\\Foo", L"D:\\Dist\\Soft\\Apps\\Foo\\bin\\setup.exe", true),
            L"bin\\setup.exe");
  EXPECT_EQ(IconDisplayFile(L"D:\\Dist", L"Apps\\Foo", L"app.ico"), L"D:\\Dist\\Soft\\Apps\\Foo\\app.ico");
  // An absolute root behind "|" replaces the project root altogether.
  RootInstallDir = L"|E:\\Root\\";
  EXPECT_EQ(PickerStartFolder(L"D:\\Dist", L"", L"a.reg"), L"E:\\Root\\");
  base::SetEnv(L"SELF", oldSelf);
}

// Roots and folders as authors write them, with dots, a trailing backslash
// or a climb out of the root: the stored value is what the installer opens
// as the chosen file.
TEST_F(PathPickers, RelativePathsComeFromNormalisedPaths) {
  struct Case {
    const wchar_t* root;
    const wchar_t* folder;
    const wchar_t* chosen;
    const wchar_t* want;
  };
  const Case cases[] = {
      {L"D:\\Dist\\Bin\\..", L"Apps", L"D:\\Dist\\Apps\\x.exe", L"x.exe"},
      {L"D:\\Dist\\", L"", L"D:\\Dist\\a\\b.reg", L"a\\b.reg"},
      {L"D:\\", L"", L"D:\\a.exe", L"a.exe"},
      {L"D:\\Dist", L"..\\Common", L"D:\\Common\\c.reg", L"c.reg"},
      {L"D:\\Dist", L"..\\Common", L"D:\\Dist\\x.reg", L"..\\Dist\\x.reg"},
      {L"D:\\Dist\\.\\Soft", L"Apps\\.\\Foo", L"D:\\Dist\\Soft\\Apps\\Foo\\bin\\s.exe", L"bin\\s.exe"},
      {L"D:\\Dist", L"Apps", L"D:\\Dist\\Apps\\..\\Other\\y.exe", L"..\\Other\\y.exe"},
      {L"D:\\Dist\\Bin\\..", L"Apps", L"E:\\Dist\\Apps\\x.exe", L"E:\\Dist\\Apps\\x.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(std::wstring(c.root) + L" | " + c.folder + L" | " + c.chosen));
    std::wstring stored = PickedFilePath(c.root, c.folder, c.chosen, true);
    EXPECT_EQ(stored, c.want);
    // Opened the installer's way: the base folder as written, then the value.
    std::wstring opened = IsAbsolutePath(stored) ? stored : ItemFilePathBelow(c.root, c.folder, stored);
    EXPECT_TRUE(base::SameText(base::ExpandFileName(opened), base::ExpandFileName(c.chosen)))
        << base::WideToUtf8(opened);
  }
  EXPECT_TRUE(SamePath(L"D:\\Dist\\Bin\\..", L"d:\\dist\\"));
  EXPECT_FALSE(SamePath(L"D:\\Dist", L"E:\\Dist"));
  EXPECT_FALSE(SamePath(L"D:\\Dist", L"D:\\Dist\\Bin"));
}

// A name confirmed as it was shown comes back as written; a marked one even
// when the relative option was touched.
TEST(PathPickerKept, NameConfirmedAsShown) {
  struct Case {
    const wchar_t* shown;
    const wchar_t* typed;
    bool startRelative, relativeNow, kept;
  };
  const Case cases[] = {
      {L"|C:\\Tools\\x.exe", L"|C:\\Tools\\x.exe", false, false, true},
      {L"|C:\\Tools\\x.exe", L"|C:\\Tools\\x.exe", false, true, true},
      {L"%ROOT%\\setup.exe", L"%ROOT%\\setup.exe", true, false, true},
      {L"setup.exe", L"setup.exe", true, true, true},
      {L"setup.exe", L"setup.exe", true, false, false},
      {L"setup.exe", L"other.exe", true, true, false},
      {L"%ROOT%\\setup.exe", L"setup.exe", true, true, false},
      {L"", L"", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(std::wstring(c.shown) + L" -> " + c.typed));
    EXPECT_EQ(KeptAsWritten(c.shown, c.typed, c.startRelative, c.relativeNow), c.kept);
  }
}

class PreviewPaths : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override { ResetEngineState(); }
};

TEST_F(PreviewPaths, PicturesAndTextsResolveFromTheCurrentSetupValues) {
  RootInstallDir = L"D:\\Dist";
  CommonShotFolder = L"Shots";
  CommonShotDir = L"C:\\Old\\Shots";  // what was read when the project was opened
  EXPECT_EQ(PreviewPicturePath(L"Apps\\Foo", L"shots\\a.jpg"), L"D:\\Dist\\Shots\\shots\\a.jpg");
  CommonShotFolder = L"\\Pics";
  EXPECT_EQ(PreviewPicturePath(L"Apps\\Foo", L"a.jpg"), L"D:\\Dist\\Pics\\a.jpg");
  CommonShotFolder = L"|E:\\Pics";
  EXPECT_EQ(PreviewPicturePath(L"Apps\\Foo", L"a.jpg"), L"E:\\Pics\\a.jpg");
  RootInstallDir = L"F:\\New";
  CommonShotFolder = L"Shots";
  EXPECT_EQ(PreviewPicturePath(L"Apps\\Foo", L"a.jpg"), L"F:\\New\\Shots\\a.jpg");
  CommonShotFolder.clear();
  EXPECT_EQ(PreviewPicturePath(L"Apps\\Foo", L"a.jpg"), L"F:\\New\\Apps\\Foo\\a.jpg");
  EXPECT_EQ(PreviewPicturePath(L"E:\\Own", L"a.jpg"), L"E:\\Own\\a.jpg");
  EXPECT_EQ(PreviewPicturePath(L"", L"a.jpg"), L"F:\\New\\a.jpg");
  EXPECT_EQ(PreviewPicturePath(L"Apps\\Foo", L""), L"");

  std::wstring root = base::GetEnv(L"SystemRoot");
  EXPECT_EQ(PreviewPicturePath(L"Apps", L"|%SystemRoot%\\web\\wallpaper.jpg"),
            root + L"\\web\\wallpaper.jpg");

  // The common screenshot: only below the screenshot folder, as the
  // installer finds it.
  EXPECT_EQ(PreviewCommonShotPath(L"a.jpg"), L"");
  EXPECT_EQ(PreviewCommonShotPath(L"|C:\\a.jpg"), L"C:\\a.jpg");
  CommonShotFolder = L"Shots";
  EXPECT_EQ(PreviewCommonShotPath(L"a.jpg"), L"F:\\New\\Shots\\a.jpg");
  CommonShotFolder.clear();

  EXPECT_EQ(PreviewTextPath(L"Apps\\Foo", L"read.txt"), L"F:\\New\\Apps\\Foo\\read.txt");
  EXPECT_EQ(PreviewTextPath(L"Apps\\Foo", L"|C:\\a.txt"), L"C:\\a.txt");
  EXPECT_EQ(PreviewTextPath(L"Apps\\Foo", L""), L"");
}

TEST_F(PathPickers, ARelativeIconFileIsShownFromTheProgramsFolder) {
  EXPECT_EQ(IconDisplayFile(L"D:\\Dist", L"Apps\\Foo", L"app.ico"), L"D:\\Dist\\Apps\\Foo\\app.ico");
  // The leading backslash is not doubled when it is joined to the root.
  EXPECT_EQ(IconDisplayFile(L"D:\\Dist", L"", L"\\app.ico"), L"D:\\Dist\\app.ico");
  EXPECT_EQ(IconDisplayFile(L"D:\\Dist", L"Apps", L"|C:\\i\\a.dll"), L"C:\\i\\a.dll");
  EXPECT_EQ(IconDisplayFile(L"D:\\Dist", L"Apps", L""), L"");
}

}  // namespace
