/*
 * Takes a command line apart for the command dialog and puts it together again. The prefix decides
 * which parts exist: a shell or wait command is all parameters, a kill command is just a program
 * name, and the rest is a file with parameters. Quotes are dropped for display and added again on
 * joining.
 */
#include "editor/CommandLineEdit.h"

#include <initializer_list>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/StubInterfaceCommand.h"

namespace editor {

const wchar_t* const CommandPrefixes[6] = {L"#HIDE:", L"#CMD:",     L"#HCMD:",
                                           L"#KILL:", L"#KILLALL:", L"#WAIT:"};

namespace {

// The installer acts on every prefix it finds; the dialog shows one. The
// strongest wins, and "#HIDE:" with "#CMD:" is "#HCMD:", which is what the
// installer does with the two.
std::wstring ShownPrefix(const TCommandPrefixes& p) {
  if (p.Wait) return L"#WAIT:";
  if (p.Kill) return L"#KILL:";
  if (p.KillAll) return L"#KILLALL:";
  if (p.Cmd) return p.Hide ? L"#HCMD:" : L"#CMD:";
  if (p.Hide) return L"#HIDE:";
  return {};
}

bool IsOneOf(std::wstring_view prefix, std::initializer_list<const wchar_t*> list) {
  for (const wchar_t* p : list)
    if (base::SameText(prefix, p)) return true;
  return false;
}

std::wstring QuotedIfBlank(std::wstring_view file) {
  // An empty file holds no blank, so the first test returns before front() is reached. A file
  // already quoted is left alone.
  if (file.find(L' ') == std::wstring_view::npos || file.front() == L'"') return std::wstring(file);
  return L"\"" + std::wstring(file) + L"\"";
}

std::wstring SeparatedParams(std::wstring_view params) {
  if (params.empty() || params.front() == L' ' || params.front() == L'\t') return std::wstring(params);
  return L" " + std::wstring(params);
}

}  // namespace

TEditedCommand SplitEditedCommand(std::wstring_view commandLine) {
  TCommandPrefixes p = ApplyCommandPrefixes(commandLine, true);
  TEditedCommand r;
  r.Prefix = ShownPrefix(p);
  r.StartValue = p.Rest;
  if (r.Prefix == L"#CMD:" || r.Prefix == L"#HCMD:") {
    r.Program = L"cmd.exe";
    r.Params = p.Rest;
  } else if (r.Prefix == L"#WAIT:") {
    r.Params = p.Rest;
  } else if (r.Prefix == L"#KILL:" || r.Prefix == L"#KILLALL:") {
    r.Program = p.Rest;
  } else {
    SplitFileValue(p.Rest, r.Program, r.Params);
    // For a plain program the start folder comes from the file alone; the other kinds keep the
    // whole text after the prefix.
    r.StartValue = r.Program;
  }
  return r;
}

std::wstring RebuildCommandLine(std::wstring_view prefix, std::wstring_view file, std::wstring_view params) {
  // The file is ignored and no blank is added: "#cmd:" with "dir" gives "#CMD:dir".
  if (IsOneOf(prefix, {L"#CMD:", L"#HCMD:", L"#WAIT:"}))
    return base::UpperCase(prefix) + std::wstring(params);
  // The folder and the parameters are dropped: "C:\Tools\app.exe" becomes "#KILL:app.exe".
  if (IsOneOf(prefix, {L"#KILL:", L"#KILLALL:"}))
    return base::UpperCase(prefix) + base::ExtractFileName(file);
  std::wstring hide = IsOneOf(prefix, {L"#HIDE:"}) ? L"#HIDE:" : L"";
  return hide + JoinFileValue(file, params);
}

void SplitFileValue(std::wstring_view value, std::wstring& file, std::wstring& params) {
  SplitCommandLine(value, file, params);
  DropEnclosingQuotes(file, params);
}

std::wstring JoinFileValue(std::wstring_view file, std::wstring_view params) {
  if (file.empty()) return std::wstring(params);
  // The file C:\My App\a.exe with /s gives "C:\My App\a.exe" /s, the quotes included.
  return QuotedIfBlank(file) + SeparatedParams(params);
}

}  // namespace editor
