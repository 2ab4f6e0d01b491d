// The configuration wizard: its page, button, size and target rules as
// tables, then real "Zelvar.exe /config" processes on small distributions,
// driven from outside under Xvfb and judged by the files they write, their
// exit codes and the unattended runs of what they wrote.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "InstallerTestUtil.h"
#include "base/IniFile.h"
#include "installer/ConfigWizard.h"
#include "tests/support/Files.h"
#include "tests/support/Wait.h"

using namespace installer;

using namespace insttest;

namespace {

// ---- the rules ----

TEST(WizardRules, ButtonsOfEveryPage) {
  struct Case {
    TConfigState state;
    bool shortMode, presets;
    int selected;
    TWizardButtons want;
  } cases[] = {
      // The full mode walks the pages; Next on the summary needs a program.
      {csStartup, false, true, 1, {true, false, true, false, false}},
      {csSelectPreset, false, true, 1, {true, true, true, false, false}},
      {csSelectProg, false, true, 0, {true, true, true, false, false}},
      {csPrepare, false, true, 0, {true, true, false, false, false}},
      {csPrepare, false, true, 2, {true, true, true, false, false}},
      {csCopyProg, false, true, 2, {true, false, false, false, false}},
      {csDone, false, true, 2, {true, false, false, false, true}},
      // The short mode: Back only with presets, Next saves on the program page.
      {csSelectPreset, true, true, 1, {true, false, true, false, false}},
      {csSelectProg, true, true, 1, {true, true, true, true, false}},
      {csSelectProg, true, false, 0, {false, true, false, true, false}},
      {csSelectProg, true, false, 3, {false, true, true, true, false}},
      // Saving shows the finish page: only Finish is left.
      {csDone, true, true, 3, {true, false, false, true, true}},
  };
  for (const Case& c : cases) {
    TWizardButtons b = WizardButtonsFor(c.state, c.shortMode, c.presets, c.selected);
    SCOPED_TRACE(testing::Message() << int(c.state) << " short " << c.shortMode << " selected "
                                    << c.selected);
    EXPECT_EQ(b.PrevVisible, c.want.PrevVisible);
    EXPECT_EQ(b.PrevEnabled, c.want.PrevEnabled);
    EXPECT_EQ(b.NextEnabled, c.want.NextEnabled);
    EXPECT_EQ(b.NextSaves, c.want.NextSaves);
    EXPECT_EQ(b.CancelFinishes, c.want.CancelFinishes);
  }
  EXPECT_EQ(FirstWizardPage(false, true), csStartup);
  EXPECT_EQ(FirstWizardPage(true, true), csSelectPreset);
  EXPECT_EQ(FirstWizardPage(true, false), csSelectProg);
  EXPECT_EQ(PrevWizardPage(csSelectProg, false, false), csStartup);
  EXPECT_EQ(PrevWizardPage(csSelectProg, false, true), csSelectPreset);
  EXPECT_EQ(PrevWizardPage(csSelectProg, true, false), csSelectProg);
  EXPECT_EQ(PrevWizardPage(csPrepare, true, false), csSelectProg);
  EXPECT_EQ(NextWizardPage(csPrepare), csCopyProg);
  EXPECT_EQ(NextWizardPage(csDone), csDone);
}

TEST(WizardRules, SizeAndPlaceOnTheScreen) {
  struct Case {
    const wchar_t *w, *h, *l, *t;
    RECT want;
  } cases[] = {
      {L"800", L"600", L"5000", L"5000", {224, 168, 1024, 768}},
      {L"800", L"600", L"10", L"20", {10, 20, 810, 620}},
      {L"800", L"600", L"", L"", {112, 84, 912, 684}},
      {L"2000", L"1500", L"", L"", {0, 0, 1024, 768}},
      {L"800", L"", L"10", L"10", {219, 133, 804, 635}},  // no height: own size, centred
      {L"", L"", L"", L"", {219, 133, 804, 635}},
  };
  for (const Case& c : cases) {
    // The wizard's own size is 585 by 502 on a screen of 1024 by 768. A place too far out is
    // pulled back, 1024 - 800 = 224 and 768 - 600 = 168; with no place given the window is
    // centred, (1024 - 800) / 2 = 112. If the height is missing, width and place are dropped as
    // well: (1024 - 585) / 2 = 219 and (768 - 502) / 2 = 133.
    RECT r = ComputeWizardBounds(c.w, c.h, c.l, c.t, 585, 502, 1024, 768);
    SCOPED_TRACE(testing::Message() << base::WideToUtf8(c.w) << "x" << base::WideToUtf8(c.h));
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

// Right and bottom edges lie outside a RECT, so neighbours that only touch do not overlap. An
// empty rectangle overlaps nothing, which is why Inside also asks for a positive size.
bool Overlap(const RECT& a, const RECT& b) {
  RECT x;
  return IntersectRect(&x, &a, &b) != FALSE;
}

// inner must be in the coordinates of its container, whose corner is (0, 0) and whose size is w by
// h.
bool Inside(const RECT& inner, int w, int h) {
  return inner.left >= 0 && inner.top >= 0 && inner.right <= w && inner.bottom <= h &&
         inner.right > inner.left && inner.bottom > inner.top;
}

// No control of a page covers another, and each fits its page, at the
// smallest and the designed size.
TEST(WizardRules, LayoutKeepsControlsApartAtEverySize) {
  for (SIZE s : {SIZE{WizardMinClientWidth, WizardMinClientHeight},
                 SIZE{WizardDesignClientWidth, WizardDesignClientHeight}, SIZE{1000, 800}}) {
    SCOPED_TRACE(testing::Message() << s.cx << "x" << s.cy);
    TWizardLayout r = WizardLayout(s.cx, s.cy);
    // The bottom buttons are laid out in window coordinates and so measured against the client
    // size.
    std::vector<RECT> bottom{r.Help, r.Prev, r.Next, r.Cancel};
    for (size_t i = 0; i < bottom.size(); ++i) {
      EXPECT_TRUE(Inside(bottom[i], s.cx, s.cy));
      EXPECT_GE(bottom[i].top, r.BottomLine.bottom);
      for (size_t j = i + 1; j < bottom.size(); ++j)
        EXPECT_FALSE(Overlap(bottom[i], bottom[j])) << i << " " << j;
    }
    EXPECT_FALSE(Overlap(r.TopLogo, r.ModeLabel));
    EXPECT_LE(r.Page.bottom, r.BottomLine.top);
    EXPECT_GE(r.Page.top, r.TopLine.bottom);
    // The controls of a page count from the page's corner, so they are measured against the page's
    // size and not the window's.
    int pw = r.Page.right - r.Page.left, ph = r.Page.bottom - r.Page.top;
    std::vector<RECT> prog{r.Tree, r.FastSelect, r.HelpMemo, r.SellMemo};
    for (size_t i = 0; i < prog.size(); ++i) {
      EXPECT_TRUE(Inside(prog[i], pw, ph)) << i;
      for (size_t j = i + 1; j < prog.size(); ++j) EXPECT_FALSE(Overlap(prog[i], prog[j])) << i << " " << j;
    }
    EXPECT_GE(r.HelpMemo.bottom - r.HelpMemo.top, 60);
    EXPECT_FALSE(Overlap(r.LogMemo, r.PowerOff));
    EXPECT_TRUE(Inside(r.PowerOff, pw, ph));
    // The welcome page has a rectangle of its own, so its label is measured against that one.
    int ww = r.WelcomePage.right - r.WelcomePage.left, wh = r.WelcomePage.bottom - r.WelcomePage.top;
    EXPECT_FALSE(Overlap(r.WizardImage, r.WelcomeLabel));
    EXPECT_TRUE(Inside(r.WelcomeLabel, ww, wh));
  }
}

TEST(WizardRules, FinishTextNamesWhatWasWrittenAndWhatFailed) {
  EXPECT_EQ(WizardFinishText(L"Done.", {}, {L"C:\\a\\X.SET"}), L"Done.\r\n\r\nWritten:\r\nC:\\a\\X.SET\r\n");
  EXPECT_EQ(WizardFinishText(L"Done.", {L"No skin."}, {L"C:\\a\\X.SET", L"C:\\a\\X.INI"}),
            L"Not everything could be written:\r\n\r\nNo "
            L"skin.\r\n\r\nWritten:\r\nC:\\a\\X.SET\r\nC:\\a\\X.INI\r\n");
  EXPECT_EQ(WizardFinishText(L"Done.", {L"No set."}, {}),
            L"Not everything could be written:\r\n\r\nNo set.\r\n");
}

TEST(WizardRules, TargetsThatWouldOverwriteTheSourceAreRefused) {
  // The set in a folder of its own below the installer's, the skin and the
  // programs' source beside it.
  TWizardSources src{L"C:\\dist\\sets\\OTHER.INI", L"C:\\dist\\", L"C:\\dist\\skin\\", L"C:\\dist\\progs"};
  struct Case {
    const wchar_t *cfg, *dest;
    bool refused;
  } cases[] = {
      // The answers folder against the set's folder and the installer's.
      {L"C:\\dist\\sets", L"", true},            // the set's own folder
      {L"c:\\DIST\\SETS\\", L"", true},          // in other letters
      {L"C:\\dist\\sets\\answers", L"", false},  // inside the set's folder
      {L"C:\\dist", L"", true},                  // holds the set's folder: the distribution's own set
      {L"C:\\", L"", true},                      // holds both
      {L"C:\\dist\\answers", L"", false},        // inside the installer's folder, beside the set's
      {L"C:\\other\\a\\b", L"", false},
      {L"C:\\distcopy", L"", false},  // only a common beginning of the name
      // The destination against each source: is, lies inside, holds.
      {L"", L"C:\\dist\\sets", true},
      {L"", L"C:\\dist\\sets\\copy", true},
      {L"", L"C:\\dist\\skin", true},
      {L"", L"C:\\dist\\skin\\x", true},
      {L"", L"C:\\dist\\progs", true},
      {L"", L"C:\\dist\\progs\\x", true},
      {L"", L"C:\\dist", true},
      {L"", L"C:\\dist\\copy", true},  // the installer's folder
      {L"", L"C:\\", true},            // holds every source
      {L"", L"C:\\distcopy", false},
      {L"", L"D:\\reduced", false},
      {L"", L"", false},  // beside the set
  };
  for (const Case& c : cases) {
    std::wstring reason = RefusedTargetReason(c.cfg, c.dest, src);
    EXPECT_EQ(!reason.empty(), c.refused)
        << base::WideToUtf8(c.cfg) << "|" << base::WideToUtf8(c.dest) << " " << base::WideToUtf8(reason);
  }
  // Beside the set, the answers take its name with ".SET".
  for (const auto& [set, refused] : {std::pair{L"C:\\dist\\MY.SET", true},
                                     {L"C:\\dist\\my.Set", true},
                                     {L"C:\\dist\\MY.INI", false},
                                     {L"C:\\dist\\MY.SET.INI", false}}) {
    TWizardSources s = src;
    s.ConfigFile = set;
    EXPECT_EQ(!RefusedTargetReason(L"", L"", s).empty(), refused) << base::WideToUtf8(set);
  }
  // Sources apart from each other: a destination holding only one of them.
  TWizardSources apart{L"D:\\sets\\A.INI", L"E:\\prog\\", L"F:\\skin\\", L"G:\\src"};
  for (const wchar_t* holder : {L"D:\\", L"E:\\", L"F:\\", L"G:\\"})
    EXPECT_NE(RefusedTargetReason(L"", holder, apart), L"") << base::WideToUtf8(holder);
  for (const wchar_t* holder : {L"D:\\", L"E:\\"})
    EXPECT_NE(RefusedTargetReason(holder, L"", apart), L"") << base::WideToUtf8(holder);
  for (const wchar_t* other : {L"F:\\", L"G:\\", L"D:\\sets\\a"})
    EXPECT_EQ(RefusedTargetReason(other, L"", apart), L"") << base::WideToUtf8(other);
}

// ---- the real wizard ----

const wchar_t* const ThreeProgramSet =
    L"[Common_Info]\r\nVer=2.1\r\nAuthor=wizard test\r\n"
    L"[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\nLogFile=%SELF%\\install.log\r\n"
    L"LogInstall=1\r\nEnableWelcomeDlg=0\r\nDefaultTimer=0\r\nEnableCloseMsg=0\r\nEnablePresetsPage=1\r\n"
    L"[Preinstall]\r\n[Postinstall]\r\n"
    L"[SoftwarePreSets]\r\n2=Office##The office tools\r\n5=Everything##Every program\r\n"
    L"[SoftwareGroup]\r\nTools=The tools\r\nMedia=Players\r\n"
    L"[Installitem_00001]\r\nGroup=Tools\r\nCaption=Alpha Tool\r\nDescription=The first tool.|It writes a "
    L"marker.\r\n"
    L"Folder=Programs\\A\r\nCommand1=argdump32.exe \"%SELF%\\done_A.txt\"\r\nDefault=1\r\nPresets=2;5;\r\n"
    L"VisibleInPresets=2;5;\r\n"
    L"[Installitem_00002]\r\nGroup=Tools\r\nCaption=Beta Tool\r\nDescription=The second tool.\r\n"
    L"Folder=Programs\\B\r\nCommand1=argdump32.exe \"%SELF%\\done_B.txt\"\r\nDefault=1\r\nPresets=2;5;\r\n"
    L"VisibleInPresets=2;5;\r\n"
    L"[Installitem_00003]\r\nGroup=Media\r\nCaption=Gamma Player\r\nDescription=A player.\r\n"
    L"Folder=Programs\\C\r\nCommand1=argdump32.exe \"%SELF%\\done_C.txt\"\r\nPresets=5;\r\n"
    L"VisibleInPresets=2;5;\r\n";

// Two programs, none chosen by default, no presets.
const wchar_t* const TwoProgramSet =
    L"[Common_Info]\r\nVer=2.1\r\nAuthor=short test\r\n"
    L"[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\nLogInstall=0\r\n"
    L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nTools=The tools\r\n"
    L"[Installitem_00001]\r\nGroup=Tools\r\nCaption=Alpha "
    L"Tool\r\nFolder=Programs\\A\r\nCommand1=argdump32.exe\r\n"
    L"[Installitem_00002]\r\nGroup=Tools\r\nCaption=Beta "
    L"Tool\r\nFolder=Programs\\B\r\nCommand1=argdump32.exe\r\n";

std::wstring Fixture(const std::wstring& name) { return ProgramDir() + L"..\\..\\fixtures\\" + name; }

// A folder of the wizard's own: the program's other tests, which may run at
// the same time, make their cases beside it.
std::wstring CasesDir() { return ProgramDir() + L"cases\\wizard\\"; }
std::wstring CaseDir(const std::wstring& name) { return CasesDir() + name + L"\\"; }

std::wstring ProgramDist(const std::wstring& name, const wchar_t* set) {
  testutil::RemoveTree(CaseDir(name));
  std::wstring dir = MakeDist(L"wizard\\" + name, TDistOptions{true, set});
  for (const wchar_t* p : {L"A", L"B", L"C"}) {
    std::wstring folder = dir + L"Programs\\" + p + L"\\";
    base::ForceDirectories(folder);
    CopyFileW(Fixture(L"argdump32.exe").c_str(), (folder + L"argdump32.exe").c_str(), FALSE);
  }
  return dir;
}

std::wstring ThreeProgramDist(const std::wstring& name, bool shortMode) {
  std::wstring dir = ProgramDist(name, ThreeProgramSet);
  // Written for both modes, since the shipped skin already asks for the short one and the full
  // mode has to be set outright.
  base::TIniFile(dir + L"skin\\skin.ini")
      .WriteString(L"Interface", L"ShortConfigMode", shortMode ? L"1" : L"0");
  return dir;
}

std::string Bytes(const std::wstring& file) {
  std::string b;
  base::ReadFileBytes(file, b);
  return b;
}

// The common CRC-32 as used in zip files: "123456789" gives 0xCBF43926 and empty input gives 0.
// The expected answers files are built with it, so it must agree with what the wizard writes.
uint32_t Crc(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Every file below the folder with its checksum.
void Snapshot(const std::wstring& dir, const std::wstring& rel, std::map<std::wstring, uint32_t>& out) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + rel + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = fd.cFileName;
    // Without this the walk would enter the folder itself again and never end.
    if (name == L"." || name == L"..") continue;
    // Keys are paths below dir, such as skin\skin.ini, and rel is either empty or ends with a
    // backslash. A folder without files leaves no key, so comparing two snapshots does not reveal
    // a new empty folder.
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      Snapshot(dir, rel + name + L"\\", out);
    else
      out[rel + name] = Crc(Bytes(dir + rel + name));
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

std::map<std::wstring, uint32_t> Snapshot(const std::wstring& dir) {
  std::map<std::wstring, uint32_t> out;
  Snapshot(dir, L"", out);
  return out;
}

// The names in the folder itself.
std::vector<std::wstring> Entries(const std::wstring& dir) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::wstring name = fd.cFileName;
    if (name != L"." && name != L"..") out.push_back(name);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  // The system gives no fixed order, and the lists are compared element by element.
  std::sort(out.begin(), out.end());
  return out;
}

std::wstring AnsiText(const std::wstring& file) {
  std::wstring text;
  base::TTextEncoding enc;
  base::ReadTextFile(file, text, enc);
  return text;
}

std::wstring Utf16Text(const std::wstring& file) {
  std::string bytes = Bytes(file);
  // Two bytes make a character and an odd last byte is dropped. A byte order mark would stay as
  // the first character, which does no harm where the text is only searched.
  std::wstring text(bytes.size() / 2, L'\0');
  memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

using testutil::WaitFor;

// A visible child by class and text.
HWND Child(HWND w, const wchar_t* cls, const std::wstring& text) {
  // The class name is compared without regard to case, the text exactly.
  for (const auto& c : dlgtest::ChildrenOf(w))
    if (_wcsicmp(c.className.c_str(), cls) == 0 && c.text == text && IsWindowVisible(c.wnd)) return c.wnd;
  return nullptr;
}

// index counts down only for windows that pass the class and visibility tests before it, so 0 is
// the first visible one and 1 the second.
HWND VisibleOfClass(HWND w, const wchar_t* cls, int index = 0) {
  for (const auto& c : dlgtest::ChildrenOf(w))
    if (_wcsicmp(c.className.c_str(), cls) == 0 && IsWindowVisible(c.wnd) && index-- == 0) return c.wnd;
  return nullptr;
}

// Null while the program page is hidden, so the tests also use it to tell that this page has been
// reached.
HWND Tree(HWND w) { return VisibleOfClass(w, WC_TREEVIEWW); }

// Posted, not sent: a click may open a modal message, and a sent one would hold the test until
// that closes.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// Presses the enabled button with the caption, once it is there.
bool Press(HWND w, const std::wstring& caption) {
  HWND b = nullptr;
  // The button is looked up anew on each try, as it may come only with the next page. One that
  // stays disabled until the time is up counts as a failure.
  if (!WaitFor([&] { return (b = Child(w, L"Button", caption)) && IsWindowEnabled(b); })) return false;
  Click(b);
  return true;
}

// Also false when no visible radio button has this text.
bool Checked(HWND w, const std::wstring& radio) {
  HWND b = Child(w, L"Button", radio);
  return b && SendMessageW(b, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The tree's node: group g (from 0), program p of it (-1: the group row).
HTREEITEM Node(HWND tree, int g, int p) {
  // Node(tree, 1, 0) is the first program of the second group; a place past the end gives null.
  // Only messages that carry plain handles are used, because the tree is in another process and a
  // pointer into this one would mean nothing there.
  HTREEITEM n = TreeView_GetRoot(tree);
  for (int i = 0; i < g && n; ++i) n = TreeView_GetNextSibling(tree, n);
  if (p < 0 || !n) return n;
  n = TreeView_GetChild(tree, n);
  for (int i = 0; i < p && n; ++i) n = TreeView_GetNextSibling(tree, n);
  return n;
}

// Space on the node, as the keyboard gives it.
void ToggleNode(HWND tree, HTREEITEM node) {
  // Space acts on the selected node, so the selection comes first.
  TreeView_SelectItem(tree, node);
  SetFocus(tree);
  // The last argument is what a keyboard would send: repeat count 1 and scan code 0x39; the key-up
  // adds the two top bits for a key that was down and is let go. Both are only posted, so a caller
  // has to wait for the effect before it checks anything.
  PostMessageW(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
  PostMessageW(tree, WM_KEYUP, VK_SPACE, 0xC0390001);
}

// The text of the visible edit whose text begins (or not) with the prefix.
std::wstring EditText(HWND w, const std::wstring& prefix, bool withPrefix = true) {
  // rfind(prefix, 0) == 0 means "begins with". An empty prefix fits every edit, so the first
  // visible one is taken. With withPrefix false the first edit that does not begin so is taken,
  // which on the program page is the description.
  for (const auto& c : dlgtest::ChildrenOf(w))
    if (_wcsicmp(c.className.c_str(), L"Edit") == 0 && IsWindowVisible(c.wnd) &&
        (c.text.rfind(prefix, 0) == 0) == withPrefix)
      return c.text;
  // Differs from an empty text, so a missing edit does not look like a blank one.
  return L"<none>";
}

const std::wstring CountsPrefix = L"Programs selected:";
std::wstring CountsText(HWND w) { return EditText(w, CountsPrefix); }

// Needed after ToggleNode, whose keys the wizard handles some time later.
bool WaitText(const std::function<std::wstring()>& text, const std::wstring& want) {
  return WaitFor([&] { return text() == want; }, 5000);
}

void ShotPage(HWND w, const std::wstring& name) {
  SetForegroundWindow(w);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The window belongs to another process; this gives it time to finish drawing before the picture
  // is taken.
  Sleep(300);
  Shot(w, name);
}

std::wstring AnswersHeader(const std::wstring& author) {
  return L"; +++++++++++++++++++++++++++++++++++++++++\r\n"
         L"; Zelvar Installer answers file  V2.1\r\n"
         L"; this text auto generated\r\n"
         L"; Do not modify manually!!!\r\n"
         L"; +++++++++++++++++++++++++++++++++++++++++\r\n"
         L"\r\n[Common_Info]\r\nVer=2.1\r\nAuthor=" +
         author + L"\r\n";
}

// The answers file without its date line.
std::wstring WithoutDate(const std::wstring& text) {
  // The date changes from run to run, so the line is cut out together with its line break:
  // "Date=x", break, "CRC=1" becomes "CRC=1".
  size_t at = text.find(L"Date=");
  if (at == std::wstring::npos) return text;
  size_t end = text.find(L"\r\n", at);
  return text.substr(0, at) + text.substr(end + 2);
}

// The whole expected file, compared character by character. items must bring its own line breaks,
// one after each name; the checksum is written in decimal.
std::wstring AnswersText(const std::wstring& author, uint32_t crc, int preset, const std::wstring& items) {
  return AnswersHeader(author) + L"CRC=" + base::UIntToStr(crc) + L"\r\nPreset=" + base::IntToStr(preset) +
         L"\r\nRebootFlag=0\r\nPowerOffFlag=0\r\nAutoClose=1\r\n\r\n[Selected_Items]\r\n" + items;
}

// The strongest case: a reduced distribution built through every page of
// the wizard installs exactly the chosen programs by itself, with its source
// gone, and nothing of it lands outside its folder.
TEST(ConfigWizard, ReducedDistributionInstallsTheChosenProgramsOnItsOwn) {
  const std::wstring cases = CasesDir();
  std::wstring src = ThreeProgramDist(L"wiz_src", false);
  std::wstring dest = CaseDir(L"wiz_dest");
  testutil::RemoveTree(dest);
  testutil::RemoveTree(CaseDir(L"wiz_src_gone"));
  auto srcBefore = Snapshot(src);
  auto casesBefore = Entries(cases);

  {
    TZelvar wizard(src, L"/config /dest:\"" + dest + L"\" /source:\"" + src + L"\" /preset:3");
    ASSERT_TRUE(wizard.ok);
    HWND w = WaitMainWindow(wizard.Pid());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dlgtest::TextOf(w), L"Configuration wizard: copy a reduced distribution");
    LONG style = GetWindowLongW(w, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_BORDER);
    EXPECT_TRUE(style & WS_THICKFRAME);
    ASSERT_NE(Child(w, L"Button", L"Next"), nullptr);
    EXPECT_FALSE(IsWindowEnabled(Child(w, L"Button", L"Back")));
    ShotPage(w, L"wizard_0_welcome");

    ASSERT_TRUE(Press(w, L"Next"));
    ASSERT_TRUE(WaitFor([&] { return VisibleOfClass(w, L"ListBox") != nullptr; }));
    EXPECT_TRUE(IsWindowEnabled(Child(w, L"Button", L"Back")));
    ShotPage(w, L"wizard_1_presets");

    ASSERT_TRUE(Press(w, L"Next"));
    ASSERT_TRUE(WaitFor([&] { return Tree(w) != nullptr; }));
    HWND tree = Tree(w);
    // NoCollapseNode of the shipped skin: the main window's rule.
    EXPECT_TRUE(GetWindowLongW(tree, GWL_STYLE) & TVS_SINGLEEXPAND);
    EXPECT_TRUE(Checked(w, L"Defaults"));
    EXPECT_FALSE(IsWindowEnabled(Child(w, L"Button", L"Custom")));
    // Preset 3 does not exist: the first one, 2, brings Alpha and Beta.
    EXPECT_EQ(CountsText(w), L"Programs selected: 2 of 3\r\nGroups selected: 1 of 2\r\n");
    ToggleNode(tree, Node(tree, 0, 1));  // Beta off
    ASSERT_TRUE(
        WaitText([&] { return CountsText(w); }, L"Programs selected: 1 of 3\r\nGroups selected: 1 of 2\r\n"));
    EXPECT_TRUE(Checked(w, L"Custom"));
    EXPECT_FALSE(Checked(w, L"Defaults"));
    ToggleNode(tree, Node(tree, 1, 0));  // Gamma on
    ASSERT_TRUE(
        WaitText([&] { return CountsText(w); }, L"Programs selected: 2 of 3\r\nGroups selected: 2 of 2\r\n"));
    EXPECT_EQ(EditText(w, CountsPrefix, false), L"A player.");
    ShotPage(w, L"wizard_2_programs");

    ASSERT_TRUE(Press(w, L"Next"));
    ASSERT_TRUE(WaitFor([&] { return Child(w, L"Button", L"Turn the computer off at the end") != nullptr; }));
    std::wstring summary = EditText(w, L"");
    EXPECT_NE(summary.find(L"Alpha Tool"), std::wstring::npos) << base::WideToUtf8(summary);
    EXPECT_NE(summary.find(L"Gamma Player"), std::wstring::npos);
    EXPECT_EQ(summary.find(L"Beta Tool"), std::wstring::npos);
    ShotPage(w, L"wizard_3_confirm");

    ASSERT_TRUE(Press(w, L"Next"));
    ASSERT_TRUE(WaitFor([&] { return Child(w, L"Button", L"Finish") != nullptr; }, 30000));
    ShotPage(w, L"wizard_5_finish");
    ASSERT_TRUE(Press(w, L"Finish"));
    EXPECT_EQ(wizard.ExitCode(), 0u);
  }

  // Only the chosen programs, the installer with its stub and the skin.
  for (const wchar_t* f :
       {L"Zelvar.exe", L"Halvik.exe", L"skin\\skin.ini", L"skin\\topwiz_logo.bmp", L"ZELVAR.INI",
        L"ZELVAR.SET", L"Programs\\A\\argdump32.exe", L"Programs\\C\\argdump32.exe"})
    EXPECT_TRUE(base::FileExists(dest + f)) << base::WideToUtf8(f);
  EXPECT_FALSE(base::DirectoryExists(dest + L"Programs\\B"));
  std::wstring set = AnsiText(dest + L"ZELVAR.INI");
  EXPECT_EQ(set.find(L"Installitem_00002"), std::wstring::npos);
  EXPECT_NE(set.find(L"Installitem_00003"), std::wstring::npos);
  // The answers file carries the checksum of the reduced set as written.
  EXPECT_EQ(WithoutDate(AnsiText(dest + L"ZELVAR.SET")),
            AnswersText(L"wizard test", Crc(Bytes(dest + L"ZELVAR.INI")), 2,
                        L"installitem_00003\r\ninstallitem_00001\r\n"));
  // The wizard wrote nothing into its source and nothing beside the copy.
  EXPECT_EQ(Snapshot(src), srcBefore);
  auto casesAfter = casesBefore;
  if (std::find(casesAfter.begin(), casesAfter.end(), L"wiz_dest") == casesAfter.end())
    casesAfter.push_back(L"wiz_dest");
  std::sort(casesAfter.begin(), casesAfter.end());
  EXPECT_EQ(Entries(cases), casesAfter);

  // The source out of reach: the copy runs by itself, in test mode and for real.
  std::wstring gone = CaseDir(L"wiz_src_gone");
  ASSERT_TRUE(MoveFileW(src.c_str(), base::ExcludeTrailingPathDelimiter(gone).c_str()));
  {
    TZelvar test(dest, L"/force /test");
    ASSERT_TRUE(test.ok);
    EXPECT_EQ(test.ExitCode(60000), 0u);
  }
  std::wstring log = Utf16Text(dest + L"install.log");
  EXPECT_NE(log.find(L"Alpha Tool"), std::wstring::npos);
  EXPECT_NE(log.find(L"Gamma Player"), std::wstring::npos);
  EXPECT_EQ(log.find(L"Beta Tool"), std::wstring::npos);
  EXPECT_FALSE(base::FileExists(dest + L"done_A.txt"));
  {
    TZelvar real(dest, L"/force");
    ASSERT_TRUE(real.ok);
    EXPECT_EQ(real.ExitCode(60000), 0u);
  }
  EXPECT_TRUE(base::FileExists(dest + L"done_A.txt"));
  EXPECT_TRUE(base::FileExists(dest + L"done_C.txt"));
  EXPECT_FALSE(base::FileExists(dest + L"done_B.txt"));
  std::wstring dump = base::Utf8ToWide(Bytes(dest + L"done_A.txt"));
  EXPECT_NE(base::LowerCase(dump).find(base::LowerCase(dest + L"Programs\\A\\argdump32.exe")),
            std::wstring::npos)
      << base::WideToUtf8(dump);
  EXPECT_FALSE(base::DirectoryExists(src));
  ASSERT_TRUE(MoveFileW(base::ExcludeTrailingPathDelimiter(gone).c_str(),
                        base::ExcludeTrailingPathDelimiter(src).c_str()));
  EXPECT_EQ(Snapshot(src), srcBefore);
  EXPECT_EQ(Entries(cases), casesAfter);
}

// The pre- and post-install files lie below their sections' Folders: the
// reduced copy holds them there, and its own run finds every one of them.
TEST(ConfigWizard, ReducedDistributionKeepsThePreAndPostInstallFilesBelowTheirFolders) {
  std::wstring set = ThreeProgramSet;
  const std::wstring sections = L"[Preinstall]\r\n[Postinstall]\r\n";
  set.replace(set.find(sections), sections.size(),
              L"[Preinstall]\r\nFolder=Setup\\Pre\r\nPreRegFile=pre.reg\r\nCommand1=#HCMD:prepare.cmd\r\n"
              L"Command2=argdump32.exe \"%SELF%\\done_pre.txt\"\r\n"
              L"[Postinstall]\r\nFolder=Setup\\Post\r\nCommand1=argdump32.exe \"%SELF%\\done_post.txt\"\r\n"
              L"PostRegFile=post.reg\r\n");
  std::wstring src = ProgramDist(L"wiz_prepost_src", set.c_str());
  base::TIniFile(src + L"skin\\skin.ini").WriteString(L"Interface", L"ShortConfigMode", L"0");
  const std::string reg =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\ZelvarWizardTest]\r\n\"Copy\"=\"1\"\r\n";
  for (const wchar_t* sub : {L"Setup\\Pre\\", L"Setup\\Post\\"}) {
    base::ForceDirectories(src + sub);
    ASSERT_TRUE(CopyFileW(Fixture(L"argdump32.exe").c_str(), (src + sub + L"argdump32.exe").c_str(), FALSE));
  }
  ASSERT_TRUE(base::WriteFileBytesAtomic(src + L"Setup\\Pre\\pre.reg", reg));
  ASSERT_TRUE(base::WriteFileBytesAtomic(src + L"Setup\\Post\\post.reg", reg));
  // Run in its own folder, the script leaves its mark two levels up: at the root.
  ASSERT_TRUE(base::WriteFileBytesAtomic(src + L"Setup\\Pre\\prepare.cmd",
                                         "@echo off\r\necho done> ..\\..\\done_script.txt\r\n"));
  std::wstring dest = CaseDir(L"wiz_prepost_dest");
  testutil::RemoveTree(dest);
  {
    TZelvar wizard(src, L"/config /dest:\"" + dest + L"\"");
    ASSERT_TRUE(wizard.ok);
    HWND w = WaitMainWindow(wizard.Pid());
    ASSERT_NE(w, nullptr);
    for (int page = 0; page < 4; ++page) ASSERT_TRUE(Press(w, L"Next")) << page;
    ASSERT_TRUE(WaitFor([&] { return Child(w, L"Button", L"Finish") != nullptr; }, 30000));
    ASSERT_TRUE(Press(w, L"Finish"));
    EXPECT_EQ(wizard.ExitCode(), 0u);
  }
  for (const wchar_t* f : {L"Setup\\Pre\\pre.reg", L"Setup\\Pre\\prepare.cmd", L"Setup\\Pre\\argdump32.exe",
                           L"Setup\\Post\\argdump32.exe", L"Setup\\Post\\post.reg"})
    EXPECT_TRUE(base::FileExists(dest + f)) << base::WideToUtf8(f);
  EXPECT_FALSE(base::FileExists(dest + L"pre.reg"));
  EXPECT_FALSE(base::FileExists(dest + L"argdump32.exe"));

  {
    TZelvar test(dest, L"/force /test");
    ASSERT_TRUE(test.ok);
    EXPECT_EQ(test.ExitCode(60000), 0u);
  }
  std::wstring log = Utf16Text(dest + L"install.log");
  EXPECT_NE(log.find(L"pre.reg"), std::wstring::npos) << base::WideToUtf8(log);
  EXPECT_EQ(log.find(L"Error:"), std::wstring::npos) << base::WideToUtf8(log);
  EXPECT_NE(log.find(L"Total Errors: 0"), std::wstring::npos) << base::WideToUtf8(log);

  // For real: the copy's own script and programs ran, from their folders.
  {
    TZelvar real(dest, L"/force");
    ASSERT_TRUE(real.ok);
    EXPECT_EQ(real.ExitCode(60000), 0u);
  }
  EXPECT_TRUE(base::FileExists(dest + L"done_script.txt"));
  for (auto [marker, folder] :
       {std::pair{L"done_pre.txt", L"Setup\\Pre\\"}, {L"done_post.txt", L"Setup\\Post\\"}}) {
    std::wstring dump = base::LowerCase(base::Utf8ToWide(Bytes(dest + marker)));
    EXPECT_NE(dump.find(base::LowerCase(dest + folder + L"argdump32.exe")), std::wstring::npos)
        << base::WideToUtf8(marker) << ": " << base::WideToUtf8(dump);
  }
}

// The short mode (the shipped skin's), without presets: the program page
// first, no Back, Next saves and waits for a choice; saving closes the wizard.
TEST(ConfigWizard, ShortModeSavesTheAnswersBesideTheSetOrIntoItsFolder) {
  struct Case {
    const wchar_t* name;
    std::wstring args;          // after "/config"
    std::wstring answers, set;  // relative to the case folder
  } cases[] = {
      {L"wiz_short_plain", L"/ini:\"%DIR%MYSET.INI\"", L"MYSET.SET", L""},
      {L"wiz_short_cfg", L"/cfg:\"%DIR%out\\new\\answers\"", L"out\\new\\answers\\ZELVAR.SET",
       L"out\\new\\answers\\ZELVAR.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.name));
    std::wstring dir = ProgramDist(c.name, TwoProgramSet);
    std::wstring ini = dir + L"ZELVAR.INI";
    if (c.set.empty()) {
      ASSERT_TRUE(MoveFileW(ini.c_str(), (dir + L"MYSET.INI").c_str()));
      ini = dir + L"MYSET.INI";
    }
    // The built-in check pictures stand in (see the screenshot).
    if (c.set.empty()) DeleteFileW((dir + L"skin\\treesel_small.bmp").c_str());
    std::wstring args = c.args;
    args.replace(args.find(L"%DIR%"), 5, dir);
    TZelvar wizard(dir, L"/config " + args);
    ASSERT_TRUE(wizard.ok);
    HWND w = WaitMainWindow(wizard.Pid());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Tree(w) != nullptr; }));
    EXPECT_EQ(Child(w, L"Button", L"Back"), nullptr);
    HWND save = Child(w, L"Button", L"Save");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(IsWindowEnabled(save));
    EXPECT_EQ(Child(w, L"Button", L"Next"), nullptr);
    HWND tree = Tree(w);
    ToggleNode(tree, Node(tree, 0, 1));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(save) != FALSE; }));
    if (c.set.empty()) ShotPage(w, L"wizard_short_programs_builtin_checks");
    Click(save);
    // The finish page names what was written where; Finish ends the wizard.
    ASSERT_TRUE(WaitFor([&] { return Child(w, L"Button", L"Finish") != nullptr; }));
    EXPECT_FALSE(IsWindowEnabled(save));
    ShotPage(w, std::wstring(L"wizard_short_finish_") + (c.set.empty() ? L"plain" : L"cfg"));
    ASSERT_TRUE(Press(w, L"Finish"));
    EXPECT_EQ(wizard.ExitCode(), 0u);
    std::wstring answers = AnsiText(dir + c.answers);
    EXPECT_EQ(WithoutDate(answers), AnswersText(L"short test", Crc(Bytes(ini)), 1, L"installitem_00002\r\n"));
    if (!c.set.empty()) {
      EXPECT_EQ(Bytes(dir + c.set), Bytes(ini));
    }
  }
}

