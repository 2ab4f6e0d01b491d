// The real Quenby.exe under Xvfb, driven from outside as an author would:
// each test copies the program into a folder of its own (its settings file
// lies beside it), clicks, types and answers its questions.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "QuenbyDriver.h"
#include "QuenbyTestUtil.h"
#include "base/IniFile.h"
#include "editor/EditorSettings.h"
#include "engine/CommonProc.h"
#include "tests/support/Locale.h"

using namespace editor;

using namespace dlgtest;
using namespace quenbytest;

namespace {

// Fixture for the tests that drive the real editor. Install has to run first in a test: it sets
// dir, which Cfg and the tests' own paths are built on. Calling it again within one test, as the
// looping tests do, wipes the folder and starts over, so no settings, sets or backups pass from
// one round to the next.
class QuenbyWindow : public ::testing::Test {
 protected:
  // The editor in a fresh folder (with blanks in its name).
  std::wstring Install(bool withProbe = false) {
    // The running test's own name becomes the folder name, so tests cannot meet each other's
    // files. FreshDir removes what an earlier run left there, and the program then goes into the
    // subfolder "editor dir", whose blank puts the quoting of paths to the test.
    std::wstring name = base::Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir = FreshDir(L"window\\" + name) + L"editor dir\\";
    base::ForceDirectories(dir);
    // Install returns a value, and gtest's ASSERT macros work only in functions returning void, so
    // a failed copy is reported with EXPECT and the test runs on to its own check of the editor's
    // window.
    EXPECT_TRUE(CopyFileW(base::Utf8ToWide(QUENBY_EXE_PATH).c_str(), (dir + L"Quenby.exe").c_str(), FALSE));
    // The probe is copied under the name Zelvar.exe beside the editor, so a test run started by
    // the editor launches the probe. It leaves probe.txt in this folder, which the tests read with
    // ProbeValue.
    if (withProbe) {
      EXPECT_TRUE(
          CopyFileW(base::Utf8ToWide(ZELVAR_PROBE_PATH).c_str(), (dir + L"Zelvar.exe").c_str(), FALSE));
    }
    return dir;
  }
  // Built from dir at each call, so it is meaningful only after Install. With dir still empty the
  // profile functions would get a bare file name, which Windows looks up in its own folder.
  std::wstring Cfg() const { return dir + L"Quenby.cfg"; }
  std::wstring dir;
};

// Closed from the title bar, the exit confirmed: the editor ends.
void CloseConfirmingTheExit(Quenby& q) {
  // A failed ASSERT in here leaves only this helper; the calling test carries on with its next
  // statement.
  CloseFromTitleBar(q.Window());
  HWND ask = q.WaitDialog(L"Подтверждение выхода.");
  ASSERT_TRUE(ask);
  Quenby::Answer(ask, L"&Да");
  EXPECT_TRUE(q.Exited());
}

// The editor is started with no settings file beside it. The first half checks which controls are
// enabled before and after a project is chosen, the second half the values the editor has written
// by the time it has ended.
TEST_F(QuenbyWindow, FirstStartShowsTheStartPageAndWritesTheDefaults) {
  Install();
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    EXPECT_EQ(q.Caption(), kCaption + L"Начало работы с проектом");
    EXPECT_FALSE(IsWindowEnabled(q.Button(L"Назад")));
    EXPECT_FALSE(IsWindowEnabled(q.Button(L"Далее >")));
    EXPECT_TRUE(IsWindowEnabled(q.Button(L"Отмена")));
    // The fresh folder has no settings and so no last project to offer, which leaves this choice
    // disabled while a new project can be picked.
    EXPECT_FALSE(IsWindowEnabled(q.Button(kLastRb)));
    EXPECT_TRUE(IsWindowEnabled(q.Button(kNewRb)));
    // The order matters below: edits[0] takes the project's file name, edits[1] the root folder.
    std::vector<HWND> edits = q.Edits();
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(edits[0]));
    EXPECT_FALSE(IsWindowEnabled(edits[1]));
    // A client rectangle starts at 0,0, so right and bottom are directly the width and height,
    // without frame and title bar.
    RECT client;
    GetClientRect(q.Window(), &client);
    EXPECT_EQ(client.right, 646);
    EXPECT_EQ(client.bottom, 650);
    q.Shot(L"quenby_start_page");
    // The file name enables the root folder; both enable Next.
    q.Click(kNewRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(edits[0]) != FALSE; }));
    EXPECT_FALSE(IsWindowEnabled(edits[1]));
    Quenby::Type(edits[0], dir + L"a.ini");
    EXPECT_TRUE(IsWindowEnabled(edits[1]));
    EXPECT_FALSE(IsWindowEnabled(q.Button(L"Далее >")));
    Quenby::Type(edits[1], dir);
    EXPECT_TRUE(IsWindowEnabled(q.Button(L"Далее >")));
    // Both fields are filled but Next was never pressed, so no project is open and the editor ends
    // without asking.
    CloseFromTitleBar(q.Window());
    ASSERT_TRUE(q.Exited());
  }
  // The settings are read only after the process has ended, so that what it writes on its way out
  // is in the file.
  const std::wstring cfg = Cfg();
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Maximize"), L"0");
  EXPECT_EQ(IniValue(cfg, L"ControlState", L"ReturnToFirstPageRbChecked"), L"0");
  EXPECT_EQ(IniValue(cfg, L"ControlState", L"RunTestAfterSaveCbChecked"), L"0");
  EXPECT_EQ(IniValue(cfg, L"ControlState", L"SaveAsUnicodeCbChecked"), L"1");
  // IniValue gives "<missing>" for an absent key, so an empty result proves that the key was
  // written with an empty value.
  EXPECT_EQ(IniValue(cfg, L"Projects", L"LastProject"), L"");
  // The two lists hold 10 and 8 box names, each stored as a key of [ControlState]: "1" for a
  // folded box, "0" for an open one. The name is printed on failure, since the values alone would
  // not tell which box differs.
  const wchar_t* collapsed[] = {
      L"InterfacePropGb", L"UseeEnvVarGb",  L"FinishActionGb",   L"UserButton1Gb", L"UserButton2Gb",
      L"UserButton3Gb",   L"PrgItemExDpGb", L"PrgItemCommandGb", L"PrgItemRegGb",  L"PrgItemCheckTagGb"};
  const wchar_t* expanded[] = {L"OemInfoGb", L"GlobalPropGb", L"PreInstallGb",  L"PostInstallGb",
                               L"PresetGb",  L"PresetPageGb", L"PrgItemPropGb", L"PrgItemExtPropGb"};
  for (const wchar_t* k : collapsed)
    EXPECT_EQ(IniValue(cfg, L"ControlState", k), L"1") << base::WideToUtf8(k);
  for (const wchar_t* k : expanded) EXPECT_EQ(IniValue(cfg, L"ControlState", k), L"0") << base::WideToUtf8(k);
}

