#pragma once
// The last page: the project's summary and the save choices.
#include "editor/WizardPage.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"
#include "ui/Memo.h"

namespace editor {

class TSavePage : public TWizardPage {
 public:
  explicit TSavePage(TQuenbyFm& form);

  ui::TLabel LogMemoLb, Label41;
  ui::TMemo LogMemo;
  ui::TRadioButton SaveProjectRb, SaveProjectAsRb, SaveProjectScipRb;
  // Checked while no save choice is made; never shown.
  ui::TRadioButton SaveProjectdefaultHideRb;
  ui::TCheckBox ReturnToFirstPageRb, SaveOnlyNonDefaultCb, RunTestAfterSaveCb, SaveAsUnicodeCb;

  // Entering the page asks for the choice again: Next starts disabled, and a
  // choice left checked from an earlier visit could not be clicked to enable it.
  void FillPage() override;
  void FillSummaryPage();
  // Any of the three choices: Next may finish.
  void SaveProjectRbClick();
  // No choice made yet.
  void ResetChoice();

 private:
  void PlaceControls();
};

}  // namespace editor
