// The start-up's decisions in this process, where Wine cannot show them for
// real: the elevated restart (every process is an administrator under Wine)
// and the windows that run instead of the installer beside a running one.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DialogDriver.h"
#include "InstallerTestUtil.h"
#include "SkinTestFiles.h"
#include "base/Params.h"
#include "controls/MyDialogs.h"
#include "engine/SkinTexts.h"
#include "installer/Startup.h"

using namespace installer;

using namespace controls;

namespace {

DWORD ChildCode = 0;
int ChildStarts = 0;
int SkinEditorRuns = 0;
int WizardRuns = 0;

// InstallerMain on a thread of its own, so that a message it shows can be read.
class MainRun {
 public:
  explicit MainRun(const std::wstring& commandLine) {
    base::SetCommandLineForTest(commandLine);
    thread_ = std::thread([this] {
      threadId_ = GetCurrentThreadId();
      result_ = InstallerMain();
      done_ = true;
    });
    while (!threadId_) Sleep(1);
  }
  ~MainRun() { thread_.join(); }
  HWND WaitDialog(DWORD timeoutMs) {
    return dlgtest::WaitForWindow(GetCurrentProcessId(), threadId_, L"ZelvarForm", timeoutMs);
  }
  // -1 when the start-up did not end in time.
  int Result(DWORD timeoutMs = 10000) {
    DWORD start = GetTickCount();
    while (!done_ && GetTickCount() - start < timeoutMs) Sleep(10);
    return done_ ? result_.load() : -1;
  }

 private:
  std::thread thread_;
  std::atomic<DWORD> threadId_{0};
  std::atomic<int> result_{0};
  std::atomic<bool> done_{false};
};

class InstallerStartupSeams : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallDefaultSkin(ProgramDir() + L"skin\\");
    CopyFileW((insttest::DistDir() + L"Halvik.exe").c_str(), (ProgramDir() + L"Halvik.exe").c_str(), FALSE);
  }
  void SetUp() override {
    ChildStarts = SkinEditorRuns = WizardRuns = 0;
    NeedsAdminRestartCheck = [] { return true; };
    RestartAsAdminRun = [] {
      ++ChildStarts;
      return ChildCode;
    };
    RunSkinEditorWindow = [] { ++SkinEditorRuns; };
    RunConfigWizardWindow = [] { ++WizardRuns; };
  }
  void TearDown() override {
    NeedsAdminRestartCheck = saved_.needs;
    RestartAsAdminRun = saved_.restart;
    RunSkinEditorWindow = nullptr;
    RunConfigWizardWindow = nullptr;
    base::SetCommandLineForTest(L"installer_tests.exe");
  }
  struct {
    TNeedsAdminRestartFunc needs = NeedsAdminRestartCheck;
    TRestartAsAdminFunc restart = RestartAsAdminRun;
  } saved_;
};

TEST_F(InstallerStartupSeams, ElevatedChildsCodeBecomesTheProgramsCode) {
  ChildCode = 4;
  MainRun quiet(L"installer_tests.exe /asadmin");
  EXPECT_EQ(quiet.Result(), 4);
  EXPECT_EQ(ChildStarts, 1);

  ChildCode = 7;
  MainRun refused(L"installer_tests.exe /asadmin");
  HWND dlg = refused.WaitDialog(10000);
  ASSERT_NE(dlg, nullptr);
  insttest::Shot(dlg, L"startup_no_admin_rights");
  EXPECT_EQ(dlgtest::TextOf(dlg), NoAdminRightsCaption);
  EXPECT_NE(insttest::DialogText(dlg).find(MessageBody(NoAdminRightsMsg)), std::wstring::npos);
  EXPECT_TRUE(insttest::ConfirmDialog(dlg));
  EXPECT_EQ(refused.Result(), 7);
  EXPECT_EQ(SkinEditorRuns + WizardRuns, 0);
}

TEST_F(InstallerStartupSeams, SkinEditorAndWizardRunBesideARunningInstaller) {
  NeedsAdminRestartCheck = [] { return false; };
  // A running installer holds the mutex.
  HANDLE held = CreateMutexW(nullptr, TRUE, InstallerMutexName);
  ASSERT_NE(held, nullptr);
  for (const wchar_t* sw : {L"/skinedit", L"/config"}) {
    SCOPED_TRACE(base::WideToUtf8(sw));
    MainRun run(std::wstring(L"installer_tests.exe ") + sw);
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(run.WaitDialog(200), nullptr);
  }
  EXPECT_EQ(SkinEditorRuns, 1);
  EXPECT_EQ(WizardRuns, 1);
  EXPECT_EQ(ChildStarts, 0);
  CloseHandle(held);
}

}  // namespace
