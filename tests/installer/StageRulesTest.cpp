// What each stage of the main window shows, and the state of its program
// list, as plain rules apart from the window.
#include <gtest/gtest.h>

#include <set>

#include "installer/RunState.h"
#include "installer/StagePages.h"

using namespace installer;

namespace {

TEST(StageRules, EveryStageAfterStartupShowsAPageOfItsOwn) {
  EXPECT_EQ(StagePage(isStartup), pgNone);
  std::set<TStagePage> pages;
  for (int s = isWelcome; s <= isFinish; ++s) {
    const TStagePage page = StagePage(static_cast<TInstallState>(s));
    EXPECT_NE(page, pgNone) << s;
    EXPECT_TRUE(pages.insert(page).second) << "stage " << s << " shares its page";
  }
  // The stages show their pages in the order of the run.
  EXPECT_EQ(StagePage(isWelcome), pgWelcome);
  EXPECT_EQ(StagePage(isSelectProg), pgSelectProg);
  EXPECT_EQ(StagePage(isInstallProg), pgInstall);
  EXPECT_EQ(StagePage(isFinish), pgFinish);
}

TEST(StageRules, StepPanelFollowsTheRun) {
  using Steps = std::optional<TStageSteps>;
  struct {
    TInstallState state;
    bool rebootScheduled;
    Steps want;
  } cases[] = {
      {isStartup, false, std::nullopt},
      // The welcome page leaves the panel as it stands: nothing current
      // before the run's choices begin.
      {isWelcome, false, std::nullopt},
      {isLicenseConfirm, false, TStageSteps{0, 0}},
      {isSelectPreset, false, TStageSteps{0, 0}},
      {isSelectProg, false, TStageSteps{0, 0}},
      {isPrepare, false, TStageSteps{0, 0}},
      {isPreInstall, false, TStageSteps{1, 1}},
      {isInstallProg, false, TStageSteps{2, 2}},
      {isPostInstall, false, TStageSteps{3, 3}},
      // A restart in the middle of the run leaves it installing.
      {isReboot, true, TStageSteps{2, 2}},
      {isReboot, false, TStageSteps{5, -1}},
      {isFinish, false, TStageSteps{5, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << int(c.state) << " reboot " << c.rebootScheduled);
    EXPECT_EQ(StageSteps(c.state, c.rebootScheduled), c.want);
  }
}

// Reading the list and building a preview both pump messages: what may start
// meanwhile, and where each ends.
TEST(RunStateRules, ReadingAndPreviewWaitForEachOther) {
  TInstallRunState run;
  EXPECT_FALSE(run.SelectionPrepared());
  ASSERT_TRUE(run.BeginReading());
  EXPECT_TRUE(run.PreparingSelection());
  EXPECT_FALSE(run.BeginReading());
  EXPECT_FALSE(run.BeginPreview());
  run.EndReading();
  EXPECT_TRUE(run.SelectionPrepared());
  EXPECT_FALSE(run.PreviewBusy());
  // Read once: a later stage never reads it again.
  EXPECT_FALSE(run.BeginReading());

  // A preview that reads the list stays busy until its page is built.
  run.Reset();
  ASSERT_TRUE(run.BeginPreview());
  EXPECT_FALSE(run.BeginPreview());
  ASSERT_TRUE(run.BeginReading());
  EXPECT_TRUE(run.PreparingSelection());
  run.EndReading();
  EXPECT_TRUE(run.SelectionPrepared());
  EXPECT_TRUE(run.PreviewBusy());
  EXPECT_FALSE(run.BeginPreview());
  run.EndPreview();
  EXPECT_FALSE(run.PreviewBusy());
  EXPECT_TRUE(run.SelectionPrepared());
  // The next preview keeps the read list.
  ASSERT_TRUE(run.BeginPreview());
  EXPECT_FALSE(run.BeginReading());
  run.EndPreview();
  EXPECT_EQ(run.Selection, ssRead);
}

}  // namespace
