#pragma once
// The last page: the project's summary and the save choices.
#include "editor/WizardPage.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"
#include "ui/Memo.h"

class TSavePage : public TWizardPage {
 public:
  explicit TSavePage(TQuenbyFm& form);

  ui::TLabel LogMemoLb, Label41;
  ui::TMemo LogMemo;
  ui::TRadioButton SaveProjectRb, SaveProjectAsRb, SaveProjectScipRb;
  // Checked while no save choice is made; never shown.
  ui::TRadioButton SaveProjectdefaultHideRb;
  ui::TCheckBox ReturnToFirstPageRb, SaveOnlyNonDefaultCb, RunTestAfterSaveCb, SaveAsUnicodeCb;

  void FillPage() override { FillSummaryPage(); }
  void FillSummaryPage();
  // Any of the three choices: Next may finish.
  void SaveProjectRbClick();
  // No choice made yet.
  void ResetChoice();

 private:
  void PlaceControls();
};
