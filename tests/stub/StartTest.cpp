// The program start that every runner uses: a program file starts as the
// shell would start it, and everything else is still the shell's.
#include "StubTestUtil.h"
// clang-format off
#include <shellapi.h>
// clang-format on
#include <algorithm>

#include "base/Handle.h"
#include "base/TextFile.h"
#include "engine/StubInterface.h"

using namespace stubtest;

namespace {

// Starts through the shell itself, as the runners used to for every program;
// error as StartProgram reports it.
bool ShellStart(const std::wstring& file, const std::wstring& params, const std::wstring& folder, bool hidden,
                base::THandle& process, DWORD& error) {
  SHELLEXECUTEINFOW sei = ShellRequest(L"open", file, params, folder, hidden ? SW_HIDE : SW_SHOW, nullptr);
  // The first flag makes the shell hand over the process handle, which the caller then owns. The
  // second keeps it from showing an error box, which would hold up an unattended run.
  sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  error = 0;
  if (!ShellExecuteExW(&sei)) {
    error = GetLastError();
    INT_PTR se = (INT_PTR)sei.hInstApp;
    // Used only when the last error is zero. Values from 1 to 32 in hInstApp are the shell's own
    // error codes, so 2 is passed on as 2, while 0 becomes ERROR_GEN_FAILURE. A failure therefore
    // never reports error 0.
    if (error == 0) error = (se > 0 && se <= 32) ? (DWORD)se : ERROR_GEN_FAILURE;
    return false;
  }
  // The shell can succeed without starting a process of its own, and the handle is then null.
  // Callers test it before they wait.
  process.reset(sei.hProcess);
  return true;
}

// An ASSERT leaves only the function it stands in, so after a failure here the calling test goes
// on.
void WaitEnd(const base::THandle& process) {
  ASSERT_TRUE(process);
  ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
}

std::map<std::wstring, std::wstring> DumpOf(bool viaShell, const std::wstring& exe,
                                            const std::wstring& params, const std::wstring& folder,
                                            bool hidden, const std::wstring& out) {
  // Without this, a program that failed to start would appear to have written the dump of the run
  // before.
  base::DeleteFileIfExists(out);
  base::THandle process;
  DWORD error = 0;
  bool started = viaShell ? ShellStart(exe, params, folder, hidden, process, error)
                          : StartProgram(exe, params, folder, hidden, nullptr, process, error);
  EXPECT_TRUE(started) << error;
  WaitEnd(process);
  return ReadArgDump(out);
}

}  // namespace

TEST_F(RunTest, AProgramSeesWhatTheShellWouldHaveGivenIt) {
  struct {
    const wchar_t* Params;  // after the output file
    bool InWork;            // the work folder as the working folder, else none
    bool Hidden;
  } cases[] = {
      {L"", false, false},
      {L" a b", true, true},
      {L"  \"two words\"  c\\ \"\"", true, false},
      {L" trailing ", false, true},
  };
  std::wstring out = Work + L"dump.txt";
  // The second name is in capitals, so recognising a program file by its extension must not depend
  // on case.
  for (const std::wstring& exe : {Fixtures32() + L"\\argdump32.exe", Fixtures64() + L"\\ARGDUMP64.EXE"}) {
    for (const auto& c : cases) {
      std::wstring params = L"\"" + out + L"\"" + c.Params, folder = c.InWork ? Work : L"";
      auto shell = DumpOf(true, exe, params, folder, c.Hidden, out);
      auto start = DumpOf(false, exe, params, folder, c.Hidden, out);
      // Two runs that both wrote nothing would compare as equal, so the shell's dump must hold
      // something first.
      EXPECT_FALSE(shell.empty()) << exe;
      EXPECT_EQ(start, shell) << exe << " " << c.Params;
      // 0 is SW_HIDE and 5 is SW_SHOW. The lookup adds the key if it is missing, so it has to come
      // after the maps are compared.
      EXPECT_EQ(start[L"show"], c.Hidden ? L"0" : L"5") << exe << " " << c.Params;
    }
  }
}