TEST(ConfigWizard, MissingSetEndsWithItsMessageAndCodeThree) {
  std::wstring dir = MakeDist(L"wizard\\wiz_noset");
  DeleteFileW((dir + L"ZELVAR.INI").c_str());
  TZelvar wizard(dir, L"/config");
  ASSERT_TRUE(wizard.ok);
  HWND dlg = WaitDialog(wizard.Pid());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlgtest::TextOf(dlg), L"Configuration error");
  EXPECT_NE(DialogText(dlg).find(L"The configuration file was not found or is not valid."),
            std::wstring::npos)
      << base::WideToUtf8(DialogText(dlg));
  EXPECT_EQ(FindZelvarWindow(wizard.Pid(), false), nullptr);
  ASSERT_TRUE(ConfirmDialog(dlg));
  EXPECT_EQ(wizard.ExitCode(), 3u);
}

// A target that is the source, or holds it, is refused before anything is
// written; the exit code says so.
TEST(ConfigWizard, TargetOverTheSourceIsRefusedAndNothingIsWritten) {
  std::wstring dir = ThreeProgramDist(L"wiz_refuse", true);
  // Another set in a folder below the distribution's: an answers folder
  // above it would replace the distribution's own ZELVAR.INI.
  base::ForceDirectories(dir + L"sub");
  ASSERT_TRUE(CopyFileW((dir + L"ZELVAR.INI").c_str(), (dir + L"sub\\OTHER.INI").c_str(), FALSE));
  auto before = Snapshot(dir);
  for (const std::wstring& args :
       {L"/dest:\"" + dir + L"\"", L"/cfg:\"" + dir + L"\"", L"/dest:\"" + dir + L"copy\"",
        L"/dest:\"" + base::ExtractFilePath(base::ExcludeTrailingPathDelimiter(dir)) + L"\"",
        L"/cfg:\"" + dir + L"\" /ini:\"" + dir + L"sub\\OTHER.INI\"",
        L"/cfg:\"" + base::ExtractFilePath(base::ExcludeTrailingPathDelimiter(dir)) + L"\" /ini:\"" + dir +
            L"sub\\OTHER.INI\""}) {
    SCOPED_TRACE(base::WideToUtf8(args));
    TZelvar wizard(dir, L"/config " + args);
    ASSERT_TRUE(wizard.ok);
    HWND dlg = WaitDialog(wizard.Pid());
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(DialogText(dlg).find(L"would overwrite the"), std::wstring::npos)
        << base::WideToUtf8(DialogText(dlg));
    EXPECT_NE(DialogText(dlg).find(L"Nothing was written."), std::wstring::npos);
    ASSERT_TRUE(ConfirmDialog(dlg));
    EXPECT_EQ(wizard.ExitCode(), 11u);
    EXPECT_EQ(Snapshot(dir), before);
    EXPECT_FALSE(base::DirectoryExists(dir + L"copy"));
  }
  // Plain "/config" on a set whose name already ends in ".SET".
  const std::wstring set = dir + L"MY.SET";
  ASSERT_TRUE(MoveFileW((dir + L"ZELVAR.INI").c_str(), set.c_str()));
  const std::string setBytes = Bytes(set);
  TZelvar wizard(dir, L"/config /ini:\"" + set + L"\"");
  ASSERT_TRUE(wizard.ok);
  HWND dlg = WaitDialog(wizard.Pid());
  ASSERT_NE(dlg, nullptr);
  EXPECT_NE(DialogText(dlg).find(L"is the configuration set itself"), std::wstring::npos)
      << base::WideToUtf8(DialogText(dlg));
  EXPECT_NE(DialogText(dlg).find(L"Nothing was written."), std::wstring::npos);
  ASSERT_TRUE(ConfirmDialog(dlg));
  EXPECT_EQ(wizard.ExitCode(), 11u);
  EXPECT_EQ(Bytes(set), setBytes);
}

