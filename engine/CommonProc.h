#pragma once
// Common routines: command-line switches, small string routines, the path
// conventions of the configuration set and the split of a command line.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Format.h"

int IntMin(int a, int b);
int IntMax(int a, int b);

// The format text may come from a skin file: a text that does not fit the
// arguments yields "[Invalid fmt string]".
std::wstring SafeFormat(std::wstring_view fmt, std::initializer_list<base::FormatArg> args);

// major.minor.release.build of the file's version resource, or "no version".
std::wstring GetFileVersionStr(const std::wstring& path);
std::wstring GetFileVersionShort(const std::wstring& path);

bool HasSwitch(std::wstring_view sw);
std::wstring GetSwitchValue(std::wstring_view sw);

int PosNoCase(std::wstring_view sub, std::wstring_view text);  // 1-based, 0 when absent
std::wstring BarsToLineBreaks(std::wstring_view s);
std::wstring LineBreaksToSpaces(std::wstring_view s);
std::wstring LineBreaksToBars(std::wstring_view s);
// Local date and time for backup file names, holding only characters a
// Windows file name can hold.
std::wstring DateTimeStamp();
std::wstring TextBeforeSeparator(std::wstring_view s);
std::wstring TextAfterSeparator(std::wstring_view s);

// Cuts the first token before the separator from the source.
std::wstring CutToken(std::wstring& source);
std::wstring CutTokenSep(std::wstring& source, wchar_t sep);

std::wstring ExpandEnvStr(std::wstring_view s);
std::wstring ExpandEnvOrNotDefined(std::wstring_view s);  // "Not defined" when nothing expanded

bool IsUNCPath(std::wstring_view path);
bool IsAbsolutePath(std::wstring_view path);
std::wstring StripPathPrefix(std::wstring_view path);
std::wstring IncludeTrailingSlash(std::wstring_view path);

// 1-based position of the character that follows the program part.
int FindProgramEnd(std::wstring_view commandLine);
bool SplitCommandLine(std::wstring_view commandLine, std::wstring& program, std::wstring& params);

// The folder of a program's files and commands, with a trailing backslash.
std::wstring ItemBaseFolder(std::wstring_view folder);
// A file of a program with the given Folder: empty, absolute, or below ItemBaseFolder.
std::wstring ItemFilePath(std::wstring_view folder, std::wstring_view name);
