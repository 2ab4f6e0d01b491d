#pragma once
// One page of the editor's wizard: a container the notebook shows alone,
// filled from the model when it is entered and stored back when it is left.
#include <string>

#include "ui/GroupBox.h"
#include "ui/Panel.h"

namespace editor {

class TQuenbyFm;

class TWizardPage : public ui::TPanel {
 public:
  TWizardPage(TQuenbyFm& form, const std::wstring& caption);
  // The page's name in the window caption.
  const std::wstring& PageCaption() const { return pageCaption_; }
  // Model into controls, on entering the page.
  virtual void FillPage() {}
  // Controls into the model, on leaving it; false when a value was refused,
  // which keeps the author on the page.
  virtual bool StorePage() { return true; }

 protected:
  void AlignControls() override;
  // The control that fills the frame, below its caption.
  void HoldInFrame(ui::TWinControl& content);
  TQuenbyFm& Form;  // not owned: the window that holds the page
  // The page's frame, filling the page within a margin.
  ui::TGroupBox Frame;

 private:
  std::wstring pageCaption_;
  ui::TWinControl* content_ = nullptr;  // not owned: a member of the page
};

}  // namespace editor
