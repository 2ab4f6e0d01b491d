#pragma once
// The install log: UTF-16LE lines without a byte-order mark, each appended by
// one open-seek-write-close under the log's lock, so the file is complete up
// to the last step even when the computer reboots or the process is killed.
#include <windows.h>

#include <string>
#include <string_view>

extern std::wstring LogFileName;  // empty: no log
extern bool LogActive;

std::wstring RepeatChar(wchar_t c, int count);
// lead fill characters, the text, then fill up to width when the text is shorter.
std::wstring MakeBannerLine(std::wstring_view text, wchar_t fill, int lead, int width);
// Appends text and CR LF to LogFileName.
bool WriteLogLine(std::wstring_view text);  // false when nothing was written

void LogStart(const std::wstring& fileName, const std::wstring& title, bool newLog);
void LogWrite(std::wstring_view text);
void LogStop(bool endBanner);
// Stops the log without its end banner and forgets its file.
void ResetLogState();
void LogLine(std::wstring_view text);  // for the windows

// One helper per kind of line, so call sites never format lines themselves.
// "  " + text
void LogDetail(std::wstring_view text);
// "  Warning: text"; counts the warning.
void LogWarning(std::wstring_view text);
// "  Error: " + the system message of the code, line breaks as blanks; counts the error.
void LogErrorCode(DWORD code);
// "  Error: text"; counts the error.
void LogError(std::wstring_view text);
// "*** label ****...": a section banner, "*" to 80 columns.
void LogBanner(std::wstring_view label);
