#include "ui/Memo.h"

namespace ui {

TMemo::TMemo() { SetBounds(0, 0, 185, 89); }

void TMemo::CreateParams(TCreateParams& p) {
  TEdit::CreateParams(p);
  p.style = (p.style & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  // A multi-line edit wraps when ES_AUTOHSCROLL is absent, so the style is removed above and
  // returns just for unwrapped text.
  if (!WordWrap) p.style |= ES_AUTOHSCROLL;
  if (ScrollBars == ssVertical || ScrollBars == ssBoth) p.style |= WS_VSCROLL;
  if (ScrollBars == ssHorizontal || ScrollBars == ssBoth) p.style |= WS_HSCROLL;
}

// A multi-line edit asks for every key: Tab (and Shift+Tab) moves the focus
// on instead, as in a dialog, where the edit would have typed it or kept the
// focus. Ctrl+Tab still types one.
LRESULT TMemo::WndProc(UINT msg, WPARAM w, LPARAM l) {
  LRESULT r = TEdit::WndProc(msg, w, l);
  if (msg == WM_GETDLGCODE && w == VK_TAB) r &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return r;
}

void TMemo::SetLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += L"\r\n";
    text += lines[i];
  }
  SetText(text);
}

std::vector<std::wstring> TMemo::Lines() const {
  std::vector<std::wstring> out;
  std::wstring text = Text(), line;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR or LF on its own does not split; it stays in the line.
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      out.push_back(line);
      line.clear();
      ++i;
    } else {
      line += text[i];
    }
  }
  // Text ending in CR LF yields a last empty line: "a\r\n" gives "a" and "". Empty text gives no
  // lines at all.
  if (!line.empty() || !text.empty()) out.push_back(line);
  return out;
}

}  // namespace ui
