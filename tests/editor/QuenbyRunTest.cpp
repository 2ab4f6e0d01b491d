// A project made in the real Quenby.exe, through its window under Xvfb, and
// then run by the real Zelvar.exe in test mode from an answers file. The
// program runs in a 64-bit prefix set to Windows 7.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "QuenbyDriver.h"
#include "QuenbyTestUtil.h"
#include "engine/ChkSumm.h"
#include "tests/support/Paths.h"

using namespace quenbytest;

namespace {

// The controls shown inside a box of the page, by its caption.
HWND Box(const Quenby& q, const std::wstring& caption) {
  // The caption must match exactly, including the blanks that many box captions carry at their
  // ends. A box on a hidden page isn't found and gives null.
  for (const ChildWindow& c : q.Shown())
    if (c.text == caption) return c.wnd;
  return nullptr;
}

// Returns the visible controls of one class in reading order. Callers pick them by index, so a
// control added to a box on a page shifts the indexes used in these tests.
std::vector<HWND> InBox(HWND box, const wchar_t* cls) {
  std::vector<ChildWindow> found;
  for (const ChildWindow& c : VisibleChildrenOf(box))
    if (_wcsicmp(c.className.c_str(), cls) == 0) found.push_back(c);
  // Sorted by top edge, then by left edge: of two buttons at top 40 with lefts 200 and 10, the one
  // at 10 comes first. The rule for equal tops keeps the order stable for controls in one row.
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) {
    return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
  });
  std::vector<HWND> out;
  for (auto& c : found) out.push_back(c.wnd);
  return out;
}

HWND ButtonIn(HWND box, const std::wstring& text) {
  for (HWND b : InBox(box, L"Button"))
    if (TextOf(b) == text) return b;
  return nullptr;
}

void Key(HWND w, WORD vk) {
  // Posted, so the key passes through the message loop of the editor as a real one does. The last
  // argument is a repeat count of 1; on release the two top bits are set too, marking a key that
  // was down and is going up.
  PostMessageW(w, WM_KEYDOWN, vk, 1);
  PostMessageW(w, WM_KEYUP, vk, 0xC0000001);
}

// Types into a cell of a drawn grid as an author does: a click on the cell
// (unless x is negative: the current cell), F2, the text, Enter.
void TypeIntoCell(HWND grid, int x, int y, const std::wstring& text) {
  // The coordinates are relative to the grid's client area.
  if (x >= 0) {
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  Key(grid, VK_F2);
  HWND edit = nullptr;
  // The grid's edit may exist while hidden, so both its presence and its visibility are awaited.
  ASSERT_TRUE(WaitUntil([&] {
    edit = FindWindowExW(grid, nullptr, L"Edit", nullptr);
    return edit && IsWindowVisible(edit);
  }));
  // The text is sent and has arrived when the call returns; Enter is posted after it, so the cell
  // can't be closed with the old text.
  Quenby::Type(edit, text);
  Key(edit, VK_RETURN);
  // The edit disappears when the entry is finished. Going on before that could send the next
  // action into an open cell.
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(edit); }));
}

std::wstring WinPath(const std::string& unixPath) {
  // The trailing backslash lets callers append names directly.
  return base::IncludeTrailingPathDelimiter(testutil::WinePath(unixPath));
}

