#pragma once
// The wizard page "Подготовка и завершение установки".
#include "editor/WizardPage.h"

class TPrePostPage : public TWizardPage {
 public:
  explicit TPrePostPage(TQuenbyFm& form) : TWizardPage(form, L"Подготовка и завершение установки") {
    Frame.SetCaption(L" Подготовка и завершение установки ");
  }
};
