#pragma once
// UTF-16 text helpers in the style the engine's routines expect.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::wstring UpperCase(std::wstring_view s);
std::wstring LowerCase(std::wstring_view s);
bool SameText(std::wstring_view a, std::wstring_view b);
int CompareText(std::wstring_view a, std::wstring_view b);
std::wstring Trim(std::wstring_view s);
std::wstring TrimLeft(std::wstring_view s);
std::wstring TrimRight(std::wstring_view s);
bool StartsText(std::wstring_view prefix, std::wstring_view s);  // case-insensitive
bool EndsText(std::wstring_view suffix, std::wstring_view s);    // case-insensitive
std::wstring ReplaceAll(std::wstring_view s, std::wstring_view from, std::wstring_view to);
std::vector<std::wstring> Split(std::wstring_view s, wchar_t sep);

std::wstring IntToStr(long long v);
std::wstring UIntToStr(unsigned long long v);
std::wstring IntToHex(unsigned long long v, int digits);
// Decimal, or hexadecimal after "$" or "0x"; surrounding blanks allowed.
bool TryStrToInt(std::wstring_view s, int& out);
bool TryStrToInt64(std::wstring_view s, long long& out);
int StrToIntDef(std::wstring_view s, int def);

// Code page conversions. CP_ACP is the ANSI code page of the process.
std::wstring MultiByteToWide(std::string_view s, unsigned codePage);
std::string WideToMultiByte(std::wstring_view s, unsigned codePage);
std::wstring AnsiToWide(std::string_view s);
std::string WideToAnsi(std::wstring_view s);
std::wstring Utf8ToWide(std::string_view s);
std::string WideToUtf8(std::wstring_view s);

}  // namespace base