// Copies the files directly in the folder and leaves out its subfolders, so a subfolder needs a
// call of its own. Both paths must end with a backslash.
void CopyFiles(const std::wstring& from, const std::wstring& to) {
  base::ForceDirectories(to);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((from + L"*").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << base::WideToUtf8(from);
  // FindFirstFileW has already filled in the first entry, so the body runs before the next one is
  // asked for.
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      CopyFileW((from + fd.cFileName).c_str(), (to + fd.cFileName).c_str(), FALSE);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

std::wstring LogText(const std::wstring& file) {
  std::string bytes = ReadBytes(file);
  // The log is taken as UTF-16 bytes, two to a character; an odd last byte is dropped, and no
  // bytes give an empty text.
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

// The lines hold the texts in this order.
::testing::AssertionResult InOrder(const std::wstring& log, const std::vector<std::wstring>& texts) {
  size_t at = 0;
  for (const std::wstring& t : texts) {
    size_t found = log.find(t, at);
    if (found == std::wstring::npos)
      return ::testing::AssertionFailure() << "\"" << base::WideToUtf8(t) << "\" missing after offset " << at;
    // The search goes on behind the match, so a text listed twice must occur twice. The tests use
    // this for a program caption that appears once in the list and again above its "begin" banner.
    at = found + t.size();
  }
  return ::testing::AssertionSuccess();
}

// The browse buttons ("...") of a box from top to bottom.
std::vector<HWND> Dots(HWND box) {
  std::vector<HWND> out;
  for (HWND b : InBox(box, L"Button"))
    if (TextOf(b) == L"...") out.push_back(b);
  return out;
}

// The edit on the row of a side button, left of it.
HWND RowEdit(HWND button) {
  // Screen coordinates for both windows, so they can be compared directly.
  RECT br;
  GetWindowRect(button, &br);
  HWND best = nullptr;
  for (HWND e : InBox(GetParent(button), L"Edit")) {
    RECT er;
    GetWindowRect(e, &er);
    // Same row means that the vertical ranges overlap: a button from 100 to 121 and an edit from
    // 102 to 119 match, as 102 < 121 and 119 > 100. The last match in reading order wins, and null
    // is returned when there is none.
    if (er.top < br.bottom && er.bottom > br.top && er.right <= br.left) best = e;
  }
  return best;
}

// Opens the box when it starts collapsed.
void Expand(HWND box) {
  // A box that is already open has no "+" and isn't clicked, since a click would close it. The
  // click is posted, so the change to "-" has to be awaited.
  if (HWND toggle = ButtonIn(box, L"+")) Quenby::Click(toggle);
  ASSERT_TRUE(WaitUntil([&] { return ButtonIn(box, L"-") != nullptr; }));
}

void ShotOf(HWND w, const std::wstring& name) {
  EXPECT_TRUE(SaveScreenshot(w, base::ExtractFilePath(base::ModuleFileName()) + L"shots\\" + name + L".bmp"));
}

// The open dialog with this title: the file typed into its name box as an
// author does, and Open.
void ChooseInOpenDialog(const Quenby& q, const std::wstring& title, const std::wstring& file,
                        const std::wstring& shot = L"") {
  // The title tells this dialog from others of the same system class.
  HWND dlg = q.WaitTopLevel(L"#32770", title);
  ASSERT_TRUE(dlg) << base::WideToUtf8(title);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dlg) != FALSE; }));
  if (!shot.empty()) ShotOf(dlg, shot);
  // The name field is a combo box in one form of the dialog and a plain edit in the other. In the
  // combo box the text goes to the edit inside it, if there is one.
  HWND name = GetDlgItem(dlg, 1148);
  if (name) {
    if (HWND edit = FindWindowExW(name, nullptr, L"Edit", nullptr)) name = edit;
  } else {
    name = GetDlgItem(dlg, 1152);
  }
  ASSERT_TRUE(name);
  Quenby::Type(name, file);
  // Posted rather than sent, so the test isn't held inside the dialog's handler while it closes.
  PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
}