TEST_F(QuenbyWindow, AMaximisedWindowKeepsItsBoundsAndOpensMaximised) {
  Install();
  const std::wstring cfg = Cfg();
  // The bounds are put in the settings file before the start, so the expected numbers are known
  // and do not hang on the editor's defaults or the size of the screen.
  for (auto [key, value] :
       {std::pair{L"Left", L"30"}, {L"Top", L"40"}, {L"Width", L"700"}, {L"Height", L"690"}})
    WritePrivateProfileStringW(L"FormState", key, value, cfg.c_str());
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    RECT r;
    // The rectangle is the outer one in screen coordinates, so the size comes from differences:
    // with left at 30, a right edge of 730 gives the stored width of 700.
    GetWindowRect(q.Window(), &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.bottom - r.top, 690);
    // A settings file exists this time, but it holds only [FormState]; without a recorded project
    // the last-project choice stays disabled.
    EXPECT_FALSE(IsWindowEnabled(q.Button(kLastRb)));
    // The command is posted, so the test does not wait inside the editor's handling of it; the
    // state is polled for on the next line.
    PostMessageW(q.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(q.Window()) != FALSE; }));
    CloseFromTitleBar(q.Window());
    ASSERT_TRUE(q.Exited());
  }
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Maximize"), L"1");
  // The stored numbers are the bounds the window had before it was maximised. Storing the
  // maximised size would leave the next session with nothing to restore to.
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Left"), L"30");
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Width"), L"700");
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Height"), L"690");
  Quenby again(dir);
  ASSERT_TRUE(again.Window());
  // Polled, because the window can be found before it has reached its maximised state.
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(again.Window()) != FALSE; }));
  CloseFromTitleBar(again.Window());
  EXPECT_TRUE(again.Exited());
}

// The counterpart for minimising. Windows parks a minimised window off the screen with a tiny
// rectangle, so settings taken from its current rectangle would lose the 700 by 690 and bring the
// editor up out of sight. The second start proves the position as well as the size.
TEST_F(QuenbyWindow, ClosingMinimisedKeepsTheNormalBounds) {
  Install();
  const std::wstring cfg = Cfg();
  for (auto [key, value] :
       {std::pair{L"Left", L"30"}, {L"Top", L"40"}, {L"Width", L"700"}, {L"Height", L"690"}})
    WritePrivateProfileStringW(L"FormState", key, value, cfg.c_str());
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    PostMessageW(q.Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(q.Window()) != FALSE; }));
    CloseFromTitleBar(q.Window());
    ASSERT_TRUE(q.Exited());
  }
  // Minimised counts as not maximised, so the next start shows a normal window.
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Maximize"), L"0");
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Width"), L"700");
  EXPECT_EQ(IniValue(cfg, L"FormState", L"Height"), L"690");
  Quenby again(dir);
  ASSERT_TRUE(again.Window());
  RECT r;
  GetWindowRect(again.Window(), &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 700);
  EXPECT_EQ(r.bottom - r.top, 690);
  CloseFromTitleBar(again.Window());
  EXPECT_TRUE(again.Exited());
}

// Midpoint of the outer rectangle in screen coordinates, by integer division. An editor at 20,10
// sized 700 by 690 spans 20 to 720 and 10 to 700, which gives 370,355. An odd sum loses half a
// pixel, which the comparing test's tolerance of 2 absorbs.
POINT CentreOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The start page's browse buttons open their dialogs over the editor, not
// wherever the system puts a new window.
TEST_F(QuenbyWindow, TheOpenDialogAndTheFolderBrowserStandCentredOverTheEditor) {
  Install();
  for (auto [key, value] :
       {std::pair{L"Left", L"20"}, {L"Top", L"10"}, {L"Width", L"700"}, {L"Height", L"690"}})
    WritePrivateProfileStringW(L"FormState", key, value, Cfg().c_str());
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.Click(kOpenRb);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Edits().at(0)) != FALSE; }));
  // The root folder's controls are enabled only once a file name is present, so without this text
  // the second browse button could not be pressed.
  Quenby::Type(q.Edits()[0], dir + L"a.ini");
  std::vector<ChildWindow> browse;
  // Both browse buttons carry the same "..." text, so position is the only way to tell them apart.
  // Sorted by top edge, the upper one comes first, and the count of 2 guards against a third
  // button slipping in.
  for (const ChildWindow& c : q.Shown())
    if (_wcsicmp(c.className.c_str(), L"Button") == 0 && c.text == L"...") browse.push_back(c);
  std::sort(browse.begin(), browse.end(), [](auto& a, auto& b) { return a.rect.top < b.rect.top; });
  ASSERT_EQ(browse.size(), 2u);
  // Taken once before the loop, since nothing in the loop moves the editor.
  const POINT editor = CentreOf(q.Window());
  for (const ChildWindow& button : browse) {
    SCOPED_TRACE(button.rect.top);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(button.wnd) != FALSE; }));
    Quenby::Click(button.wnd);
    // "#32770" is the window class of standard dialogs, so one search serves both the open dialog
    // and the folder browser.
    HWND dialog = WaitForWindow(q.ProcessId(), 0, L"#32770", 10000);
    ASSERT_TRUE(dialog);
    // Polled, because a dialog may first appear elsewhere and be moved afterwards. Both axes have
    // to be within 2 pixels at the same moment; on failure the two centres are printed.
    ASSERT_TRUE(WaitUntil([&] {
      POINT c = CentreOf(dialog);
      return std::abs(c.x - editor.x) <= 2 && std::abs(c.y - editor.y) <= 2;
    })) << CentreOf(dialog).x
        << "," << CentreOf(dialog).y << " editor " << editor.x << "," << editor.y;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    // The dialog must be gone before the next round, or the search by process and class could find
    // this one again instead of the new one.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  }
  CloseFromTitleBar(q.Window());
  EXPECT_TRUE(q.Exited());
}

// Walks through the questions an open project brings: reloading it, closing from the title bar and
// leaving by the cancel button. Nothing is saved on the way.
TEST_F(QuenbyWindow, ClosingWithAnOpenProjectAsksAndNoKeepsTheWindow) {
  Install();
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.ChooseProject(kNewRb, dir + L"new.ini");
  ASSERT_TRUE(q.WaitPage(1));
  EXPECT_TRUE(IsWindowEnabled(q.Button(L"Назад")));
  q.Shot(L"quenby_header_page");
  // Back keeps the project open; going on again asks before reloading, and
  // No goes on with the open project.
  q.Click(L"Назад");
  ASSERT_TRUE(q.WaitPage(0));
  q.Next();
  HWND again = q.WaitDialog(L"Подтверждение открытия.");
  ASSERT_TRUE(again);
  EXPECT_NE(Quenby::DialogText(again).find(L"Загрузить проект заново?"), std::wstring::npos);
  Quenby::Answer(again, L"&Нет");
  ASSERT_TRUE(q.WaitPage(1));
  CloseFromTitleBar(q.Window());
  HWND ask = q.WaitDialog(L"Подтверждение выхода.");
  ASSERT_TRUE(ask);
  EXPECT_NE(Quenby::DialogText(ask).find(L"Вы точно хотите закрыть программу?"), std::wstring::npos);
  Quenby::Answer(ask, L"&Нет");
  // That something does not happen can only be watched for a time: the editor is given one second
  // in which it must not end.
  EXPECT_FALSE(q.Exited(1000));
  EXPECT_TRUE(IsWindowVisible(q.Window()));
  // The cancel button leads to the same question as the title bar. The dialog is looked up afresh,
  // since the handle of the answered one is no longer of use.
  q.Click(L"Отмена");
  ask = q.WaitDialog(L"Подтверждение выхода.");
  ASSERT_TRUE(ask);
  Quenby::Answer(ask, L"&Да");
  EXPECT_TRUE(q.Exited());
  // A new project lives only in memory until it is saved, so leaving without saving must not
  // create its file.
  EXPECT_FALSE(base::FileExists(dir + L"new.ini"));
}

