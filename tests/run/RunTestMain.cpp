// The run tests' main. Started with "/restartasadmin" it is the elevated
// child of the restart test: it writes its parameters and ends with 259.
#include <windows.h>
#include <gtest/gtest.h>

#include "base/Params.h"
#include "base/TextFile.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> params = base::SplitParams(GetCommandLineW());
  bool child = false;
  std::wstring out, joined;
  for (size_t i = 1; i < params.size(); ++i) {
    if (params[i] == L"/restartasadmin") child = true;
    if (params[i].rfind(L"/out:", 0) == 0) out = params[i].substr(5);
    joined += params[i] + L"|";
  }
  if (child) {
    if (!out.empty()) base::WriteTextFile(out, joined, base::TTextEncoding::Utf16LE);
    return 259;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
