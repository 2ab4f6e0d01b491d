// The gallery as a real process: its window paints every control, and its
// screenshot stays beside the test program (shots\gallery.bmp).
#include <windows.h>
#include <gtest/gtest.h>

#include "base/Files.h"

namespace {

std::wstring ProgramDir() { return base::ExtractFilePath(base::ModuleFileName()); }

TEST(Gallery, EveryControlPaints) {
  std::wstring shots = ProgramDir() + L"shots";
  DeleteFileW((shots + L"\\gallery.bmp").c_str());
  std::wstring cmd = L"\"" + ProgramDir() + L"gallery.exe\" /shots \"" + shots + L"\"";
  STARTUPINFOW si = {sizeof(si)};
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the gallery did not end";
  EXPECT_EQ(code, 0u) << "controls left blank (the gallery prints their names)";
  EXPECT_TRUE(base::FileExists(shots + L"\\gallery.bmp"));
}

}  // namespace
