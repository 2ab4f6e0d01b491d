#pragma once
// The start page: a new project, an existing one or the last one edited,
// with the project file and the project root folder.
#include "editor/WizardPage.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"

namespace editor {

class TProjectPage : public TWizardPage {
 public:
  explicit TProjectPage(TQuenbyFm& form);

  ui::TLabel Label1, Label60, Label2, Label77, Label38;
  ui::TRadioButton NewProjectRb, OpenProjectRb, LastProjectRb;
  // Checked while none of the three choices is made; never shown.
  ui::TRadioButton HideDefProjectRb;
  ui::TEdit FileNameEdit, RootFolderEdit;
  ui::TButton SelFileBt, RootFolderEditBt;

  void NewProjectRbClick();
  void OpenProjectRbClick();
  void LastProjectRbClick();
  void FileNameEditChange();
  void RootFolderEditChange();
  void SelFileBtClick();
  void RootFolderEditBtClick();
  // Back to no choice made: the hidden button checked, the file and folder
  // controls and Next disabled; the last project offered when it exists.
  void ResetChoice();

 private:
  void PlaceControls();
  void WireEvents();
  void EnableFileName();
  // Root folder controls follow the file name, Next both texts.
  void ApplyRule();
  void UpdateNextBt();
};

// The one radio button of the group checked, the others cleared, as a
// click would leave them (setting a state alone leaves the others as they were).
void CheckRadio(ui::TRadioButton& button);

}  // namespace editor
