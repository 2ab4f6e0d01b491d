#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"

// The shipped programs carry the project version in their version resource.
TEST(FileVersion, BuiltProgramsCarryTheProjectVersion) {
  std::wstring expected = base::Utf8ToWide(ZELVAR_PROJECT_VERSION);
  std::wstring halvik = base::Utf8ToWide(ZELVAR_HALVIK_PATH);
  // Build paths are Unix paths; Wine maps them through the Z: drive.
  for (auto& c : halvik)
    if (c == L'/') c = L'\\';
  halvik = L"Z:" + halvik;
  if (!base::FileExists(halvik)) GTEST_SKIP() << "stub not built yet";
  EXPECT_EQ(GetFileVersionStr(halvik), expected);
  EXPECT_EQ(GetFileVersionShort(halvik), expected.substr(0, expected.find(L'.', expected.find(L'.') + 1)));
  EXPECT_EQ(GetFileVersionStr(L"C:\\no\\such.exe"), L"no version");
}
