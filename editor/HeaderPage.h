#pragma once
// The wizard page "Редактирование заголовка".
#include "editor/WizardPage.h"

class THeaderPage : public TWizardPage {
 public:
  explicit THeaderPage(TQuenbyFm& form) : TWizardPage(form, L"Редактирование заголовка") {
    Frame.SetCaption(L" Редактирование заголовка ");
  }
};
