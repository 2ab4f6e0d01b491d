#pragma once
// Whole-file text reading and writing with the encodings the system's files
// use: the ANSI code page, UTF-8, UTF-16LE or UTF-16BE named by a
// byte-order mark, or UTF-16LE without one.
#include <string>
#include <vector>

namespace base {

enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

bool ReadFileBytes(const std::wstring& path, std::string& bytes);
// Writes beside the target and replaces it, so a failed write keeps the old file.
bool WriteFileBytesAtomic(const std::wstring& path, const std::string& bytes);

// By the byte-order mark; without one, UTF-16LE when NUL bytes stand mostly
// at odd positions, else the ANSI code page.
std::wstring DecodeText(const std::string& bytes, TTextEncoding& encoding);
// With a byte-order mark for the Unicode encodings.
std::string EncodeText(const std::wstring& text, TTextEncoding encoding);

bool ReadTextFile(const std::wstring& path, std::wstring& text, TTextEncoding& encoding);
bool WriteTextFile(const std::wstring& path, const std::wstring& text, TTextEncoding encoding);

}  // namespace base