// The folder browser (the one with the added check box): its preselected
// folder confirmed, with the check box set as asked.
void ConfirmFolder(const Quenby& q, bool relative, const std::wstring& shot = L"") {
  HWND browser = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    // The class is shared by other system dialogs, so the browser is recognised by its added check
    // box, control 100.
    HWND w = WaitForWindow(q.ProcessId(), 0, L"#32770", 50);
    if (w && GetDlgItem(w, 100)) browser = w;
    return browser != nullptr;
  }));
  HWND check = GetDlgItem(browser, 100);
  HWND tree = FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
  ASSERT_TRUE(tree);
  // The tree selects its starting folder some time after the window appears. Confirming earlier
  // would not take the preselected folder.
  ASSERT_TRUE(WaitUntil([&] { return TreeView_GetSelection(tree) != nullptr; }));
  if ((SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED) != relative) {
    SendMessageW(check, BM_SETCHECK, relative ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK changes the mark without notifying the parent, so the click notice is posted
    // separately. The mark is set first so that the handler sees the new state, and the notice is
    // queued ahead of the OK below.
    PostMessageW(browser, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(check));
  }
  if (!shot.empty()) ShotOf(browser, shot);
  PostMessageW(browser, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
}

bool Contains(const std::wstring& text, const std::wstring& part) {
  // Both sides are upper-cased, since the log may spell a path in another case than the test does.
  return base::UpperCase(text).find(base::UpperCase(part)) != std::wstring::npos;
}

// A picture the installer can load: one white pixel.
std::string OnePixelBmp() {
  std::string b = "BM";
  // Bitmap fields are stored with the low byte first.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  // The file size: 14 bytes of file header, 40 of picture header and 4 of pixels make 58. The
  // pixels begin at 14 + 40 = 54, written two fields on.
  put32(58);
  put32(0);
  put32(54);
  put32(40);
  put32(1);
  put32(1);
  put16(1);
  put16(24);
  put32(0);
  put32(4);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  // One pixel at 24 bits takes 3 bytes, and a bitmap row is padded to a multiple of 4, hence the
  // zero byte and the picture size of 4 given above.
  b += std::string("\xFF\xFF\xFF\x00", 4);
  return b;
}

// Each test makes or opens a set in the real editor, closes the editor, then runs the installer on
// the saved set and reads its log. All of it happens in the test's own copy of the distribution.
class QuenbyRun : public ::testing::Test {
 protected:
  // A distribution folder: the shipped programs and skin, without the pause
  // after each step of a test-mode run, and the editor beside them.
  void SetUp() override {
    std::wstring name = base::Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The blank in "dist dir" is there to exercise the quoting of paths in both programs.
    dir = FreshDir(L"run\\" + name) + L"dist dir\\";
    std::wstring dist = WinPath(ZELVAR_DIST_DIR);
    CopyFiles(dist, dir);
    CopyFiles(dist + L"skin\\", dir + L"skin\\");
    ASSERT_TRUE(base::FileExists(dir + L"Zelvar.exe"));
    ASSERT_TRUE(base::FileExists(dir + L"Quenby.exe"));
    // The change is made in the copy, so the shipped skin keeps its value.
    WritePrivateProfileStringW(L"Interface", L"DemoWaitTime", L"0", (dir + L"skin\\skin.ini").c_str());
  }

  // Page 3: one group.
  void AddGroup(const Quenby& q, const std::wstring& name, const std::wstring& description) {
    HWND list = Box(q, L" Группы программ ");
    ASSERT_TRUE(list);
    Quenby::Click(ButtonIn(list, L"Добавить"));
    HWND props = Box(q, L" Свойства группы ");
    ASSERT_TRUE(props);
    // The name edit stays disabled until the posted click has added a group. Typing before that
    // would not reach the new group.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(InBox(props, L"Edit").at(0)) != FALSE; }));
    Quenby::Type(InBox(props, L"Edit")[0], name);
    Quenby::Type(InBox(props, L"Edit")[1], description);
  }

  // Page 5: a new program in the first group, selected.
  void AddProgram(const Quenby& q) {
    HWND tree = nullptr;
    for (const ChildWindow& c : q.Shown())
      if (c.className == WC_TREEVIEWW) tree = c.wnd;
    ASSERT_TRUE(tree);
    HTREEITEM group = TreeView_GetRoot(tree);
    ASSERT_TRUE(group);
    // The selection is sent and therefore done before the button's click is handled, so the
    // program is added to this group. Item handles of the other process are passed on as plain
    // values and never read here.
    TreeView_SelectItem(tree, group);
    HWND box = Box(q, L" Группы программ");
    ASSERT_TRUE(box);
    Quenby::Click(ButtonIn(box, L"Добавить"));
    // The edit with the default caption shows that the program was both added and selected. The
    // number 1 in it fits the first program of a project.
    ASSERT_TRUE(WaitUntil([&] { return q.EditWithText(L"Новая программа 1") != nullptr; }));
  }

  // Must be called on page 5, as the next page is expected to be the save page. The editor's exit
  // is awaited at the end, so the set is complete when the caller reads it.
  void SaveAndClose(Quenby& q) {
    q.Next();
    ASSERT_TRUE(q.WaitPage(6));
    q.Click(kSaveRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
    // The last page has no "Далее >", so Next presses "Готово" here, which saves and ends the
    // editor.
    q.Next();
    ASSERT_TRUE(q.Exited());
  }

  // Zelvar.exe /test /force on the set, with an answers file that selects
  // the programs; its exit code.
  DWORD RunInstaller(const std::wstring& set, const std::vector<int>& programs,
                     const std::wstring& extra = L"") {
    // The answers carry the checksum of the set, so they have to be written after the last change
    // to it.
    std::wstring answers =
        L"[Common_Info]\r\nVer=2.1\r\nCRC=" + std::to_wstring(FileCrc32(set)) +
        L"\r\nPreset=1\r\nRebootFlag=0\r\nPowerOffFlag=0\r\nAutoClose=1\r\n\r\n[Selected_Items]\r\n";
    for (int n : programs) {
      std::wstring digits = std::to_wstring(n);
      // Program numbers are padded to five digits: 0 gives installitem_00000 and 12 gives
      // installitem_00012. Numbers must have no more than five digits.
      answers += L"installitem_" + std::wstring(5 - digits.size(), L'0') + digits + L"\r\n";
    }
    // The answers lie beside the set under the same name: made.ini gets made.SET.
    EXPECT_TRUE(WriteBytes(base::ChangeFileExt(set, L".SET"), base::WideToUtf8(answers)));
    // The text in extra is appended as it is, so it must begin with its own blank. CreateProcessW
    // may write into the command line, which is why it is kept in a buffer of its own.
    std::wstring cl = L"\"" + dir + L"Zelvar.exe\" /test /force /ini:\"" + set + L"\"" + extra;
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // The error code of a failed start isn't zero, so callers expecting 0 see the failure.
    if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
      return GetLastError();
    // This value is returned when the installer is still running after 60 seconds and has to be
    // ended, so a hang can't be taken for success.
    DWORD code = WAIT_TIMEOUT;
    if (WaitForSingleObject(pi.hProcess, 60000) == 0)
      GetExitCodeProcess(pi.hProcess, &code);
    else
      TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }

  // Files for the pickers to choose, below the distribution folder.
  void Fixtures(const std::wstring& root, const std::vector<std::wstring>& files) {
    for (const std::wstring& f : files) {
      base::ForceDirectories(base::ExtractFileDir(root + f));
      // The contents follow the extension: a loadable picture, an empty registry script, or for
      // the rest just the letters MZ. The last can't run as programs; they need only exist, as the
      // installer is started in test mode.
      bool picture = base::SameText(base::ExtractFileExt(f), L".bmp");
      std::string bytes = picture ? OnePixelBmp()
                          : base::SameText(base::ExtractFileExt(f), L".reg")
                              ? "Windows Registry Editor Version 5.00\r\n\r\n"
                              : "MZ";
      ASSERT_TRUE(WriteBytes(root + f, bytes));
    }
  }

  std::wstring dir;
};

TEST_F(QuenbyRun, AProjectMadeInTheWindowRunsAsItWasMade) {
  const std::wstring set = dir + L"made.ini";
  {
    // The editor lives in this inner block. Its destructor ends the process at the closing brace,
    // also when a failed assertion leaves the test early.
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kNewRb, set);
    ASSERT_TRUE(q.WaitPage(1));
    HWND about = Box(q, L" Описание проекта ");
    HWND main = Box(q, L" Главные свойства проекта ");
    ASSERT_TRUE(about && main);
    std::vector<HWND> aboutEdits = InBox(about, L"Edit"), mainEdits = InBox(main, L"Edit");
    ASSERT_GE(aboutEdits.size(), 4u);
    ASSERT_GE(mainEdits.size(), 3u);
    // The edits are known by their place in the box: the third takes the author and the fourth the
    // comment, as the log check at the end confirms.
    Quenby::Type(aboutEdits[2], L"Editor author");
    Quenby::Type(aboutEdits[3], L"Made through the window");
    // %SELF% is typed unexpanded and must stay so in the set. The log shows it both ways: raw as
    // RootInstallDir and resolved as %ROOT%.
    Quenby::Type(mainEdits[0], L"%SELF%\\Root of made");
    Quenby::Type(mainEdits[2], L"%SELF%\\made by editor.log");
    q.Next();
    ASSERT_TRUE(q.WaitPage(2));
    q.Next();
    ASSERT_TRUE(q.WaitPage(3));
    AddGroup(q, L"Made tools", L"Tools made in the editor");
    q.Next();
    ASSERT_TRUE(q.WaitPage(4));
    HWND presets = Box(q, L"Редактирование пресетов");
    ASSERT_TRUE(presets);
    Quenby::Click(ButtonIn(presets, L"Добавить"));
    HWND grid = InBox(presets, L"ZelvarDrawGrid").at(0);
    TypeIntoCell(grid, 150, 31, L"Everything made");
    q.Shot(L"quenby_run_presets");
    q.Next();
    ASSERT_TRUE(q.WaitPage(5));
    AddProgram(q);
    HWND commands = Box(q, L" Команды установки ");
    ASSERT_TRUE(commands);
    if (HWND toggle = ButtonIn(commands, L"+")) Quenby::Click(toggle);
    ASSERT_TRUE(WaitUntil([&] { return ButtonIn(commands, L"-") != nullptr; }));
    Quenby::Click(ButtonIn(commands, L"Добавить"));
    grid = InBox(commands, L"ZelvarDrawGrid").at(0);
    // Adding a command makes its cell the current one, so no click is needed and x is negative.
    TypeIntoCell(grid, -1, 0, L"setup.exe /S /D=%ROOT%");
    q.Shot(L"quenby_run_program");
    SaveAndClose(q);
  }
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"Command1"), L"setup.exe /S /D=%ROOT%");
  // The distribution the header points to.
  base::ForceDirectories(dir + L"Root of made\\");
  ASSERT_TRUE(WriteBytes(dir + L"Root of made\\setup.exe", "MZ"));
  // The 0 is the number in Installitem_00000, the section the editor gave the first program.
  EXPECT_EQ(RunInstaller(set, {0}), 0u);
  // The log lies where the header put it and shows the header's values, the
  // preset, the group, and the program between its banners with its command.
  std::wstring log = LogText(dir + L"made by editor.log");
  const std::wstring root = dir + L"Root of made";
  EXPECT_TRUE(InOrder(
      log, {L"Author: \t\tEditor author", L"Comment: \t\tMade through the window",
            L"Log file name: \t\t" + dir + L"made by editor.log", L"RootInstallDir:\t%SELF%\\Root of made",
            L"%ROOT%:\t\t" + root, L"Selected Preset: Everything made", L"Group: Made tools",
            L"Новая программа 1", L"Новая программа 1\r\n--- begin ---", L"Work Dir: " + root + L"\\",
            L"Cmd Line: " + root + L"\\setup.exe", L"Cmd Param:  /S /D=" + root, L"--- end ---",
            L"Total Programs Succesfullu installed: 1", L"Total Errors: 0", L"Log end at:"}))
      << base::WideToUtf8(log);
}

