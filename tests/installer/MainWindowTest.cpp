// The main window built in this process: its creation and destruction, and
// the end of the Windows session, which closes it without asking.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include "InstallerTestUtil.h"
#include "SkinTestFiles.h"
#include "base/Params.h"
#include "base/Registry.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/ResumeReg.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "installer/InstallForm.h"
#include "ui/Application.h"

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
    base::SetCommandLineForTest(L"installer_tests.exe /w:800 /h:600");
    ASSERT_TRUE(LoadSkinAndStrings());
    ResetRunState();
    ui::Application.ResetTerminated();
    ExitCode = 0;
    log_ = ProgramDir() + L"session.log";
    DeleteFileW(log_.c_str());
    LogStart(log_, L"Zelvar Installer test", true);
  }
  void TearDown() override {
    RemoveRunValue();
    UseRunKey = false;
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
    while (!form->TrayIconShown && GetTickCount() - start < 5000) {
      ui::Application.ProcessMessages();
      Sleep(5);
    }
    return form;
  }
  std::wstring log_;
};

TEST_F(MainWindow, SessionEndWithAResumeRebootPendingClosesWithoutAskingAndKeepsTheResume) {
  UseRunKey = true;
  ScheduleResume();
  ASSERT_TRUE(RunValueExists());
  RebootScheduled = true;
  auto form = CreateWindowWithTray();
  ASSERT_TRUE(form->TrayIconShown);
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

}  // namespace
