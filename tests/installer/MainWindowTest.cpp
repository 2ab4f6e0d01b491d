// The main window built in this process: its creation and destruction, and
// the end of the Windows session, which closes it without asking.
#include <windows.h>
#include <gtest/gtest.h>

#include <shellapi.h>
#include <vector>

#include "InstallerTestUtil.h"
#include "SkinTestFiles.h"
#include "base/Params.h"
#include "base/Registry.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/ResumeReg.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "installer/InstallForm.h"
#include "installer/StageMachine.h"
#include "installer/StagePages.h"
#include "installer/TrayIcon.h"
#include "ui/Application.h"

using namespace installer;

using namespace controls;

namespace {

bool TrayIconExists(HWND owner) {
  NOTIFYICONDATAW nd{};
  nd.cbSize = sizeof(nd);
  nd.hWnd = owner;
  nd.uID = TrayIconId;
  return Shell_NotifyIconW(NIM_MODIFY, &nd) != FALSE;
}

bool RunValueExists() {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  return reg.OpenKeyReadOnly(RunKeyPath) && reg.ValueExists(RunValyeName);
}

// The log is UTF-16LE without a byte-order mark.
std::wstring ReadLog(const std::wstring& file) {
  std::string bytes;
  base::ReadFileBytes(file, bytes);
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallDefaultSkin(ProgramDir() + L"skin\\");
    ui::Application.Initialize();
  }
  void SetUp() override {
    log_ = ProgramDir() + L"session.log";
    DeleteFileW(log_.c_str());
    // The start-up tick reads this set and starts the log on the window's own.
    const std::wstring set = ProgramDir() + L"window.ini";
    base::WriteTextFile(
        set,
        L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nEnableWelcomeDlg=1\r\n"
        L"EnableCloseMsg=0\r\nUseRunKey=1\r\nRunValyeName=TEMP_ZELVAR_SESSION_TEST\r\n"
        L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nTools=Tools\r\n",
        base::TTextEncoding::Ansi);
    base::SetCommandLineForTest(L"installer_tests.exe /w:800 /h:600 /ini:\"" + set + L"\" /logfile:\"" +
                                log_ + L"\"");
    ASSERT_TRUE(LoadSkinAndStrings());
    ResetRunState();
    ui::Application.ResetTerminated();
    ExitCode = 0;
    // Until the start-up tick the window logs into the test's own log.
    LogStart(log_, L"Zelvar Installer test", true);
  }
  void TearDown() override {
    RemoveRunValue();
    UseRunKey = false;
    RunValyeName = L"TEMP_ZELVARINSTALLER";
    ResetRunState();
    ui::Application.ResetTerminated();
  }
  // The window after its start-up tick, with its tray icon.
  std::unique_ptr<TInstallFm> CreateWindowWithTray() {
    auto form = std::make_unique<TInstallFm>();
    form->FormCreate();
    ui::Application.SetMainForm(form.get());
    form->Show();
    DWORD start = GetTickCount();
    while (!form->Tray.IconShown && GetTickCount() - start < 5000) {
      ui::Application.ProcessMessages();
      Sleep(5);
    }
    return form;
  }
  std::wstring log_;
};

TEST_F(MainWindow, SessionEndWithAResumeRebootPendingClosesWithoutAskingAndKeepsTheResume) {
  // The set names a Run value of its own: other tests of the prefix remove
  // the installer's entry. The start-up removed an old one; the run then
  // registered its resume.
  auto form = CreateWindowWithTray();
  ASSERT_TRUE(form->Tray.IconShown);
  ASSERT_EQ(RunValyeName, L"TEMP_ZELVAR_SESSION_TEST");
  ScheduleResume();
  ASSERT_TRUE(RunValueExists());
  RebootScheduled = true;
  HWND wnd = form->Handle();
  ASSERT_TRUE(TrayIconExists(wnd));
  EXPECT_EQ(SendMessageW(wnd, WM_QUERYENDSESSION, 0, 0), TRUE);
  SendMessageW(wnd, WM_ENDSESSION, TRUE, 0);
  // No question was asked: the window is closed and released at once.
  EXPECT_TRUE(ui::Application.Terminated());
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_FALSE(TrayIconExists(wnd));
  EXPECT_TRUE(InstallCancelled);
  EXPECT_EQ(ExitCode, 6);
  EXPECT_FALSE(LogActive);
  std::wstring text = ReadLog(log_);
  EXPECT_NE(text.find(UserTerminatedInstallationLMsg), std::wstring::npos) << base::WideToUtf8(text);
  // Without the end banner the log goes on after the reboot.
  EXPECT_EQ(text.find(L"\r\nEOF\r\n"), std::wstring::npos);
  EXPECT_TRUE(RunValueExists());
  form.reset();
}

