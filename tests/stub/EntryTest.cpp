// The stub's entry: an exception that escapes the job ends the stub with an
// error exit and an error in the job's record, never through the run-time's abort.
#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "base/Files.h"
#include "base/Handle.h"
#include "base/Str.h"
#include "engine/LogEngine.h"
#include "engine/StubInterface.h"
#include "stub/StubMain.h"

namespace {

// The job as the stub takes it: the installer's mapping opened and locked.
void TakeJob() {
  ASSERT_TRUE(OpenStubMap());
  ASSERT_TRUE(LockMap());
}

struct TEntryCase {
  const char* Name;
  void (*Work)();
  int Exit;
  DWORD RecordError;
};

const TEntryCase EntryCases[] = {
    {"ends normally", [] { TakeJob(); }, 0, StubJobNotTaken},
    {"out of memory",
     [] {
       TakeJob();
       throw std::bad_alloc();
     },
     StubFailedExit, ERROR_NOT_ENOUGH_MEMORY},
    {"standard exception",
     [] {
       TakeJob();
       throw std::length_error("too long");
     },
     StubFailedExit, ERROR_INTERNAL_ERROR},
    {"anything else",
     [] {
       TakeJob();
       throw 42;
     },
     StubFailedExit, ERROR_INTERNAL_ERROR},
};

TEST(StubEntry, AnExceptionEndsTheJobWithAnErrorInItsRecord) {
  for (const TEntryCase& c : EntryCases) {
    // The installer's side, and a view of its own that outlives the stub's.
    ASSERT_TRUE(OpenMap()) << c.Name;
    StubJob()->ErrorCode = StubJobNotTaken;
    base::THandle map(OpenFileMappingW(FILE_MAP_READ, FALSE, StubMapName));
    base::TMapView view(MapViewOfFile(map.get(), FILE_MAP_READ, 0, 0, sizeof(TStubJob)));
    ASSERT_TRUE(view) << c.Name;

    EXPECT_EQ(RunStubGuarded(c.Work), c.Exit) << c.Name;
    EXPECT_EQ(static_cast<const TStubJob*>(view.get())->ErrorCode, c.RecordError) << c.Name;
    UnlockMap();
    CloseMap();
    EXPECT_EQ(StubJob(), nullptr) << c.Name;
  }
}

TEST(StubEntry, AnExceptionWithoutAJobIsLoggedAndEndsTheStub) {
  std::wstring log = base::TempDirectory() + L"zelvar_stub_entry.log";
  base::DeleteFileIfExists(log);
  LogStart(log, L"entry", true);
  DebugLog = true;
  EXPECT_EQ(RunStubGuarded([] { throw std::runtime_error("no luck"); }), StubFailedExit);
  DebugLog = false;
  EXPECT_FALSE(LogActive);
  base::THandle f(
      CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(f);
  std::wstring text(GetFileSize(f.get(), nullptr) / 2, L'\0');
  DWORD got = 0;
  ReadFile(f.get(), text.data(), (DWORD)(text.size() * 2), &got, nullptr);
  EXPECT_NE(text.find(L"Stub failed: no luck\r\n"), std::wstring::npos) << base::WideToUtf8(text);
}

}  // namespace