// The whole way of a new project: choose it, walk to the last page, save, and start a test run.
// Install(true) supplies the probe that records how the installer would have been called.
TEST_F(QuenbyWindow, ANewProjectIsSavedAndHandedToTheInstaller) {
  Install(true);
  const std::wstring file = dir + L"new project.ini";
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kNewRb, file);
    ASSERT_TRUE(q.WaitPage(1));
    q.WalkToSavePage();
    HWND finish = q.Button(L"Готово");
    ASSERT_TRUE(finish);
    EXPECT_FALSE(IsWindowEnabled(finish));
    std::vector<ChildWindow> shown = q.Shown();
    // The summary has to begin with this text, as the find result of 0 demands: the project's
    // path, an empty line, then the script version 2.1.
    bool summary = std::any_of(shown.begin(), shown.end(), [&](auto& c) {
      return c.text.find(L"Проект: " + file + L"\r\n\r\nВерсия скрипта: 2.1") == 0;
    });
    EXPECT_TRUE(summary);
    q.Click(kSaveRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(finish) != FALSE; }));
    // Back and forth again: the choice is asked for anew.
    q.Click(L"Назад");
    ASSERT_TRUE(q.WaitPage(5));
    q.Next();
    ASSERT_TRUE(q.WaitPage(6));
    // The finish button is looked up again after leaving the page and returning, and the save
    // choice made before must no longer count.
    finish = q.Button(L"Готово");
    EXPECT_FALSE(IsWindowEnabled(finish));
    EXPECT_NE(SendMessageW(q.Button(kSaveRb), BM_GETCHECK, 0, 0), BST_CHECKED);
    q.Click(kSaveRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(finish) != FALSE; }));
    q.Click(kTestCb);
    // The result is not asserted here; the setting RunTestAfterSaveCbChecked is checked at the end
    // and fails if the tick did not arrive.
    WaitUntil([&] { return SendMessageW(q.Button(kTestCb), BM_GETCHECK, 0, 0) == BST_CHECKED; });
    q.Shot(L"quenby_save_page");
    Quenby::Click(finish);
    // No return to the first page: the editor closes without asking.
    ASSERT_TRUE(q.Exited());
  }
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Ver"), L"2.1");
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Date"), NowDateText());
  // FF FE is the byte order mark of UTF-16 little endian, the outcome of the UNICODE option that a
  // first start has switched on.
  EXPECT_EQ(ReadBytes(file).substr(0, 2), std::string("\xFF\xFE"));
  // The probe is a process of its own and can still be starting when the editor has already ended,
  // so its file is awaited for up to 20 seconds.
  ASSERT_TRUE(WaitForFile(dir + L"probe.txt", 20000));
  std::wstring cmdline = ProbeValue(dir + L"probe.txt", L"cmdline");
  // EndsText takes the ending first and the text second. Only the end is compared, which leaves
  // the way the program path is written open. The quotes are needed because both the folder and
  // the file name contain blanks.
  EXPECT_TRUE(base::EndsText(L" /test /ini:\"" + file + L"\"", cmdline)) << base::WideToUtf8(cmdline);
  // The probe reports its folder without the trailing backslash that dir has, so one is added
  // before comparing.
  EXPECT_TRUE(base::SameText(ProbeValue(dir + L"probe.txt", L"cwd") + L"\\", dir));
  EXPECT_EQ(IniValue(Cfg(), L"Projects", L"LastProject"), file);
  EXPECT_EQ(IniValue(Cfg(), L"ControlState", L"RunTestAfterSaveCbChecked"), L"1");
}

// Runs the same steps once for each answer: Yes has to leave version 2.1 in the file, No the
// original 2.0. The answer is part of the trace, so a failure shows which round it came from.
TEST_F(QuenbyWindow, AnOlderSetIsConvertedOnlyWhenTheAuthorSaysYes) {
  for (auto [answer, version] : {std::pair{L"&Да", L"2.1"}, {L"&Нет", L"2.0"}}) {
    SCOPED_TRACE(base::WideToUtf8(answer));
    Install();
    const std::wstring file = dir + L"old set.ini";
    ASSERT_TRUE(WriteBytes(file, OldSet()));
    // With this setting on, saving leads back to the start page instead of ending the editor,
    // which lets the test look at that page after the save.
    WritePrivateProfileStringW(L"ControlState", L"ReturnToFirstPageRbChecked", L"1", Cfg().c_str());
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kOpenRb, file);
    HWND ask = q.WaitDialog(L"Подтверждение преобразования.");
    ASSERT_TRUE(ask);
    EXPECT_NE(Quenby::DialogText(ask).find(L"(2.0)"), std::wstring::npos);
    Quenby::Answer(ask, answer);
    ASSERT_TRUE(q.WaitPage(1));
    q.WalkToSavePage();
    q.Click(kSaveRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
    // On the save page Next presses the finish button.
    q.Next();
    // Back to the start page with the model emptied; the saved set is the last project.
    ASSERT_TRUE(q.WaitPage(0));
    EXPECT_EQ(IniValue(file, L"Common_Info", L"Ver"), version);
    // Backups are named after the set with "_", a time stamp and ".bak". Exactly one is expected,
    // holding the old bytes unchanged whichever answer was given.
    std::vector<std::wstring> backups = FilesLike(dir, L"old set.ini_");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadBytes(dir + backups[0]), OldSet());
    EXPECT_TRUE(IsWindowEnabled(q.Button(kLastRb)));
    EXPECT_FALSE(IsWindowEnabled(q.Button(L"Далее >")));
    CloseFromTitleBar(q.Window());
    EXPECT_TRUE(q.Exited());
  }
}