TEST_F(QuenbyRun, AProgramAddedAndSavedUnchangedInstallsOnWindows7x64) {
  const std::wstring set = dir + L"added.ini";
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kNewRb, set);
    ASSERT_TRUE(q.WaitPage(1));
    // A new project has no root, which the installer refuses to run without.
    HWND main = Box(q, L" Главные свойства проекта ");
    ASSERT_TRUE(main);
    // %SELF% stands for the installer's own folder, here the test's distribution copy.
    Quenby::Type(InBox(main, L"Edit").at(0), L"%SELF%");
    for (int page = 2; page <= 3; ++page) {
      q.Next();
      ASSERT_TRUE(q.WaitPage(page));
    }
    AddGroup(q, L"Only group", L"");
    for (int page = 4; page <= 5; ++page) {
      q.Next();
      ASSERT_TRUE(q.WaitPage(page));
    }
    AddProgram(q);
    SaveAndClose(q);
  }
  // These are the values a new program gets when nobody touches it: every bitness and no version
  // limits. The run below shows that the installer accepts them.
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"WinBits"), L"ALL");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"WinMinVer"), L";");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"WinMaxVer"), L";");
  // The log goes into a folder of its own, which is made before the run.
  base::ForceDirectories(dir + L"log\\");
  EXPECT_EQ(RunInstaller(set, {0}, L" /logfile:\"" + dir + L"log\\added.log\""), 0u);
  std::wstring log = LogText(dir + L"log\\added.log");
  EXPECT_TRUE(InOrder(log, {L"Product Name:\t\tMicrosoft Windows 7", L"Arch:\t\t\tx64", L"Group: Only group",
                            L"Новая программа 1", L"Новая программа 1\r\n--- begin ---", L"--- end ---",
                            L"Total Programs Succesfullu installed: 1", L"Total Errors: 0"}))
      << base::WideToUtf8(log);
  // InOrder proves that texts are present; that the refusal is absent needs its own check.
  EXPECT_EQ(log.find(L"cannot be installed on this computer"), std::wstring::npos) << base::WideToUtf8(log);
}

