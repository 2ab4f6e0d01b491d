#pragma once
// The wizard's notebook: a container that shows one of its pages at a time,
// each filling it.
#include <vector>

#include "editor/WizardPage.h"
#include "ui/Panel.h"

namespace editor {

class TWizardNotebook : public ui::TPanel {
 public:
  // A page gets its windows when it is first shown: the editor starts on
  // its first page, and making the windows of all the pages took most of
  // its start under Wine.
  TWizardNotebook() { EndChildBuild(); }
  // The page joins the notebook, hidden; the notebook does not own it.
  void AddPage(TWizardPage* page);
  int PageCount() const { return (int)pages_.size(); }
  TWizardPage* Page(int index) const;
  int PageIndex() const { return pageIndex_; }
  // Shows the page alone and raises OnPageChanged; an index out of range does nothing.
  void SetPageIndex(int index);
  ui::TNotifyEvent OnPageChanged;

 private:
  std::vector<TWizardPage*> pages_;  // not owned
  int pageIndex_ = -1;
};

}  // namespace editor