TEST_F(QuenbyWindow, ASetThatCannotBeReadKeepsTheStartPage) {
  // Neither set can be loaded. The first has no [Setup] section; the second has one, but its
  // [SoftwareGroup] is empty. Both already carry version 2.1, so no question about converting
  // comes before the error.
  const char* sets[] = {"[Common_Info]\r\nVer=2.1\r\n[SoftwareGroup]\r\nTools=x\r\n",
                        "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nLogFile=a.log\r\n[SoftwareGroup]\r\n"};
  for (const char* set : sets) {
    Install();
    const std::wstring file = dir + L"bad.ini";
    ASSERT_TRUE(WriteBytes(file, set));
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kOpenRb, file);
    HWND error = q.WaitDialog(L"Ошибка при открытии.");
    ASSERT_TRUE(error);
    EXPECT_NE(Quenby::DialogText(error).find(L"Не получилось загрузить проект!"), std::wstring::npos);
    Quenby::Answer(error, L"ОК");
    // IsWindowVisible is also false for a handle that no longer exists, so this covers a dialog
    // that is hidden as well as one that is destroyed.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(error); }));
    EXPECT_EQ(q.Caption(), kCaption + kPageCaptions[0]);
    EXPECT_FALSE(IsWindowEnabled(q.Button(L"Назад")));
    // Nothing is open: closing asks nothing.
    CloseFromTitleBar(q.Window());
    EXPECT_TRUE(q.Exited());
  }
}

// One session, two attempts at saving under another name: the first is cancelled and must leave no
// trace, the second goes through. The test run is ticked beforehand, so the cancelled attempt
// would also show itself by a probe.txt.
TEST_F(QuenbyWindow, SaveAsWritesTheChosenFileAndACancelChangesNothing) {
  Install(true);
  const std::wstring file = dir + L"set.ini", copy = dir + L"copy of set.ini";
  ASSERT_TRUE(WriteBytes(file, OldSet()));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.ChooseProject(kOpenRb, file);
  HWND ask = q.WaitDialog(L"Подтверждение преобразования.");
  ASSERT_TRUE(ask);
  Quenby::Answer(ask, L"&Нет");
  ASSERT_TRUE(q.WaitPage(1));
  q.WalkToSavePage();
  q.Click(kTestCb);
  q.Click(L"Сохранить проект с другим именем или в другое место");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
  // Cancelled: the page stays, nothing is written and no test run starts.
  q.Next();
  HWND save = q.WaitTopLevel(L"#32770", L"Сохранение нового проекта");
  ASSERT_TRUE(save);
  PostMessageW(save, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(save) || !IsWindowVisible(save); }));
  // There is no event to wait for when nothing should happen, so a wrongly started write or test
  // run gets 300 ms to show up.
  Sleep(300);
  EXPECT_EQ(q.Caption(), kCaption + kPageCaptions[6]);
  EXPECT_FALSE(base::FileExists(dir + L"probe.txt"));
  EXPECT_TRUE(FilesLike(dir, L"set.ini_").empty());
  // Confirmed with a new name: that file is written, without a backup, and tested.
  q.Next();
  // The dialog is found by its title, which works only because the cancelled one was waited out
  // above.
  save = q.WaitTopLevel(L"#32770", L"Сохранение нового проекта");
  ASSERT_TRUE(save);
  std::vector<ChildWindow> parts = ChildrenOf(save);
  // The name field is taken as the first visible edit among the dialog's children. A full path is
  // typed into it, so the folder the dialog happens to show does not matter.
  auto name = std::find_if(parts.begin(), parts.end(), [](const ChildWindow& c) {
    return _wcsicmp(c.className.c_str(), L"Edit") == 0 && IsWindowVisible(c.wnd);
  });
  ASSERT_NE(name, parts.end());
  Quenby::Type(name->wnd, copy);
  PostMessageW(save, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(q.Exited());
  // The conversion was declined, so the copy keeps 2.0, while the set it came from stays byte for
  // byte as it was.
  EXPECT_EQ(IniValue(copy, L"Common_Info", L"Ver"), L"2.0");
  EXPECT_EQ(ReadBytes(file), OldSet());
  // The target did not exist before, so there was nothing to back up.
  EXPECT_TRUE(FilesLike(dir, L"copy of set.ini_").empty());
  ASSERT_TRUE(WaitForFile(dir + L"probe.txt", 20000));
  EXPECT_TRUE(base::EndsText(L"/ini:\"" + copy + L"\"", ProbeValue(dir + L"probe.txt", L"cmdline")));
  EXPECT_EQ(IniValue(Cfg(), L"Projects", L"LastProject"), copy);
}

// Blocks the save twice in one session, first the write itself and then only the backup. The first
// must stop the save and keep everything as it was; the second is a warning after which the set is
// still written.
TEST_F(QuenbyWindow, AFailedWriteKeepsTheSavePageAndTheProject) {
  Install();
  const std::wstring file = dir + L"set.ini";
  ASSERT_TRUE(WriteBytes(file, OldSet()));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.ChooseProject(kOpenRb, file);
  HWND ask = q.WaitDialog(L"Подтверждение преобразования.");
  ASSERT_TRUE(ask);
  Quenby::Answer(ask, L"&Да");
  ASSERT_TRUE(q.WaitPage(1));
  q.WalkToSavePage();
  q.Click(kSaveRb);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
  // The writer's file beside the target cannot be made.
  ASSERT_TRUE(CreateDirectoryW((file + L".~tmp").c_str(), nullptr));
  // A folder now occupies the name set.ini.~tmp, so the writer cannot create its file of that name
  // and the save fails before set.ini is touched.
  q.Next();
  HWND error = q.WaitDialog(L"Ошибка при сохранении.");
  ASSERT_TRUE(error);
  EXPECT_NE(Quenby::DialogText(error).find(L"Не получилось сохранить проект!"), std::wstring::npos);
  // The expected text stops before the number of the error code, since that comes from the system.
  EXPECT_NE(Quenby::DialogText(error).find(L"Не удалось записать файл " + file + L" (код ошибки "),
            std::wstring::npos)
      << base::WideToUtf8(Quenby::DialogText(error));
  // The dialog paints once it has settled its focus.
  WaitUntil([&] { return FocusOf(GetWindowThreadProcessId(error, nullptr)) != nullptr; });
  // Extra time for the dialog to finish drawing, as the picture would otherwise show it half
  // painted.
  Sleep(300);
  SaveScreenshot(error, base::ExtractFilePath(base::ModuleFileName()) + L"shots\\quenby_save_failed.bmp");
  Quenby::Answer(error, L"ОК");
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(error); }));
  EXPECT_EQ(q.Caption(), kCaption + kPageCaptions[6]);
  // The set on disk still has its old bytes, and the project stays loaded, which is what makes the
  // second attempt below possible.
  EXPECT_EQ(ReadBytes(file), OldSet());
  // Once the way is free the same project saves, converted as it was chosen;
  // a backup that cannot be made is told, and the save goes on.
  RemoveDirectoryW((file + L".~tmp").c_str());
  // The failed save has made its backup already, which a second save in the
  // same second would simply replace.
  for (const std::wstring& made : FilesLike(dir, L"set.ini_")) DeleteFileW((dir + made).c_str());
  // Folders take the backup names of this second and the seven after it, so the backup fails in
  // whichever of them the save falls. The old backup had to go first, because no folder can be
  // created under a name a file still has. Next has to be pressed before those eight seconds are
  // over.
  for (const std::wstring& stamp : StampsFromNow(8))
    CreateDirectoryW((file + L"_" + stamp + L".bak").c_str(), nullptr);
  q.Next();
  HWND warning = q.WaitDialog(L"Ошибка при сохранении.");
  ASSERT_TRUE(warning);
  EXPECT_NE(Quenby::DialogText(warning).find(L"Не удалось создать резервную копию проекта!"),
            std::wstring::npos);
  Quenby::Answer(warning, L"ОК");
  ASSERT_TRUE(q.Exited());
  // The Yes given at the start still holds after the failed save: the set is written as 2.1, with
  // the author and the group without programs intact.
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Ver"), L"2.1");
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Author"), L"Tester");
  EXPECT_EQ(IniValue(file, L"SoftwareGroup", L"Later"), L"Nothing yet");
}

