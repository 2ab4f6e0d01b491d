#pragma once
// The stage pages of the main window: each routine shows or hides the
// controls of its page.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "installer/StageMachine.h"

struct TInstallGroup;
struct TInstallItem;

namespace installer {

class TInstallFm;

// The pages of the main window, one for each stage after the start-up.
enum TStagePage : uint8_t {
  pgNone,
  pgWelcome,
  pgLicense,
  pgPresets,
  pgSelectProg,
  pgPrepare,
  pgPreInstall,
  pgInstall,
  pgPostInstall,
  pgReboot,
  pgFinish,
};

// The step panel: the labels before Done are done, the one at Current is
// current (-1: none), the rest still to come.
struct TStageSteps {
  int Done = 0;
  int Current = 0;
  bool operator==(const TStageSteps&) const = default;
};

// The page a stage shows; entering the stage hides every other page.
TStagePage StagePage(TInstallState state);
// The step panel of a stage; none where the stage leaves it as it stands.
std::optional<TStageSteps> StageSteps(TInstallState state, bool rebootScheduled);
// Every page but the stage's hidden, then the stage's page shown.
void ShowStagePage(TInstallFm& form, TInstallState state);
void SetStageLabels(TInstallFm& form, TStageSteps steps);

void ShowWelcomePage(TInstallFm& form, bool Shown);
void ShowLicensePage(TInstallFm& form, bool Shown);
void ShowPresetsPage(TInstallFm& form, bool Shown);
void ShowSelectProgPage(TInstallFm& form, bool Shown);
void ShowPreparePage(TInstallFm& form, bool Shown);
void ShowPreInstallPage(TInstallFm& form, bool Shown);
void ShowInstallPage(TInstallFm& form, bool Shown);
void ShowPostInstallPage(TInstallFm& form, bool Shown);
void ShowRebootPage(TInstallFm& form, bool Shown);
void ShowFinishPage(TInstallFm& form, bool Shown);
// The page shown when the countdown stops: the welcome texts without waiting,
// the quick-selection buttons on the program page.
void ShowCountdownStopped(TInstallFm& form);
// Every page hidden (the window's creation starts from a bare surface).
void HideAllPages(TInstallFm& form);

// The picture of a run step or a program, when the skin shows them: a named
// file that is missing or no picture is a warning, and the place stays empty.
void ShowStepPicture(TInstallFm& form, const std::wstring& folder, const std::wstring& image);
// The install page's group: its name, and its bar at the programs done.
void ShowInstallGroup(TInstallFm& form, TInstallGroup& group);
// The install page's texts and icon of a program of the group that is
// groupNumber-th of the selected groups.
void ShowInstallItemTexts(TInstallFm& form, TInstallGroup& group, TInstallItem& item, int groupNumber);
// What the install page shows for a program as its turn comes, in the run
// and in the preview: its texts, icon and picture; the bars count it.
void ShowInstallItem(TInstallFm& form, TInstallGroup& group, TInstallItem& item, int groupNumber);

// The static preview of demo stage 1 to 15.
void ShowDemoStage(TInstallFm& form, int Stage);

// The line the log view starts at: two lines above the last start banner;
// -2 without one.
int LastLogStartLine(const std::vector<std::wstring>& Lines);
// Around every page change.
void BeginPageUpdate();
void EndPageUpdate();

}  // namespace installer
