#pragma once
// The ordinary label with its text drawn through the wide-character text call
// and outlined for the skin designer.
#include <windows.h>

#include <string>

#include "ui/Label.h"

namespace controls {

enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// The text an end or word ellipsis leaves of Text when it is cut at its last
// blank (or last character) until Fits answers true for it with "..." after it.
// Fits is asked first for the whole text. Empty when nothing fits.
template <typename TFits>
std::wstring CutForEllipsis(std::wstring Text, TFits Fits) {
  std::wstring shown = Text;
  while (!Text.empty() && !Fits(shown)) {
    size_t delim = Text.find_last_of(L" \t");
    Text.resize(delim == std::wstring::npos ? Text.size() - 1 : delim);
    shown = Text + L"...";
  }
  return Text.empty() ? std::wstring() : shown;
}

class TUnicodeLabel : public ui::TLabel {
 public:
  TEllipsisPosition EllipsisPosition = epNone;
  // The text reads from right to left.
  bool RightToLeftReading = false;

 protected:
  void Paint() override;
  void DoDrawText(RECT& r, UINT flags) override;
};

}  // namespace controls
