#include "controls/SmartMemo.h"

#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "controls/FlatFrame.h"
#include "controls/TextLimits.h"
#include "engine/LogEngine.h"

namespace controls {

TSmartMemo::TSmartMemo() : aFontName(Font().Name()), aFontColor(Font().Color()), aFontSize(Font().Size()) {
  ScrollBars = ui::ssBoth;
  WordWrap = true;
  HideSelection = true;
  SetReadOnly(true);
}

void TSmartMemo::CreateParams(ui::TCreateParams& p) {
  TRichEdit::CreateParams(p);
  p.style |= ES_WANTRETURN;
}

void TSmartMemo::HandleCreated() {
  TRichEdit::HandleCreated();
  // The rich edit wraps at the window's width only when told so.
  if (WordWrap) SendMessageW(handle_, EM_SETTARGETDEVICE, 0, 0);
  // Font values set before the window existed reach it here.
  ApplyFont();
}

void TSmartMemo::ApplyFont() {
  Font().SetName(aFontName);
  Font().SetColor(aFontColor);
  Font().SetSize(aFontSize);
  Font().SetStyle(0);
  // Without a window only the font object changes; HandleCreated calls this again later.
  if (HandleAllocated()) SetDefaultFormat(aFontName, aFontColor, aFontSize, true);
}

void TSmartMemo::SetFontName(const std::wstring& Value) {
  aFontName = Value;
  ApplyFont();
}

void TSmartMemo::SetFontColor(ui::TColor Value) {
  aFontColor = Value;
  ApplyFont();
}

void TSmartMemo::SetFontSize(int Value) {
  aFontSize = Value;
  ApplyFont();
}

void TSmartMemo::CaretToStart() {
  if (!HandleAllocated()) return;
  SetSelection(0, 1);
  SetSelection(0, 0);
  SendMessageW(handle_, EM_SCROLLCARET, 0, 0);
}

void TSmartMemo::UpdateText(bool Rich) {
  // Equal values mean the wrong mode: PlainText() true with Rich true asks for a switch. The text
  // has to be read before SetPlainText empties the control.
  if (PlainText() == Rich) {
    // The mode changes only on an empty control: the text filled before goes back in.
    std::wstring text = HandleAllocated() ? Text() : std::wstring();
    SetPlainText(!Rich);
    if (!text.empty()) LoadFromText(text);
  }
  ApplyFont();
  CaretToStart();
}

bool TSmartMemo::LoadText(const std::wstring& FileName) {
  bool rtf = base::UpperCase(base::ExtractFileExt(FileName)) == L".RTF";
  std::string bytes;
  bool cut = false;
  bool ok = ReadViewText(FileName, bytes, cut);
  if (ok && cut)
    LogWarning(L"The text " + FileName + L" is longer than the viewer shows; only its beginning is shown.");
  if (ok && rtf) {
    // A cut RTF has lost its end, and the control's reader is not safe from
    // every RTF: either is shown as the plain text it is.
    std::wstring fault = cut ? std::wstring() : RtfFault(bytes);
    if (!fault.empty())
      LogWarning(L"The text " + FileName + L" holds " + fault + L"; it is shown as plain text.");
    rtf = !cut && fault.empty();
  }
  SetPlainText(!rtf);  // clears the text
  ApplyFont();
  SetAutoUrlDetect(true);
  if (ok) {
    if (rtf) {
      ok = LoadFromBytes(bytes, true);
    } else {
      base::TTextEncoding encoding;
      std::wstring text = BreakLongParagraphs(base::DecodeText(bytes, encoding));
      if (cut) text += TextCutLine();
      ok = LoadFromText(text);
    }
  }
  CaretToStart();
  return ok;
}

void TSmartMemo::ScrollToLine(int N) { LineScroll(N); }

void TSmartMemo::FocusChanged(ui::TWinControl* focused) {
  bool active = focused == this;
  // Focus moving between two other controls gives false both times, so the frame is redrawn only
  // when this memo gains or loses it.
  if (active == fActive) return;
  fActive = active;
  RedrawFrame(handle_);
}

void TSmartMemo::ColorChanged() {
  TRichEdit::ColorChanged();
  if (!HandleAllocated()) return;
  // A rich edit keeps its own background colour and has to be told of a new one, as a plain RGB
  // value instead of a system colour index.
  SendMessageW(handle_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ui::ColorToRGB(Color())));
  RedrawFrame(handle_);
}

// The rich edit gives a font it is sent to the whole of a rich text, whose
// own bold, italics and colours would go: the memo's font reaches the text
// as the default format instead (ApplyFont).
void TSmartMemo::FontChanged() {
  if (PlainText()) TRichEdit::FontChanged();
}

LRESULT TSmartMemo::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_SETCURSOR: {
      // The parent may answer first; the rich edit's own text cursor never shows.
      HWND parent = GetParent(handle_);
      if (parent && SendMessageW(parent, WM_SETCURSOR, w, l)) return TRUE;
      UINT hit = LOWORD(l);
      // Hits on the border and elsewhere keep the standard cursors.
      if (hit != HTCLIENT && hit != HTVSCROLL && hit != HTHSCROLL) break;
      HCURSOR cursor = Cursor() ? Cursor() : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
      ::SetCursor(cursor);
      return TRUE;
    }
    case WM_MOUSEWHEEL:
      if (OnMouseWheel) {
        OnMouseWheel();
        // The handler may destroy the memo, and then no member may be touched. Otherwise the
        // message goes on to the base, so the wheel still scrolls.
        if (DestroyedInHandler(this)) return 0;
      }
      break;
    case WM_NCPAINT:
      // The default painting comes first because it draws the scroll bars and the standard border;
      // the flat frame then goes over that border.
      DefaultHandler(msg, w, l);
      PaintFlatFrame(handle_, FlatFrameColor(this, fActive), true, Color(), 0);
      return 0;
    default:
      break;
  }
  return TRichEdit::WndProc(msg, w, l);
}

}  // namespace controls
