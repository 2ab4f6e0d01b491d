// Installation runs through the main window: real Zelvar.exe processes on the
// demo distribution and small sets, driven by clicks from outside, judged by
// their exit codes, their logs and the files they leave.
#include <windows.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <functional>

#include "InstallerTestUtil.h"
#include "base/Handle.h"
#include "base/Registry.h"
#include "engine/ResumeReg.h"
#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "installer/StageMachine.h"
#include "tests/support/Wait.h"

using namespace installer;

using namespace insttest;

namespace {

// Reads the log as UTF-16 code units, two bytes each; an odd last byte is dropped, so 7 bytes give
// 3 characters. A log that cannot be read gives an empty text, which lets the waiting tests poll
// before the installer has created the file.
std::wstring ReadLog(const std::wstring& dir) {
  std::string bytes;
  if (!base::ReadFileBytes(dir + L"install.log", bytes)) return L"";
  std::wstring text(bytes.size() / 2, L'\0');
  memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

// The texts appear in the log in this order; answers the first one missing.
std::wstring MissingInOrder(const std::wstring& log, std::initializer_list<std::wstring> texts) {
  size_t at = 0;
  for (const std::wstring& t : texts) {
    size_t found = log.find(t, at);
    if (found == std::wstring::npos) return t;
    // The next search starts behind this match, so a text listed twice must occur twice. With "---
    // end ---" listed after each program, every entry needs an end banner of its own. An empty
    // answer means that all were found.
    at = found + t.size();
  }
  return L"";
}

int CountOf(const std::wstring& text, const std::wstring& what) {
  int n = 0;
  // Each step skips the whole match, so overlapping matches count once. The searched text must not
  // be empty, because the step would then be zero and the loop would not advance.
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Replaces the first occurrence of each text, one edit after the other, so a later edit sees the
// result of an earlier one. A text that is not found fails the test and leaves this helper before
// the file is written, so none of the edits of that call reach the disk.
void EditIni(const std::wstring& file, std::initializer_list<std::pair<std::wstring, std::wstring>> edits) {
  std::wstring ini;
  base::TTextEncoding encoding;
  base::ReadTextFile(file, ini, encoding);
  for (const auto& e : edits) {
    size_t at = ini.find(e.first);
    ASSERT_NE(at, std::wstring::npos) << base::WideToUtf8(e.first);
    ini.replace(at, e.first.size(), e.second);
  }
  base::WriteTextFile(file, ini, base::TTextEncoding::Ansi);
}

// The demo distribution in a case folder, with its own temporary folder (the
// state file lands there) and the skin's pause per step in test mode.
std::wstring DemoDist(const std::wstring& name, int demoWait = 0) {
  std::wstring dir = MakeDist(name);
  // The demo files go over the small set that MakeDist wrote, so ZELVAR.INI is the demo's own from
  // here on. Both copies overwrite, which brings back the unedited files at each start; the edits
  // below depend on finding their original texts.
  CopyTree(DemoSource(), dir);
  base::ForceDirectories(dir + L"temp\\");
  // Case folders outlive a test run. An old log would satisfy the tests that wait for a log line,
  // and an old state file would fail the checks that none is left.
  DeleteFileW((dir + L"temp\\$tq_install$.log").c_str());
  DeleteFileW((dir + L"install.log").c_str());
  EditIni(dir + L"ZELVAR.INI", {{L"TempDir=%TEMP%", L"TempDir=%SELF%\\temp"}});
  // The value is replaced even when it stays the same: a wait of 1 writes "DemoWaitTime=1" again,
  // while the default writes 0 and removes the pause.
  EditIni(dir + L"skin\\skin.ini", {{L"DemoWaitTime=1", L"DemoWaitTime=" + base::IntToStr(demoWait)}});
  return dir;
}

std::wstring StateFile(const std::wstring& dir) { return dir + L"temp\\$tq_install$.log"; }

uint32_t FileCrc(const std::wstring& file);

// An answers file for the set in the folder, naming the programs.
void WriteAnswers(const std::wstring& dir, std::initializer_list<int> numbers,
                  const std::wstring& set = L"ZELVAR.INI", const std::wstring& name = L"ZELVAR.SET") {
  // The checksum is taken from the set as it lies on disk at this moment. Edits to the set
  // therefore belong before this call; an edit afterwards makes the answers file foreign to its
  // set, which one of the exit code cases does on purpose.
  std::wstring text =
      L"[Common_Info]\r\nVer=2.1\r\nAuthor=test\r\nDate=12/21/2026\r\nCRC=" +
      base::UIntToStr(FileCrc(dir + set)) +
      L"\r\nPreset=1\r\nRebootFlag=0\r\nPowerOffFlag=0\r\nAutoClose=1\r\n\r\n[Selected_Items]\r\n";
  for (int n : numbers) {
    wchar_t line[32];
    // The number is padded to five digits to match the section names of the set: 1 becomes
    // installitem_00001. The case differs from the Installitem_00001 used in the sets.
    swprintf(line, 32, L"installitem_%05d\r\n", n);
    text += line;
  }
  base::WriteTextFile(dir + name, text, base::TTextEncoding::Ansi);
}

// The usual reflected CRC-32, computed bit by bit without a table: start with all ones, invert at
// the end. An empty file gives 0, since the start value is simply inverted.
uint32_t FileCrc(const std::wstring& file) {
  std::string bytes;
  base::ReadFileBytes(file, bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // The subtraction turns the low bit into a mask: a 1 becomes all ones and applies the
    // polynomial, a 0 becomes zero and leaves just the shift.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A button of the window by its caption (visible ones only).
HWND ButtonByText(HWND main, const std::wstring& text) {
  for (const auto& c : dlgtest::ChildrenOf(main))
    if (_wcsicmp(c.className.c_str(), L"Button") == 0 && c.text == text && IsWindowVisible(c.wnd))
      return c.wnd;
  return nullptr;
}

// The visible button that covers the point of the window's client area.
HWND ButtonAt(HWND main, int x, int y) {
  POINT p{x, y};
  // The children's rectangles are compared in screen coordinates, so the client point is converted
  // first.
  ClientToScreen(main, &p);
  for (const auto& c : dlgtest::ChildrenOf(main))
    if (_wcsicmp(c.className.c_str(), L"Button") == 0 && IsWindowVisible(c.wnd) && PtInRect(&c.rect, p))
      return c.wnd;
  return nullptr;
}

// The skin places the window buttons at the top right corner, 24 pixels
// square: Close 10 pixels from the edge, Help 38.
HWND CloseButton(HWND main) {
  RECT r;
  GetClientRect(main, &r);
  // 22 is the 10 pixels of margin plus half of the 24 pixel button, its centre. In a client area
  // 800 wide the button spans 766 to 790 and the point is at 778.
  return ButtonAt(main, r.right - 22, 22);
}

using testutil::WaitFor;

HWND WaitButton(HWND main, const std::wstring& text, DWORD timeoutMs = 10000) {
  HWND b = nullptr;
  // The handle is kept from the last look. After a timeout the answer is null when no such button
  // shows, but it is the button itself when that is visible and still disabled; a caller that
  // needs it enabled has to check that separately.
  WaitFor([&] { return (b = ButtonByText(main, text)) != nullptr && IsWindowEnabled(b); }, timeoutMs);
  return b;
}

// Posted and not sent: a click may open a modal dialog, and a sent message would hold the test
// until that dialog closes, although the test is the one that has to answer it.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// Presses the dialog's button with the caption and waits until it is gone.
bool AnswerDialog(HWND dlg, const std::wstring& caption) {
  auto kids = dlgtest::ChildrenOf(dlg);
  for (const auto* b : dlgtest::Buttons(kids)) {
    std::wstring t;
    // The ampersand that marks the keyboard shortcut is left out before comparing, so a button
    // captioned "&Yes" answers to "Yes".
    for (wchar_t c : b->text)
      if (c != L'&') t += c;
    if (t != caption) continue;
    PostMessageW(b->wnd, BM_CLICK, 0, 0);
    return WaitFor([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, 5000);
  }
  return false;
}

bool LogHas(const std::wstring& dir, const std::wstring& text) {
  return ReadLog(dir).find(text) != std::wstring::npos;
}

// Searches all processes of the machine by the name of their program, not by parent. A sleeper
// started by another test counts too, so tests that use it must not run side by side.
bool ProcessRuns(const wchar_t* exe) {
  base::THandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W pe{};
  // The size has to be set before the first call, which otherwise fails and would make every
  // program look absent.
  pe.dwSize = sizeof(pe);
  for (BOOL ok = Process32FirstW(snap.get(), &pe); ok; ok = Process32NextW(snap.get(), &pe))
    if (_wcsicmp(pe.szExeFile, exe) == 0) return true;
  return false;
}

// Spelt as the program writes it to the log. The searches compare character by character, so the
// spelling here has to follow the logged text.
const wchar_t* const FatalLine = L"Fatal Error: Program termnnated.";

TEST(RunStages, CountdownTextIsMinutesAndSeconds) {
  // The time is given in hundredths of a second and cut, not rounded: 490 is 4.9 s and shows
  // 00:04, 5999 still shows 00:59, and 6000 turns into 01:00. A negative rest, as after a late
  // tick, shows 00:00.
  const struct {
    int hundredths;
    const wchar_t* text;
  } cases[] = {{500, L"00:05"},  {490, L"00:04"},  {90, L"00:00"},    {0, L"00:00"},
               {6000, L"01:00"}, {5999, L"00:59"}, {60000, L"10:00"}, {-10, L"00:00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatCountdown(c.hundredths), c.text) << c.hundredths;
}

TEST(RunStages, ScreenshotNameHoldsOnlyFileNameCharacters) {
  std::wstring name = base::ExtractFileName(ShotFileName());
  // Searching backwards from position 0 can only match at the very start, so this tests the
  // prefix.
  EXPECT_EQ(name.rfind(L"Shots_", 0), 0u) << base::WideToUtf8(name);
  EXPECT_EQ(name.substr(name.size() - 4), L".jpg");
  std::wstring stem = name.substr(0, name.size() - 4);
  EXPECT_EQ(stem.find_first_of(L"\\/:*?\"<>|."), std::wstring::npos) << base::WideToUtf8(name);
}

// Every way a run can end before or during its work, with its exit code,
// its message and its log lines.
TEST(RunStages, ExitCodes) {
  struct TCase {
    const wchar_t* name;
    // Runs on the finished demo folder, before the process starts. Null leaves the folder as
    // DemoDist made it.
    std::function<void(const std::wstring& dir)> prepare;
    std::wstring args;
    DWORD code;
    // Empty: no message; else a part of the message's text.
    std::wstring message;
    std::vector<std::wstring> logLines;
  };
  const std::wstring setup = L"[Setup]\r\n";
  std::vector<TCase> cases = {
      {L"missing_set", nullptr, L"/ini:nothere.ini", 3, L"configuration file was not found", {}},
      {L"empty_root",
       [&](const std::wstring& d) {
         EditIni(d + L"ZELVAR.INI", {{L"RootInstallDir=%SELF%", L"RootInstallDir="}});
       },
       L"",
       4,
       L"RootInstallDir is not set",
       {L"RootInstallDir not specifed!", FatalLine}},
      {L"missing_root",
       [&](const std::wstring& d) {
         EditIni(d + L"ZELVAR.INI", {{L"RootInstallDir=%SELF%", L"RootInstallDir=%SELF%\\nothere"}});
       },
       L"",
       4,
       L"root folder was not found",
       {L"RootFolder not found!", FatalLine}},
      {L"temp_unwritable",
       [&](const std::wstring& d) {
         // readme.txt is a file, so no folder can be created beneath it. The text searched for is
         // the one DemoDist has already put in, not the demo's original %TEMP% line.
         EditIni(d + L"ZELVAR.INI", {{L"TempDir=%SELF%\\temp", L"TempDir=%SELF%\\readme.txt\\temp"}});
       },
       L"",
       9,
       L"temporary folder cannot be created",
       {}},
      {L"force_no_answers",
       nullptr,
       L"/force",
       4,
       L"answers file is missing",
       {L"Missing or invalid anserver file!", FatalLine}},
      {L"force_foreign_answers",
       [&](const std::wstring& d) {
         WriteAnswers(d, {1});
         // Done after the answers were written: the set changes by one digit, its checksum no
         // longer matches the stored one, and the answers file is turned down.
         EditIni(d + L"ZELVAR.INI", {{L"DefaultPreset=1", L"DefaultPreset=2"}});
       },
       L"/force",
       4,
       L"answers file is missing",
       {L"Missing or invalid anserver file!", FatalLine}},
      {L"old_set_version",
       [&](const std::wstring& d) {
         // A set that can be read but carries version 2.0 ends with the same code and message as a
         // set that is absent.
         base::WriteTextFile(d + L"old.ini",
                             L"[Common_Info]\r\nVer=2.0\r\n[Setup]\r\n[Preinstall]\r\n[Postinstall]\r\n"
                             L"[SoftwareGroup]\r\n",
                             base::TTextEncoding::Ansi);
       },
       L"/ini:old.ini",
       3,
       L"configuration file was not found",
       {}},
      {L"force_cut_answers",
       [&](const std::wstring& d) {
         WriteAnswers(d, {1});
         std::string bytes;
         base::ReadFileBytes(d + L"ZELVAR.SET", bytes);
         // 120 bytes keep the head with its checksum but end before the [Selected_Items] header is
         // complete, however many digits the checksum has. The cut file thus has a matching
         // checksum and no list of programs.
         base::WriteFileBytesAtomic(d + L"ZELVAR.SET", bytes.substr(0, 120));
       },
       L"/force",
       4,
       L"answers file is missing",
       {L"Missing or invalid anserver file!", FatalLine}},
      // Passes every check of the file, but names no program of the set.
      {L"force_answers_select_nothing",
       [&](const std::wstring& d) { WriteAnswers(d, {99}); },
       L"/force /test",
       4,
       L"answers file is missing",
       {L"names no program", L"Missing or invalid anserver file!", FatalLine}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.name));
    std::wstring dir = DemoDist(std::wstring(L"exit_") + c.name);
    if (c.prepare) c.prepare(dir);
    // When an assertion below leaves the test early, the destructor of this object ends the
    // installer, so a failed case leaves no process behind to disturb the next one.
    TZelvar run(dir, c.args);
    ASSERT_TRUE(run.ok);
    HWND dlg = WaitDialog(run.Pid());
    ASSERT_NE(dlg, nullptr);
    std::wstring text = DialogText(dlg);
    EXPECT_NE(text.find(c.message), std::wstring::npos) << base::WideToUtf8(text);
    Shot(dlg, std::wstring(L"exit_") + c.name);
    ASSERT_TRUE(ConfirmDialog(dlg));
    EXPECT_EQ(run.ExitCode(), c.code);
    // Read after the process has ended, so that everything it logged is in the file.
    std::wstring log = ReadLog(dir);
    for (const std::wstring& l : c.logLines)
      EXPECT_NE(log.find(l), std::wstring::npos) << base::WideToUtf8(l);
    // No stage was entered: nothing of a run is in the log.
    EXPECT_EQ(log.find(L"Pre-install task"), std::wstring::npos);
    EXPECT_FALSE(base::FileExists(StateFile(dir)));
  }
}

// A log file that is the set itself: refused with a message, the set kept
// byte for byte, the run goes on without a log.
TEST(RunStages, LogNamingTheSetIsRefusedAndTheRunGoesOn) {
  std::wstring dir = DemoDist(L"log_on_set");
  // With a timer set, the run starts by itself once the message is confirmed, and the test needs
  // no further click.
  EditIni(dir + L"ZELVAR.INI", {{L"DefaultTimer=0", L"DefaultTimer=1"}});
  std::string before;
  ASSERT_TRUE(base::ReadFileBytes(dir + L"ZELVAR.INI", before));
  // The lower case name is the same file as ZELVAR.INI, as Windows file names ignore case, so a
  // plain comparison of the two texts would miss it. TZelvar adds its usual log switch behind
  // these arguments; the expected message shows that this first one is the one that counts.
  TZelvar run(dir, L"/test \"/logfile:" + dir + L"zelvar.ini\"");
  ASSERT_TRUE(run.ok);
  HWND dlg = WaitDialog(run.Pid());
  ASSERT_NE(dlg, nullptr);
  std::wstring text = DialogText(dlg);
  EXPECT_NE(text.find(L"is the configuration set of this run and is not overwritten"), std::wstring::npos)
      << base::WideToUtf8(text);
  Shot(dlg, L"run_log_on_set");
  ASSERT_TRUE(ConfirmDialog(dlg));
  // The countdown then starts the run, which closes by itself.
  EXPECT_EQ(run.ExitCode(60000), 0u);
  std::string after;
  ASSERT_TRUE(base::ReadFileBytes(dir + L"ZELVAR.INI", after));
  EXPECT_EQ(after, before);
  EXPECT_FALSE(base::FileExists(StateFile(dir)));
}

// "/preset:" names a preset by its number; a number past the three presets
// is the last one, a number below them the first.
TEST(RunStages, PresetSwitchPicksByNumber) {
  const struct {
    const wchar_t* number;
    const wchar_t* preset;
    const wchar_t* total;
  } cases[] = {{L"2", L"Selected Preset: Multimedia", L"Total Programs installed: 5"},
               {L"99", L"Selected Preset: Everything", L"Total Programs installed: 6"},
               {L"0", L"Selected Preset: Standard", L"Total Programs installed: 3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.number));
    std::wstring dir = DemoDist(std::wstring(L"preset_") + c.number);
    // The framework's restart would end this run before its totals.
    EditIni(dir + L"ZELVAR.INI",
            {{L"DefaultTimer=0", L"DefaultTimer=1"}, {L"RebootNeed=1", L"RebootNeed=0"}});
    TZelvar run(dir, std::wstring(L"/test /preset:") + c.number);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.ExitCode(60000), 0u);
    EXPECT_EQ(MissingInOrder(ReadLog(dir), {c.preset, L"Pre-install task", c.total, L"Log end at:"}), L"");
  }
}

// "/rest" over a state file that is not valid: said in the log, and the
// unattended run starts afresh from the answers file.
TEST(RunStages, ResumeOverABadStateFileStartsAfresh) {
  std::wstring dir = DemoDist(L"bad_state");
  // Written after DemoDist has edited the set, so the checksum matches. The state file below marks
  // item 1 as installed; the total of 3 at the end shows that this mark was not believed and that
  // all three answers were worked through.
  WriteAnswers(dir, {1, 2, 3});
  base::WriteTextFile(
      StateFile(dir),
      L"[Common_Info]\r\nVer=2.1\r\nConfigFile=garbage\r\n[Installed_Items]\r\nInstallitem_00001\r\n",
      base::TTextEncoding::Ansi);
  TZelvar run(dir, L"/rest /force /test");
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.ExitCode(60000), 0u);
  EXPECT_EQ(MissingInOrder(ReadLog(dir), {L"No valid resume state file", L"Load unattendet file from:",
                                          L"Demo Archiver 2.4\r\n--- begin ---",
                                          L"Total Programs Succesfullu installed: 3"}),
            L"");
  EXPECT_FALSE(base::FileExists(StateFile(dir)));
}

const wchar_t* const ResumeValue = L"TEMP_ZELVAR_RESUME_QUESTION_TEST";

bool ResumeValueExists() {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  return reg.OpenKeyReadOnly(RunKeyPath) && reg.ValueExists(ResumeValue);
}

// What a run that stopped for a reboot leaves: its state file and its Run entry.
void LeaveUnfinishedRun(const std::wstring& dir) {
  base::WriteTextFile(
      StateFile(dir),
      L"[Common_Info]\r\nVer=2.1\r\nConfigFile=" + dir + L"ZELVAR.INI\r\nCRC=" +
          base::UIntToStr(FileCrc(dir + L"ZELVAR.INI")) +
          L"\r\nIsTest=1\r\nAutoClose=0\r\n[Install_Events]\r\n[Selected_Items]\r\n"
          L"Installitem_00001\r\nInstallitem_00002\r\n[Installed_Items]\r\nInstallitem_00001\r\n"
          L"[Scipped_Items]\r\n",
      base::TTextEncoding::Ansi);
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  ASSERT_TRUE(reg.OpenKey(RunKeyPath, true));
  ASSERT_TRUE(reg.WriteString(ResumeValue, L"\"" + dir + L"Zelvar.exe\" /rest"));
}

// The question whether to go on with an unfinished run: only No discards it;
// leaving through the tray menu keeps it for the next start, with code 6.
TEST(RunStages, ResumeQuestionDiscardsTheRunOnlyOnNo) {
  for (bool no : {false, true}) {
    SCOPED_TRACE(no ? "No" : "tray menu's exit");
    std::wstring dir = DemoDist(no ? L"resume_no" : L"resume_exit");
    EditIni(dir + L"ZELVAR.INI",
            {{L"EnableCloseMsg=1", L"EnableCloseMsg=0"},
             {L"UseRunKey=1", std::wstring(L"UseRunKey=1\r\nRunValyeName=") + ResumeValue}});
    LeaveUnfinishedRun(dir);
    ASSERT_TRUE(ResumeValueExists());
    TZelvar run(dir, L"/test");
    ASSERT_TRUE(run.ok);
    HWND dlg = WaitDialog(run.Pid());
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(DialogText(dlg).find(L"An unfinished installation was found"), std::wstring::npos)
        << base::WideToUtf8(DialogText(dlg));
    HWND main = WaitMainWindow(run.Pid());
    ASSERT_NE(main, nullptr);
    if (no) {
      ASSERT_TRUE(AnswerDialog(dlg, L"No"));
      // A fresh run: its first page, and nothing left of the old one.
      ASSERT_NE(WaitButton(main, L"Next"), nullptr);
      EXPECT_FALSE(base::FileExists(StateFile(dir)));
      EXPECT_FALSE(ResumeValueExists());
      Click(CloseButton(main));
      EXPECT_EQ(run.ExitCode(), 0u);
    } else {
      Shot(dlg, L"run_resume_question");
      PostMessageW(main, TrayCallbackMsg, TrayIconId, WM_RBUTTONDOWN);
      HWND menu = dlgtest::WaitForWindow(run.Pid(), 0, L"#32768", 5000);
      ASSERT_NE(menu, nullptr);
      Sleep(300);
      // The last item is Exit.
      PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
      PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
      EXPECT_EQ(run.ExitCode(), 6u);
      EXPECT_TRUE(base::FileExists(StateFile(dir)));
      EXPECT_TRUE(ResumeValueExists());
      EXPECT_TRUE(LogHas(dir, L"Installation is terminated manually!!!"));
      EXPECT_FALSE(LogHas(dir, L"Pre-install task"));
    }
    base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
    if (reg.OpenKey(RunKeyPath, false) && reg.ValueExists(ResumeValue)) reg.DeleteValue(ResumeValue);
  }
}

// A readme and a licence named relatively, the installer started in another
// folder (as from a shortcut or the resume entry): both are found beside the set.
TEST(RunStages, RelativeReadmeAndLicenceAreFoundFromAnotherFolder) {
  std::wstring dir = DemoDist(L"relative_texts");
  base::WriteTextFile(dir + L"license.txt", L"The demo licence of the relative test.\r\n",
                      base::TTextEncoding::Ansi);
  EditIni(dir + L"ZELVAR.INI",
          {{L"EnableCloseMsg=1", L"EnableCloseMsg=0"},
           {L"ReadMeText=readme.txt", L"ReadMeText=readme.txt\r\nLicenseText=license.txt"}});
  const std::wstring elsewhere = ProgramDir() + L"cases\\elsewhere\\";
  base::ForceDirectories(elsewhere);
  TZelvar run(dir, L"/test /w:800 /h:600", elsewhere);
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  auto visibleText = [&](const std::wstring& part) {
    for (const auto& c : dlgtest::ChildrenOf(main))
      if (IsWindowVisible(c.wnd) && c.text.find(part) != std::wstring::npos) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor([&] { return visibleText(L"This folder is a small installation source."); }, 10000));
  Shot(main, L"run_relative_readme");
  Click(WaitButton(main, L"Next"));
  HWND accept = WaitButton(main, L"I accept the licence agreement");
  ASSERT_NE(accept, nullptr);
  EXPECT_TRUE(visibleText(L"The demo licence of the relative test."));
  EXPECT_FALSE(visibleText(L"is missing"));
  Sleep(300);
  Shot(main, L"run_relative_licence");
  Click(CloseButton(main));
  EXPECT_EQ(run.ExitCode(), 0u);
}

TEST(RunStages, RefusedLicenceEndsWithEight) {
  std::wstring dir = DemoDist(L"exit_licence");
  base::WriteTextFile(dir + L"license.txt", L"Licence\r\n", base::TTextEncoding::Ansi);
  // The licence line goes directly behind the section header, which places it in [Setup] whatever
  // follows. With the welcome page off, the licence is the first page to appear.
  EditIni(dir + L"ZELVAR.INI", {{L"EnableWelcomeDlg=1", L"EnableWelcomeDlg=0"},
                                {L"[Setup]\r\n", L"[Setup]\r\nLicenseText=license.txt\r\n"}});
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  HWND next = WaitButton(main, L"I do not accept");
  ASSERT_NE(next, nullptr);
  // Refusing only opens a question. The process goes on until that is answered with Yes, and then
  // ends with code 8.
  Click(next);
  HWND dlg = WaitDialog(run.Pid());
  ASSERT_NE(dlg, nullptr);
  EXPECT_NE(DialogText(dlg).find(L"Quit the installation?"), std::wstring::npos);
  ASSERT_TRUE(AnswerDialog(dlg, L"Yes"));
  EXPECT_EQ(run.ExitCode(), 8u);
  EXPECT_EQ(MissingInOrder(ReadLog(dir), {L"EULA not assepted.", FatalLine}), L"");
}

TEST(RunStages, CloseBeforeTheRunEndsWithZero) {
  std::wstring dir = DemoDist(L"exit_close_before");
  // Without the closing question the click on Close ends the program directly, and no dialog has
  // to be answered.
  EditIni(dir + L"ZELVAR.INI", {{L"EnableCloseMsg=1", L"EnableCloseMsg=0"}});
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  // An enabled Next button shows that the first page is ready, so the close comes from a waiting
  // page and not from the middle of the start-up.
  ASSERT_NE(WaitButton(main, L"Next"), nullptr);
  HWND close = CloseButton(main);
  ASSERT_NE(close, nullptr);
  Click(close);
  EXPECT_EQ(run.ExitCode(), 0u);
  std::wstring log = ReadLog(dir);
  // Two lines tell the two endings apart: "cancelled" goes with a close before any run and code 0,
  // "terminated" with a close during a run and code 6.
  EXPECT_NE(log.find(L"Installation is cancelled manually!!!"), std::wstring::npos);
  EXPECT_EQ(log.find(L"Installation is terminated manually!!!"), std::wstring::npos);
}

// A set whose only program waits long; its command is the sleeper beside the set.
std::wstring SleeperDist(const std::wstring& name, const std::wstring& setupLines, int seconds) {
  TDistOptions opt;
  // The extra lines land at the end of [Setup] and each must bring its own line break; without it
  // the [Preinstall] header would be joined to the last value. The sleeper gets the number of
  // seconds as its argument.
  opt.config = L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\n" +
               setupLines +
               L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nTools=Tools\r\n[Installitem_00001]"
               L"\r\nGroup=Tools\r\nCaption=Long "
               L"setup\r\nCommand1=sleeper32.exe " +
               base::IntToStr(seconds) + L"\r\nDefault=1\r\n";
  std::wstring dir = MakeDist(name, opt);
  base::ForceDirectories(dir + L"temp\\");
  // Clears what an earlier test run left in the same folder, so that the log and the state file
  // seen later belong to this run.
  DeleteFileW(StateFile(dir).c_str());
  DeleteFileW((dir + L"install.log").c_str());
  CopyFileW((DistDir() + L"..\\fixtures\\sleeper32.exe").c_str(), (dir + L"sleeper32.exe").c_str(), FALSE);
  EditIni(dir + L"skin\\skin.ini", {{L"DemoWaitTime=1", L"DemoWaitTime=0"}});
  return dir;
}

TEST(RunStages, CloseDuringTheRunEndsTheProgramAndWithSix) {
  std::wstring dir = SleeperDist(L"exit_close_during", L"EnableCloseMsg=0\r\n", 60);
  WriteAnswers(dir, {1});
  TZelvar run(dir, L"/force");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  // The close has to arrive while the installer waits for its program, so the test first makes
  // sure that the sleeper is running.
  ASSERT_TRUE(WaitFor([] { return ProcessRuns(L"sleeper32.exe"); }, 15000));
  Shot(main, L"run_close_during");
  HWND close = CloseButton(main);
  ASSERT_NE(close, nullptr);
  DWORD start = GetTickCount();
  Click(close);
  // The sleeper would run for 60 s, but this waits no longer than 15 s. An installer that let its
  // program finish first would give 1000 here instead of 6.
  EXPECT_EQ(run.ExitCode(), 6u);
  EXPECT_LT(GetTickCount() - start, 20000u);
  // The program is checked as well as the installer: a sleeper left alive would mean that only the
  // window went away.
  EXPECT_TRUE(WaitFor([] { return !ProcessRuns(L"sleeper32.exe"); }, 5000));
  std::wstring log = ReadLog(dir);
  EXPECT_EQ(MissingInOrder(log, {L"--- begin ---", L"Installation is terminated manually!!!"}), L"");
  EXPECT_EQ(log.find(L"Post-install task"), std::wstring::npos);
}

// Unattended and without EnableUserInput: neither the Skip button nor the
// tray menu's Skip and Exit can stop the run at any point.
TEST(RunStages, UnattendedRunWithoutUserInputCannotBeSkippedOrClosed) {
  // Six seconds leave time to try the buttons and the tray menu while the program runs, and still
  // let the run finish by itself with code 0.
  std::wstring dir = SleeperDist(L"force_locked", L"EnableUserInput=0\r\nEnableCloseMsg=0\r\n", 6);
  WriteAnswers(dir, {1});
  TZelvar run(dir, L"/force");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitFor([] { return ProcessRuns(L"sleeper32.exe"); }, 15000));
  // Looked up without waiting for it to be enabled, because being disabled is what is expected
  // here.
  HWND skip = ButtonByText(main, L"Skip");
  ASSERT_NE(skip, nullptr);
  EXPECT_FALSE(IsWindowEnabled(skip));
  HWND close = CloseButton(main);
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(IsWindowEnabled(close));
  // The tray menu: its Skip and Exit items are greyed.
  PostMessageW(main, TrayCallbackMsg, TrayIconId, WM_RBUTTONDOWN);
  // #32768 is the class Windows gives to its popup menus. The posted message above imitates the
  // notice the shell sends for a right click on the tray icon.
  HWND menu = dlgtest::WaitForWindow(run.Pid(), 0, L"#32768", 5000);
  ASSERT_NE(menu, nullptr);
  // Greyed in the picture; chosen with the keyboard, the last item (Exit)
  // does nothing.
  Sleep(300);
  Shot(menu, L"run_locked_tray_menu");
  PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  Sleep(300);
  // Choosing a greyed item can leave the menu open; Escape then closes it before the buttons are
  // tried.
  if (IsWindowVisible(menu)) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  // Nor do the buttons themselves.
  Click(close);
  Click(skip);
  EXPECT_EQ(run.ExitCode(30000), 0u);
  std::wstring log = ReadLog(dir);
  // This ending is shared by the "cancelled" and the "terminated" line, so one search rules out
  // both.
  EXPECT_EQ(log.find(L"manually!!!"), std::wstring::npos);
  EXPECT_EQ(MissingInOrder(log, {L"--- end ---", L"Total Programs Succesfullu installed: 1"}), L"");
}

TEST(RunStages, UnattendedTestRunOfTheDemoNeedsNoClick) {
  std::wstring dir = DemoDist(L"force_demo");
  WriteAnswers(dir, {5, 3, 2, 1, 4});
  TZelvar run(dir, L"/force /test");
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.ExitCode(60000), 0u);
  EXPECT_EQ(FindZelvarWindow(run.Pid(), true), nullptr);
  std::wstring log = ReadLog(dir);
  // The selection summary, then every program between its banners in group
  // and list order, then the totals.
  EXPECT_EQ(MissingInOrder(log, {L"Load unattendet file from:",
                                 L"Selected Program",
                                 L"Demo Archiver 2.4",
                                 L"Demo Viewer x64 3.0",
                                 L"Demo Notepad 7.1",
                                 L"Demo Player 5.2",
                                 L"Demo Codecs Pack 18",
                                 L"Pre-install task",
                                 L"Demo Archiver 2.4\r\n--- begin ---",
                                 L"--- end ---",
                                 L"Demo Viewer x64 3.0\r\n--- begin ---",
                                 L"--- end ---",
                                 L"Demo Notepad 7.1\r\n--- begin ---",
                                 L"--- end ---",
                                 L"Demo Player 5.2\r\n--- begin ---",
                                 L"--- end ---",
                                 L"Demo Codecs Pack 18\r\n--- begin ---",
                                 L"--- end ---",
                                 L"Post-install task",
                                 L"Total time:",
                                 L"Total Programs installed: 5",
                                 L"Total Programs Succesfullu installed: 5",
                                 L"Total Errors: 0",
                                 L"Log end at:"}),
            L"");
  EXPECT_EQ(CountOf(log, L"--- begin ---"), 5);
  // Each program's opening lines as the log has them: one empty line after
  // the banner and one after the detailed lines, never two.
  for (size_t at = log.find(L"--- begin ---"); at != std::wstring::npos;
       at = log.find(L"--- begin ---", at + 1)) {
    size_t shot = log.find(L"\r\n", at) + 2;
    EXPECT_EQ(log.compare(shot, 17, L"\r\nShot file name "), 0) << base::WideToUtf8(log.substr(at, 200));
    size_t big = log.find(L"ImageId in big list ", at);
    ASSERT_NE(big, std::wstring::npos);
    size_t end = log.find(L"\r\n", big);
    EXPECT_EQ(log.compare(end, 4, L"\r\n\r\n"), 0);
    EXPECT_NE(log.compare(end + 4, 2, L"\r\n"), 0) << base::WideToUtf8(log.substr(big, 200));
  }
  EXPECT_FALSE(base::FileExists(StateFile(dir)));
}

TEST(RunStages, RebootNeedStopsTheRunAndTheTestResumeFinishesIt) {
  TDistOptions opt;
  // Two programs in two groups: the first asks for a reboot, the second stands in the later group
  // and must therefore wait for the resumed run.
  opt.config =
      L"[Common_Info]\r\nVer=2.1\r\nAuthor=reboot "
      L"test\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\n"
      L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nFirst=before the reboot\r\nSecond=after it\r\n"
      L"[Installitem_00001]\r\nGroup=First\r\nCaption=Needs a "
      L"reboot\r\nCommand1=sleeper32.exe\r\nRebootNeed=1\r\n"
      L"Default=1\r\n[Installitem_00002]\r\nGroup=Second\r\nCaption=After the "
      L"reboot\r\nCommand1=sleeper32.exe\r\n"
      L"Default=1\r\n";
  std::wstring dir = MakeDist(L"reboot_test", opt);
  CopyFileW((DistDir() + L"..\\fixtures\\sleeper32.exe").c_str(), (dir + L"sleeper32.exe").c_str(), FALSE);
  base::ForceDirectories(dir + L"temp\\");
  DeleteFileW(StateFile(dir).c_str());
  DeleteFileW((dir + L"install.log").c_str());
  EditIni(dir + L"skin\\skin.ini", {{L"DemoWaitTime=1", L"DemoWaitTime=0"}});
  WriteAnswers(dir, {1, 2});
  TZelvar run(dir, L"/force /test");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  // The resume countdown page, before the first instance ends.
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Items sheduled reboot!"); }, 20000));
  Sleep(300);
  Shot(main, L"run_resume_countdown");
  EXPECT_EQ(run.ExitCode(20000), 0u);
  // The resumed run is a process of its own, which the handle in run does not follow. The log
  // shared by both instances is what tells when the second one has finished.
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Log end at:"); }, 40000));
  std::wstring log = ReadLog(dir);
  // The later group waited for the resumed run.
  EXPECT_GT(log.find(L"After the reboot\r\n--- begin"), log.find(L"Log restarted at:"));
  EXPECT_EQ(
      MissingInOrder(log, {L"Log started at:", L"Needs a reboot\r\n--- begin ---", L"Items sheduled reboot!",
                           L"--- end ---", L"Log restarted at:", L"/rest /ini:", L"/test /nomutex",
                           L"Previev InstallLog loadet from:", L"After the reboot\r\n--- begin ---",
                           L"--- end ---", L"Post-install task", L"Total time: 0:00:",
                           L"Total Programs Succesfullu installed: 2", L"Log end at:"}),
      L"");
  // The program that asked for the reboot was done before it, so the resumed run must not start it
  // again.
  EXPECT_EQ(CountOf(log, L"Needs a reboot\r\n--- begin ---"), 1);
  // Polled, because the second process may still be cleaning up after it has written the end of
  // its log.
  EXPECT_TRUE(WaitFor([&] { return !base::FileExists(StateFile(dir)); }, 5000));
}

struct TOtherWindow {
  DWORD notPid;
  HWND found;
};

BOOL CALLBACK MatchOtherMainWindow(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<TOtherWindow*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == f->notPid || pid == GetCurrentProcessId() || !IsWindowVisible(w) ||
      dlgtest::ClassOf(w) != L"ZelvarForm" || (GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
    return TRUE;
  f->found = w;
  return FALSE;
}

// The main window of another installer process than the one given.
HWND OtherMainWindow(DWORD notPid) {
  TOtherWindow f{notPid, nullptr};
  EnumWindows(MatchOtherMainWindow, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

// The "h:mm:ss" after the label in the log (an "AM" or "PM" after it counts),
// as seconds of the day; -1 without the label.
int SecondsOfDayAfter(const std::wstring& log, const std::wstring& label) {
  size_t at = log.find(label);
  if (at == std::wstring::npos) return -1;
  int h = 0, m = 0, sec = 0;
  wchar_t half[3] = {};
  int n = swscanf(log.c_str() + at + label.size(), L"%d:%d:%d %2l[APM]", &h, &m, &sec, half);
  if (n < 3) return -1;
  if (n == 4 && half[0] == L'P' && h < 12) h += 12;
  if (n == 4 && half[0] == L'A' && h == 12) h = 0;
  return h * 3600 + m * 60 + sec;
}

// A person's run through a reboot: the first instance ends on the resume
// countdown, the resumed one (started by the test mode itself) goes on with
// the later group and stays on its finish page, whose help is its own.
TEST(RunStages, ResumedRunShowsItsOwnPagesToTheFinish) {
  TDistOptions opt;
  opt.config =
      L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\n"
      L"EnableCloseMsg=0\r\nEnableWelcomeDlg=0\r\nAutoClose=0\r\n"
      L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nFirst=before the reboot\r\nSecond=after it\r\n"
      L"[Installitem_00001]\r\nGroup=First\r\nCaption=Needs a reboot\r\nCommand1=sleeper32.exe 3\r\n"
      L"RebootNeed=1\r\nDefault=1\r\n"
      L"[Installitem_00002]\r\nGroup=Second\r\nCaption=After the reboot\r\nDescription=The program that "
      L"waited\r\nCommand1=sleeper32.exe 4\r\nDefault=1\r\n"
      L"[Installitem_00003]\r\nGroup=Second\r\nCaption=Last of "
      L"all\r\nCommand1=sleeper32.exe\r\nDefault=1\r\n";
  std::wstring dir = MakeDist(L"resume_pages", opt);
  CopyFileW((DistDir() + L"..\\fixtures\\sleeper32.exe").c_str(), (dir + L"sleeper32.exe").c_str(), FALSE);
  base::ForceDirectories(dir + L"temp\\");
  DeleteFileW(StateFile(dir).c_str());
  DeleteFileW((dir + L"install.log").c_str());
  EditIni(dir + L"skin\\skin.ini", {{L"DemoWaitTime=1", L"DemoWaitTime=2"}});
  TZelvar run(dir, L"/test /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  Click(WaitButton(main, L"Next"));
  Click(WaitButton(main, L"Install"));
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Items sheduled reboot!"); }, 20000));
  // The restart page disables the close button.
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(CloseButton(main)); }, 10000));
  Sleep(300);
  Shot(main, L"run_resume_1_restarting");
  EXPECT_EQ(run.ExitCode(20000), 0u);
  HWND resumed = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (resumed = OtherMainWindow(run.Pid())) != nullptr; }, 20000));
  DWORD pid = 0;
  GetWindowThreadProcessId(resumed, &pid);
  base::THandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid));
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"After the reboot\r\n--- begin ---"); }, 20000));
  Sleep(700);
  Shot(resumed, L"run_resume_2_continuing");
  HWND finish = WaitButton(resumed, L"Finish", 30000);
  ASSERT_NE(finish, nullptr);
  Sleep(500);
  Shot(resumed, L"run_resume_3_finish");
  RECT r;
  GetClientRect(resumed, &r);
  Click(ButtonAt(resumed, r.right - 50, 22));  // the help button
  HWND help = WaitDialog(pid);
  ASSERT_NE(help, nullptr);
  EXPECT_NE(DialogText(help).find(L"Finished."), std::wstring::npos) << base::WideToUtf8(DialogText(help));
  EXPECT_TRUE(ConfirmDialog(help));
  Click(finish);
  EXPECT_EQ(WaitForSingleObject(process.get(), 15000), WAIT_OBJECT_0);
  std::wstring log = ReadLog(dir);
  // The total time is the whole run's, from the first instance's start, the
  // part before the reboot and the restart included.
  const int started = SecondsOfDayAfter(log, L"Starts install process at: ");
  const int ended = SecondsOfDayAfter(log, L"Install process end at: ");
  ASSERT_GE(started, 0);
  ASSERT_GE(ended, started + 3);
  const int total = SecondsOfDayAfter(log, L"Total time: ");
  EXPECT_NEAR(total, ended - started, 1);
  EXPECT_EQ(MissingInOrder(log, {L"Starts install process at: ", L"Needs a reboot\r\n--- begin ---",
                                 L"Log restarted at:", L"After the reboot\r\n--- begin ---",
                                 L"Last of all\r\n--- begin ---", L"Total Programs Succesfullu installed: 3",
                                 L"Log end at:"}),
            L"");
}

