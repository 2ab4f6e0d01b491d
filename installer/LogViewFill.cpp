#include "installer/LogViewFill.h"

#include <windows.h>
// After windows.h, which it needs.
#include <richedit.h>

#include <algorithm>

#include "controls/SmartMemo.h"

namespace installer {

using namespace controls;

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
  // The last run's start is where the view opens, once its lines are in and
  // laid out (a tick later; a hidden rich edit does not scroll either); a
  // user who scrolled meanwhile keeps his place.
  const bool done = at_ >= text_.size();
  if (!scrolled_ && (done || lines_ > topLine_ + 200) && IsWindowVisible(memo_->Handle())) {
    scrolled_ = true;
    if (memo_->FirstVisibleLine() == 0) memo_->ScrollToLine(topLine_);
  }
  if (done) {
    if (scrolled_) Stop();
    return;
  }
  const ULONGLONG start = GetTickCount64();
  while (at_ < text_.size()) {
    size_t end = std::min(text_.size(), at_ + PieceChars);
    const size_t lineEnd = text_.find(L'\n', end);
    end = lineEnd == std::wstring::npos ? text_.size() : lineEnd + 1;
    const std::wstring piece = text_.substr(at_, end - at_);
    lines_ += static_cast<int>(std::count(piece.begin(), piece.end(), L'\n'));
    AppendKeepingView(piece);
    at_ = end;
    if (GetTickCount64() - start >= TickBudgetMs) break;
  }
}

void TLogViewFill::AppendKeepingView(const std::wstring& piece) {
  HWND h = memo_->Handle();
  CHARRANGE keep{};
  SendMessageW(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  const int first = memo_->FirstVisibleLine();
  CHARRANGE end{-1, -1};
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  // Back to the same first line by lines: the rich edit's scroll position in
  // pixels is scaled to 16 bits once the text is taller than that, and
  // cannot be given back as read.
  const int now = memo_->FirstVisibleLine();
  if (now != first) memo_->ScrollToLine(first - now);
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(h, nullptr, FALSE);
}

}  // namespace installer