// Every kind of browse button on pages 1, 2 and 5 with a common screenshot
// folder, through the real dialogs: what each stores is what the installer
// then finds.
TEST_F(QuenbyRun, FilesPickedWithTheButtonsAreFoundByTheInstaller) {
  const std::wstring set = dir + L"picked.ini";
  Fixtures(dir, {L"Shots\\prog.bmp", L"Pre\\reg\\pre.reg", L"Pre\\bin\\tool.exe", L"Btn\\run.exe",
                 L"Apps\\Foo\\setup.exe", L"Apps\\Foo\\reg\\foo.reg"});
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.ChooseProject(kNewRb, set);
    ASSERT_TRUE(q.WaitPage(1));
    HWND main = Box(q, L" Главные свойства проекта ");
    ASSERT_TRUE(main);
    Quenby::Type(InBox(main, L"Edit").at(0), L"%SELF%");
    // The screenshot folder, shown absolute, taken relative with the box on.
    HWND look = Box(q, L" Настройка интерфейса ");
    ASSERT_TRUE(look);
    Expand(look);
    // The second browse button of the box belongs to the screenshot folder, and the edit to its
    // left receives the result.
    HWND shotFolderBt = Dots(look).at(1);
    HWND shotFolder = RowEdit(shotFolderBt);
    ASSERT_TRUE(shotFolder);
    // The typed path becomes the folder the browser starts in, so confirming it is enough to
    // choose it.
    Quenby::Type(shotFolder, dir + L"Shots");
    Quenby::Click(shotFolderBt);
    ConfirmFolder(q, true, L"quenby_pick_shot_folder");
    EXPECT_EQ(TextOf(shotFolder), L"Shots\\");
    q.Next();
    ASSERT_TRUE(q.WaitPage(2));

    HWND pre = Box(q, L" Выполнить до начала установки программ ");
    ASSERT_TRUE(pre);
    Expand(pre);
    std::vector<HWND> preDots = Dots(pre);
    ASSERT_GE(preDots.size(), 2u);
    Quenby::Type(RowEdit(preDots[0]), dir + L"Pre");
    Quenby::Click(preDots[0]);
    ConfirmFolder(q, true);
    EXPECT_EQ(TextOf(RowEdit(preDots[0])), L"Pre\\");
    Quenby::Click(preDots[1]);
    ChooseInOpenDialog(q, L"Открыть файл реестра", dir + L"Pre\\reg\\pre.reg", L"quenby_pick_pre_reg");
    // The file is stored relative to the folder picked just above, Pre\, and not to the root.
    EXPECT_EQ(TextOf(RowEdit(preDots[1])), L"reg\\pre.reg");
    Quenby::Click(ButtonIn(pre, L"Добавить"));
    // The command has a prefix and a parameter around the file name. Picking a file must replace
    // old.exe alone, so the set later holds #HIDE:bin\tool.exe /S.
    TypeIntoCell(InBox(pre, L"ZelvarDrawGrid").at(0), -1, 0, L"#HIDE:old.exe /S");
    Quenby::Click(ButtonIn(pre, L"Изменить..."));
    ChooseInOpenDialog(q, L"Открыть файл программы", dir + L"Pre\\bin\\tool.exe", L"quenby_pick_pre_command");

    HWND user = Box(q, L" Назначаемые пользователем кнопка - 1 ");
    ASSERT_TRUE(user);
    Expand(user);
    std::vector<HWND> userDots = Dots(user);
    ASSERT_GE(userDots.size(), 2u);
    Quenby::Type(RowEdit(userDots[0]), L"Btn");
    Quenby::Type(RowEdit(userDots[1]), L"old.exe /q");
    Quenby::Click(userDots[1]);
    ChooseInOpenDialog(q, L"Открыть файл пользователя", dir + L"Btn\\run.exe");
    // The parameter /q survives the pick, and the new file is given relative to the button's
    // folder Btn.
    EXPECT_EQ(TextOf(RowEdit(userDots[1])), L"run.exe /q");
    q.Next();
    ASSERT_TRUE(q.WaitPage(3));
    AddGroup(q, L"Picked", L"");
    for (int page = 4; page <= 5; ++page) {
      q.Next();
      ASSERT_TRUE(q.WaitPage(page));
    }
    AddProgram(q);
    HWND general = Box(q, L" Общие свойства ");
    ASSERT_TRUE(general);
    Quenby::Type(RowEdit(Dots(general).at(0)), L"Apps\\Foo");
    HWND commands = Box(q, L" Команды установки ");
    ASSERT_TRUE(commands);
    Expand(commands);
    Quenby::Click(ButtonIn(commands, L"Добавить"));
    // Typed in lower case on purpose: after the pick the prefix is saved as #HIDE:.
    TypeIntoCell(InBox(commands, L"ZelvarDrawGrid").at(0), -1, 0, L"#hide:x.exe");
    Quenby::Click(ButtonIn(commands, L"Изменить..."));
    ChooseInOpenDialog(q, L"Открыть файл программы", dir + L"Apps\\Foo\\setup.exe");
    HWND extra = Box(q, L"Дополнительные свойства ");
    ASSERT_TRUE(extra);
    Expand(extra);
    // The second browse button is taken only when the "?" button has an edit beside it; otherwise
    // null makes the next assertion fail.
    HWND shotBt = RowEdit(ButtonIn(extra, L"?")) ? Dots(extra).at(1) : nullptr;
    ASSERT_TRUE(shotBt);
    Quenby::Click(shotBt);
    ChooseInOpenDialog(q, L"Открыть файл изображения", dir + L"Shots\\prog.bmp", L"quenby_pick_program_shot");
    // With a common screenshot folder the picture is stored relative to that folder, Shots\, and
    // not to the program's own folder.
    EXPECT_EQ(TextOf(RowEdit(shotBt)), L"prog.bmp");
    HWND reg = Box(q, L" Работа с реестром ");
    ASSERT_TRUE(reg);
    Expand(reg);
    Quenby::Click(Dots(reg).at(0));
    ChooseInOpenDialog(q, L"Открыть файл реестра", dir + L"Apps\\Foo\\reg\\foo.reg");
    q.Shot(L"quenby_pick_program");
    SaveAndClose(q);
  }
  EXPECT_EQ(IniValue(set, L"Setup", L"CommonShotFolder"), L"Shots\\");
  EXPECT_EQ(IniValue(set, L"Preinstall", L"Folder"), L"Pre\\");
  EXPECT_EQ(IniValue(set, L"Preinstall", L"PreRegFile"), L"reg\\pre.reg");
  EXPECT_EQ(IniValue(set, L"Preinstall", L"Command1"), L"#HIDE:bin\\tool.exe /S");
  EXPECT_EQ(IniValue(set, L"UserButton_1", L"Command"), L"run.exe /q");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"Command1"), L"#HIDE:setup.exe");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"ScreenShotImage"), L"prog.bmp");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"PreRegFile"), L"reg\\foo.reg");
  // A user button runs only when clicked: its command as the installer
  // resolves it, below the button's folder.
  EXPECT_TRUE(base::FileExists(
      base::IncludeTrailingPathDelimiter(dir + IniValue(set, L"UserButton_1", L"Folder")) + L"run.exe"));
  base::ForceDirectories(dir + L"log\\");
  EXPECT_EQ(RunInstaller(set, {0}, L" /logfile:\"" + dir + L"log\\picked.log\""), 0u);
  std::wstring log = LogText(dir + L"log\\picked.log");
  // The log must name each file by its full path, which shows that the relative parts stored by
  // the pickers were joined to the right folders.
  for (const wchar_t* file :
       {L"Pre\\reg\\pre.reg", L"Pre\\bin\\tool.exe", L"Apps\\Foo\\setup.exe", L"Apps\\Foo\\reg\\foo.reg"})
    EXPECT_TRUE(Contains(log, dir + file)) << base::WideToUtf8(file) << "\n" << base::WideToUtf8(log);
  EXPECT_FALSE(Contains(log, L"not found")) << base::WideToUtf8(log);
  EXPECT_FALSE(Contains(log, L"cannot find")) << base::WideToUtf8(log);
  EXPECT_TRUE(InOrder(log, {L"Total Errors: 0"})) << base::WideToUtf8(log);
}