// A write that fails is shown in the wizard, on the copy page and then the
// finish page, and the exit code is not 0.
TEST(ConfigWizard, FailedWriteIsReportedAndEndsWithCodeEleven) {
  std::wstring src = ThreeProgramDist(L"wiz_fail_src", false);
  std::wstring dest = CaseDir(L"wiz_fail_dest");
  testutil::RemoveTree(dest);
  // A folder where the answers file should go.
  base::ForceDirectories(dest + L"ZELVAR.SET\\");
  TZelvar wizard(src, L"/config /dest:\"" + dest + L"\"");
  ASSERT_TRUE(wizard.ok);
  HWND w = WaitMainWindow(wizard.Pid());
  ASSERT_NE(w, nullptr);
  // Four pages are left with "Next": welcome, presets, programs and summary. The last press starts
  // the copying, and the preset's choice is kept as it is.
  ASSERT_TRUE(Press(w, L"Next"));
  ASSERT_TRUE(Press(w, L"Next"));
  ASSERT_TRUE(Press(w, L"Next"));
  ASSERT_TRUE(Press(w, L"Next"));
  HWND dlg = WaitDialog(wizard.Pid());
  ASSERT_NE(dlg, nullptr);
  EXPECT_NE(DialogText(dlg).find(L"The answers file " + dest + L"ZELVAR.SET could not be written."),
            std::wstring::npos)
      << base::WideToUtf8(DialogText(dlg));
  // Both pictures are taken while the message is still open, so the copy page is seen in its
  // failed state.
  Shot(dlg, L"wizard_4_copy_failed_message");
  ShotPage(w, L"wizard_4_copy_failed");
  ASSERT_TRUE(ConfirmDialog(dlg));
  ASSERT_TRUE(WaitFor([&] { return Child(w, L"Button", L"Finish") != nullptr; }));
  ShotPage(w, L"wizard_5_finish_failed");
  // The rest was copied all the same.
  EXPECT_TRUE(base::FileExists(dest + L"ZELVAR.INI"));
  EXPECT_TRUE(base::FileExists(dest + L"Halvik.exe"));
  ASSERT_TRUE(Press(w, L"Finish"));
  // The same code as for a refused target, although here the wizard went through to its last page.
  EXPECT_EQ(wizard.ExitCode(), 11u);
}

