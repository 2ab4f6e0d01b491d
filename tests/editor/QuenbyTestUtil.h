#pragma once
// Folders, files and time stamps shared by the editor's tests.
#include <windows.h>

#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/CommonProc.h"
#include "tests/support/Files.h"
#include "tests/support/Wait.h"

namespace quenbytest {

using testutil::RemoveTree;

// An empty folder of the test's own, with a trailing backslash.
inline std::wstring FreshDir(const std::wstring& name) {
  std::wstring dir = base::TempDirectory() + L"quenby_tests\\" + name + L"\\";
  RemoveTree(dir);
  base::ForceDirectories(dir);
  return dir;
}

inline std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  base::ReadFileBytes(path, bytes);
  return bytes;
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  return base::WriteFileBytesAtomic(path, bytes);
}

// The set file's text as the reader decodes it.
inline std::wstring ReadText(const std::wstring& path) {
  std::wstring text;
  base::TTextEncoding enc;
  base::ReadTextFile(path, text, enc);
  return text;
}

inline std::wstring IniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t buf[2048] = {};
  GetPrivateProfileStringW(section, key, L"<missing>", buf, 2048, file.c_str());
  return buf;
}

// The backup stamps of the coming seconds, as the editor makes them.
inline std::vector<std::wstring> StampsFromNow(int seconds) {
  std::vector<std::wstring> out;
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
  for (int i = 0; i < seconds; ++i) {
    ULARGE_INTEGER s = t;
    s.QuadPart += (ULONGLONG)i * 10000000ULL;
    FILETIME sf{s.LowPart, s.HighPart}, lf;
    SYSTEMTIME st;
    FileTimeToLocalFileTime(&sf, &lf);
    FileTimeToSystemTime(&lf, &st);
    std::wstring raw = LocalDateText(st) + L"_" + LocalTimeText(st), r;
    for (wchar_t c : raw)
      if (c >= L' ' && !wcschr(L".:\\/*?\"<>|", c)) r += c;
    out.push_back(r);
  }
  return out;
}

// The files of the folder whose names begin with prefix.
inline std::vector<std::wstring> FilesLike(const std::wstring& dir, const std::wstring& prefix) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + prefix + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

// A set of the older version: two groups (one still without programs), one program.
inline std::string OldSet() {
  return "[Common_Info]\r\nVer=2.0\r\nAuthor=Tester\r\nDescription=Old set\r\nDate=01.02.2003\r\n"
         "[Setup]\r\nRootInstallDir=%SystemDrive%\\Inst\r\nBeepOnStart=1\r\nEnableScipProgramButton=0\r\n"
         "SupressReboot=1\r\n"
         "[SoftwareGroup]\r\nTools=Useful tools\r\nLater=Nothing yet\r\n"
         "[Installitem_00000]\r\nCaption=Editor\r\nGroup=Tools\r\nCommand1=setup.exe /S\r\n";
}

// The probe's record of how it was started: cmdline= and cwd= lines.
inline std::wstring ProbeValue(const std::wstring& probeFile, const std::wstring& key) {
  std::wstring text = base::Utf8ToWide(ReadBytes(probeFile));
  for (const std::wstring& line : base::Split(text, L'\n'))
    if (line.rfind(key + L"=", 0) == 0) return line.substr(key.size() + 1);
  return L"<missing>";
}

inline bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  return testutil::WaitFor([&] { return base::FileExists(path); }, timeoutMs);
}

}  // namespace quenbytest
