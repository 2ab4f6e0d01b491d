#pragma once
// The live designer as the main window sees it: a component created with the
// window that runs the designer's loop over it. The designer itself lives
// with the skin editor; until it is linked in, running it does nothing.
#include <string>

namespace ui {
class TForm;
}

namespace installer {

// Set by the designer's unit; null while it is not part of the program.
using TLiveDesignerRunFunc = void (*)(ui::TForm& owner);
extern TLiveDesignerRunFunc LiveDesignerRun;

class TLiveDesinger {
 public:
  explicit TLiveDesinger(ui::TForm& owner) : owner_(owner) {}
  TLiveDesinger(const TLiveDesinger&) = delete;
  TLiveDesinger& operator=(const TLiveDesinger&) = delete;

  std::wstring Name;
  ui::TForm& Owner() const { return owner_; }
  // Returns when the designer's loop ends.
  void RunLiveDesinger() {
    if (LiveDesignerRun) LiveDesignerRun(owner_);
  }

 private:
  ui::TForm& owner_;  // not owned
};

}  // namespace installer