// The writer's refusal reaches the author in the editor's words; the file
// stays as it was, and the remedy the message names saves the project.
TEST_F(QuenbyWindow, AnAnsiSaveOfCyrillicTextIsRefusedInRussian) {
  const wchar_t kUnicodeCb[] = L"Сохранить проект в формате UNICODE (иначе - в формате ANSI)";
  Install();
  const std::wstring file = dir + L"cyrillic set.ini";
  ASSERT_TRUE(base::WriteTextFile(
      file,
      L"[Common_Info]\r\nVer=2.1\r\nAuthor=Иван\r\nDescription=" + testutil::TextOutsideAnsi() +
          L"\r\n[Setup]\r\n[SoftwareGroup]\r\n"
          L"Офис=Программы\r\n[Installitem_00001]\r\nGroup=Офис\r\nCaption=Редактор\r\n",
      base::TTextEncoding::Utf16LE));
  // Kept to prove later that the refused save changed nothing, down to the byte.
  const std::string old = ReadBytes(file);
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.OpenSet(file);
  ASSERT_TRUE(q.WaitPage(1));
  q.WalkToSavePage();
  HWND unicode = q.Button(kUnicodeCb);
  ASSERT_TRUE(unicode);
  Quenby::Click(unicode);
  // The UNICODE option is on by default, so one click switches it off; the wait makes sure of that
  // before the save.
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(unicode, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
  q.Click(kSaveRb);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
  q.Next();
  HWND error = q.WaitDialog(L"Ошибка при сохранении.");
  ASSERT_TRUE(error);
  std::wstring text = Quenby::DialogText(error);
  EXPECT_NE(text.find(L"Не получилось сохранить проект!"), std::wstring::npos);
  EXPECT_NE(
      text.find(L"Проект содержит символы, которых нет в кодировке ANSI; сохраните его в формате UNICODE."),
      std::wstring::npos)
      << base::WideToUtf8(text);
  // "code page" belongs to the writer's own English wording, which must not show through in the
  // editor's message.
  EXPECT_EQ(text.find(L"code page"), std::wstring::npos);
  WaitUntil([&] { return FocusOf(GetWindowThreadProcessId(error, nullptr)) != nullptr; });
  Sleep(300);
  SaveScreenshot(error,
                 base::ExtractFilePath(base::ModuleFileName()) + L"shots\\quenby_ansi_save_refused.bmp");
  Quenby::Answer(error, L"ОК");
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(error); }));
  EXPECT_EQ(q.Caption(), kCaption + kPageCaptions[6]);
  EXPECT_EQ(ReadBytes(file), old);
  // Ticks UNICODE again, which is the way out the message names; the same open project then saves
  // without being reloaded.
  Quenby::Click(unicode);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(unicode, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  q.Next();
  ASSERT_TRUE(q.Exited());
  EXPECT_EQ(IniValue(file, L"Common_Info", L"Author"), L"Иван");
  // The program was read from [Installitem_00001] but is looked up under 00000, because the writer
  // numbers programs from 0.
  EXPECT_EQ(IniValue(file, L"Installitem_00000", L"Caption"), L"Редактор");
}

// The header page's view button opens the editor's own text preview: a tool
// window without the installer's skinned close button, whose caption the
// editor has no skin to take from.
TEST_F(QuenbyWindow, TheReadMeViewButtonOpensTheEditorsPreview) {
  Install();
  const std::wstring file = dir + L"set.ini";
  ASSERT_TRUE(
      WriteBytes(file,
                 "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nReadMeText=readme.txt\r\n[SoftwareGroup]\r\nG=\r\n"
                 "[Installitem_00001]\r\nGroup=G\r\nCaption=A\r\n"));
  ASSERT_TRUE(WriteBytes(dir + L"readme.txt", "Read me first.\r\n"));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.OpenSet(file);
  ASSERT_TRUE(q.WaitPage(1));
  HWND edit = q.EditWithText(L"readme.txt");
  ASSERT_TRUE(edit);
  // The view button has only "?" for its text, so it is found by its place: its top edge level
  // with the edit's, and starting at or beyond the edit's right edge.
  RECT er;
  GetWindowRect(edit, &er);
  HWND view = nullptr;
  for (const ChildWindow& c : q.Shown())
    if (c.text == L"?" && c.rect.top == er.top && c.rect.left >= er.right) view = c.wnd;
  ASSERT_TRUE(view);
  Quenby::Click(view);
  HWND preview = q.WaitTopLevel(L"TRichViewFm", L"readme.txt");
  ASSERT_TRUE(preview);
  EXPECT_TRUE(GetWindowLongW(preview, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  // The preview must contain no button, and none of its texts may be the placeholder that stands
  // for a missing string.
  for (const ChildWindow& c : VisibleChildrenOf(preview)) {
    EXPECT_NE(_wcsicmp(c.className.c_str(), L"Button"), 0) << base::WideToUtf8(c.text);
    EXPECT_EQ(c.text.find(L"[this str absent]"), std::wstring::npos);
  }
  Sleep(300);
  SaveScreenshot(preview,
                 base::ExtractFilePath(base::ModuleFileName()) + L"shots\\quenby_readme_preview.bmp");
  PostMessageW(preview, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(preview, WM_CHAR, VK_ESCAPE, 0);
  // Closing may either destroy the preview or just hide it; both count.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(preview) || !IsWindowVisible(preview); }));
}

// Every key of [Common_Info] and [Setup] away from its default, the three
// without a control included.
const char kFullSet[] =
    "[Common_Info]\r\nVer=2.1\r\nAuthor=Ivan\r\nDescription=A set to check\r\nDate=01.02.2024\r\n"
    "CustomAboutCaption=About the set\r\nCustomAboutString=first|second\r\nCustomAboutLogo=logo.bmp\r\n"
    "[Setup]\r\nRootInstallDir=%SELF%\\dist\r\nTempDir=C:\\Temp\\z\r\nCommonIconLib=icons.dll\r\n"
    "CommonShotFolder=shots\r\nCommonScreenShotImage=shot.jpg\r\nLogFile=C:\\log.txt\r\nLogInstall=0\r\n"
    "DetaliseLog=0\r\nEnableUserInput=0\r\nEnableCloseMsg=0\r\nEnableWelcomeDlg=0\r\nEnablePresetsPage=0\r\n"
    "EnableScipProgramButton=0\r\nAdminRightsRequired=1\r\nCheckFDD=1\r\nCheckCd=0\r\nCheckFlash=0\r\n"
    "CheckHDD=1\r\nCheckNet=1\r\nSourceTagFile=tag.txt\r\nDefaultTimer=25\r\nReadMeText=readme.txt\r\n"
    "LicenseText=license.rtf\r\nRunOnceKey=123\r\nRunValyeName=MY_RUN\r\nUseRunKey=1\r\nShowLog=1\r\n"
    "AutoClose=0\r\nSupressReboot=1\r\nBeepOnStart=1\r\nDefaultPreset=2\r\n"
    "[Preinstall]\r\nFolder=pre\r\nMinToTray=1\r\nPreRegFile=a.reg\r\nCommand1=one.exe\r\nCommand2=two.exe "
    "/q\r\n"
    "[Postinstall]\r\nFolder=post\r\nReboot=1\r\n"
    "[UserButton_2]\r\nCaption=Help\r\nHint=Open\r\nFolder=doc\r\nCommand=help.exe\r\nVisible=1\r\n"
    "[UserEnvironmentVariable]\r\nMYVAR=1\r\n"
    "[SoftwarePreSets]\r\n1=All##every program\r\n2=Office##\r\n"
    "[SoftwareGroup]\r\n#Fixed=Pinned\r\n+Open=Unfolded\r\nPlain=Plain group\r\n"
    "[Installitem_00001]\r\nGroup=Fixed\r\nCaption=A\r\n[Installitem_00002]\r\nGroup=Open\r\nCaption=B\r\n"
    "[Installitem_00003]\r\nGroup=Plain\r\nCaption=C\r\n";

// The tests run on an en_US locale (code page 1252): the folder's name lies outside it.
TEST_F(QuenbyWindow, ALastProjectInACyrillicFolderIsOfferedAgain) {
  // Two sessions: the first opens a set and leaves without saving, the second has to offer it
  // again. If the path were squeezed through the locale's code page on its way into the settings,
  // its Cyrillic letters would be lost and the file not found.
  Install();
  const std::wstring folder = dir + L"Наборы программ\\";
  ASSERT_TRUE(base::ForceDirectories(folder));
  const std::wstring file = folder + L"набор.ini";
  ASSERT_TRUE(WriteBytes(file, kFullSet));
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.OpenSet(file);
    ASSERT_TRUE(q.WaitPage(1));
    CloseConfirmingTheExit(q);
  }
  // The last project is recorded although the set was only opened and never saved.
  EXPECT_EQ(IniValue(Cfg(), L"Projects", L"LastProject"), file);
  Quenby again(dir);
  ASSERT_TRUE(again.Window());
  ASSERT_TRUE(IsWindowEnabled(again.Button(kLastRb)));
  again.Click(kLastRb);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(again.Button(L"Далее >")) != FALSE; }));
  std::vector<HWND> edits = again.Edits();
  ASSERT_EQ(edits.size(), 2u);
  // Choosing the last project fills in its path, which must come back unchanged.
  EXPECT_EQ(TextOf(edits[0]), file);
  again.Next();
  ASSERT_TRUE(again.WaitPage(1));
  EXPECT_TRUE(again.EditWithText(L"Ivan"));
  CloseConfirmingTheExit(again);
}