// A set opened by a relative name, without a common screenshot folder: the
// program's folder taken as a full path with the browser's box off, and its
// files picked relative to it. The save after the pickers goes to the file
// that was opened, and nowhere else.
TEST_F(QuenbyRun, APickedProgramFolderAndItsFilesRunFromASetOpenedByARelativeName) {
  // The set lies beside the installer, whose folder is %SELF% for it.
  const std::wstring root = dir, set = root + L"rel.ini";
  // A minimal set with a single program, already numbered 00000, so its section keeps its name
  // after saving.
  ASSERT_TRUE(WriteBytes(set,
                         "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\n[SoftwareGroup]\r\n"
                         "Tools=x\r\n[Installitem_00000]\r\nGroup=Tools\r\nCaption=Bar\r\n"));
  Fixtures(root, {L"Apps\\Bar\\bar.bmp", L"Apps\\Bar\\r.reg", L"Apps\\Bar\\setup.exe"});
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    // Names relative to the editor's current folder, the distribution.
    q.Click(kOpenRb);
    // The steps of ChooseProject are done by hand, as that routine fills in the folder from the
    // file's path and here the folder has to be a plain dot.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Edits().at(0)) != FALSE; }));
    Quenby::Type(q.Edits()[0], L"rel.ini");
    Quenby::Type(q.Edits()[1], L".");
    q.Next();
    ASSERT_TRUE(q.WaitPage(1));
    for (int page = 2; page <= 5; ++page) {
      q.Next();
      ASSERT_TRUE(q.WaitPage(page));
    }
    HWND tree = nullptr;
    for (const ChildWindow& c : q.Shown())
      if (c.className == WC_TREEVIEWW) tree = c.wnd;
    ASSERT_TRUE(tree);
    // The first child of the first group is the program Bar.
    HTREEITEM program = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    ASSERT_TRUE(program);
    TreeView_SelectItem(tree, program);
    ASSERT_TRUE(WaitUntil([&] { return q.EditWithText(L"Bar") != nullptr; }));
    HWND general = Box(q, L" Общие свойства ");
    ASSERT_TRUE(general);
    HWND folderBt = Dots(general).at(0);
    Quenby::Type(RowEdit(folderBt), L"Apps\\Bar");
    Quenby::Click(folderBt);
    ConfirmFolder(q, false, L"quenby_pick_program_folder_absolute");
    // With the box off the full path is stored, and it has no trailing backslash, unlike the
    // relative form.
    EXPECT_EQ(TextOf(RowEdit(folderBt)), root + L"Apps\\Bar");
    HWND extra = Box(q, L"Дополнительные свойства ");
    ASSERT_TRUE(extra);
    Expand(extra);
    HWND shotBt = Dots(extra).at(1);
    Quenby::Click(shotBt);
    ChooseInOpenDialog(q, L"Открыть файл изображения", root + L"Apps\\Bar\\bar.bmp");
    // This set has no common screenshot folder, so the picture is stored relative to the program's
    // folder.
    EXPECT_EQ(TextOf(RowEdit(shotBt)), L"bar.bmp");
    HWND reg = Box(q, L" Работа с реестром ");
    ASSERT_TRUE(reg);
    Expand(reg);
    Quenby::Click(Dots(reg).at(0));
    ChooseInOpenDialog(q, L"Открыть файл реестра", root + L"Apps\\Bar\\r.reg");
    HWND commands = Box(q, L" Команды установки ");
    ASSERT_TRUE(commands);
    Expand(commands);
    Quenby::Click(ButtonIn(commands, L"Добавить"));
    TypeIntoCell(InBox(commands, L"ZelvarDrawGrid").at(0), -1, 0, L"setup.exe /S");
    q.Next();
    ASSERT_TRUE(q.WaitPage(6));
    q.Click(kSaveRb);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(q.Button(L"Готово")) != FALSE; }));
    q.Next();
    ASSERT_TRUE(q.Exited());
  }
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"Folder"), root + L"Apps\\Bar");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"ScreenShotImage"), L"bar.bmp");
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"PreRegFile"), L"r.reg");
  // Not below the folder the last dialog showed, nor below the project.
  EXPECT_FALSE(base::FileExists(root + L"Apps\\Bar\\rel.ini"));
  base::ForceDirectories(dir + L"log\\");
  EXPECT_EQ(RunInstaller(set, {0}, L" /logfile:\"" + dir + L"log\\rel.log\""), 0u);
  std::wstring log = LogText(dir + L"log\\rel.log");
  for (const wchar_t* file : {L"Apps\\Bar\\r.reg", L"Apps\\Bar\\setup.exe"})
    EXPECT_TRUE(Contains(log, root + file)) << base::WideToUtf8(file) << "\n" << base::WideToUtf8(log);
  EXPECT_FALSE(Contains(log, L"not found")) << base::WideToUtf8(log);
  EXPECT_FALSE(Contains(log, L"cannot find")) << base::WideToUtf8(log);
}

