#pragma once
// The picture across the top of the editor's window.
#include "ui/Panel.h"

namespace editor {

class TBanner : public ui::TPanel {
 public:
  TBanner();

 protected:
  void Paint() override;
};

}  // namespace editor