// Absolute input runs from 0 to 65535 over the screen, whatever its size: on a screen 1280 wide, x
// = 640 becomes 640 * 65535 / 1279 = 32793 and the last pixel, 1279, becomes 65535.
void MouseTo(int x, int y) {
  SetCursorPos(x, y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  SendInput(1, &in, sizeof(in));
  Sleep(50);
}

// Acts where the pointer stands, so MouseTo has to come first.
void MouseButton(bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &in, sizeof(in));
  Sleep(100);
}

// The logo's panel holds the mouse while the logo is pressed: the drag moves
// the window, and the release gives the mouse back to every other control.
TEST(ConfigWizard, DraggedByItsLogoItMovesAndTakesClicksAfterwards) {
  std::wstring dir = ThreeProgramDist(L"wiz_logo_drag", false);
  TZelvar wizard(dir, L"/config");
  ASSERT_TRUE(wizard.ok);
  HWND w = WaitMainWindow(wizard.Pid());
  ASSERT_NE(w, nullptr);
  ASSERT_NE(Child(w, L"Button", L"Next"), nullptr);
  SetForegroundWindow(w);
  SetWindowPos(w, nullptr, 100, 100, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  Sleep(200);
  RECT client;
  GetClientRect(w, &client);
  const RECT logo = WizardLayout(client.right, client.bottom).TopLogo;
  POINT at{(logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2};
  ClientToScreen(w, &at);
  const RECT before = WindowRect(w);
  MouseTo(at.x, at.y);
  MouseButton(true);
  MouseTo(at.x + 20, at.y + 10);
  MouseTo(at.x + 60, at.y + 40);
  MouseButton(false);
  ASSERT_TRUE(WaitFor([&] { return WindowRect(w).left == before.left + 60; }, 3000))
      << WindowRect(w).left << " from " << before.left;
  EXPECT_EQ(WindowRect(w).top, before.top + 40);
  // A real click on Next, where the moved window shows it now.
  HWND next = Child(w, L"Button", L"Next");
  ASSERT_NE(next, nullptr);
  RECT nr = WindowRect(next);
  MouseTo((nr.left + nr.right) / 2, (nr.top + nr.bottom) / 2);
  MouseButton(true);
  MouseButton(false);
  ASSERT_TRUE(WaitFor([&] { return VisibleOfClass(w, L"ListBox") != nullptr; }, 5000));
  EXPECT_TRUE(IsWindowEnabled(Child(w, L"Button", L"Back")));
  ShotPage(w, L"wizard_after_logo_drag");
  ASSERT_TRUE(Press(w, L"Cancel"));
  EXPECT_EQ(wizard.ExitCode(), 0u);
}

// Long descriptions wrap at the width the layout gives the preset list: the
// items are measured again then, and all three presets stay in view.
TEST(ConfigWizard, PresetListMeasuredAtItsWidthShowsEveryPreset) {
  std::wstring set = ThreeProgramSet;
  const std::wstring longText =
      L"A long description of this preset that runs over many words, so that a narrow list would wrap it "
      L"into line after line";
  set.replace(set.find(L"[SoftwarePreSets]"), set.find(L"[SoftwareGroup]") - set.find(L"[SoftwarePreSets]"),
              L"[SoftwarePreSets]\r\n2=Office##" + longText + L"\r\n3=Media##" + longText +
                  L"\r\n5=Everything##" + longText + L"\r\n");
  std::wstring dir = ProgramDist(L"wiz_long_presets", set.c_str());
  base::TIniFile(dir + L"skin\\skin.ini").WriteString(L"Interface", L"ShortConfigMode", L"0");
  TZelvar wizard(dir, L"/config");
  ASSERT_TRUE(wizard.ok);
  HWND w = WaitMainWindow(wizard.Pid());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press(w, L"Next"));
  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (list = VisibleOfClass(w, L"ListBox")) != nullptr; }));
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  RECT client, third{};
  GetClientRect(list, &client);
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  EXPECT_LE(third.bottom, client.bottom) << "item height " << SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  ShotPage(w, L"wizard_1_presets_long_descriptions");
  ASSERT_TRUE(Press(w, L"Cancel"));
  EXPECT_EQ(wizard.ExitCode(), 0u);
}