// The wheel turned over an edit of the header page scrolls the page.
TEST_F(QuenbyWindow, TheWheelScrollsThePageUnderThePointer) {
  Install();
  const std::wstring file = dir + L"wheel.ini";
  ASSERT_TRUE(WriteBytes(file, kFullSet));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.OpenSet(file);
  ASSERT_TRUE(q.WaitPage(1));
  HWND author = q.EditWithText(L"Ivan");
  ASSERT_TRUE(author);
  // The wheel event made below is real system input, not a message to a chosen window, so the
  // editor is brought to the front and the pointer placed over the edit first.
  SetForegroundWindow(q.Window());
  RECT before;
  GetWindowRect(author, &before);
  // The pointer belongs to the whole desktop, so its place is remembered and restored at the end.
  POINT saved;
  GetCursorPos(&saved);
  SetCursorPos(before.left + 20, before.top + 8);
  // The wheel event carries no position of its own and acts where the pointer is, so the move must
  // have taken effect before it is sent.
  ASSERT_TRUE(WaitUntil([&] {
    POINT at;
    GetCursorPos(&at);
    return at.x == before.left + 20 && at.y == before.top + 8;
  }));
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  // One notch towards the user. The field is unsigned, so -120 travels as its two's complement and
  // is read back as a negative turn.
  in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
  SendInput(1, &in, sizeof in);
  EXPECT_TRUE(WaitUntil([&] {
    RECT now;
    GetWindowRect(author, &now);
    // Scrolling down moves the page's contents up, so the edit's top edge becomes smaller.
    return now.top < before.top;
  }));
  SetCursorPos(saved.x, saved.y);
  CloseConfirmingTheExit(q);
}

TEST_F(QuenbyWindow, WalkingEveryPageAndSavingKeepsTheCommonAndSetupKeys) {
  Install();
  const std::wstring file = dir + L"full set.ini", kept = dir + L"kept.ini";
  ASSERT_TRUE(WriteBytes(file, kFullSet));
  // The second copy is never opened by the editor. It serves as the yardstick, read by the same
  // TMemIniFile as the saved set so that both pass through the same decoding.
  ASSERT_TRUE(WriteBytes(kept, kFullSet));
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.Click(kOpenRb);
    q.Shot(L"quenby_page0");
    q.OpenSet(file);
    ASSERT_TRUE(q.WaitPage(1));
    // The page shows the set: the author's edit, the bar as a line break.
    EXPECT_TRUE(q.EditWithText(L"Ivan"));
    EXPECT_TRUE(q.EditWithText(L"first\r\nsecond"));
    q.Shot(L"quenby_page1");
    // Every box open, scrolled to the end: the boxes stack without overlapping.
    for (HWND b : q.BoxButtons())
      if (TextOf(b) == L"+") Quenby::Click(b);
    // The buttons are fetched anew at each poll. Page 1 has four boxes, and "-" on a button means
    // that its box is open.
    ASSERT_TRUE(WaitUntil([&] {
      std::vector<HWND> bts = q.BoxButtons();
      return bts.size() == 4 && std::all_of(bts.begin(), bts.end(), [](HWND b) { return TextOf(b) == L"-"; });
    }));
    // Two clicks fold the last box and unfold it again, so the page ends with all four boxes open,
    // as before.
    Quenby::Click(q.BoxButtons().back());
    Quenby::Click(q.BoxButtons().back());
    WaitUntil([&] { return TextOf(q.BoxButtons().back()) == L"-"; });
    q.Shot(L"quenby_page1_end");
    for (int page = 2; page <= 6; ++page) {
      q.Next();
      ASSERT_TRUE(q.WaitPage(page)) << page;
      if (page == 3) EXPECT_TRUE(q.EditWithText(L"Fixed"));  // the first group shown
      q.Shot(L"quenby_page" + std::to_wstring(page));
    }
    q.Click(kSaveRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
    q.Next();
    ASSERT_TRUE(q.Exited());
  }
  // Both files are loaded only after the editor has ended, when the save is complete.
  base::TMemIniFile a(kept), b(file);
  for (const wchar_t* section : {L"Common_Info", L"Setup", L"SoftwareGroup", L"SoftwarePreSets"}) {
    base::TStringList keys;
    a.ReadSection(section, keys);
    // Without this check a section that reads as empty would skip the loop below and pass without
    // comparing anything.
    ASSERT_GT(keys.Count(), 0) << base::WideToUtf8(section);
    for (int i = 0; i < keys.Count(); ++i) {
      SCOPED_TRACE(base::WideToUtf8(std::wstring(section) + L"/" + keys[i]));
      // The defaults differ on purpose: a key lost in the saving gives "<missing>", which cannot
      // equal the original's value. The keys of [SoftwareGroup] include their "#" and "+" marks,
      // so those have to survive too, and the set's date must stay 01.02.2024.
      EXPECT_EQ(b.ReadString(section, keys[i], L"<missing>"), a.ReadString(section, keys[i], L""));
    }
  }
  EXPECT_EQ(b.ReadString(L"Preinstall", L"Command2", L""), L"two.exe /q");
  EXPECT_EQ(b.ReadString(L"UserButton_2", L"Command", L""), L"help.exe");
}

