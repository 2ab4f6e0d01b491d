#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>

#include "base/Files.h"
#include "base/Params.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"

namespace {

// Replaces the process-wide command line for one test. The destructor sets a fixed "prog.exe" and
// not the line that was there before, so scopes must not be nested.
struct CommandLineScope {
  explicit CommandLineScope(const wchar_t* line) { base::SetCommandLineForTest(line); }
  ~CommandLineScope() { base::SetCommandLineForTest(L"prog.exe"); }
};

}  // namespace

TEST(Switches, HasSwitchAndGetSwitchValue) {
  // HasSwitch compares a whole parameter without regard to case: "/TEST" answers to "/test", but
  // "/tes" and "/ini:" match nothing. GetSwitchValue looks for the name inside a parameter, so
  // "x/logfile:abc" still yields "abc".
  CommandLineScope cl(LR"(Zelvar.exe /test1 /TEST /INI:D:\Set\My.ini x/logfile:abc /altskin:)");
  EXPECT_TRUE(HasSwitch(L"/test"));
  EXPECT_TRUE(HasSwitch(L"/test1"));
  EXPECT_FALSE(HasSwitch(L"/tes"));
  EXPECT_FALSE(HasSwitch(L"/ini:"));
  EXPECT_EQ(GetSwitchValue(L"/ini:"), LR"(D:\Set\My.ini)");
  EXPECT_EQ(GetSwitchValue(L"/logfile:"), L"abc");
  // A switch with no value and a switch that is absent both give an empty text; callers cannot
  // tell them apart by this result.
  EXPECT_EQ(GetSwitchValue(L"/altskin:"), L"");
  EXPECT_EQ(GetSwitchValue(L"/preset:"), L"");
}

TEST(Switches, QuotedValueIsOneParameter) {
  CommandLineScope cl(LR"(Zelvar.exe /ini:"C:\My Sets\a.ini" /force)");
  EXPECT_EQ(GetSwitchValue(L"/ini:"), LR"(C:\My Sets\a.ini)");
  EXPECT_TRUE(HasSwitch(L"/force"));
}

TEST(Strings, CutToken) {
  // CutToken returns the text before the first separator and removes both from s: "a;b;" becomes
  // "b;", then empty. The trailing separator adds no further token, and cutting an empty text is
  // harmless.
  std::wstring s = L"a;b;";
  EXPECT_EQ(CutToken(s), L"a");
  EXPECT_EQ(CutToken(s), L"b");
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(CutToken(s), L"");
  s = L"  single  ";
  EXPECT_EQ(CutToken(s), L"single");
  EXPECT_TRUE(s.empty());
  s = L" x ;y";
  EXPECT_EQ(CutToken(s), L" x ");  // a token before a separator is not trimmed
  EXPECT_EQ(s, L"y");
  s = L"1,2";
  EXPECT_EQ(CutTokenSep(s, L','), L"1");
}

TEST(Strings, SmallRoutines) {
  // The needle comes first and positions count from 1, so "ini" in "/INI:x" is at 2 and 0 means
  // not found.
  EXPECT_EQ(PosNoCase(L"ini", L"/INI:x"), 2);
  EXPECT_EQ(PosNoCase(L"zz", L"abc"), 0);
  EXPECT_EQ(BarsToLineBreaks(L"a|b"), L"a\r\nb");
  EXPECT_EQ(LineBreaksToSpaces(L"a\r\nb\r\n"), L"a b ");
  EXPECT_EQ(LineBreaksToBars(L"a\r\nb"), L"a|b");
  EXPECT_EQ(TextBeforeSeparator(L"Office##All office programs"), L"Office");
  EXPECT_EQ(TextBeforeSeparator(L"Plain"), L"Plain");
  EXPECT_EQ(TextAfterSeparator(L"a##b##c"), L"b##c");
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(-3, 2), 2);
}