TEST_F(MainWindow, SessionEndBeforeAnyRunCancelsWithExitCodeZero) {
  auto form = CreateWindowWithTray();
  HWND wnd = form->Handle();
  SendMessageW(wnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(ExitCode, 0);
  std::wstring text = ReadLog(log_);
  size_t at = text.find(UserCancelledInstallationLMsg);
  ASSERT_NE(at, std::wstring::npos);
  // The end banner follows.
  EXPECT_NE(text.find(L"\r\nEOF\r\n", at), std::wstring::npos);
  form.reset();
}

TEST_F(MainWindow, SessionThatDoesNotEndLeavesTheWindowAlone) {
  auto form = CreateWindowWithTray();
  HWND wnd = form->Handle();
  SendMessageW(wnd, WM_ENDSESSION, FALSE, 0);
  EXPECT_FALSE(ui::Application.Terminated());
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_TRUE(LogActive);
  form.reset();
  // Destroying the window removes the icon and closes the log.
  EXPECT_FALSE(TrayIconExists(wnd));
  EXPECT_FALSE(LogActive);
}

TEST_F(MainWindow, TrayAnimationWrapsPastTheLastFrameToTheFirstMovingOne) {
  auto form = CreateWindowWithTray();
  ASSERT_EQ(form->TrayIconImageList.Count(), 5);
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    TrayTimerTimer(*form);
    frames.push_back(form->Tray.Stage);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 1, 2}));
  EXPECT_TRUE(TrayIconExists(form->Handle()));
  // The shell restarts: the icon returns with its frame, no longer animated.
  form->TrayTimer.SetEnabled(true);
  SendMessageW(form->Handle(), form->Tray.TaskbarCreatedMsg, 0, 0);
  EXPECT_TRUE(TrayIconExists(form->Handle()));
  EXPECT_FALSE(form->TrayTimer.Enabled());
  EXPECT_EQ(form->Tray.Stage, 2);
}

TEST_F(MainWindow, DraggingByTheBackgroundMovesTheWindowOnlyWhenMovable) {
  auto form = CreateWindowWithTray();
  const int left = form->Left(), top = form->Top();
  using ui::TMouseButton;
  // A press with the right button never starts a drag.
  BkgrWallpapersMouseDown(*form, TMouseButton::mbRight, 0, 10, 10);
  BkgrWallpapersMouseMove(*form, 0, 40, 30);
  EXPECT_FALSE(form->Drag.Moving);
  EXPECT_EQ(form->Left(), left);
  // The window follows the mouse; the press point stays under it.
  BkgrWallpapersMouseDown(*form, TMouseButton::mbLeft, ui::ssLeft, 10, 10);
  EXPECT_TRUE(form->Drag.Moving);
  BkgrWallpapersMouseMove(*form, ui::ssLeft, 40, 30);
  EXPECT_EQ(form->Left(), left + 30);
  EXPECT_EQ(form->Top(), top + 20);
  BkgrWallpapersMouseUp(*form, TMouseButton::mbLeft, 0, 15, 10);
  EXPECT_FALSE(form->Drag.Moving);
  EXPECT_EQ(form->Left(), left + 35);
  EXPECT_EQ(form->Top(), top + 20);
  Movable = false;
  BkgrWallpapersMouseDown(*form, TMouseButton::mbLeft, ui::ssLeft, 10, 10);
  BkgrWallpapersMouseMove(*form, ui::ssLeft, 50, 50);
  EXPECT_FALSE(form->Drag.Moving);
  EXPECT_EQ(form->Left(), left + 35);
  Movable = true;
}

