#include <windows.h>
// After windows.h, which they build on.
#include <shellapi.h>
#include <tlhelp32.h>

#include "base/Files.h"
#include "base/Handle.h"
#include "base/Registry.h"
#include "base/Str.h"
#include "engine/CommonProc.h"

namespace {

// A process that does not end within this time after TerminateProcess (one
// stuck in a driver call) must not freeze the installer.
constexpr DWORD KillWaitMs = 5000;

FARPROC ProcIn(const wchar_t* module, const char* name) {
  HMODULE h = GetModuleHandleW(module);
  if (!h) h = LoadLibraryW(module);
  return h ? GetProcAddress(h, name) : nullptr;
}

}  // namespace

bool IsWinNT() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&v)) return false;
#pragma GCC diagnostic pop
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool IsWin64() {
  using TGetNativeSystemInfo = void(WINAPI*)(LPSYSTEM_INFO);
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto getNative = (TGetNativeSystemInfo)(void*)ProcIn(L"kernel32.dll", "GetNativeSystemInfo");
  if (!getNative) return false;
  SYSTEM_INFO si{};
  getNative(&si);
  auto isWow64 = (TIsWow64Process)(void*)ProcIn(L"kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  if (!isWow64 || !isWow64(GetCurrentProcess(), &wow64) || !wow64) return false;
  return ProcIn(L"kernel32.dll", "Wow64DisableWow64FsRedirection") &&
         ProcIn(L"kernel32.dll", "Wow64RevertWow64FsRedirection") &&
         ProcIn(L"kernel32.dll", "GetSystemWow64DirectoryA") && ProcIn(L"advapi32.dll", "RegDeleteKeyExA");
}

bool IsAdmin() {
  if (!IsWinNT()) return true;
  return bool(
      base::TServiceHandle(OpenSCManagerW(nullptr, nullptr, GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE)));
}

bool EnableShutdownPrivilege() {
  if (!IsWinNT()) return true;
  base::THandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()))
    return false;
  TOKEN_PRIVILEGES tp{};
  if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid)) return false;
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  SetLastError(0);
  AdjustTokenPrivileges(token.get(), FALSE, &tp, 0, nullptr, nullptr);
  // Success with ERROR_NOT_ALL_ASSIGNED means the token lacks the privilege.
  return GetLastError() == 0;
}

bool PowerOffComputer() {
  if (!EnableShutdownPrivilege()) return false;
  return ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG, 0) != 0;
}

bool RebootComputer() {
  if (!EnableShutdownPrivilege()) return false;
  return ExitWindowsEx(EWX_REBOOT | EWX_FORCEIFHUNG, 0) != 0;
}

bool IsSystemSetupInProgress() {
  base::TRegistry reg(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly(L"\\SYSTEM\\Setup")) return false;
  DWORD v = 0;
  return reg.ValueExists(L"SystemSetupInProgress") && reg.ReadInteger(L"SystemSetupInProgress", v) && v != 0;
}

bool IsTaskbarPresent() {
  HWND h = FindWindowW(L"Shell_TrayWnd", L"");
  return h && IsWindow(h);
}

std::vector<wchar_t> MakeFileOpList(std::wstring_view text) {
  if (text.empty()) return {};
  std::vector<wchar_t> r(text.size() + 2, L'\0');
  for (size_t i = 0; i < text.size(); ++i) r[i] = (text[i] == L';' || text[i] == L'|') ? L'\0' : text[i];
  return r;
}

namespace {

// One whole path as a shell file operation list: the path, a NUL, one more NUL.
std::vector<wchar_t> SinglePathList(std::wstring_view path) {
  if (path.empty()) return {};
  std::vector<wchar_t> r(path.begin(), path.end());
  r.push_back(L'\0');
  r.push_back(L'\0');
  return r;
}

bool RunShellCopy(std::vector<wchar_t>& src, std::vector<wchar_t>& dst, HWND owner, bool silent) {
  if (src.empty() || dst.empty()) return false;
  SHFILEOPSTRUCTW op{};
  op.hwnd = owner;
  op.wFunc = FO_COPY;
  op.pFrom = src.data();
  op.pTo = dst.data();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | (silent ? FOF_SILENT : 0);
  int rc = SHFileOperationW(&op);
  if (op.fAnyOperationsAborted) throw base::ESilentAbort{};
  return rc == 0;
}

}  // namespace

bool ShellCopyFiles(std::wstring_view from, std::wstring_view to, HWND owner, bool silent) {
  std::vector<wchar_t> src = MakeFileOpList(ExpandEnvStr(from));
  std::vector<wchar_t> dst = MakeFileOpList(ExpandEnvStr(to));
  return RunShellCopy(src, dst, owner, silent);
}

bool ShellCopyPath(std::wstring_view from, std::wstring_view to, HWND owner, bool silent) {
  std::vector<wchar_t> src = SinglePathList(from);
  std::vector<wchar_t> dst = SinglePathList(to);
  return RunShellCopy(src, dst, owner, silent);
}

std::wstring SystemErrorText(DWORD code) {
  wchar_t buf[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf, 512, nullptr);
  return std::wstring(buf, n);
}

std::wstring LastErrorText() { return SystemErrorText(GetLastError()); }

int64_t FindProcessId(std::wstring_view exeName) {
  // Only the process list is walked, so only processes are snapshot.
  base::THandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snap) return -1;
  std::wstring want = base::UpperCase(IsWinNT() ? base::ExtractFileName(exeName) : std::wstring(exeName));
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  for (BOOL ok = Process32FirstW(snap.get(), &pe); ok; ok = Process32NextW(snap.get(), &pe)) {
    std::wstring exe = base::UpperCase(pe.szExeFile);
    if (base::UpperCase(base::ExtractFileName(exe)) == want || exe == want) return pe.th32ProcessID;
  }
  return -1;
}

bool KillProcess(std::wstring_view exeName) {
  int64_t pid = FindProcessId(exeName);
  if (pid == -1 || pid == (int64_t)GetCurrentProcessId()) return false;
  base::THandle h(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, (DWORD)pid));
  if (!h || !TerminateProcess(h.get(), 0)) return false;
  return WaitForSingleObject(h.get(), KillWaitMs) == WAIT_OBJECT_0;
}

bool KillAllProcesses(std::wstring_view exeName) {
  bool any = false;
  while (KillProcess(exeName)) any = true;
  return any;
}
