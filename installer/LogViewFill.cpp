#include "installer/LogViewFill.h"

#include <windows.h>
// After windows.h, which it needs.
#include <richedit.h>

#include <algorithm>

#include "controls/SmartMemo.h"

namespace {

// A piece ends at a line break after about this many characters, and each
// timer tick puts in pieces for about this many milliseconds.
constexpr size_t PieceChars = 16384;
constexpr ULONGLONG TickBudgetMs = 40;

}  // namespace

TLogViewFill::TLogViewFill() {
  timer_.SetInterval(10);
  timer_.OnTimer = [this] { FillPiece(); };
}

void TLogViewFill::Start(TSmartMemo& memo, std::wstring text, int topLine) {
  Stop();
  memo.SetPlainText(true);
  memo.UpdateText(false);
  if (!memo.HandleAllocated()) return;
  // Past the rich edit's default limit of 32,767 characters.
  SendMessageW(memo.Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  memo_ = &memo;
  text_ = std::move(text);
  at_ = 0;
  lines_ = 0;
  topLine_ = topLine;
  scrolled_ = topLine <= 0;
  FillPiece();
  if (memo_) timer_.SetEnabled(true);
}

void TLogViewFill::Stop() {
  timer_.SetEnabled(false);
  memo_ = nullptr;
  text_.clear();
  text_.shrink_to_fit();
  at_ = 0;
}

void TLogViewFill::FillPiece() {
  if (!memo_ || !memo_->HandleAllocated()) {
    Stop();
    return;
  }
  const ULONGLONG start = GetTickCount64();
  do {
    size_t end = std::min(text_.size(), at_ + PieceChars);
    const size_t lineEnd = text_.find(L'\n', end);
    end = lineEnd == std::wstring::npos ? text_.size() : lineEnd + 1;
    const std::wstring piece = text_.substr(at_, end - at_);
    lines_ += static_cast<int>(std::count(piece.begin(), piece.end(), L'\n'));
    AppendKeepingView(piece);
    at_ = end;
  } while (at_ < text_.size() && GetTickCount64() - start < TickBudgetMs);
  const bool done = at_ >= text_.size();
  // The first run's start is where the view opens; a user who scrolled
  // meanwhile keeps his place.
  if (!scrolled_ && (done || lines_ > topLine_ + 200)) {
    scrolled_ = true;
    if (memo_->FirstVisibleLine() == 0) memo_->ScrollToLine(topLine_);
  }
  if (done) Stop();
}

void TLogViewFill::AppendKeepingView(const std::wstring& piece) {
  HWND h = memo_->Handle();
  CHARRANGE keep{};
  SendMessageW(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  POINT scroll{};
  SendMessageW(h, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  CHARRANGE end{-1, -1};
  SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  SendMessageW(h, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
}
