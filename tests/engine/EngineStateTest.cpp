// The engine's one reset: every unit's state, changed the way a run or a
// loaded set changes it, is back to what a fresh process holds.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/Files.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/InstallRun.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/ResumeReg.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinMessage.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/SoftwareTree.h"
#include "engine/StubInterface.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"

namespace {

// This and ShowText exist only to make their hooks non-null; the test never needs their results.
int ShowMessage(const std::wstring&, const std::wstring&, TMsgDlgType, TMsgDlgButtons) { return 0; }
void ShowText(HWND, const std::wstring&, const std::wstring&) {}
// Returns true so that AppTerminated() reports true while the hook is set, and false again once
// the reset has removed it.
bool Terminating() { return true; }

}  // namespace

TEST(EngineState, ResetBringsEveryUnitBack) {
  // The log row captures this by reference, so it must be declared before the table and outlive
  // it.
  std::wstring log = base::TempDirectory() + L"zelvar_engine_state.log";
  struct {
    const char* unit;
    // Sets values that differ from the defaults. If they were equal, the first check in the loop
    // would fail, because the reset would prove nothing.
    std::function<void()> change;
    // True only when every value it names holds its default, so one leftover is enough to fail the
    // check after the reset. A new global in a unit needs an entry in both functions to be
    // covered.
    std::function<bool()> fresh;
  } cases[] = {
      {"run state", [] { ErrorCount = 3, IsTest = true, RootInstallDir = L"D:\\Dist"; },
       [] { return ErrorCount == 0 && !IsTest && RootInstallDir.empty(); }},
      {"settings", [] { TempDir = L"X:\\", ShowLog = true, DefaultPreset = 7; },
       [] { return TempDir == L"%TEMP%" && !ShowLog && DefaultPreset == 1; }},
      {"model",
       [] {
         // The model row touches a group list, a command list, one slot of a fixed set of items
         // and a text list, since each kind is emptied in its own way.
         AddGroup(L"G", L"");
         PreInstallCommands.Add(L"setup.exe");
         UserFuncItems[1].Caption = L"Help";
         AnswersText.Add(L"[Setup]");
       },
       [] {
         return GroupList.empty() && PreInstallCommands.Count() == 0 && UserFuncItems[1].Caption.empty() &&
                AnswersText.Count() == 0;
       }},
      {"reader", [] { DefaultIconIndex = 9; }, [] { return DefaultIconIndex == 3 && !CommonSmallIcons; }},
      {"selection", [] { CurrentPreset = 4, PresetsEnabled = true; },
       [] { return CurrentPreset == 1 && !PresetsEnabled; }},
      {"tree", [] { ExpandingTree = true; }, [] { return !ExpandingTree; }},
      {"environment", [] { ConfigFileName = L"D:\\set.ini", SourceDrive = L"D:"; },
       [] { return ConfigFileName.empty() && SourceDrive.empty(); }},
      {"run switches", [] { NoPreInstall = NoPostInstall = true; },
       [] { return !NoPreInstall && !NoPostInstall; }},
      {"resume", [] { WindowBoundsArgs[2] = L"/width:640"; }, [] { return WindowBoundsArgs[2].empty(); }},
      {"command", [] { FolderValue = L"D:\\Dist\\App\\"; }, [] { return FolderValue.empty(); }},
      {"user buttons", [] { ShowTextFileProc = ShowText, TreeBackColor = RGB(1, 2, 3); },
       [] { return !ShowTextFileProc && TreeBackColor == RGB(255, 255, 255); }},
      {"wait pump", [] { SetTerminatedHook(Terminating); }, [] { return !AppTerminated(); }},
      {"log", [&] { LogStart(log, L"state", true); }, [] { return !LogActive && LogFileName.empty(); }},
      {"texts", [] { ErrorLMsg = L"Fehler:"; }, [] { return ErrorLMsg == L"Error:"; }},
      {"skin", [] { SkinAuthor = L"someone", MaxHintChars = 5; },
       [] { return SkinAuthor.empty() && MaxHintChars == 80; }},
      {"skinset", [] { WALLPAPERS = L"wall.jpg", DialogAlphaLevel = 9; },
       [] { return WALLPAPERS.empty() && DialogAlphaLevel == 255; }},
      {"messages", [] { SkinMessageProc = ShowMessage; }, [] { return !SkinMessageProc; }},
  };
  for (auto& c : cases) {
    // The order matters: change, see the change, reset, see the default. As the reset covers all
    // units, each row starts from fresh state and the rows do not depend on one another.
    c.change();
    EXPECT_FALSE(c.fresh()) << c.unit << ": the change shows";
    ResetEngineState();
    EXPECT_TRUE(c.fresh()) << c.unit;
  }
  // The log row created this file, and its check has shown that logging is off by now.
  DeleteFileW(log.c_str());
}
