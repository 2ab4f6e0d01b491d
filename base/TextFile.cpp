#include "base/TextFile.h"

#include <windows.h>

#include <algorithm>

#include "base/Handle.h"
#include "base/Str.h"

namespace base {

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  // Sharing for writing lets the file be read while another program has it open for writing.
  THandle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return false;
  LARGE_INTEGER size;
  // Files of 2 GB and more are refused, as the conversions take their lengths as int.
  if (!GetFileSizeEx(h.get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  bytes.resize((size_t)size.QuadPart);
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    DWORD want = (DWORD)std::min<size_t>(bytes.size() - done, 1 << 20);
    if (!ReadFile(h.get(), bytes.data() + done, want, &got, nullptr)) return false;
    // The file may have become shorter since its size was taken; the bytes read so far are then
    // the result.
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return true;
}

bool WriteFileBytesAtomic(const std::wstring& path, const std::string& bytes) {
  // The temporary file lies in the target's folder, so that the final move is a rename within one
  // volume and not a copy.
  std::wstring temp = path + L".~tmp";
  {
    THandle h(
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD put = 0;
      DWORD want = (DWORD)std::min<size_t>(bytes.size() - done, 1 << 20);
      if (!WriteFile(h.get(), bytes.data() + done, want, &put, nullptr) || put == 0) {
        // The file was opened without sharing, so it must be closed before it can be deleted.
        h.reset();
        DeleteFileW(temp.c_str());
        return false;
      }
      done += put;
    }
    // The data is flushed before the rename, so that the target's name does not come to stand for
    // content not yet written out.
    if (!FlushFileBuffers(h.get())) {
      h.reset();
      DeleteFileW(temp.c_str());
      return false;
    }
  }
  // The block above has closed the handle by now; the open file could not be renamed.
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

namespace {

// ANSI text holds no NUL; UTF-16LE without a mark (the install log) has one
// in the high byte of every Latin letter, digit and line break, so more of
// them at odd positions than at even ones names it.
bool LooksLikeUtf16Le(const std::string& b) {
  size_t odd = 0, even = 0;
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i] == 0) ++(i % 2 ? odd : even);
  return odd > even;
}

std::wstring DecodeUtf16(const std::string& b, size_t from, bool le) {
  auto u8 = [&](size_t i) { return (unsigned char)b[i]; };
  std::wstring r;
  r.reserve((b.size() - from) / 2);
  for (size_t i = from; i + 1 < b.size(); i += 2)
    r += le ? (wchar_t)(u8(i) | (u8(i + 1) << 8)) : (wchar_t)((u8(i) << 8) | u8(i + 1));
  return r;
}

}  // namespace

std::wstring DecodeText(const std::string& b, TTextEncoding& encoding) {
  auto u8 = [&](size_t i) { return (unsigned char)b[i]; };
  if (b.size() >= 3 && u8(0) == 0xEF && u8(1) == 0xBB && u8(2) == 0xBF) {
    encoding = TTextEncoding::Utf8;
    return Utf8ToWide(std::string_view(b).substr(3));
  }
  if (b.size() >= 2 && ((u8(0) == 0xFF && u8(1) == 0xFE) || (u8(0) == 0xFE && u8(1) == 0xFF))) {
    bool le = u8(0) == 0xFF;
    encoding = le ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE;
    return DecodeUtf16(b, 2, le);
  }
  if (LooksLikeUtf16Le(b)) {
    encoding = TTextEncoding::Utf16LE;
    return DecodeUtf16(b, 0, true);
  }
  encoding = TTextEncoding::Ansi;
  return AnsiToWide(b);
}

std::string EncodeText(const std::wstring& text, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf8:
      return "\xEF\xBB\xBF" + WideToUtf8(text);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
      bool le = encoding == TTextEncoding::Utf16LE;
      std::string r;
      r.reserve(text.size() * 2 + 2);
      r += le ? "\xFF\xFE" : "\xFE\xFF";
      for (wchar_t c : text) {
        // The character 0x0041 is stored as 41 00 in little-endian and as 00 41 in big-endian
        // order.
        char lo = (char)(c & 0xFF), hi = (char)((c >> 8) & 0xFF);
        r += le ? lo : hi;
        r += le ? hi : lo;
      }
      return r;
    }
    case TTextEncoding::Ansi:
      break;
  }
  return WideToAnsi(text);
}

namespace {

// UTF-16LE with its byte-order mark is read straight into the text, so that
// a large set is never held as bytes and as text at once. False, touching
// nothing, when the file is not of that encoding or cannot be read.
bool ReadUtf16LeFile(const std::wstring& path, std::wstring& text) {
  THandle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!h || !GetFileSizeEx(h.get(), &size) || size.QuadPart < 2 || size.QuadPart > 0x7FFFFFFF) return false;
  unsigned char bom[2];
  DWORD got = 0;
  if (!ReadFile(h.get(), bom, 2, &got, nullptr) || got != 2 || bom[0] != 0xFF || bom[1] != 0xFE) return false;
  // The mark is left out of the count, and an odd last byte is rounded away: a file of 7 bytes
  // gives 2 characters.
  std::wstring r((size_t)(size.QuadPart - 2) / 2, L'\0');
  size_t done = 0, want = r.size() * sizeof(wchar_t);
  char* at = reinterpret_cast<char*>(r.data());
  while (done < want) {
    DWORD part = (DWORD)std::min<size_t>(want - done, 1 << 20);
    if (!ReadFile(h.get(), at + done, part, &got, nullptr)) return false;
    if (got == 0) break;
    done += got;
  }
  r.resize(done / sizeof(wchar_t));
  text = std::move(r);
  return true;
}

}  // namespace

bool ReadTextFile(const std::wstring& path, std::wstring& text, TTextEncoding& encoding) {
  if (ReadUtf16LeFile(path, text)) {
    encoding = TTextEncoding::Utf16LE;
    return true;
  }
  std::string bytes;
  // On a failed read the caller gets an empty text and Ansi.
  encoding = TTextEncoding::Ansi;
  text.clear();
  if (!ReadFileBytes(path, bytes)) return false;
  text = DecodeText(bytes, encoding);
  return true;
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text, TTextEncoding encoding) {
  return WriteFileBytesAtomic(path, EncodeText(text, encoding));
}

}  // namespace base