TEST(CommandLine, FindProgramEndAndSplit) {
  struct Case {
    const wchar_t* line;
    // After a match this is the 1-based position just past the extension: "setup.exe" has 9
    // characters, so 10. Without a match it is the length of the line, 7 for "notepad". The
    // program is then the first end - 1 characters, or the whole line. In the quoted case position
    // 32 is the closing quote, which therefore goes to the parameters.
    int end;
    const wchar_t* program;
    const wchar_t* params;
  } cases[] = {
      {L"setup.exe /s", 10, L"setup.exe", L" /s"},
      {L"notepad", 7, L"notepad", L""},
      {L"my.batch.exe /q", 13, L"my.batch.exe", L" /q"},
      {L"run.cmd", 7, L"run.cmd", L""},  // an extension at the very end is no match
      {LR"("C:\Program Files\App\setup.exe" /s)", 32, LR"("C:\Program Files\App\setup.exe)", L"\" /s"},
      {L"a.reg b.exe c", 6, L"a.reg", L" b.exe c"},  // the earliest known extension wins
      {L"SETUP.MSI /qb", 10, L"SETUP.MSI", L" /qb"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(FindProgramEnd(c.line), c.end) << c.line;
    std::wstring program, params;
    EXPECT_TRUE(SplitCommandLine(c.line, program, params));
    EXPECT_EQ(program, c.program) << c.line;
    EXPECT_EQ(params, c.params) << c.line;
  }
}

