#pragma once
// What a text viewer hands the rich edit control: limits that keep input the
// control is known to end on (a deeply nested RTF, an endless control word,
// tens of megabytes of text) out of it.
#include <cstddef>
#include <string>

namespace controls {

// The most of a text file a viewer shows; the rest is cut. The rich edit
// takes time with the square of its text to clear it for the next one
// (under Wine 40 s for 1 MB of short lines, 2.5 s for this much).
constexpr size_t MaxViewTextBytes = 256u << 10;
// Groups nested deeper than this (the outer group counted) end the rich
// edit's reader under Wine; no document needs them.
constexpr int MaxRtfGroupDepth = 32;
// The rich edit lays a paragraph out in time with the square of its length
// (under Wine 14 s for 60,000 characters): a longer one is broken.
constexpr size_t MaxViewParagraph = 2048;
// An RTF whose text runs longer than this without a paragraph's end is
// shown as plain text, where its paragraphs can be broken.
constexpr size_t MaxRtfParagraphBytes = 16384;
// The longest control word and parameter the RTF format allows.
constexpr size_t MaxRtfWordLetters = 32;
constexpr size_t MaxRtfParameterDigits = 10;

// Empty when the rich edit may read the RTF; otherwise what is wrong with it.
std::wstring RtfFault(const std::string& rtf);
// The text with every paragraph longer than MaxViewParagraph broken at its
// last blank before the limit (at the limit when it has none).
std::wstring BreakLongParagraphs(const std::wstring& text);
// At most MaxViewTextBytes of the file; cut tells whether there was more.
bool ReadViewText(const std::wstring& fileName, std::string& bytes, bool& cut);
// The line that ends a text cut at MaxViewTextBytes.
std::wstring TextCutLine();

}  // namespace controls
