#pragma once
// The rules of one command line and one registry import, shared by the
// installer's native runners and the 64-bit stub: prefixes, working folder,
// program and parameters, special commands and the log lines around a run.
#include <windows.h>

#include <string>
#include <string_view>

struct TCommandPrefixes {
  bool Hide = false;  // "#HIDE:" or "#HCMD:"
  bool Cmd = false;   // "#CMD:" or "#HCMD:": through the command interpreter
  bool KillAll = false;
  bool Kill = false;
  bool Wait = false;
  std::wstring Rest;  // the command with the prefixes removed
  bool IsSpecial() const { return KillAll || Kill || Wait; }
};

// Each prefix is searched anywhere, case-insensitive, in table order, and its
// first occurrence removed. The special ones only when withSpecial.
TCommandPrefixes ApplyCommandPrefixes(std::wstring_view command, bool withSpecial);

struct TPreparedRun {
  std::wstring Folder;   // W: working folder (empty for an absolute command)
  std::wstring Program;  // P
  std::wstring Params;   // A
  bool Hidden = false;
};

// The last working folder published as FOLDER.
extern std::wstring FolderValue;
void PublishFolder(const std::wstring& folder);
void ResetCommandState();  // forgets FolderValue; FOLDER stays in the environment

// SplitCommandLine keeps the opening quote in the program and starts the
// parameters with the closing one; this makes the program bare and hands
// what followed its closing quote to the parameters.
void DropEnclosingQuotes(std::wstring& program, std::wstring& params);

// P and A of a command line as the runners start it: expanded, its path
// marker dropped, split after the program; a program written in double
// quotes loses them.
void SplitCommandProgram(std::wstring_view command, std::wstring& program, std::wstring& params);

// W, P and A of a command below the item folder (ItemBaseFolder, so the root
// is RootInstallDir); publishes FOLDER on the way. A program written in double
// quotes loses them.
TPreparedRun PrepareCommand(const TCommandPrefixes& command, std::wstring_view folder);
// W, P and A of a registry import with reg.exe (regedit.exe when reg.exe is
// missing); File is the resolved registry file.
struct TPreparedImport : TPreparedRun {
  std::wstring File;
};
TPreparedImport PrepareRegImport(std::wstring_view file, std::wstring_view folder);

// Longest text a field of the stub record holds.
constexpr size_t MaxJobText = 259;

// Log lines of the runners.
void LogCommandLine(const std::wstring& command);  // the CommandLMsg line
void LogRunDetails(const std::wstring& folder, const std::wstring& program, const std::wstring& params);
// An empty line and the error line of a system error code; counts the error.
void LogRunError(DWORD code);
// After a run: the Exit Code line unless skipped or timed out, an empty line,
// and the manual-kill warning after a skip.
void LogRunTail(DWORD exitCode, bool timedOut);
// The time-out warning: an empty line and the warning line; counts it.
void LogTimedOut();

// "#KILL:", "#KILLALL:" and "#WAIT:": the detailed lines, then, unless in test
// mode, the kills and the pause.
void RunSpecialCommand(const TCommandPrefixes& command);
