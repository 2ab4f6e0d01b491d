/*
 * Bounds and reshapes what a text viewer passes to a rich edit control, keeping no state between
 * calls. TSmartMemo::LoadText calls ReadViewText first. An uncut RTF then goes to RtfFault, where
 * a non-empty answer switches the display to plain text. Plain text is decoded, passed through
 * BreakLongParagraphs and, if the file was cut, ended with TextCutLine.
 */
#include "controls/TextLimits.h"

#include <windows.h>

#include "base/Handle.h"
#include "base/Str.h"

namespace controls {

namespace {

// The control words that end a paragraph's layout.
bool EndsParagraph(const std::string& rtf, size_t at, size_t letters) {
  const std::string word = rtf.substr(at, letters);
  return word == "par" || word == "line" || word == "row" || word == "cell" || word == "sect" ||
         word == "page";
}

}  // namespace

std::wstring RtfFault(const std::string& rtf) {
  int depth = 0;
  size_t paragraphAt = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    // Raw bytes count, so control words and embedded data between two paragraph ends use up the
    // limit just as text does.
    if (i - paragraphAt > MaxRtfParagraphBytes)
      return L"a paragraph longer than " + base::IntToStr((long long)MaxRtfParagraphBytes) + L" bytes";
    const char c = rtf[i];
    if (c == '{' && ++depth > MaxRtfGroupDepth)
      return L"groups nested deeper than " + base::IntToStr(MaxRtfGroupDepth);
    // A surplus closing brace is ignored: a negative depth would let later groups nest deeper than
    // the limit.
    if (c == '}' && depth > 0) --depth;
    if (c != '\\') continue;
    size_t letters = 0;
    while (i + 1 < rtf.size() && ((rtf[i + 1] | 0x20) >= 'a' && (rtf[i + 1] | 0x20) <= 'z')) ++i, ++letters;
    if (letters > MaxRtfWordLetters)
      return L"a control word of " + base::IntToStr((long long)letters) + L" letters";
    if (letters > 0 && EndsParagraph(rtf, i + 1 - letters, letters)) paragraphAt = i;
    if (letters == 0) {
      ++i;  // a control symbol: the escaped character is text
      continue;
    }
    if (i + 1 < rtf.size() && rtf[i + 1] == '-') ++i;
    size_t digits = 0;
    while (i + 1 < rtf.size() && rtf[i + 1] >= '0' && rtf[i + 1] <= '9') ++i, ++digits;
    if (digits > MaxRtfParameterDigits)
      return L"a control word parameter of " + base::IntToStr((long long)digits) + L" digits";
  }
  return {};
}

bool ReadViewText(const std::wstring& fileName, std::string& bytes, bool& cut) {
  bytes.clear();
  cut = false;
  base::THandle h(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!h || !GetFileSizeEx(h.get(), &size)) return false;
  cut = size.QuadPart > (LONGLONG)MaxViewTextBytes;
  bytes.resize(cut ? MaxViewTextBytes : (size_t)size.QuadPart);
  // One ReadFile may deliver less than asked, and the file may have shrunk since it was measured;
  // the resize after the loop drops the unfilled end.
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(h.get(), bytes.data() + done, (DWORD)(bytes.size() - done), &got, nullptr)) return false;
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return true;
}

std::wstring TextCutLine() {
  return L"\r\n\r\n[The text is longer than " + base::IntToStr((long long)(MaxViewTextBytes >> 10)) +
         L" KB and was cut here.]\r\n";
}

std::wstring BreakLongParagraphs(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / MaxViewParagraph * 2);
  size_t run = 0, lastBlank = std::wstring::npos;  // in out
  for (wchar_t c : text) {
    out += c;
    if (c == L'\r' || c == L'\n') {
      run = 0;
      lastBlank = std::wstring::npos;
      continue;
    }
    if (c == L' ' || c == L'\t') lastBlank = out.size() - 1;
    if (++run < MaxViewParagraph) continue;
    // A blank that opens the paragraph fails the second test, as breaking there would only leave
    // an empty line. With 2048 characters in out and the blank at index 2000, the inserted line
    // feed makes it 2049 and run restarts at 47, the characters already behind the break.
    if (lastBlank != std::wstring::npos && out.size() - lastBlank < MaxViewParagraph) {
      out[lastBlank] = L'\r';
      out.insert(lastBlank + 1, 1, L'\n');
      run = out.size() - lastBlank - 2;
    } else {
      out += L"\r\n";
      run = 0;
    }
    lastBlank = std::wstring::npos;
  }
  return out;
}

}  // namespace controls