TEST(Paths, AbsoluteAndPrefix) {
  // The variable holds a drive, so a path that begins with it counts as absolute once expanded.
  // StripPathPrefix still returns the reference unexpanded; it drops only a leading bar or a
  // single leading backslash, never the double one of a network path.
  SetEnvironmentVariableW(L"ZELVAR_T_DRIVE", L"C:");
  struct Case {
    const wchar_t* path;
    bool absolute;
    const wchar_t* stripped;
  } cases[] = {
      {L"|%ProgramFiles%\\x", true, L"%ProgramFiles%\\x"},
      {L"%ZELVAR_T_DRIVE%\\x", true, L"%ZELVAR_T_DRIVE%\\x"},
      {L"C:\\x", true, L"C:\\x"},
      {L"\\\\server\\share", true, L"\\\\server\\share"},
      {L"sub\\x", false, L"sub\\x"},
      {L"\\sub\\x", false, L"sub\\x"},
      {L"", false, L""},
      {L"x", false, L"x"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_EQ(StripPathPrefix(c.path), c.stripped) << c.path;
  }
  EXPECT_TRUE(IsUNCPath(L"\\\\a"));
  EXPECT_FALSE(IsUNCPath(L"\\a"));
  // Besides adding the slash at the end, this drops a single leading backslash, so the result can
  // be appended to a folder. An empty text stays empty and does not become the root "\\".
  EXPECT_EQ(IncludeTrailingSlash(L"\\sub"), L"sub\\");
  EXPECT_EQ(IncludeTrailingSlash(L"C:\\a\\"), L"C:\\a\\");
  EXPECT_EQ(IncludeTrailingSlash(L""), L"");
}

TEST(Paths, ItemBaseFolderAndFiles) {
  SetEnvironmentVariableW(L"ZELVAR_T_ROOT", L"D:\\Dist");
  // Relative item folders hang below this root, while absolute ones replace it. The root is a
  // global, so it is cleared at the end to keep it out of later tests.
  RootInstallDir = L"%ZELVAR_T_ROOT%";
  EXPECT_EQ(ItemBaseFolder(L""), L"D:\\Dist\\");
  EXPECT_EQ(ItemBaseFolder(L"\\Apps\\7z"), L"D:\\Dist\\Apps\\7z\\");
  EXPECT_EQ(ItemBaseFolder(L"|%ZELVAR_T_ROOT%\\abs"), L"D:\\Dist\\abs\\");
  EXPECT_EQ(ItemBaseFolder(L"E:\\Other"), L"E:\\Other\\");
  EXPECT_EQ(ItemFilePath(L"Apps", L"setup.reg"), L"D:\\Dist\\Apps\\setup.reg");
  EXPECT_EQ(ItemFilePath(L"Apps", L"|C:\\x.reg"), L"C:\\x.reg");
  // Without a file name the result is empty, not the item's folder.
  EXPECT_EQ(ItemFilePath(L"Apps", L""), L"");
  RootInstallDir.clear();
}

TEST(Environment, ExpandEnvStr) {
  SetEnvironmentVariableW(L"ZELVAR_T_SET", L"value");
  SetEnvironmentVariableW(L"ZELVAR_T_UNSET", nullptr);
  EXPECT_EQ(ExpandEnvStr(L"a%ZELVAR_T_SET%b"), L"avalueb");
  EXPECT_EQ(ExpandEnvStr(L"%ZELVAR_T_UNSET%"), L"%ZELVAR_T_UNSET%");
  EXPECT_EQ(ExpandEnvStr(L""), L"");
  // Without a variable the text comes back as the system gives it: whole,
  // or up to a NUL within it.
  EXPECT_EQ(ExpandEnvStr(L"C:\\Dist\\App 100%"), L"C:\\Dist\\App 100%");
  EXPECT_EQ(ExpandEnvStr(L"C:\\Dist\\App"), L"C:\\Dist\\App");
  EXPECT_EQ(ExpandEnvStr(std::wstring_view(L"ab\0cd", 5)), L"ab");
  EXPECT_EQ(ExpandEnvOrNotDefined(L"%ZELVAR_T_UNSET%"), L"Not defined");
  EXPECT_EQ(ExpandEnvOrNotDefined(L"%ZELVAR_T_SET%"), L"value");
}

TEST(Environment, ExpansionBeyondTheSystemLimitStaysUnexpanded) {
  std::wstring log = base::TempDirectory() + L"zelvar_expand_limit.log";
  DeleteFileW(log.c_str());
  LogStart(log, L"test", true);
  // Taken after LogStart, so the checks below count only the warnings the expansions add.
  int warnings = WarningCount;
  // Each reference is 20000 characters: one fits, two do not.
  SetEnvironmentVariableW(L"ZELVAR_T_LONG", std::wstring(20000, L'x').c_str());
  EXPECT_EQ(ExpandEnvStr(L"a%ZELVAR_T_LONG%"), L"a" + std::wstring(20000, L'x'));
  EXPECT_EQ(WarningCount, warnings);
  for (const wchar_t* text :
       {L"%ZELVAR_T_LONG%%ZELVAR_T_LONG%", L"%ZELVAR_T_LONG%\\%ZELVAR_T_LONG%\\setup.exe"}) {
    // The two texts would expand to 40000 and 40011 characters. Each must come back exactly as
    // given, with no cut-off or zero-filled buffer, and add one warning.
    std::wstring r = ExpandEnvStr(text);
    EXPECT_TRUE(r == text) << r.size();
    EXPECT_EQ(r.find(L'\0'), std::wstring::npos);
  }
  EXPECT_EQ(WarningCount, warnings + 2);
  LogStop(false);
  SetEnvironmentVariableW(L"ZELVAR_T_LONG", nullptr);
  std::string bytes;
  ASSERT_TRUE(base::ReadFileBytes(log, bytes));
  std::wstring text(bytes.size() / 2, L'\0');  // the log is UTF-16LE
  memcpy(text.data(), bytes.data(), text.size() * 2);
  EXPECT_NE(text.find(L"%ZELVAR_T_LONG%\\%ZELVAR_T_LONG%\\setup.exe"), std::wstring::npos)
      << base::WideToUtf8(text);
  EXPECT_NE(text.find(L"Warning:"), std::wstring::npos);
  DeleteFileW(log.c_str());
}

TEST(SafeFormat, OutsideTextsNeverFail) {
  EXPECT_EQ(SafeFormat(L"Installed %d of %d", {3, 5}), L"Installed 3 of 5");
  EXPECT_EQ(SafeFormat(L"%s", {L"x"}), L"x");
  // Too few arguments, a wrong argument type and broken specifiers all end in the same fixed text
  // instead of an exception.
  const wchar_t* bad[] = {L"%d of %d", L"%s", L"100%", L"%-", L"%.s"};
  for (auto* f : bad) EXPECT_EQ(SafeFormat(f, {7}), L"[Invalid fmt string]") << f;
  EXPECT_EQ(SafeFormat(L"%n", {1234567.5}), L"1,234,567.50");
}

TEST(DateTimeStamp, SafeInFileNamesUnderEveryLocale) {
  std::wstring s = DateTimeStamp();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.find_first_of(L"\\/:*?\"<>|."), std::wstring::npos) << s;
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t year[8];
  wsprintfW(year, L"%04d", t.wYear);
  EXPECT_NE(s.find(year), std::wstring::npos) << s;
  // A size of 0 only asks whether the variable exists. The strict digit layout is checked just
  // when it does, since other locales may order the date differently.
  if (GetEnvironmentVariableA("ZELVAR_EXPECT_LANG", nullptr, 0)) {
    // dd.MM.yyyy and H:mm:ss give digits only: 21122026_194805.
    ASSERT_GE(s.size(), 14u) << s;
    EXPECT_EQ(s.find_first_not_of(L"0123456789_"), std::wstring::npos) << s;
    EXPECT_EQ(s[8], L'_') << s;
  }
}
