#pragma once
// The wizard page "Редактирование программ".
#include "editor/WizardPage.h"

class TProgramsPage : public TWizardPage {
 public:
  explicit TProgramsPage(TQuenbyFm& form) : TWizardPage(form, L"Редактирование программ") {
    Frame.SetCaption(L" Редактирование программ ");
  }
};