TEST(RunStages, AutoStartCountdownStartsTheRunByItself) {
  std::wstring dir = DemoDist(L"countdown_auto");
  EditIni(dir + L"ZELVAR.INI", {{L"DefaultTimer=0", L"DefaultTimer=1"}});
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  // Nothing is clicked in this test. An end with code 0 within the minute is possible only when
  // the countdown started the run and the window closed by itself.
  EXPECT_EQ(run.ExitCode(60000), 0u);
  EXPECT_EQ(MissingInOrder(ReadLog(dir),
                           {L"Wait time is out. Start install to default settings", L"Pre-install task",
                            L"Demo Archiver 2.4\r\n--- begin ---", L"Log end at:"}),
            L"");
}

// A set far too large to be read within its countdown, whose selection each
// load-time rule changes: the preset selects the programs that are off by
// default and clears those that are on; the 32-bit-only ones go on a 64-bit
// system. The programs show a thousand icons of one icon file and check for
// a tag file beside the set: seconds of reading.
std::wstring LargeCountdownSet(int programs, int groups) {
  std::wstring ini =
      L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\n"
      L"EnableWelcomeDlg=1\r\nEnablePresetsPage=1\r\nDefaultPreset=1\r\nDefaultTimer=1\r\nEnableCloseMsg="
      L"0\r\n"
      L"[Preinstall]\r\n[Postinstall]\r\n[SoftwarePreSets]\r\n1=Chosen##\r\n2=Other##\r\n[SoftwareGroup]\r\n";
  for (int g = 1; g <= groups; ++g)
    ini += L"G" + base::IntToStr(g) + L"=Group " + base::IntToStr(g) + L"\r\n";
  for (int n = 1; n <= programs; ++n) {
    wchar_t section[40];
    swprintf(section, 40, L"[Installitem_%05d]\r\n", n);
    // Keep: in the preset, off by default; Off: on by default, not in the
    // preset; Old: 32-bit systems only.
    const wchar_t* kind = n % 4 == 0 ? L"Off" : n % 4 == 1 ? L"Old" : L"Keep";
    ini += section;
    ini += L"Group=G" + base::IntToStr((n - 1) % groups + 1) + L"\r\nCaption=" + kind + L" " +
           base::IntToStr(n) +
           L"\r\nCommand1=setup.exe\r\nVisibleInPresets=1;2;\r\nCheckTagFile=tag.txt\r\nIconFile=notepad."
           L"ico\r\nIconNumber=" +
           base::IntToStr(n % 1000) + L"\r\n";
    if (n % 4 == 0)
      ini += L"Default=1\r\nPresets=2;\r\n";
    else if (n % 4 == 1)
      ini += L"Default=1\r\nPresets=1;\r\nWinBits=x86\r\n";
    else
      ini += L"Default=0\r\nPresets=1;\r\n";
    if (n % 4 == 3) {
      wchar_t depends[40];
      swprintf(depends, 40, L"Depends=Installitem_%05d\r\n", n - 1);
      ini += depends;
    }
  }
  return ini;
}

