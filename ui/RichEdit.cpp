/*
 * Turns the memo into a rich edit by changing its window class, and drives it with EM_ messages.
 * Text and RTF take one path: LoadFromBytes streams them from memory through the StreamIn
 * callback. The plain-text flag is kept in the object, and HandleCreated applies it to each new
 * window.
 */
#include "ui/RichEdit.h"

#include <algorithm>
#include <cstring>

namespace ui {
namespace {

// The class of the newest rich edit library that loads.
const wchar_t* RichEditClass() {
  // Loading the library registers its window class, so it is never freed. The static makes the
  // choice once per process.
  static const wchar_t* cls = [] {
    if (LoadLibraryW(L"Msftedit.dll")) return L"RICHEDIT50W";
    if (LoadLibraryW(L"Riched20.dll")) return L"RichEdit20W";
    return L"EDIT";
  }();
  return cls;
}

struct TStreamSource {
  const char* data;
  size_t size;
  size_t pos;
};

// The control calls this until it gets zero bytes. For 10000 bytes and a cb of 4096 the calls give
// 4096, 4096, 1808 and 0. Returning 0 means no error.
DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* read) {
  auto* s = reinterpret_cast<TStreamSource*>(cookie);
  size_t n = std::min(static_cast<size_t>(cb), s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  *read = static_cast<LONG>(n);
  return 0;
}

}  // namespace

TRichEdit::TRichEdit() = default;

void TRichEdit::CreateParams(TCreateParams& p) {
  TMemo::CreateParams(p);
  p.className = RichEditClass();
  if (!HideSelection) p.style |= ES_NOHIDESEL;
}

void TRichEdit::HandleCreated() {
  TMemo::HandleCreated();
  if (plain_) SendMessageW(handle_, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  // A rich edit paints its own background and has to be told the colour.
  SendMessageW(handle_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

void TRichEdit::SetPlainText(bool plain) {
  plain_ = plain;
  // Without a window only the flag is kept, for HandleCreated to apply.
  if (!HandleAllocated()) return;
  SetWindowTextW(handle_, L"");
  SendMessageW(handle_, EM_SETTEXTMODE, plain ? TM_PLAINTEXT : TM_RICHTEXT, 0);
}

void TRichEdit::SetDefaultFormat(const std::wstring& fontName, TColor color, int sizePoints,
                                 bool fixedPitch) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  // Bold, italic, underline and strikeout are in the mask while dwEffects stays 0, which turns
  // them off.
  cf.dwMask = CFM_FACE | CFM_COLOR | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  fontName.copy(cf.szFaceName, std::min<size_t>(fontName.size(), LF_FACESIZE - 1));
  cf.crTextColor = ColorToRGB(color);
  // The height is in twentieths of a point: 10 points give 200.
  cf.yHeight = sizePoints * 20;
  cf.bPitchAndFamily = fixedPitch ? FIXED_PITCH : DEFAULT_PITCH;
  SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  // A plain text has the one format; a rich text keeps its own.
  if (plain_) SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

void TRichEdit::SetAutoUrlDetect(bool on) { SendMessageW(Handle(), EM_AUTOURLDETECT, on ? TRUE : FALSE, 0); }

bool TRichEdit::LoadFromBytes(const std::string& bytes, bool rtf) {
  TStreamSource src{bytes.data(), bytes.size(), 0};
  // The message returns only when the stream has ended, so src and es can live on the stack.
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&src), 0, StreamIn};
  SendMessageW(Handle(), EM_STREAMIN, rtf ? SF_RTF : (SF_TEXT | SF_UNICODE), reinterpret_cast<LPARAM>(&es));
  return es.dwError == 0;
}

bool TRichEdit::LoadFromText(const std::wstring& text) {
  // The size is in bytes: three characters make 6.
  std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  return LoadFromBytes(bytes, false);
}

void TRichEdit::SetSelection(int start, int length) {
  // The end is exclusive: start 5 and length 3 select characters 5 to 7.
  CHARRANGE cr{start, start + length};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void TRichEdit::LineScroll(int lines) { SendMessageW(Handle(), EM_LINESCROLL, 0, lines); }

int TRichEdit::FirstVisibleLine() const {
  return handle_ ? static_cast<int>(SendMessageW(handle_, EM_GETFIRSTVISIBLELINE, 0, 0)) : 0;
}

}  // namespace ui
