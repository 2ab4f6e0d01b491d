#include "editor/WizardPage.h"

TWizardPage::TWizardPage(TQuenbyFm& form, const std::wstring& caption) : Form(form), pageCaption_(caption) {
  SetVisible(false);
  Frame.SetParent(this);
}

void TWizardPage::AlignControls() {
  Frame.SetBounds(8, 4, Width() - 16, Height() - 8);
  ui::TPanel::AlignControls();
}
