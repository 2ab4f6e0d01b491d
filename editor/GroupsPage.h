#pragma once
// The wizard page "Редактирование групп".
#include "editor/WizardPage.h"

class TGroupsPage : public TWizardPage {
 public:
  explicit TGroupsPage(TQuenbyFm& form) : TWizardPage(form, L"Редактирование групп") {
    Frame.SetCaption(L" Редактирование групп ");
  }
};