// On the 1280 x 1024 test screen; the 1024 x 768 case is in the rules.
TEST(ConfigWizard, SwitchesPlaceTheWindowAndTheFrameKeepsTheMinimumSize) {
  std::wstring dir = ThreeProgramDist(L"wiz_geometry", false);
  // An installer holds its mutex: the wizard runs beside it all the same.
  TZelvar installer(dir, L"/w:800 /h:600");
  ASSERT_TRUE(installer.ok);
  ASSERT_NE(WaitMainWindow(installer.Pid()), nullptr);
  TZelvar wizard(dir, L"/config /w:800 /h:600 /l:5000 /t:5000");
  ASSERT_TRUE(wizard.ok);
  HWND w = WaitMainWindow(wizard.Pid());
  ASSERT_NE(w, nullptr);
  RECT r = WindowRect(w);
  // Pulled back from 5000 to the screen's edges: 1280 - 800 = 480 and 1024 - 600 = 424.
  EXPECT_EQ(r.left, 480);
  EXPECT_EQ(r.top, 424);
  EXPECT_EQ(r.right, 1280);
  EXPECT_EQ(r.bottom, 1024);

  // Dragged by its frame far below the minimum.
  SetForegroundWindow(w);
  // Away from the screen's corner, so that the lower right corner of the frame, now at (900, 700),
  // can be taken hold of.
  SetWindowPos(w, nullptr, 100, 100, 800, 600, SWP_NOZORDER);
  Sleep(200);
  r = WindowRect(w);
  // Two pixels inside the corner lies the sizing frame; a press there starts a change of size.
  MouseTo(r.right - 2, r.bottom - 2);
  MouseButton(true);
  MouseTo(r.right - 200, r.bottom - 150);
  // Let go here, the window would be about 52 by 52, so it is the minimum that must stop it. r
  // still holds the bounds from before the drag.
  MouseTo(150, 150);
  MouseButton(false);
  Sleep(300);
  RECT client;
  GetClientRect(w, &client);
  // The minimum is for the client area, without the frame, so the client rectangle is compared.
  EXPECT_EQ(client.right, WizardMinClientWidth);
  EXPECT_EQ(client.bottom, WizardMinClientHeight);
  ASSERT_TRUE(Press(w, L"Next"));
  ASSERT_TRUE(Press(w, L"Next"));
  ASSERT_TRUE(WaitFor([&] { return Tree(w) != nullptr; }));
  ShotPage(w, L"wizard_2_programs_minimum_size");
  // Leaving by "Cancel" is no failure: the exit code is 0. The installer started first must still
  // be running afterwards.
  ASSERT_TRUE(Press(w, L"Cancel"));
  EXPECT_EQ(wizard.ExitCode(), 0u);
  EXPECT_TRUE(installer.Running());

  // A size from the switches below the minimum gives way to it.
  TZelvar small(dir, L"/config /w:300 /h:200");
  ASSERT_TRUE(small.ok);
  w = WaitMainWindow(small.Pid());
  ASSERT_NE(w, nullptr);
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, WizardMinClientWidth);
  EXPECT_EQ(client.bottom, WizardMinClientHeight);
  ASSERT_TRUE(Press(w, L"Cancel"));
  EXPECT_EQ(small.ExitCode(), 0u);
}

}  // namespace
