#pragma once
// The process's parameters, split by the run-time library's rule: blanks
// separate parameters, a double quote toggles quoting and is dropped wherever
// it stands, and a backslash is no escape.
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::vector<std::wstring> SplitParams(std::wstring_view commandLine);
// Parameters 1..ParamCount of the process; ParamStr(0) is the program file.
int ParamCount();
std::wstring ParamStr(int i);
// Tests replace the command line the routines above look at.
void SetCommandLineForTest(std::wstring_view commandLine);
// Quotes one argument for a child's command line by the Windows rules.
std::wstring QuoteArg(std::wstring_view arg);

}  // namespace base