TEST_F(RunTest, WhatIsNoProgramFileIsStillOpenedByTheShell) {
  std::wstring marker = Work + L"batch ran.txt";
  base::DeleteFileIfExists(marker);
  std::wstring batch = Work + L"marker.cmd";
  std::string text = "@echo ran> \"" + base::WideToUtf8(marker) + "\"\r\n";
  ASSERT_TRUE(base::WriteFileBytesAtomic(batch, text));
  base::THandle process;
  DWORD error = 0;
  ASSERT_TRUE(StartProgram(batch, L"", Work, true, nullptr, process, error)) << error;
  if (process) WaitEnd(process);
  // The shell may give no handle to wait on, so the file itself is awaited, for up to 500 times 10
  // ms, about 5 seconds.
  for (int i = 0; i < 500 && !base::FileExists(marker); ++i) Sleep(10);
  EXPECT_TRUE(base::FileExists(marker));
}

TEST_F(RunTest, AProgramThatCannotStartGetsTheShellsError) {
  // In turn: a missing file, a missing folder, an existing program with a missing working folder,
  // and a name without a path. No error codes are listed, as the shell's own answer on the same
  // system is the expected value.
  struct {
    std::wstring Program, Folder;
  } cases[] = {
      {Work + L"missing.exe", Work},
      {Work + L"missing folder\\x.exe", L""},
      {Fixtures32() + L"\\sleeper32.exe", Work + L"no such folder"},
      {L"relative.exe", Work},
  };
  for (const auto& c : cases) {
    base::THandle shellProcess, process;
    DWORD shellError = 0;
    bool shellStarted = ShellStart(c.Program, L"", c.Folder, true, shellProcess, shellError);
    if (shellProcess) WaitEnd(shellProcess);
    DWORD error = 0;
    bool started = StartProgram(c.Program, L"", c.Folder, true, nullptr, process, error);
    if (process) WaitEnd(process);
    EXPECT_EQ(started, shellStarted) << c.Program;
    EXPECT_EQ(error, shellError) << c.Program;
  }
}

// The stub binds to the libraries beyond the kernel's and the run-time's on
// first use: loading them at start would cost each job a third of the stub's
// start-up.
TEST(StubImage, ImportsOnlyTheKernelAndTheRunTimeAtStart) {
  std::string image;
  {
    base::THandle f(CreateFileW((StubFolder() + StubFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(f);
    image.resize(GetFileSize(f.get(), nullptr));
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(f.get(), image.data(), (DWORD)image.size(), &got, nullptr));
  }
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + dos->e_lfanew);
  // The 32-bit optional header has a different layout, so the data directory may be read through
  // this type only after the check.
  ASSERT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  auto sections = IMAGE_FIRST_SECTION(nt);
  // The image is read as a plain file, not mapped, so an address relative to the loaded image must
  // be turned into a file offset through its section. With a section at 0x3000 whose data starts
  // at 0x1800 in the file, 0x3010 becomes 0x1810. An address outside every section gives null.
  auto at = [&](DWORD rva) -> const char* {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
        return image.data() + s.PointerToRawData + (rva - s.VirtualAddress);
    }
    return nullptr;
  };
  auto desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
      at(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress));
  ASSERT_NE(desc, nullptr);
  std::vector<std::wstring> dlls;
  // An entry with a zero Name ends the table. Libraries bound on first use through delay loading
  // are listed in another directory, so they do not turn up here. Lower case and sorting make the
  // comparison independent of spelling and link order.
  for (; desc->Name; ++desc) dlls.push_back(base::LowerCase(base::AnsiToWide(at(desc->Name))));
  std::sort(dlls.begin(), dlls.end());
  EXPECT_EQ(dlls, (std::vector<std::wstring>{L"kernel32.dll", L"msvcrt.dll"}));
}