TEST_F(QuenbyWindow, TheSettingsFileHoldsTheBoxStatesThePagesLeft) {
  Install();
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kNewRb, dir + L"boxes.ini");
    ASSERT_TRUE(q.WaitPage(1));
    // OemInfoGb collapsed, InterfacePropGb (collapsed at first) expanded.
    std::vector<HWND> header = q.BoxButtons();
    ASSERT_EQ(header.size(), 4u);
    EXPECT_EQ(TextOf(header[0]), L"-");
    EXPECT_EQ(TextOf(header[2]), L"+");
    Quenby::Click(header[0]);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(header[0]) == L"+"; }));
    Quenby::Click(header[2]);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(header[2]) == L"-"; }));
    q.Next();
    ASSERT_TRUE(q.WaitPage(2));
    std::vector<HWND> prePost = q.BoxButtons();
    ASSERT_EQ(prePost.size(), 6u);
    Quenby::Click(prePost[0]);  // PreInstallGb
    ASSERT_TRUE(WaitUntil([&] { return TextOf(prePost[0]) == L"+"; }));
    q.Next();
    ASSERT_TRUE(q.WaitPage(3));
    // Page 3 is only passed through; its boxes stay untouched and are expected at their defaults
    // below.
    q.Next();
    ASSERT_TRUE(q.WaitPage(4));
    std::vector<HWND> presets = q.BoxButtons();
    ASSERT_EQ(presets.size(), 2u);
    Quenby::Click(presets[1]);  // PresetPageGb
    ASSERT_TRUE(WaitUntil([&] { return TextOf(presets[1]) == L"+"; }));
    q.Shot(L"quenby_page4_collapsed");
    // The project itself is never saved. The box states belong to the editor's settings and must
    // be stored all the same.
    CloseConfirmingTheExit(q);
  }
  const std::wstring cfg = Cfg();
  const std::wstring changed[] = {L"OemInfoGb", L"InterfacePropGb", L"PreInstallGb", L"PresetPageGb"};
  for (const TCollapsibleBoxName& box : CollapsibleBoxNames) {
    std::wstring name = box.Name;
    bool flipped = std::find(std::begin(changed), std::end(changed), name) != std::end(changed);
    // The expected state is the default, turned round for the four boxes clicked. OemInfoGb starts
    // open and was clicked: "1". InterfacePropGb starts folded and was clicked: "0". UserButton1Gb
    // starts folded and was left alone: "1".
    EXPECT_EQ(IniValue(cfg, L"ControlState", box.Name), (box.Collapsed != flipped) ? L"1" : L"0")
        << base::WideToUtf8(name);
  }
  // The next start shows the boxes as they were left.
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  // boxes.ini was never written, so it is chosen as a new project again.
  q.ChooseProject(kNewRb, dir + L"boxes.ini");
  ASSERT_TRUE(q.WaitPage(1));
  std::vector<std::wstring> captions;
  for (HWND b : q.BoxButtons()) captions.push_back(TextOf(b));
  // Positions 0 and 2 show the two changes made on this page: the first box is now folded and the
  // third open.
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"+", L"-", L"-", L"+"}));
  CloseConfirmingTheExit(q);
}

// Tab (Shift+Tab with back) pressed on the keyboard until the focus comes
// round to a control it had: the controls it visited, in order.
std::vector<HWND> TabRound(const Quenby& q, bool back) {
  const DWORD thread = GetWindowThreadProcessId(q.Window(), nullptr);
  // SendInput feeds whichever window has the keyboard, so the keys must wait until the focus lies
  // in the editor.
  WaitForFocus(thread, q.Window());
  std::vector<HWND> seen;
  // The limit of 200 only guards against a focus that wanders without ever repeating; the two
  // breaks below are the normal ends.
  for (int i = 0; i < 200; ++i) {
    const HWND before = FocusOf(thread);
    INPUT in[4] = {};
    int n = 0;
    // Appends one event to the batch. Plain Tab makes 2 events, Shift+Tab 4 with Shift held around
    // the Tab; sending them in one call keeps other input from slipping in between.
    auto key = [&](WORD vk, DWORD flags) {
      in[n].type = INPUT_KEYBOARD;
      in[n].ki.wVk = vk;
      in[n++].ki.dwFlags = flags;
    };
    if (back) key(VK_SHIFT, 0);
    key(VK_TAB, 0);
    key(VK_TAB, KEYEVENTF_KEYUP);
    if (back) key(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(n, in, sizeof(INPUT));
    // If the focus has not moved within 3 seconds the round ends with what was gathered so far, so
    // callers have to check that the list is long enough.
    if (!WaitUntil([&] { return FocusOf(thread) != before; }, 3000)) break;
    const HWND now = FocusOf(thread);
    // The control that had the focus at the start is not in the list until Tab comes back to it.
    // Starting on A of A, B, C the list becomes B, C, A, and the next step to B ends the round.
    if (std::find(seen.begin(), seen.end(), now) != seen.end()) break;
    seen.push_back(now);
  }
  return seen;
}

// Counts the visited controls at any depth below the box, as IsChild does; the box window itself
// is not counted.
int CountInside(const std::vector<HWND>& focused, HWND box) {
  return static_cast<int>(
      std::count_if(focused.begin(), focused.end(), [&](HWND w) { return IsChild(box, w); }));
}

// A folded box keeps its controls out of the tab order both ways; unfolded,
// Tab reaches them again.
TEST_F(QuenbyWindow, TabSkipsTheControlsOfAFoldedBox) {
  Install();
  const std::wstring file = dir + L"tabs.ini";
  ASSERT_TRUE(WriteBytes(file, kFullSet));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.OpenSet(file);
  ASSERT_TRUE(q.WaitPage(1));
  std::vector<HWND> toggles = q.BoxButtons();
  ASSERT_EQ(toggles.size(), 4u);
  // Each toggle button is a direct child of its box, so GetParent yields the box. The button
  // therefore counts as inside too, and a count of 0 also means that Tab does not stop on it.
  const HWND oem = GetParent(toggles[0]), iface = GetParent(toggles[2]);  // expanded, folded at first
  ASSERT_EQ(TextOf(toggles[2]), L"+");
  Quenby::Click(toggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return TextOf(toggles[0]) == L"+"; }));
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
    std::vector<HWND> round = TabRound(q, back);
    // A round that broke off at once would find nothing in the folded boxes and pass for the wrong
    // reason; more than 5 stops show that Tab did travel.
    EXPECT_GT(round.size(), 5u);
    EXPECT_EQ(CountInside(round, oem), 0);
    EXPECT_EQ(CountInside(round, iface), 0);
  }
  Quenby::Click(toggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return TextOf(toggles[0]) == L"-"; }));
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "Shift+Tab unfolded" : "Tab unfolded");
    std::vector<HWND> round = TabRound(q, back);
    EXPECT_GT(CountInside(round, oem), 2);
    // Past the box's memo, which passes Tab on.
    EXPECT_NE(std::find(round.begin(), round.end(), q.EditWithText(L"logo.bmp")), round.end());
    // The other box was never unfolded, so it has to stay out of the tab order even now.
    EXPECT_EQ(CountInside(round, iface), 0);
  }
  q.Shot(L"quenby_tab_unfolded_box");
  CloseConfirmingTheExit(q);
}

