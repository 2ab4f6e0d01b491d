#pragma once
// What a text viewer hands the rich edit control: limits that keep input the
// control is known to end on (a deeply nested RTF, an endless control word,
// tens of megabytes of text) out of it.
#include <cstddef>
#include <string>

// The most of a text file a viewer shows; the rest is cut.
constexpr size_t MaxViewTextBytes = 1u << 20;
// Deeper group nesting than any document needs.
constexpr int MaxRtfGroupDepth = 100;
// The longest control word and parameter the RTF format allows.
constexpr size_t MaxRtfWordLetters = 32;
constexpr size_t MaxRtfParameterDigits = 10;

// Empty when the rich edit may read the RTF; otherwise what is wrong with it.
std::wstring RtfFault(const std::string& rtf);
// At most MaxViewTextBytes of the file; cut tells whether there was more.
bool ReadViewText(const std::wstring& fileName, std::string& bytes, bool& cut);
// The line that ends a text cut at MaxViewTextBytes.
std::wstring TextCutLine();
