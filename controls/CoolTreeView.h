#pragma once
// A read-only, row-selecting tree without lines, buttons or root lines, with
// the flat frame that turns to the highlight colour while it has the focus.
#include "ui/TreeView.h"

namespace controls {

class TCoolTreeView : public ui::TTreeView {
 public:
  TCoolTreeView();
  void FocusChanged(ui::TWinControl* focused) override;
  bool Active() const { return fActive; }

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  bool fActive = false;
};

}  // namespace controls
