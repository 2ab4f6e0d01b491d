#include "editor/WizardPage.h"

namespace editor {

TWizardPage::TWizardPage(TQuenbyFm& form, const std::wstring& caption) : Form(form), pageCaption_(caption) {
  SetVisible(false);
  Frame.SetParent(this);
}

void TWizardPage::HoldInFrame(ui::TWinControl& content) {
  content_ = &content;
  content.SetParent(&Frame);
}

void TWizardPage::AlignControls() {
  Frame.SetBounds(8, 4, Width() - 16, Height() - 8);
  // Clear of the caption above and of the etched edge around.
  if (content_) content_->SetBounds(4, 18, Frame.Width() - 8, Frame.Height() - 22);
  ui::TPanel::AlignControls();
}

}  // namespace editor