// The countdown ends long before the programs are read: the run waits for
// the whole selection, and the log lists exactly what the rules chose.
TEST(RunStages, CountdownEndingDuringTheReadingWaitsForTheWholeSelection) {
  TDistOptions opt;
  opt.config = LargeCountdownSet(40000, 400);
  std::wstring dir = MakeDist(L"countdown_large", opt);
  base::WriteTextFile(dir + L"tag.txt", L"tag\r\n", base::TTextEncoding::Ansi);
  CopyFileW((DemoSource() + L"Programs\\Notepad\\notepad.ico").c_str(), (dir + L"notepad.ico").c_str(),
            FALSE);
  base::ForceDirectories(dir + L"temp\\");
  DeleteFileW((dir + L"install.log").c_str());
  DeleteFileW(StateFile(dir).c_str());
  const DWORD start = GetTickCount();
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Pre-install task"); }, 240000));
  const DWORD waited = GetTickCount() - start;
  std::wstring log = ReadLog(dir);
  const size_t from = log.find(L"Selected Program"), to = log.find(L"Pre-install task");
  ASSERT_NE(from, std::wstring::npos);
  const std::wstring selection = log.substr(from, to - from);
  EXPECT_NE(selection.find(L"Selected: 20000 programs in 200 groups"), std::wstring::npos);
  EXPECT_EQ(CountOf(selection, L"\r\nKeep "), 20000);
  EXPECT_EQ(CountOf(selection, L"\r\nOld "), 0);
  EXPECT_EQ(CountOf(selection, L"\r\nOff "), 0);
  EXPECT_EQ(
      MissingInOrder(log, {L"Wait time is out. Start install to default settings", L"Selected Program"}),
      L"");
  // A one-second countdown: the run began only once the reading was done.
  EXPECT_GT(waited, 3000u);
}

