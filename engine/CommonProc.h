#pragma once
// Common routines: command-line switches, small string routines, the path
// conventions of the configuration set and the split of a command line.
#include <windows.h>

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
// Dates and times in the user's short date and long time formats.
std::wstring LocalDateText(const SYSTEMTIME& t);
std::wstring LocalTimeText(const SYSTEMTIME& t);
std::wstring NowDateText();
std::wstring NowTimeText();
// Local date and time for backup file names, holding only characters a
// Windows file name can hold.
std::wstring DateTimeStamp();
std::wstring TextBeforeSeparator(std::wstring_view s);
std::wstring TextAfterSeparator(std::wstring_view s);

// Cuts the first token before the separator from the source.
std::wstring CutToken(std::wstring& source);
std::wstring CutTokenSep(std::wstring& source, wchar_t sep);

// A text whose expansion does not fit the system's limit is answered as
// written, and a warning is logged.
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
// The same rule below another root than RootInstallDir (the editor's project
// root folder).
std::wstring ItemBaseFolderBelow(std::wstring_view root, std::wstring_view folder);
// A file of a program with the given Folder: empty, absolute, or below ItemBaseFolder.
std::wstring ItemFilePath(std::wstring_view folder, std::wstring_view name);
std::wstring ItemFilePathBelow(std::wstring_view root, std::wstring_view folder, std::wstring_view name);

// ---------------------------------------------------------------------------
// System, process and power routines (CommonProcSystem.cpp). Each answers
// false (or -1) instead of raising when a system call fails.
#include <cstdint>
#include <vector>

#include "base/SilentAbort.h"

typedef struct HWND__* HWND;
typedef unsigned long DWORD;

bool IsWinNT();
// A 32-bit process under WOW64 whose kernel offers the 64-bit helpers.
bool IsWin64();
bool IsAdmin();
bool EnableShutdownPrivilege();
bool PowerOffComputer();
bool RebootComputer();
// HKLM\SYSTEM\Setup SystemSetupInProgress is a non-zero integer.
bool IsSystemSetupInProgress();
bool IsTaskbarPresent();

// The paths separated by ";" or "|" as the shell file operation wants them:
// each followed by a NUL, one more NUL at the end. Empty for an empty text.
std::vector<wchar_t> MakeFileOpList(std::wstring_view text);
// Copies the files of one list to the other; raises base::ESilentAbort when
// the user aborts the operation in the shell's progress window.
bool ShellCopyFiles(std::wstring_view from, std::wstring_view to, HWND owner, bool silent);
// The same for one path that is already expanded: taken whole, as a semicolon
// may be part of a file or folder name.
bool ShellCopyPath(std::wstring_view from, std::wstring_view to, HWND owner, bool silent);

// The system message text of an error code, and of the thread's last error.
std::wstring SystemErrorText(DWORD code);
std::wstring LastErrorText();

// The id of the first process whose executable has this name; -1 when none.
int64_t FindProcessId(std::wstring_view exeName);
// Ends the first process of this name, never this process itself; false when
// none runs, it cannot be ended, or it has not ended within a few seconds.
bool KillProcess(std::wstring_view exeName);
// Ends every process of this name; true when at least one was ended.
bool KillAllProcesses(std::wstring_view exeName);
