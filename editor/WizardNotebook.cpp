#include "editor/WizardNotebook.h"

namespace editor {

void TWizardNotebook::AddPage(TWizardPage* page) {
  page->SetVisible(false);
  page->SetAlign(ui::alClient);
  page->SetParent(this);
  pages_.push_back(page);
}

TWizardPage* TWizardNotebook::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return pages_[index];
}

void TWizardNotebook::SetPageIndex(int index) {
  TWizardPage* page = Page(index);
  if (!page) return;
  pageIndex_ = index;
  // Shown in front before the others hide, so the switch leaves no moment without a page.
  page->SetVisible(true);
  AlignControls();
  page->BringToFront();
  for (TWizardPage* p : pages_)
    if (p != page) p->SetVisible(false);
  if (OnPageChanged) OnPageChanged();
}

}  // namespace editor
