/*
 * Turns the text of one command or registry import into a working folder, a program and its
 * parameters, and writes the log lines around a run. ApplyCommandPrefixes comes first: its flags
 * and remaining text go to RunSpecialCommand for kills and pauses, or to PrepareCommand for a
 * program. PrepareCommand also changes shared state, since PublishFolder sets both FolderValue and
 * the FOLDER environment variable, which later expansions can read.
 */
#include "engine/StubInterfaceCommand.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SkinTexts.h"
#include "engine/WaitPump.h"

std::wstring FolderValue;

namespace {

// The position counts from 1, with 0 for not found: in "a#CMD:b" it is 2, so five characters go
// from index 1 and "ab" remains.
bool CutPrefix(std::wstring& text, std::wstring_view prefix) {
  int pos = PosNoCase(prefix, text);
  if (pos == 0) return false;
  text.erase(pos - 1, prefix.size());
  return true;
}

}  // namespace

// With program "C:\a b.exe (opening quote only) and params starting with the closing quote, each
// loses one quote. If the closing quote is still inside the program, the text behind it moves to
// the front of params.
void DropEnclosingQuotes(std::wstring& program, std::wstring& params) {
  if (program.empty() || program[0] != L'"') return;
  program.erase(0, 1);
  size_t q = program.find(L'"');
  if (q != std::wstring::npos) {
    // Must run before the resize, which cuts this text off.
    params = program.substr(q + 1) + params;
    program.resize(q);
  } else if (!params.empty() && params[0] == L'"') {
    params.erase(0, 1);
  }
}

namespace {

std::wstring WithoutOpeningQuote(std::wstring_view s) {
  return std::wstring(!s.empty() && s[0] == L'"' ? s.substr(1) : s);
}

}  // namespace

TCommandPrefixes ApplyCommandPrefixes(std::wstring_view command, bool withSpecial) {
  TCommandPrefixes r;
  r.Rest = std::wstring(command);
  if (CutPrefix(r.Rest, L"#HIDE:")) r.Hide = true;
  if (CutPrefix(r.Rest, L"#CMD:")) r.Cmd = true;
  if (CutPrefix(r.Rest, L"#HCMD:")) r.Hide = r.Cmd = true;
  if (withSpecial) {
    // The colon keeps the two kill prefixes apart: "#KILL:" does not match inside "#KILLALL:".
    r.KillAll = CutPrefix(r.Rest, L"#KILLALL:");
    r.Kill = CutPrefix(r.Rest, L"#KILL:");
    r.Wait = CutPrefix(r.Rest, L"#WAIT:");
  }
  return r;
}

void PublishFolder(const std::wstring& folder) {
  FolderValue = folder;
  base::SetEnv(L"FOLDER", folder);
}

void SplitCommandProgram(std::wstring_view command, std::wstring& program, std::wstring& params) {
  SplitCommandLine(StripPathPrefix(ExpandEnvStr(command)), program, params);
  DropEnclosingQuotes(program, params);
  // A marker behind an opening quote reaches the front only once the quote is gone, hence the
  // second strip.
  program = StripPathPrefix(program);
}

TPreparedRun PrepareCommand(const TCommandPrefixes& command, std::wstring_view folder) {
  TPreparedRun r;
  r.Hidden = command.Hide;
  const std::wstring& c = command.Rest;
  bool absolute = IsAbsolutePath(WithoutOpeningQuote(c));
  if (!absolute) r.Folder = ItemBaseFolder(folder);
  // FOLDER first, so that the command itself can name %FOLDER%.
  PublishFolder(r.Folder);
  if (command.Cmd) {
    r.Program = ExpandEnvStr(L"%ComSpec%");
    // The interpreter gets the command unsplit, with its quotes; for an absolute command the
    // folder stays empty.
    r.Params = L" /C " + ExpandEnvStr(c);
    return r;
  }
  SplitCommandProgram(c, r.Program, r.Params);
  if (absolute) {
    // The folder of an absolute command is known only after the split, so FOLDER is published a
    // second time.
    r.Folder = base::ExtractFileDir(r.Program);
    PublishFolder(r.Folder);
  } else {
    r.Program = r.Folder + r.Program;
  }
  return r;
}

TPreparedImport PrepareRegImport(std::wstring_view file, std::wstring_view folder) {
  TPreparedImport r;
  r.Hidden = true;
  r.File = StripPathPrefix(ExpandEnvStr(file));
  if (!IsAbsolutePath(file)) {
    r.Folder = ItemBaseFolder(folder);
    // Joined without adding a separator, so the base folder must bring its own.
    r.File = r.Folder + r.File;
  }
  std::wstring reg = ExpandEnvStr(L"%SystemRoot%\\System32\\reg.exe");
  if (base::FileExists(reg)) {
    r.Program = reg;
    r.Params = L" IMPORT \"" + r.File + L"\"";
  } else {
    r.Program = ExpandEnvStr(L"%SystemRoot%\\regedit.exe");
    r.Params = L" /S \"" + r.File + L"\"";
  }
  return r;
}

void LogCommandLine(const std::wstring& command) {
  LogWrite(SafeFormat(CommandLMsg, {CommandIndex, CommandCount, command}));
}

void LogRunDetails(const std::wstring& folder, const std::wstring& program, const std::wstring& params) {
  if (!DetailedLog) return;
  LogDetail(WorkDirLMsg + L" " + folder);
  LogDetail(CmdLineLMsg + L" " + program);
  LogDetail(CmdParamLMsg + L" " + params);
}

void LogRunError(DWORD code) {
  LogWrite(L"");
  // A code without a system text is still an error: its number is logged.
  if (SystemErrorText(code).empty())
    LogError(base::UIntToStr(code));
  else
    LogErrorCode(code);
}

void LogTimedOut() {
  LogWrite(L"");
  LogWarning(WaitTimeIsOutLMsg);
}

void LogRunTail(DWORD exitCode, bool timedOut) {
  if (!SkipRequested && !timedOut) {
    LogWrite(L"");
    LogWrite(L"Exit Code: " + base::UIntToStr(exitCode));
  }
  LogWrite(L"");
  if (SkipRequested) {
    LogWarning(ProcessKilledManuallyLMsg);
    LogWrite(L"");
  }
}

void RunSpecialCommand(const TCommandPrefixes& command) {
  std::wstring name = base::Trim(command.Rest);
  int seconds = 1;
  base::TryStrToInt(name, seconds);
  if (DetailedLog) {
    if (command.Kill) LogDetail(KillOneLMsg + L" " + name);
    if (command.KillAll) LogDetail(KillAllLMsg + L" " + name);
    if (command.Wait) LogDetail(WaitPauseLMsg + L" " + base::IntToStr(seconds));
  }
  if (IsTest) return;
  if (command.Kill) KillProcess(name);
  if (command.KillAll) KillAllProcesses(name);
  // Negative values become 0. Widening comes before the multiplication, because 3000000 seconds
  // give 3000000000, too much for a 32-bit int.
  if (command.Wait) InstallDelay((int64_t)std::max(seconds, 0) * 1000);
}

void ResetCommandState() { FolderValue.clear(); }