// The finish page over the log of a run of 6,000 programs that followed a
// short earlier run: the window answers within a second all the while its
// log view fills, and the view opens at the last run's start.
TEST(RunStages, FinishPageOverALongLogAnswersWhileItsViewFills) {
  std::wstring dir = DemoDist(L"finish_long_log");
  std::wstring log =
      L"Zelvar Installer V1.0.0.0\r\n\r\n*** Log started at: 1/3/2027 9:00:00 AM ***\r\n\r\nAn earlier "
      L"run\r\n\r\nZelvar Installer V1.0.0.0\r\n\r\n*** Log started at: 1/4/2027 10:00:00 AM ***\r\n\r\n";
  const int lastStart = 8;  // the line of the last run's start
  for (int n = 1; n <= 6000; ++n) {
    const std::wstring num = base::IntToStr(n);
    log += L"\r\n10:00:00 Program " + num + L" 1.0\r\n--- begin ---\r\n\r\n  Command1: \"Z:\\dist\\setup" +
           num + L".exe\" /S\r\n  Exit Code: 0\r\n  Registry file: Z:\\dist\\program" + num +
           L".reg\r\n  Registry file imported.\r\n\r\n--- end ---\r\n";
  }
  log += L"\r\nTotal Programs installed: 6000\r\n";
  const int lines = CountOf(log, L"\r\n");
  ASSERT_TRUE(base::WriteFileBytesAtomic(
      dir + L"install.log", std::string(reinterpret_cast<const char*>(log.data()), log.size() * 2)));
  TZelvar run(dir, L"/demo:14 /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  HWND view = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const auto& c : dlgtest::ChildrenOf(main))
          if (c.className.find(L"RichEdit") != std::wstring::npos && IsWindowVisible(c.wnd) &&
              SendMessageW(c.wnd, WM_GETTEXTLENGTH, 0, 0) > 0)
            view = c.wnd;
        return view != nullptr;
      },
      15000));
  DWORD start = GetTickCount(), slowest = 0;
  for (;;) {
    const DWORD sent = GetTickCount();
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer))
        << "the window did not answer within 1 s";
    slowest = std::max(slowest, GetTickCount() - sent);
    if (SendMessageW(view, EM_GETLINECOUNT, 0, 0) >= lines) break;
    ASSERT_LT(GetTickCount() - start, 120000u) << "the log view was not filled";
    Sleep(20);
  }
  EXPECT_LT(slowest, 1000u);
  // Two lines above the banner: the run's title.
  EXPECT_EQ(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), lastStart - 2);
  Shot(main, L"run_finish_long_log");
}