TEST_F(QuenbyWindow, ARefusedGroupNameKeepsTheAuthorOnTheGroupsPage) {
  Install();
  const std::wstring file = dir + L"groups.ini";
  ASSERT_TRUE(WriteBytes(file, kFullSet));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.OpenSet(file);
  ASSERT_TRUE(q.WaitPage(1));
  q.Next();
  ASSERT_TRUE(q.WaitPage(2));
  q.Next();
  ASSERT_TRUE(q.WaitPage(3));
  HWND name = q.EditWithText(L"Fixed");
  ASSERT_TRUE(name);
  // Both directions: the name is refused, the group keeps its name and the page stays.
  for (const wchar_t* button : {L"Далее >", L"Назад"}) {
    SCOPED_TRACE(base::WideToUtf8(button));
    // In the set file a leading "+" or "#" before a group's name is a mark and not part of the
    // name, as "+Open" and "#Fixed" in the full set show. A name that itself begins with "+" could
    // not be told from a marked one when read back.
    Quenby::Type(name, L"+Open");
    q.Click(button);
    HWND error = q.WaitDialog(L"Ошибка в названии группы.");
    ASSERT_TRUE(error);
    EXPECT_NE(Quenby::DialogText(error).find(L"\"+Open\""), std::wstring::npos);
    Quenby::Answer(error, L"ОК");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(error); }));
    // Leaves time for a page change that should not come, so that the caption check does not pass
    // too early.
    Sleep(200);
    EXPECT_EQ(q.Caption(), kCaption + kPageCaptions[3]);
    EXPECT_EQ(TextOf(name), L"Fixed");
  }
  // A sound name goes on and reaches the saved set (the writer numbers from 0).
  Quenby::Type(name, L"Pinned tools");
  q.Next();
  ASSERT_TRUE(q.WaitPage(4));
  q.WalkToSavePageFrom(4);
  q.Click(kSaveRb);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
  q.Next();
  ASSERT_TRUE(q.Exited());
  // The new name keeps the "#" mark and the description of the old entry, and the program of that
  // group follows the renaming.
  EXPECT_EQ(IniValue(file, L"SoftwareGroup", L"#Pinned tools"), L"Pinned");
  EXPECT_EQ(IniValue(file, L"Installitem_00000", L"Group"), L"Pinned tools");
}

// A key as the menu's loop takes it from the queue.
void MenuKey(HWND menu, WORD vk) {
  // The last arguments are the key data of the messages: a repeat count of 1, and for the release
  // also the two top bits, which say that the key was down and is now going up. The pause lets the
  // menu act before the next key.
  PostMessageW(menu, WM_KEYDOWN, vk, 1);
  PostMessageW(menu, WM_KEYUP, vk, 0xC0000001);
  Sleep(150);
}

TEST_F(QuenbyWindow, ThePagesEditsTakeTheEditMenu) {
  Install();
  const std::wstring file = dir + L"menu.ini";
  ASSERT_TRUE(WriteBytes(file, kFullSet));
  Quenby q(dir);
  ASSERT_TRUE(q.Window());
  q.OpenSet(file);
  ASSERT_TRUE(q.WaitPage(1));
  HWND author = q.EditWithText(L"Ivan");
  ASSERT_TRUE(author);
  // "Выделить все", then "%SELF%" from the variable submenu, by the keyboard.
  PostMessageW(author, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(author), MAKELPARAM(-1, -1));
  // "#32768" is the system's window class for popup menus; they carry no title.
  HWND menu = q.WaitTopLevel(L"#32768", L"");
  ASSERT_TRUE(menu);
  q.Shot(L"quenby_edit_menu");
  // With nothing highlighted, Up wraps to the last entry, and a second Up reaches the one above
  // it, which selects all the text.
  for (WORD key : {VK_UP, VK_UP, VK_RETURN}) MenuKey(menu, key);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }));
  // Start and end are preset to values that cannot be the right answer, so a call that fills in
  // nothing fails the checks. "Ivan" has 4 characters, hence the selection 0 to 4.
  DWORD start = 1, end = 0;
  SendMessageW(author, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
  // The position -1,-1 marks a menu called up from the keyboard and not by the mouse, so the
  // pointer's place plays no part.
  PostMessageW(author, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(author), MAKELPARAM(-1, -1));
  menu = q.WaitTopLevel(L"#32768", L"");
  ASSERT_TRUE(menu);
  // A single Up lands on the last entry, the submenu of variables, and Right opens it.
  for (WORD key : {VK_UP, VK_RIGHT}) MenuKey(menu, key);
  Sleep(300);
  HWND sub = nullptr;
  // The open submenu is a second window of the same class, so the search goes through the
  // top-level menu windows and takes a visible one that is not the first menu. The result is reset
  // at each poll so that no handle from an earlier look remains.
  WaitUntil([&] {
    sub = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr))
      if (w != menu && IsWindowVisible(w)) sub = w;
    return sub != nullptr;
  });
  ASSERT_TRUE(sub);
  q.Shot(L"quenby_edit_menu_variables");
  for (WORD key : {VK_DOWN, VK_RETURN}) MenuKey(sub, key);
  // The text chosen earlier is still selected, so the variable replaces "Ivan" as a whole instead
  // of being inserted beside it.
  EXPECT_TRUE(WaitUntil([&] { return TextOf(author) == L"%SELF%"; })) << base::WideToUtf8(TextOf(author));
  CloseConfirmingTheExit(q);
}

}  // namespace
