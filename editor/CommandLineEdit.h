#pragma once
// A command line as the command dialog edits it: its prefix, the program the
// file list shows and the parameters, and the command line rebuilt from the
// dialog's answer.
#include <string>
#include <string_view>

namespace editor {

// The prefixes the dialog offers, in list order after "Без префикса".
extern const wchar_t* const CommandPrefixes[6];

struct TEditedCommand {
  std::wstring Prefix;      // one of CommandPrefixes, or empty
  std::wstring Program;     // the file name the dialog shows, without quotes
  std::wstring Params;      // the parameters, with the blank that followed the program
  std::wstring StartValue;  // the part the dialog's start folder is taken from
};

// The prefix is found anywhere and without regard to case, as the installer
// finds it; "#CMD:" and "#HCMD:" show "cmd.exe" with the command as the
// parameters, "#WAIT:" no program, "#KILL:" and "#KILLALL:" the program only.
TEditedCommand SplitEditedCommand(std::wstring_view commandLine);

// The command line for the dialog's prefix, the chosen file (as it is to be
// stored) and the parameters text. A file with a blank is quoted, and one
// blank is put before parameters that do not begin with one.
std::wstring RebuildCommandLine(std::wstring_view prefix, std::wstring_view file, std::wstring_view params);

// A file value with parameters (a user button's command), split and joined
// as a command line without prefix.
void SplitFileValue(std::wstring_view value, std::wstring& file, std::wstring& params);
std::wstring JoinFileValue(std::wstring_view file, std::wstring_view params);

}  // namespace editor
