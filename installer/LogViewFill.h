#pragma once
// The finish page's log view filled piece by piece from a timer: a log of
// thousands of programs would keep the window from answering for minutes if
// it went into the rich edit at once.
#include <cstddef>
#include <string>

#include "ui/Timer.h"

namespace controls {
class TSmartMemo;
}  // namespace controls

namespace installer {

class TLogViewFill {
 public:
  TLogViewFill();
  TLogViewFill(const TLogViewFill&) = delete;
  TLogViewFill& operator=(const TLogViewFill&) = delete;

  // Empties the memo and starts filling it with the text; the view scrolls
  // down by topLine lines once they are in, unless the user scrolled first.
  // The first piece goes in at once.
  void Start(controls::TSmartMemo& memo, std::wstring text, int topLine);
  // Stops filling; what is in the memo stays.
  void Stop();

 private:
  void FillPiece();
  void AppendKeepingView(const std::wstring& piece);

  ui::TTimer timer_;
  controls::TSmartMemo* memo_ = nullptr;  // not owned: the form's memo
  std::wstring text_;
  size_t at_ = 0;
  int lines_ = 0;  // line breaks put in so far
  int topLine_ = 0;
  bool scrolled_ = false;
};

}  // namespace installer