TEST(RunStages, AClickStopsTheCountdown) {
  std::wstring dir = DemoDist(L"countdown_stop");
  EditIni(dir + L"ZELVAR.INI",
          {{L"DefaultTimer=0", L"DefaultTimer=30"}, {L"EnableCloseMsg=1", L"EnableCloseMsg=0"}});
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitButton(main, L"Next"), nullptr);
  // The welcome page with its buttons, its countdown's figures changing.
  EXPECT_EQ(ButtonByText(main, L"Back"), nullptr);
  for (const wchar_t* b : {L"Read me", L"Program folder"})
    EXPECT_NE(ButtonByText(main, b), nullptr) << base::WideToUtf8(b);
  EXPECT_TRUE(PageChanges(main, 2500)) << "the countdown does not run";
  EXPECT_FALSE(LogHas(dir, L"Wait timer stopped."));
  Shot(main, L"run_countdown");
  PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 300));
  PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(100, 300));
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Wait timer stopped. Use manually select mode."); }, 5000));
  // The same page stays, its figures stand still, and Next waits for a click.
  EXPECT_FALSE(PageChanges(main, 1500)) << "the countdown still runs";
  EXPECT_EQ(ButtonByText(main, L"Back"), nullptr);
  EXPECT_NE(ButtonByText(main, L"Read me"), nullptr);
  HWND next = ButtonByText(main, L"Next");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(IsWindowEnabled(next));
  Shot(main, L"run_countdown_stopped");
  Click(CloseButton(main));
  EXPECT_EQ(run.ExitCode(), 0u);
  EXPECT_EQ(ReadLog(dir).find(L"Pre-install task"), std::wstring::npos);
}