TEST_F(MainWindow, WindowCoveringTheMonitorCannotBeDragged) {
  InterfaceWidth = -1;
  base::SetCommandLineForTest(L"installer_tests.exe");
  auto form = std::make_unique<TInstallFm>();
  form->FormCreate();
  EXPECT_TRUE(form->RunState.FullScreen);
  EXPECT_EQ(form->Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(form->Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(form->RunState.CurrentSkinset, L"Skinset_1280x1024");
  EXPECT_FALSE(Movable);
  BkgrWallpapersMouseDown(*form, ui::TMouseButton::mbLeft, ui::ssLeft, 10, 10);
  EXPECT_FALSE(form->Drag.Moving);
  form.reset();
}

TEST_F(MainWindow, KeysThatEndTheCountdownAndKeysThatLeaveIt) {
  auto form = std::make_unique<TInstallFm>();
  form->FormCreate();
  HWND wnd = form->Handle();
  form->RunState.CountdownActive = true;
  form->StartDefautInstallTimer.SetEnabled(true);
  for (WPARAM key : {VK_TAB, VK_SPACE, VK_F1}) SendMessageW(wnd, WM_KEYDOWN, key, 0);
  EXPECT_TRUE(form->RunState.CountdownActive);
  SendMessageW(wnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(form->RunState.CountdownActive);
  EXPECT_FALSE(form->StartDefautInstallTimer.Enabled());
  EXPECT_NE(ReadLog(log_).find(WaitTimerStoppedLMsg), std::wstring::npos);
  form.reset();
}

TEST_F(MainWindow, StoppedCountdownTurnsTheWelcomeTextsToTheirNoWaitVersions) {
  const std::wstring set = ProgramDir() + L"window.ini";
  std::wstring ini;
  base::TTextEncoding encoding;
  ASSERT_TRUE(base::ReadTextFile(set, ini, encoding));
  base::WriteTextFile(set, base::ReplaceAll(ini, L"[Setup]\r\n", L"[Setup]\r\nDefaultTimer=30\r\n"),
                      base::TTextEncoding::Ansi);
  auto form = std::make_unique<TInstallFm>();
  form->FormCreate();
  form->StartDelayTimer.SetEnabled(false);
  SetInstallState(*form, isStartup);
  ASSERT_EQ(form->InstallState, isWelcome);
  ASSERT_TRUE(form->RunState.CountdownActive);
  EXPECT_EQ(form->WelcomeDeskriptionLabel->Caption(),
            StartupDeskriptionLabelWatCaption + StartupDeskriptionLabelCaption);
  EXPECT_TRUE(form->TimerMsg->Visible());
  EXPECT_TRUE(form->WelcomeSystemInfoLabel->Visible());
  SendMessageW(form->Handle(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(form->RunState.CountdownActive);
  EXPECT_EQ(form->CaptionLabel->Caption(), StartupCaptionLabelCaption);
  EXPECT_EQ(form->WelcomeDeskriptionLabel->Caption(),
            StartupDeskriptionLabelNoWatCaption + StartupDeskriptionLabelCaption);
  EXPECT_FALSE(form->TimerMsg->Visible());
  EXPECT_FALSE(form->TimerCaption->Visible());
  EXPECT_FALSE(form->WelcomeSystemInfoLabel->Visible());
  EXPECT_TRUE(form->WelcomeSystemInfoLabel2->Visible());
  form.reset();
}

TEST_F(MainWindow, SystemInfoWithoutAServicePackHasNoDoubleBlank) {
  auto form = std::make_unique<TInstallFm>();
  form->FormCreate();
  form->StartDelayTimer.SetEnabled(false);
  SetInstallState(*form, isStartup);
  ASSERT_EQ(form->InstallState, isWelcome);
  // The default skin's line as it reads where %sp% is empty.
  const std::wstring skinLine = StartupSystemInfoLabelCaption;
  StartupSystemInfoLabelCaption = L"Windows: Windows 10 Pro  (build 19045, x64)\r\nMemory: 8192 MB";
  ShowWelcomePage(*form, true);
  EXPECT_EQ(form->WelcomeSystemInfoLabel2->Caption(),
            L"Windows: Windows 10 Pro (build 19045, x64)\r\nMemory: 8192 MB");
  StartupSystemInfoLabelCaption = skinLine;
  form.reset();
}

// The step panel on the restart page: a restart in the middle of the run
// leaves it installing; a restart or power-off at its end has every step done.
TEST_F(MainWindow, RestartPageStepsFollowWhereTheRunStands) {
  struct {
    bool resume;
    std::vector<TCheckState> steps;
  } cases[] = {
      {true, {csAfter, csAfter, csCurrent, csBefore, csBefore}},
      {false, {csAfter, csAfter, csAfter, csAfter, csAfter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resume);
    auto form = std::make_unique<TInstallFm>();
    form->FormCreate();
    RebootScheduled = c.resume;
    RebootFlag = !c.resume;
    SetInstallState(*form, isReboot);
    form->RebootTimer.SetEnabled(false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(form->LeftLabels[i]->CheckState(), c.steps[i]) << i;
    form.reset();
  }
  RebootScheduled = RebootFlag = false;
}

// A resumed run whose last program was the one that asked for the restart:
// nothing is left to install, and the install page shows that program done
// rather than an empty page.
TEST_F(MainWindow, ResumedRunWithNothingLeftShowsItsLastProgramDone) {
  auto form = std::make_unique<TInstallFm>();
  form->FormCreate();
  form->StartDelayTimer.SetEnabled(false);
  AutoClose = false;
  PInstallGroup group = AddGroup(L"Runtimes", L"");
  for (int n = 1; n <= 2; ++n) {
    auto item = NewInstallItem(group);
    item->Number = n;
    item->Caption = n == 1 ? L"Before it" : L"Needs the restart";
    item->Description = L"A shared|run-time";
    item->Selected = item->Installed = true;
    AddItemToGroup(group, std::move(item));
  }
  form->RunState.StateRestored = true;
  SetInstallState(*form, isInstallProg);
  // The run went on to its end; the install page keeps what it showed.
  EXPECT_EQ(form->InstallState, isFinish);
  EXPECT_EQ(form->InstallDeskriptionLabel->Caption(),
            InstallProcDeskriptionLabelCaption + L" Needs the restart\r\n\r\nA shared\r\nrun-time");
  EXPECT_EQ(form->MemoLabel1->Caption(), MemoLabel1Caption + L"\r\nRuntimes");
  EXPECT_EQ(form->GrpPrBar->MaxValue(), 2);
  EXPECT_EQ(form->GrpPrBar->Progress(), 2);
  EXPECT_EQ(form->AllPrBar->Progress(), form->AllPrBar->MaxValue());
  EXPECT_GE(form->ItemImage->ImageIndex(), 0);
  form.reset();
  AutoClose = true;
}

// The install page shows a program as its turn comes, in the run and in the
// preview alike: its texts, its picture (a missing or broken file is a
// warning and leaves the place empty), and the bars counting it, also in a
// group a restart left half done.
TEST_F(MainWindow, InstallPageShowsEachProgramWithItsPictureOrAWarning) {
  auto form = std::make_unique<TInstallFm>();
  form->FormCreate();
  form->StartDelayTimer.SetEnabled(false);
  ShowScreenShots = true;
  const std::wstring good = ProgramDir() + L"skin\\big_logo.bmp", missing = ProgramDir() + L"no_shot.jpg",
                     broken = ProgramDir() + L"broken_shot.jpg";
  ASSERT_TRUE(base::WriteTextFile(broken, L"no picture", base::TTextEncoding::Ansi));
  PInstallGroup group = AddGroup(L"Tools", L"");
  std::vector<TInstallItem*> items;  // not owned
  for (const std::wstring& shot : {good, good, broken, missing}) {
    auto item = NewInstallItem(group);
    item->Number = static_cast<int>(items.size()) + 1;
    item->Caption = L"Program " + base::IntToStr(item->Number);
    item->ScreenShotImage = shot;
    item->Selected = true;
    items.push_back(item.get());
    AddItemToGroup(group, std::move(item));
  }
  items[0]->Installed = true;  // before the restart
  form->AllPrBar->SetMaxValue(SelectedGroupCount());
  ShowInstallGroup(*form, *group);
  EXPECT_EQ(form->MemoLabel1->Caption(), MemoLabel1Caption + L"\r\nTools");
  EXPECT_EQ(form->GrpPrBar->MaxValue(), 4);
  EXPECT_EQ(form->GrpPrBar->Progress(), 1);
  struct {
    const std::wstring* warned;
    bool picture;
  } want[] = {{nullptr, true}, {&broken, false}, {&missing, false}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TInstallItem& item = *items[i + 1];
    ShowInstallItem(*form, *group, item, 1);
    EXPECT_EQ(form->InstallDeskriptionLabel->Caption().find(InstallProcDeskriptionLabelCaption + L" " +
                                                            item.Caption),
              0u);
    EXPECT_EQ(form->MemoLabel2->Caption(), L"1 " + MemoLabel2Caption + L" 1");
    EXPECT_EQ(!form->ScrShot->Picture().Empty(), want[i].picture);
    EXPECT_EQ(form->GrpPrBar->Progress(), i + 2);
    if (want[i].warned)
      EXPECT_NE(ReadLog(log_).find(L"Shot file " + *want[i].warned), std::wstring::npos) << i;
  }
  EXPECT_EQ(ReadLog(log_).find(L"Shot file " + good), std::wstring::npos);
  EXPECT_NE(ReadLog(log_).find(L"Shot file " + broken + L" is bad image."), std::wstring::npos);
  // The last program of the group counts the group in the whole run's bar.
  EXPECT_EQ(form->AllPrBar->Progress(), 1);
  form.reset();
  ShowScreenShots = false;
}

TEST_F(MainWindow, SessionEndDuringARunReleasesTheIconAndTheLogButNotTheRunsLists) {
  auto form = CreateWindowWithTray();
  HWND wnd = form->Handle();
  const int groups = GroupCount();
  ASSERT_NE(AddGroup(L"Extra", L""), nullptr);
  InstallRunning = true;  // the session ends inside a program's wait
  SendMessageW(wnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(ExitCode, 6);
  EXPECT_FALSE(TrayIconExists(wnd));
  EXPECT_FALSE(LogActive);
  EXPECT_EQ(GroupCount(), groups + 1);
  EXPECT_NE(ReadLog(log_).find(UserTerminatedInstallationLMsg), std::wstring::npos);
  // The run unwinds; then the window goes as always.
  InstallRunning = false;
  form.reset();
  EXPECT_EQ(GroupCount(), 0);
}

}  // namespace
