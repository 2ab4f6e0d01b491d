/*
 * Builds the command line that restarts the installer and arranges for it to be run.
 * ScheduleResume sends it down one of three paths: an immediate start in test mode, a value in the
 * Run key, or an entry below RunOnceEx. BuildResumeParams supplies the switches for each path, and
 * RemoveRunValue takes the Run value out again. HideRunOnceWindow and ShowRunOnceWindow work as a
 * pair through RunOnceWindow, so the hiding has to come first.
 */
#include "engine/ResumeReg.h"

#include <shellapi.h>

#include "base/Files.h"
#include "base/Registry.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallRun.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/SkinTexts.h"
#include "engine/StateFile.h"
#include "engine/WaitPump.h"

std::wstring WindowBoundsArgs[4];
HWND RunOnceWindow = nullptr;
const wchar_t* const RunKeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const RunOnceExKeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx";

namespace {

// Paths never hold a double quote, so wrapping them is enough; the run-time
// library's parameter rule and the system's both drop the quotes again.
std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

void ResumeWarning(const std::wstring& what, LONG err) {
  LogWarning(L"The resume entry " + what + L" could not be written: " + SystemErrorText((DWORD)err));
  // The state file is saved before the reboot countdown; let it carry the
  // warning into the resumed run.
  SaveStateFile();
}

// A failure is logged here, so callers only need the result to decide whether to go on. An empty
// name addresses the key's default value and is spelled out only for the warning.
bool WriteValue(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  if (!reg.OpenKey(key, true) || !reg.WriteString(name, value)) {
    ResumeWarning(L"HKLM" + key + L" " + (name.empty() ? L"(default)" : name), reg.LastError());
    return false;
  }
  return true;
}

}  // namespace

std::wstring BuildResumeParams() {
  std::wstring p = L"/rest /ini:" + Quoted(ConfigFileName);
  if (HasSwitch(L"/nocrc")) p += L" /nocrc";
  if (IsTest) p += L" /test /nomutex";
  if (HasSwitch(L"/force")) p += L" /force";
  // The switch only decides whether a skin is passed on; the path itself comes from
  // GetSkinFileName, not from the switch text.
  if (!GetSwitchValue(L"/altskin:").empty()) p += L" /altskin:" + Quoted(GetSkinFileName());
  // The name changes on the way: /restartasadmin in this run becomes /asadmin in the resumed one.
  if (HasSwitch(L"/restartasadmin")) p += L" /asadmin";
  // The resumed run keeps the user's exclusion of the post-install commands
  // and writes on into the same log.
  if (HasSwitch(L"/nopostinst")) p += L" /nopostinst";
  std::wstring log = GetSwitchValue(L"/logfile:");
  if (!log.empty()) p += L" /logfile:" + Quoted(log);
  // The order must match WindowBoundsArgs (W, H, L, T). All four are written even when empty:
  // "800" in the first slot gives " /W:800", an empty one gives " /W:".
  static const wchar_t* const kBounds[] = {L" /W:", L" /H:", L" /L:", L" /T:"};
  for (int i = 0; i < 4; ++i) p += kBounds[i] + WindowBoundsArgs[i];
  return p;
}

std::wstring BuildResumeCommandLine() { return Quoted(base::ModuleFileName()) + L" " + BuildResumeParams(); }

void ScheduleResume() {
  std::wstring params = BuildResumeParams();
  std::wstring self = base::ModuleFileName();
  if (IsTest) {
    std::wstring dir = base::ExtractFileDir(self);
    SHELLEXECUTEINFOW sei = ShellRequest(L"open", self, params, dir, SW_SHOW, nullptr);
    // Keeps the system from showing its own error box; a failed start shows up only as the warning
    // below.
    sei.fMask = SEE_MASK_FLAG_NO_UI;
    if (!ShellExecuteExW(&sei)) ResumeWarning(L"(test start of " + self + L")", (LONG)GetLastError());
    return;
  }
  std::wstring line = Quoted(self) + L" " + params;
  if (UseRunKey) {
    WriteValue(RunKeyPath, RunValyeName, line);
    return;
  }
  std::wstring sub = std::wstring(RunOnceExKeyPath) + L"\\" + RunOnceKey;
  // The command is written last, so if either title fails no command is registered. TITLE is also
  // the text by which HideRunOnceWindow finds the window.
  if (WriteValue(RunOnceExKeyPath, L"TITLE", RunOnceTitle) && WriteValue(sub, L"", RunOnceItemTitle))
    WriteValue(sub, L"1", line);
}

void RemoveRunValue() {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  if (reg.OpenKey(RunKeyPath, false) && reg.ValueExists(RunValyeName)) reg.DeleteValue(RunValyeName);
}

void HideRunOnceWindow() {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  std::wstring title;
  if (!reg.OpenKeyReadOnly(RunOnceExKeyPath) || !reg.ReadString(L"TITLE", title) || title.empty()) return;
  // Searches by title alone, with any window class.
  RunOnceWindow = FindWindowW(nullptr, title.c_str());
  if (RunOnceWindow) ShowWindow(RunOnceWindow, SW_HIDE);
}

void ShowRunOnceWindow() {
  if (RunOnceWindow) ShowWindow(RunOnceWindow, SW_SHOW);
}

void ResetResumeRegState() {
  for (auto& a : WindowBoundsArgs) a.clear();
  RunOnceWindow = nullptr;
}