// A click on the program tree while the countdown runs: the run waits for
// the user, and the quick-selection buttons come up beside the tree.
TEST(RunStages, AClickOnTheTreeStopsTheCountdownAndShowsTheQuickSelection) {
  std::wstring dir = DemoDist(L"countdown_tree");
  EditIni(dir + L"ZELVAR.INI", {{L"EnableCloseMsg=1", L"EnableCloseMsg=0"},
                                {L"EnableWelcomeDlg=1", L"EnableWelcomeDlg=0"},
                                {L"EnablePresetsPage=1", L"EnablePresetsPage=0"},
                                {L"DefaultTimer=0", L"DefaultTimer=30"}});
  TZelvar run(dir, L"/test /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitButton(main, L"Next"), nullptr);
  const dlgtest::ChildWindow* tree = nullptr;
  auto kids = dlgtest::ChildrenOf(main);
  for (const auto& c : kids)
    if (c.className == L"SysTreeView32" && IsWindowVisible(c.wnd)) tree = &c;
  ASSERT_NE(tree, nullptr);
  const wchar_t* quick[] = {L"All", L"None", L"Defaults"};
  for (const wchar_t* q : quick) EXPECT_EQ(ButtonByText(main, q), nullptr) << base::WideToUtf8(q);
  Sleep(700);
  Shot(main, L"run_tree_countdown");
  // On the caption of the first row, where a click neither toggles nor expands.
  PostMessageW(tree->wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 8));
  PostMessageW(tree->wnd, WM_LBUTTONUP, 0, MAKELPARAM(120, 8));
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Wait timer stopped. Use manually select mode."); }, 5000));
  for (const wchar_t* q : quick) {
    SCOPED_TRACE(base::WideToUtf8(q));
    HWND b = WaitButton(main, q, 3000);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(IsWindowEnabled(b));
  }
  Sleep(300);
  Shot(main, L"run_tree_countdown_stopped");
  Click(CloseButton(main));
  EXPECT_EQ(run.ExitCode(), 0u);
  EXPECT_EQ(ReadLog(dir).find(L"Pre-install task"), std::wstring::npos);
}