// Icon files store numbers low byte first and PNG files high byte first, hence both kinds of
// helper. 22 becomes 16 00 00 00 with Le32, and 13 becomes 00 00 00 0D with Be32.
std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be32(uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// An icon file of one PNG image whose header declares 65535 by 65535.
std::string HugePngIcon() {
  // The header chunk is 13 bytes long: two sizes of 4 bytes and 5 bytes of format. Its checksum is
  // written as 0 and no image data follows, so the file has little more to offer than the declared
  // size.
  std::string png = "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(65535) + Be32(65535) +
                    std::string("\x08\x06\0\0\0", 5) + Be32(0) + Be32(0) + "IEND" + Be32(0xAE426082);
  // A directory of 6 bytes and one entry of 16 put the image at offset 22. The four zero bytes
  // open the entry, where a width or height of 0 means 256, so the large size appears in the PNG
  // header alone.
  return Le16(0) + Le16(1) + Le16(1) + std::string("\0\0\0\0", 4) + Le16(1) + Le16(32) +
         Le32((uint32_t)png.size()) + Le32(22) + png;
}

// A program icon and the common icon library whose image declares a size
// no icon has: the editor opens, shows and saves the project, the installer
// runs it, and neither hands the image to the system.
TEST_F(QuenbyRun, AnIconOfAForgedSizeNeitherEndsTheEditorNorTheInstaller) {
  const std::wstring set = dir + L"icons.ini";
  base::ForceDirectories(dir + L"Programs\\A\\");
  // One copy serves as the common icon library and the other as the program's own icon, so both
  // ways of loading an icon meet the image.
  ASSERT_TRUE(WriteBytes(dir + L"huge.ico", HugePngIcon()));
  ASSERT_TRUE(WriteBytes(dir + L"Programs\\A\\huge.ico", HugePngIcon()));
  // The first program names its icon file, the second takes number 0 from the common library. The
  // sections start at 00001, which makes the renumbering on save visible.
  ASSERT_TRUE(WriteBytes(
      set, base::WideToUtf8(
               L"[Common_Info]\r\nVer=2.1\r\nAuthor=icons\r\n[Setup]\r\nRootInstallDir=%SELF%\r\n"
               L"TempDir=%SELF%\\temp\r\nCommonIconLib=" +
               dir +
               L"huge.ico\r\n"
               L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nTools=The tools\r\n"
               L"[Installitem_00001]\r\nGroup=Tools\r\nCaption=Iconic\r\nFolder=Programs\\A\r\n"
               L"IconFile=huge.ico\r\nCommand1=%SystemRoot%\\system32\\cmd.exe /c exit 0\r\nDefault=1\r\n"
               L"[Installitem_00002]\r\nGroup=Tools\r\nCaption=Common\r\nFolder=Programs\\A\r\n"
               L"IconNumber=0\r\nCommand1=%SystemRoot%\\system32\\cmd.exe /c exit 0\r\nDefault=1\r\n")));
  {
    Quenby q(dir);
    ASSERT_TRUE(q.Window());
    q.OpenSet(set);
    ASSERT_TRUE(q.WaitPage(1));
    for (int page = 2; page <= 5; ++page) {
      q.Next();
      ASSERT_TRUE(q.WaitPage(page)) << page;
    }
    // The program's properties show its icon.
    HWND tree = nullptr;
    for (const ChildWindow& c : q.Shown())
      if (c.className == WC_TREEVIEWW) tree = c.wnd;
    ASSERT_TRUE(tree);
    HTREEITEM group = TreeView_GetRoot(tree);
    ASSERT_TRUE(group);
    TreeView_Expand(tree, group, TVE_EXPAND);
    HTREEITEM program = TreeView_GetChild(tree, group);
    ASSERT_TRUE(program);
    TreeView_SelectItem(tree, program);
    ASSERT_TRUE(WaitUntil([&] { return q.EditWithText(L"Iconic") != nullptr; }));
    q.Shot(L"quenby_forged_icon_programs");
    // A timeout of 0 just asks whether the process has ended. By now the page with the icon has
    // been shown and captured.
    ASSERT_FALSE(q.Exited(0));
    SaveAndClose(q);
  }
  // The editor numbers the programs from 0 as it saves them.
  EXPECT_EQ(IniValue(set, L"Installitem_00000", L"IconFile"), L"huge.ico");
  base::ForceDirectories(dir + L"log\\");
  // The numbers after saving are used: 00001 has become 0 and 00002 has become 1.
  EXPECT_EQ(RunInstaller(set, {0, 1}, L" /logfile:\"" + dir + L"log\\icons.log\""), 0u);
  std::wstring log = LogText(dir + L"log\\icons.log");
  // The image is reported and skipped, and both programs still count as installed: an unusable
  // icon isn't an error of the program it belongs to.
  EXPECT_TRUE(InOrder(log, {L"huge.ico holds a PNG image of 65535x65535 (image 1); the image is skipped.",
                            L"Total Programs Succesfullu installed: 2"}))
      << base::WideToUtf8(log);
}

}  // namespace
