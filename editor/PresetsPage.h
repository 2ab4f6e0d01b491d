#pragma once
// The wizard page "Редактирование пресетов".
#include "editor/WizardPage.h"

class TPresetsPage : public TWizardPage {
 public:
  explicit TPresetsPage(TQuenbyFm& form) : TWizardPage(form, L"Редактирование пресетов") {
    Frame.SetCaption(L" Редактирование пресетов ");
  }
};