TEST(RunStages, F10SavesAJpegOfTheWindow) {
  std::wstring dir = DemoDist(L"f10_shot");
  EditIni(dir + L"skin\\skin.ini", {{L"MakeShotsEnable=0", L"MakeShotsEnable=1"}});
  WIN32_FIND_DATAW fd;
  for (HANDLE h = FindFirstFileW((dir + L"Shots_*").c_str(), &fd); h != INVALID_HANDLE_VALUE;
       h = INVALID_HANDLE_VALUE) {
    do DeleteFileW((dir + fd.cFileName).c_str());
    while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  TZelvar run(dir, L"/test /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitButton(main, L"Next"), nullptr);
  Sleep(500);
  PostMessageW(main, WM_KEYDOWN, VK_F10, 0);
  std::wstring found;
  ASSERT_TRUE(WaitFor(
      [&] {
        HANDLE h = FindFirstFileW((dir + L"Shots_*.jpg").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return false;
        found = fd.cFileName;
        FindClose(h);
        return true;
      },
      5000));
  std::string bytes;
  ASSERT_TRUE(base::ReadFileBytes(dir + found, bytes));
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  // The name begins with today's date in the user's short format, less what
  // a file name cannot hold ("1/4/2027" gives "142027", "04.01.2027"
  // "04012027").
  wchar_t date[80] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80);
  std::wstring digits;
  for (const wchar_t* c = date; *c; ++c)
    if (iswdigit(*c)) digits += *c;
  ASSERT_GE(digits.size(), 6u) << base::WideToUtf8(date);
  EXPECT_EQ(found.rfind(L"Shots_" + digits, 0), 0u) << base::WideToUtf8(found);
  CopyFileW((dir + found).c_str(), (ProgramDir() + L"shots\\run_f10.jpg").c_str(), FALSE);
}

// A person's run: every page clicked through from the welcome page to the
// finish page, a screenshot of each stage.
TEST(RunStages, AttendedRunDrivenByClicks) {
  std::wstring dir = DemoDist(L"attended", 1);
  // With automatic closing off, the finish page stays until its button is pressed; otherwise the
  // window could be gone before the picture is taken.
  EditIni(dir + L"ZELVAR.INI", {{L"AutoClose=1", L"AutoClose=0"}});
  TZelvar run(dir, L"/test /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  struct TPage {
    const wchar_t* shot;
    const wchar_t* next;
  } pages[] = {{L"run_1_welcome", L"Next"}, {L"run_2_presets", L"Next"}, {L"run_3_tree", nullptr}};
  for (const TPage& p : pages) {
    SCOPED_TRACE(base::WideToUtf8(p.shot));
    HWND next = WaitButton(main, L"Next");
    ASSERT_NE(next, nullptr);
    Sleep(700);
    Shot(main, p.shot);
    // The tree is the last entry and has no button to press: the loop stops there, with the page
    // still open for the selection steps that follow.
    if (!p.next) break;
    Click(next);
    Sleep(300);
  }
  // None selected: the summary offers no installation; back on the tree the
  // defaults come back.
  HWND none = WaitButton(main, L"None");
  ASSERT_NE(none, nullptr);
  Click(none);
  Sleep(200);
  Click(WaitButton(main, L"Next"));
  // Waits for the button to show, not to be enabled. With nothing selected it stays disabled, and
  // WaitButton would use up its whole time.
  ASSERT_TRUE(WaitFor([&] { return ButtonByText(main, L"Install") != nullptr; }, 10000));
  Sleep(300);
  EXPECT_FALSE(IsWindowEnabled(ButtonByText(main, L"Install")));
  Shot(main, L"run_4_summary_none");
  Click(WaitButton(main, L"Back"));
  HWND defaults = WaitButton(main, L"Defaults");
  ASSERT_NE(defaults, nullptr);
  Click(defaults);
  Sleep(200);
  Click(WaitButton(main, L"Next"));
  HWND install = WaitButton(main, L"Install");
  ASSERT_NE(install, nullptr);
  Sleep(700);
  Shot(main, L"run_4_summary");
  Click(install);
  // The run stages follow by themselves; each pauses a second in test mode.
  const struct {
    const wchar_t* logText;
    const wchar_t* shot;
  } stages[] = {{L"*** Pre-install task", L"run_5_preinstall"},
                {L"--- begin ---", L"run_6_install"},
                {L"*** Post-install task", L"run_7_postinstall"}};
  for (const auto& s : stages) {
    SCOPED_TRACE(base::WideToUtf8(s.shot));
    // Each stage is recognised by its log line. The pause of 1 given to DemoDist keeps the stage
    // on screen long enough for the picture taken 300 ms later.
    ASSERT_TRUE(WaitFor([&] { return LogHas(dir, s.logText); }, 30000));
    Sleep(300);
    Shot(main, s.shot);
  }
  HWND finish = WaitButton(main, L"Finish", 30000);
  ASSERT_NE(finish, nullptr);
  Sleep(700);
  Shot(main, L"run_8_finish");
  Click(finish);
  EXPECT_EQ(run.ExitCode(), 0u);
  std::wstring log = ReadLog(dir);
  EXPECT_EQ(MissingInOrder(log, {L"Selected Preset: Standard", L"Demo Archiver 2.4\r\n--- begin ---",
                                 L"Total Programs Succesfullu installed: 3", L"Log end at:"}),
            L"");
  EXPECT_FALSE(base::FileExists(StateFile(dir)));
}

// The set leaves the window open at the end (AutoClose 0); the user ticks
// "Close the installer" on the summary, and the run closes it by itself.
TEST(RunStages, CloseTickedOnTheSummaryClosesTheFinishedRun) {
  std::wstring dir = DemoDist(L"summary_close");
  EditIni(dir + L"ZELVAR.INI", {{L"AutoClose=1", L"AutoClose=0"},
                                {L"EnableWelcomeDlg=1", L"EnableWelcomeDlg=0"},
                                {L"EnablePresetsPage=1", L"EnablePresetsPage=0"}});
  TZelvar run(dir, L"/test /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  Click(WaitButton(main, L"Next"));
  HWND close = WaitButton(main, L"Close the installer");
  ASSERT_NE(close, nullptr);
  Sleep(500);
  Shot(main, L"run_summary_nothing_ticked");
  Click(close);
  Sleep(300);
  Shot(main, L"run_summary_close_ticked");
  Click(WaitButton(main, L"Install"));
  EXPECT_EQ(run.ExitCode(60000), 0u);
  EXPECT_EQ(MissingInOrder(ReadLog(dir), {L"Demo Archiver 2.4\r\n--- begin ---", L"Log end at:"}), L"");
}

// The page shown, told apart by the buttons only it has.
std::wstring PageOf(HWND main) {
  if (ButtonByText(main, L"I accept the licence agreement")) return L"licence";
  if (ButtonByText(main, L"None")) return L"tree";
  if (ButtonByText(main, L"Install")) return L"summary";
  if (ButtonByText(main, L"Back")) return L"presets";
  return ButtonByText(main, L"Next") ? L"first" : L"";
}

// Without the welcome page the first stage is the licence, else the presets,
// else the tree; Back from a tree with nothing before it stays there.
TEST(RunStages, FirstStageFollowsTheSetupValues) {
  // In the first row both pages are switched on and the licence wins. In the second the presets
  // page is itself the first one, so it has no Back button and PageOf calls it "first", not
  // "presets".
  const struct {
    const wchar_t* name;
    bool licence, presets;
    const wchar_t* page;
  } cases[] = {{L"licence", true, true, L"licence"},
               {L"presets", false, true, L"first"},
               {L"tree", false, false, L"tree"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.name));
    std::wstring dir = DemoDist(std::wstring(L"first_") + c.name);
    EditIni(dir + L"ZELVAR.INI",
            {{L"EnableWelcomeDlg=1", L"EnableWelcomeDlg=0"},
             {L"EnableCloseMsg=1", L"EnableCloseMsg=0"},
             {L"EnablePresetsPage=1", c.presets ? L"EnablePresetsPage=1" : L"EnablePresetsPage=0"}});
    if (c.licence) {
      base::WriteTextFile(dir + L"license.txt", L"Licence\r\n", base::TTextEncoding::Ansi);
      EditIni(dir + L"ZELVAR.INI", {{L"[Setup]\r\n", L"[Setup]\r\nLicenseText=license.txt\r\n"}});
    }
    TZelvar run(dir, L"/test");
    ASSERT_TRUE(run.ok);
    HWND main = WaitMainWindow(run.Pid());
    ASSERT_NE(main, nullptr);
    // Any page will do here, so that a wrong first page fails the comparison below with its name
    // instead of running out of time.
    ASSERT_TRUE(WaitFor([&] { return !PageOf(main).empty(); }, 10000));
    Sleep(500);
    EXPECT_EQ(PageOf(main), c.page);
    Shot(main, std::wstring(L"run_first_") + c.name);
    if (std::wstring(c.page) == L"tree") {
      // Its Back button is hidden; pressed anyway, it leads nowhere.
      HWND back = nullptr;
      // Goes through all children directly, since ButtonByText passes over hidden buttons and this
      // one is expected to be hidden.
      for (const auto& k : dlgtest::ChildrenOf(main))
        if (k.text == L"Back") back = k.wnd;
      ASSERT_NE(back, nullptr);
      EXPECT_FALSE(IsWindowVisible(back));
      // Sent, not posted: the click has been handled when the call returns, so the page is not
      // compared too early.
      SendMessageW(back, BM_CLICK, 0, 0);
      Sleep(300);
      EXPECT_EQ(PageOf(main), L"tree");
    }
    Click(CloseButton(main));
    EXPECT_EQ(run.ExitCode(), 0u);
  }
}

// A person's run through the licence and, with no preset page, the tree,
// choosing a restart at the end: in test mode the countdown runs out, the
// choice is logged and the window only closes.
TEST(RunStages, AttendedRunWithLicenceChoosesARestart) {
  std::wstring dir = DemoDist(L"attended_licence");
  base::WriteTextFile(dir + L"license.txt", L"Demo licence\r\n\r\nUse it as you like.\r\n",
                      base::TTextEncoding::Ansi);
  EditIni(dir + L"ZELVAR.INI", {{L"EnableWelcomeDlg=1", L"EnableWelcomeDlg=0"},
                                {L"EnablePresetsPage=1", L"EnablePresetsPage=0"},
                                {L"[Setup]\r\n", L"[Setup]\r\nLicenseText=license.txt\r\n"}});
  // The restart countdown's 21 ticks take 2 s instead of 21.
  SetEnvironmentVariableW(L"ZELVAR_TEST_REBOOT_TICK", L"100");
  TZelvar run(dir, L"/test /w:800 /h:600");
  SetEnvironmentVariableW(L"ZELVAR_TEST_REBOOT_TICK", nullptr);
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  HWND accept = WaitButton(main, L"I accept the licence agreement");
  ASSERT_NE(accept, nullptr);
  ASSERT_NE(WaitButton(main, L"I do not accept"), nullptr);
  Click(accept);
  HWND next = WaitButton(main, L"Next");
  ASSERT_NE(next, nullptr);
  Sleep(500);
  Shot(main, L"run_licence_accepted");
  Click(next);
  ASSERT_TRUE(WaitFor([&] { return PageOf(main) == L"tree"; }, 10000));
  // Back from the tree leads to the licence, the only page before it.
  Click(WaitButton(main, L"Back"));
  ASSERT_TRUE(WaitFor([&] { return PageOf(main) == L"licence"; }, 10000));
  Click(WaitButton(main, L"Next"));
  ASSERT_TRUE(WaitFor([&] { return PageOf(main) == L"tree"; }, 10000));
  Click(WaitButton(main, L"Next"));
  HWND restart = WaitButton(main, L"Restart the computer");
  ASSERT_NE(restart, nullptr);
  Click(restart);
  Sleep(500);
  Shot(main, L"run_summary_restart");
  Click(WaitButton(main, L"Install"));
  ASSERT_TRUE(WaitFor([&] { return LogHas(dir, L"Reboot planned: Yes"); }, 60000));
  ASSERT_NE(WaitButton(main, L"Do not restart", 5000), nullptr);
  Shot(main, L"run_restart_countdown");
  // Then the window closes by itself; nothing restarts in a test run.
  EXPECT_EQ(run.ExitCode(15000), 0u);
  std::wstring log = ReadLog(dir);
  EXPECT_EQ(MissingInOrder(
                log, {L"Demo Archiver 2.4\r\n--- begin ---", L"Reboot planned: Yes", L"Power Off planned: No",
                      L"Total Programs Succesfullu installed: 3", L"Log end at:"}),
            L"");
  EXPECT_EQ(log.find(L"manually!!!"), std::wstring::npos);
}

// The text of the summary page: the visible memo that counts the selection.
std::wstring SummaryText(HWND main) {
  // The memo is recognised by its content, the "Selected:" count, and not by its window class. An
  // empty answer means that the text is not there yet.
  for (const auto& c : dlgtest::ChildrenOf(main))
    if (IsWindowVisible(c.wnd) && c.text.find(L"Selected:") != std::wstring::npos) return c.text;
  return L"";
}

// Made for polling: true only when the summary is up and its memo has been filled, so a page
// caught between the two states is asked again. The text is left untouched while another page
// shows.
bool OnSummary(HWND main, std::wstring& text) {
  if (PageOf(main) != L"summary") return false;
  text = SummaryText(main);
  return !text.empty();
}

// A preset ticked in the list and the tree's quick selection buttons: the
// summary lists what they chose, and the run installs it.
TEST(RunStages, PresetAndQuickSelectionShowOnTheSummaryAndInTheLog) {
  std::wstring dir = DemoDist(L"selection_summary");
  TZelvar run(dir, L"/test /w:800 /h:600");
  ASSERT_TRUE(run.ok);
  HWND main = WaitMainWindow(run.Pid());
  ASSERT_NE(main, nullptr);
  Click(WaitButton(main, L"Next"));
  ASSERT_TRUE(WaitFor([&] { return PageOf(main) == L"presets"; }, 10000));
  HWND list = nullptr;
  for (const auto& c : dlgtest::ChildrenOf(main))
    if (_wcsicmp(c.className.c_str(), L"ListBox") == 0 && IsWindowVisible(c.wnd)) list = c.wnd;
  ASSERT_NE(list, nullptr);
  RECT item{};
  // The list belongs to another process, yet the rectangle arrives here, because Windows carries
  // the data of its own list box messages across. Index 1 is the second line, and the rectangle is
  // in the list's client coordinates, as the posted clicks need.
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  // The check box of "Multimedia", at the line's left.
  LPARAM at = MAKELPARAM(item.left + 10, (item.top + item.bottom) / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  Sleep(500);
  Shot(main, L"run_preset_multimedia");
  Click(WaitButton(main, L"Next"));
  ASSERT_TRUE(WaitFor([&] { return PageOf(main) == L"tree"; }, 10000));
  // Each step starts on the tree and reads the summary, and the selection carries over from one to
  // the next. None empties it, All fills it again with 5 programs, and Defaults comes last because
  // its selection is the one installed.
  const struct {
    const wchar_t* button;  // nullptr: the preset as ticked
    std::vector<std::wstring> listed, missing;
  } steps[] = {
      {nullptr,
       {L"Demo Player 5.2", L"Demo Codecs Pack 18", L"Selected: 5 programs in 3 groups"},
       {L"Framework"}},
      {L"None", {L"Selected: 0"}, {L"Demo Archiver"}},
      // Only the programs the preset shows: the framework is not among them.
      {L"All", {L"Demo Player 5.2", L"Selected: 5 programs in 3 groups"}, {L"Framework"}},
      {L"Defaults", {L"Demo Archiver 2.4", L"Demo Player 5.2"}, {L"Framework"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button ? base::WideToUtf8(step.button) : "preset");
    if (step.button) {
      HWND b = WaitButton(main, step.button);
      ASSERT_NE(b, nullptr);
      Click(b);
      Sleep(300);
    }
    Click(WaitButton(main, L"Next"));
    std::wstring text;
    ASSERT_TRUE(WaitFor([&] { return OnSummary(main, text); }, 10000));
    for (const std::wstring& t : step.listed)
      EXPECT_NE(text.find(t), std::wstring::npos) << base::WideToUtf8(t) << "\n" << base::WideToUtf8(text);
    for (const std::wstring& t : step.missing)
      EXPECT_EQ(text.find(t), std::wstring::npos) << base::WideToUtf8(t) << "\n" << base::WideToUtf8(text);
    // The last step stays on the summary, where the Install button is; the others go back to the
    // tree for the next button.
    if (std::wstring(step.button ? step.button : L"") == L"Defaults") break;
    Click(WaitButton(main, L"Back"));
    ASSERT_TRUE(WaitFor([&] { return PageOf(main) == L"tree"; }, 10000));
  }
  Click(WaitButton(main, L"Install"));
  // The demo set closes the window by itself after the run, so no Finish button has to be pressed
  // here.
  EXPECT_EQ(run.ExitCode(60000), 0u);
  std::wstring log = ReadLog(dir);
  EXPECT_EQ(
      MissingInOrder(log, {L"Selected Preset: Multimedia", L"Demo Player 5.2", L"Pre-install task",
                           L"Demo Player 5.2\r\n--- begin ---", L"Total Programs Succesfullu installed: 5"}),
      L"");
  // The framework was not shown by the preset, so it must be missing from the whole log: from the
  // selection listed at the start as well as from the programs that ran.
  EXPECT_EQ(log.find(L"Demo Framework 4.8"), std::wstring::npos);
}

// ---- malformed inputs ----

void WriteBytes(const std::wstring& file, const std::string& bytes) {
  ASSERT_TRUE(base::WriteFileBytesAtomic(file, bytes)) << base::WideToUtf8(file);
}

std::string FileBytes(const std::wstring& file) {
  std::string b;
  base::ReadFileBytes(file, b);
  return b;
}

std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be32(uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// A PCM wave of the format block given, with a few bytes of sound.
std::string Wave(unsigned channels, uint32_t rate, unsigned align, unsigned bits) {
  std::string fmt = Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
  std::string body = "WAVEfmt " + Le32(16) + fmt + "data" + Le32(4) + std::string(4, '\0');
  return "RIFF" + Le32((uint32_t)body.size()) + body;
}

// An icon file of one PNG image whose header declares the size given.
std::string PngIcon(uint32_t w, uint32_t h) {
  std::string png = "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
                    std::string("\x08\x06\0\0\0", 5) + Be32(0) + Be32(0) + "IEND" + Be32(0xAE426082);
  return Le16(0) + Le16(1) + Le16(1) + std::string("\0\0\0\0", 4) + Le16(1) + Le16(32) +
         Le32((uint32_t)png.size()) + Le32(22) + png;
}

// A log file that names a file of the distribution that is no log of the
// installer: the file is left as it was, the run goes on without a log.
TEST(RunStages, LogNamingAFileThatIsNoLogIsRefusedAndTheFileKept) {
  std::wstring dir = DemoDist(L"log_foreign");
  EditIni(dir + L"ZELVAR.INI", {{L"DefaultTimer=0", L"DefaultTimer=1"}});
  ASSERT_TRUE(CopyFileW((DistDir() + L"Halvik.exe").c_str(), (dir + L"Halvik.exe").c_str(), FALSE));
  std::string shot = FileBytes(dir + L"Shots\\notepad.png");
  for (const wchar_t* name : {L"Halvik.exe", L"readme.txt", L"Programs\\Notepad\\install.cmd",
                              L"Programs\\Notepad\\notepad.reg", L"Shots\\notepad.png"}) {
    SCOPED_TRACE(base::WideToUtf8(name));
    std::string before = FileBytes(dir + name);
    ASSERT_FALSE(before.empty());
    TZelvar run(dir, L"/test \"/logfile:" + dir + name + L"\"");
    ASSERT_TRUE(run.ok);
    HWND dlg = WaitDialog(run.Pid());
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(DialogText(dlg).find(L"is not a log of this installer and is not overwritten"),
              std::wstring::npos)
        << base::WideToUtf8(DialogText(dlg));
    ASSERT_TRUE(ConfirmDialog(dlg));
    EXPECT_EQ(run.ExitCode(60000), 0u);
    EXPECT_EQ(FileBytes(dir + name), before);
  }
  // An earlier log of the installer is replaced by the next one.
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.ExitCode(60000), 0u);
  std::wstring first = ReadLog(dir);
  TZelvar again(dir, L"/test /preset:2");
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.ExitCode(60000), 0u);
  EXPECT_EQ(CountOf(ReadLog(dir), L"Log started at:"), 1);
  EXPECT_NE(ReadLog(dir).find(L"Selected Preset: Multimedia"), std::wstring::npos);
}

// Malformed skin sounds and icons of the set: each is skipped with a warning
// in the log, and the run ends as usual.
TEST(RunStages, MalformedSoundsAndIconsAreSkippedWithAWarning) {
  std::wstring dir = DemoDist(L"malformed_media");
  EditIni(dir + L"ZELVAR.INI", {{L"DefaultTimer=0", L"DefaultTimer=1"},
                                {L"[Setup]\r\n", L"[Setup]\r\nCommonIconLib=%SELF%\\huge.ico\r\n"}});
  EditIni(dir + L"skin\\skin.ini",
          {{L"BACKSOUND=", L"BACKSOUND=silent.wav"}, {L"DONE=done.wav", L"DONE=flat.wav"}});
  WriteBytes(dir + L"skin\\silent.wav", Wave(0, 22050, 2, 16));
  WriteBytes(dir + L"skin\\flat.wav", Wave(1, 22050, 1, 0));
  WriteBytes(dir + L"huge.ico", PngIcon(65535, 65535));
  WriteBytes(dir + L"Programs\\Archiver\\archiver.ico", PngIcon(65535, 65535));
  WriteBytes(dir + L"Programs\\Notepad\\notepad.ico", PngIcon(4096, 16));
  TZelvar run(dir, L"/test");
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.ExitCode(60000), 0u);
  std::wstring log = ReadLog(dir);
  for (const std::wstring& line :
       {L"silent.wav has 0 channels in its format; it is not played.",
        L"huge.ico holds a PNG image of 65535x65535 (image 1); the image is skipped.",
        L"archiver.ico holds a PNG image of 65535x65535 (image 1); the image is skipped.",
        L"notepad.ico holds a PNG image of 4096x16 (image 1); the image is skipped.", L"Log end at:"})
    EXPECT_NE(log.find(line), std::wstring::npos) << base::WideToUtf8(line);
  EXPECT_NE(log.find(L"Demo Archiver 2.4\r\n--- begin ---"), std::wstring::npos);
}

// Thousands of parameters: split once, the run starts and ends as with a few.
TEST(RunStages, ThousandsOfParametersStartAtOnce) {
  std::wstring dir = DemoDist(L"many_params");
  WriteAnswers(dir, {1});
  std::wstring args = L"/force /test";
  for (int i = 0; i < 3000; ++i) args += L" /x" + base::IntToStr(i);
  DWORD start = GetTickCount();
  TZelvar run(dir, args);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.ExitCode(60000), 0u);
  // 3,000 parameters once took more than 25 s to the first window.
  EXPECT_LT(GetTickCount() - start, 20000u);
  EXPECT_NE(ReadLog(dir).find(L"Log end at:"), std::wstring::npos);
}

}  // namespace
