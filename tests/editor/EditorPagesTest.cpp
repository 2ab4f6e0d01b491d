// The editor's header, pre/post-install, groups and presets pages: their
// rules as tables, and each page in a real window filled from a set read
// from a file and stored back into it.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorTestUtil.h"
#include "UiCtlTestUtil.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "editor/CommandListGrid.h"
#include "editor/GroupsPanel.h"
#include "editor/HeaderPanel.h"
#include "editor/PageRules.h"
#include "editor/PrePostPanel.h"
#include "editor/PresetsPanel.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/ConfigWriter.h"
#include "engine/EngineState.h"

using namespace editor;

namespace {

using base::TStringList;

TStringList Lines(std::initializer_list<const wchar_t*> lines) {
  TStringList l;
  for (const wchar_t* s : lines) l.Add(s);
  return l;
}

// Copied into a vector so that a failed comparison prints the whole list. Empty entries are kept,
// which matters for commands just added.
std::vector<std::wstring> Entries(const TStringList& l) {
  std::vector<std::wstring> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
  return out;
}

// Each pair is checked in both directions, so no break may be lost or added: "|a||" has to give
// one empty line before "a" and two after it. Pasted text goes one way only, because a lone "\n"
// comes back from a bar as "\r\n".
TEST(PageRules, BarsAndLineBreaks) {
  struct TCase {
    const wchar_t *bars, *lines;
  };
  const TCase cases[] = {{L"", L""}, {L"a|b", L"a\r\nb"}, {L"|a||", L"\r\na\r\n\r\n"}, {L"plain", L"plain"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(BarsToLines(c.bars), c.lines);
    EXPECT_EQ(LinesToBars(c.lines), c.bars);
  }
  EXPECT_EQ(LinesToBars(L"a\nb\rc"), L"a|b|c");  // pasted breaks are breaks too
}

// The text counts only if all of it is a whole number once the blanks around it are gone: " 7 "
// gives 7, but "12a" and "1.5" give 0 rather than 12 and 1.
TEST(PageRules, TimerTextReadAsAWholeNumber) {
  struct TCase {
    const wchar_t* text;
    int value;
  };
  const TCase cases[] = {{L"abc", 0}, {L"", 0},      {L"15", 15}, {L" 7 ", 7},
                         {L"12a", 0}, {L"999", 999}, {L"1.5", 0}};
  for (const TCase& c : cases) EXPECT_EQ(TimerFromText(c.text), c.value) << c.value;
}

// Rows count from 1 because row 0 is the grid's header, so row n is entry n - 1 of the list. Each
// operation changes the list in place and returns the row to select. Adding at row 2 of a, b, c
// puts the new entry at index 2 and returns row 3. Deleting row 3 of three returns 2, and an empty
// list still reports row 1.
TEST(PageRules, CommandListOperations) {
  enum TOp { Add, Del, Up, Down };
  struct TCase {
    const char* what;
    std::vector<std::wstring> before;
    int row;
    TOp op;
    std::vector<std::wstring> after;
    int rowAfter;
  };
  const TCase cases[] = {
      {"add to an empty list", {}, 1, Add, {L""}, 1},
      {"add after the current row", {L"a", L"b", L"c"}, 2, Add, {L"a", L"b", L"", L"c"}, 3},
      {"add after the last row", {L"a", L"b"}, 2, Add, {L"a", L"b", L""}, 3},
      {"up on the first row", {L"a", L"b"}, 1, Up, {L"a", L"b"}, 1},
      {"up", {L"a", L"b", L"c"}, 3, Up, {L"a", L"c", L"b"}, 2},
      {"down on the last row", {L"a", L"b"}, 2, Down, {L"a", L"b"}, 2},
      {"down", {L"a", L"b", L"c"}, 1, Down, {L"b", L"a", L"c"}, 2},
      {"delete the only entry", {L"a"}, 1, Del, {}, 1},
      {"delete the last row", {L"a", L"b", L"c"}, 3, Del, {L"a", L"b"}, 2},
      {"delete in the middle", {L"a", L"b", L"c"}, 2, Del, {L"a", L"c"}, 2},
      {"delete from an empty list", {}, 1, Del, {}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList l;
    for (const auto& s : c.before) l.Add(s);
    int row = c.op == Add   ? AddCommand(l, c.row)
              : c.op == Del ? DeleteCommand(l, c.row)
              : c.op == Up  ? MoveRowUp(l, c.row)
                            : MoveRowDown(l, c.row);
    EXPECT_EQ(Entries(l), c.after);
    EXPECT_EQ(row, c.rowAfter);
  }
  // An empty list still has two rows, the header and one blank line, but the grid is disabled.
  // Three entries need four rows.
  EXPECT_EQ(ListGridShape(0).RowCount, 2);
  EXPECT_FALSE(ListGridShape(0).Enabled);
  EXPECT_EQ(ListGridShape(3).RowCount, 4);
  EXPECT_TRUE(ListGridShape(3).Enabled);
}

// The selection moves to the group before the deleted one, but not below the first: deleting index
// 2 with four left selects 1, deleting index 0 selects 0. With none left the answer is -1.
TEST(PageRules, GroupSelectionAfterDelete) {
  struct TCase {
    int index, left, selected;
  };
  const TCase cases[] = {{2, 4, 1}, {0, 4, 0}, {0, 0, -1}, {4, 4, 3}};
  for (const TCase& c : cases) EXPECT_EQ(SelectionAfterDelete(c.index, c.left), c.selected) << c.index;
}

// A form hosting one page, as the editor's notebook does, with the three
// images of the group kinds.
class PageHost : public ctltest::TTestForm {
 public:
  PageHost() : ctltest::TTestForm(640, 560) {
    SetCaption(L"Страница редактора");
    // Each of the three images is a coloured square of 12 by 12 pixels on magenta. The magenta is
    // then named as the transparent colour, so only the square remains visible.
    images_ = ImageList_Create(16, 20, ILC_COLOR32 | ILC_MASK, 4, 4);
    for (COLORREF color : {RGB(60, 140, 60), RGB(40, 90, 200), RGB(200, 60, 40)}) {
      HDC screen = GetDC(nullptr);
      HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 20);
      HDC mem = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(mem, bmp);
      RECT all{0, 0, 16, 20}, inner{2, 4, 14, 16};
      HBRUSH back = CreateSolidBrush(RGB(255, 0, 255)), fore = CreateSolidBrush(color);
      FillRect(mem, &all, back);
      FillRect(mem, &inner, fore);
      DeleteObject(back);
      DeleteObject(fore);
      // The bitmap has to leave the memory DC first, as a bitmap selected into a DC can be neither
      // added to an image list nor deleted. The image list keeps a copy of its own, so the bitmap
      // is deleted right after.
      SelectObject(mem, old);
      ImageList_AddMasked(images_, bmp, RGB(255, 0, 255));
      DeleteObject(bmp);
      DeleteDC(mem);
      ReleaseDC(nullptr, screen);
    }
    SmallImages = images_;
  }
  // The global is cleared before the list goes, so it never holds a destroyed handle. The tests
  // declare their pages after the host, which means the pages are gone by the time this runs.
  ~PageHost() override {
    SmallImages = nullptr;
    ImageList_Destroy(images_);
  }
  // Gives the page its place and parent and shows the form. The tests call this before Fill(), so
  // a page is filled while its window is already up.
  void Host(ui::TWinControl& page) {
    page.SetBounds(4, 4, ClientWidth() - 8, ClientHeight() - 8);
    page.SetParent(this);
    ShowNow();
  }

 private:
  HIMAGELIST images_;
};

// Page and test share one thread, so the click is sent and its handler has run on return. Pump()
// then handles the messages the handler posted, and the result can be checked on the very next
// line.
void Click(ui::TWinControl& c) {
  SendMessageW(c.Handle(), BM_CLICK, 0, 0);
  ctltest::TTestForm::Pump();
}

std::wstring Folder() { return base::ExtractFilePath(base::ModuleFileName()); }

// Every key of [Common_Info] and [Setup] away from its default, the three
// keys without a control included.
const wchar_t kFullSet[] =
    L"[Common_Info]\r\nVer=2.0\r\nAuthor=Иван\r\nDescription=Набор для проверки\r\nDate=01.02.2024\r\n"
    L"CustomAboutCaption=О наборе\r\nCustomAboutString=первая|вторая\r\nCustomAboutLogo=logo.bmp\r\n"
    L"[Setup]\r\nRootInstallDir=%SELF%\\dist\r\nTempDir=C:\\Temp\\z\r\nCommonIconLib=icons.dll\r\n"
    L"CommonShotFolder=shots\r\nCommonScreenShotImage=shot.jpg\r\nLogFile=C:\\log.txt\r\nLogInstall=0\r\n"
    L"DetaliseLog=0\r\nEnableUserInput=0\r\nEnableCloseMsg=0\r\nEnableWelcomeDlg=0\r\nEnablePresetsPage=0\r\n"
    L"EnableScipProgramButton=0\r\nAdminRightsRequired=1\r\nCheckFDD=1\r\nCheckCd=0\r\nCheckFlash=0\r\n"
    L"CheckHDD=1\r\nCheckNet=1\r\nSourceTagFile=tag.txt\r\nDefaultTimer=25\r\nReadMeText=readme.txt\r\n"
    L"LicenseText=license.rtf\r\nRunOnceKey=123\r\nRunValyeName=MY_RUN\r\nUseRunKey=1\r\nShowLog=1\r\n"
    L"AutoClose=0\r\nSupressReboot=1\r\nBeepOnStart=1\r\nDefaultPreset=2\r\n"
    L"[Preinstall]\r\nFolder=pre\r\nScreenShotImage=pre.jpg\r\nMinToTray=1\r\nRunAsNative64bitApp=1\r\n"
    L"PreRegFile=a.reg\r\nCommand1=one.exe\r\nCommand2=two.exe /q\r\nPostRegFile=b.reg\r\n"
    L"[Postinstall]\r\nFolder=post\r\nPostRegFile=\r\nReboot=1\r\nPowerOff=1\r\n"
    L"[UserButton_2]\r\nCaption=Справка\r\nHint=Открыть\r\nFolder=doc\r\nCommand=help.exe\r\nVisible=1\r\n"
    L"[UserEnvironmentVariable]\r\nMYVAR=1\r\n"
    L"[SoftwarePreSets]\r\n1=Все##все программы\r\n2=Офис##\r\n"
    L"[SoftwareGroup]\r\n#Fixed=Закреплено\r\n+Open=Раскрыто\r\nPlain=Обычная\r\n"
    L"[Installitem_00001]\r\nGroup=Fixed\r\nCaption=A\r\n[Installitem_00002]\r\nGroup=Open\r\nCaption=B\r\n"
    L"[Installitem_00003]\r\nGroup=Plain\r\nCaption=C\r\n";

class EditorPagesTest : public ::testing::Test {
 protected:
  // Engine and model are globals, so each test starts from a reset state. The source override is
  // switched on here and off again in TearDown; Open() points it at the folder of the set it has
  // written.
  void SetUp() override {
    ResetEngineState();
    edtest::ResetModel();
    SourceOverride = true;
    refusals.clear();
  }
  void TearDown() override { SourceOverride = false; }
  // Reads the set as the editor opens a project.
  void Open(const std::wstring& text) {
    std::wstring file = scratch.Path(L"in.ini");
    // Written as UTF-16, which the header page later has to report as "UNICODE".
    ASSERT_TRUE(base::WriteTextFile(file, text, base::TTextEncoding::Utf16LE));
    SourceOverrideFolder = base::ExtractFileDir(file);
    // A failed ASSERT leaves only Open(); the test itself would go on with an empty model.
    ASSERT_TRUE(ReadCommonConfig(file, false));
    ASSERT_TRUE(LoadSoftwareTree(file, true));
  }
  // Writes the engine's state, not what the controls hold, so a page's Store() has to come first.
  // The path is returned even if saving failed, with the writer's message recorded as the failure.
  std::wstring Save() {
    std::wstring file = scratch.Path(L"out.ini");
    EXPECT_TRUE(SaveConfig(file, false, false)) << base::WideToUtf8(SaveConfigError());
    return file;
  }
  // Lists the keys in the order they have in the file, which is what lets the tests check the
  // order of groups and presets.
  static std::vector<std::wstring> SectionKeys(const std::wstring& file, const wchar_t* section) {
    base::TMemIniFile ini(file);
    TStringList keys;
    ini.ReadSection(section, keys);
    return Entries(keys);
  }
  // Collects a page's refusals so that the tests can count them and read their texts. The handler
  // holds a pointer to the fixture, which outlives the pages made inside a test.
  std::function<void(const std::wstring&)> Capture() {
    return [this](const std::wstring& text) { refusals.push_back(text); };
  }
  edtest::TScratch scratch{L"pages"};
  std::vector<std::wstring> refusals;
};

TEST_F(EditorPagesTest, RoundTripOfEveryPageKeepsTheCommonAndSetupKeys) {
  Open(kFullSet);
  std::wstring in = scratch.Path(L"in.ini");
  {
    PageHost host;
    THeaderPanel header;
    TPrePostPanel prePost;
    TGroupsPanel groups;
    TPresetsPanel presets;
    // The four pages lie on top of one another, which does no harm because only their values are
    // compared. The list's type is spelled out, as pointers to four different classes have no
    // common type to deduce.
    for (ui::TWinControl* p : std::initializer_list<ui::TWinControl*>{&header, &prePost, &groups, &presets}) {
      p->SetBounds(4, 4, 620, 540);
      p->SetParent(&host);
    }
    host.ShowNow();
    header.Fill();
    prePost.Fill();
    groups.Fill();
    presets.Fill();
    EXPECT_TRUE(header.PrBlockUserInputCb.Checked());  // input allowed off: forbidden on
    EXPECT_TRUE(header.PrRunEditRb.Checked());
    EXPECT_FALSE(header.PrRunOnceEditRb.Checked());
    EXPECT_EQ(header.PrCustomAboutStringEd.Lines(), (std::vector<std::wstring>{L"первая", L"вторая"}));
    EXPECT_EQ(header.IsUnicodeLb.Caption(), L"Формат: UNICODE");
    EXPECT_TRUE(prePost.PowerOffBt.Checked());  // both on shows power off
    EXPECT_FALSE(prePost.RebootRb.Checked());
    // All four pages write back into the engine before the set is saved. A value that a page lost
    // or altered on its way through the controls would then differ in the file.
    EXPECT_TRUE(header.Store());
    EXPECT_TRUE(prePost.Store());
    EXPECT_TRUE(groups.Store());
    EXPECT_TRUE(presets.Store());
  }
  std::wstring out = Save();
  base::TMemIniFile a(in), b(out);
  // [Postinstall] is left out of this comparison because its finish action is meant to change; it
  // is checked on its own below. Only the keys of the input are looked up, so the saved file may
  // hold more.
  for (const wchar_t* section : {L"Common_Info", L"Setup", L"Preinstall", L"UserButton_2",
                                 L"UserEnvironmentVariable", L"SoftwareGroup"}) {
    TStringList keys;
    a.ReadSection(section, keys);
    ASSERT_GT(keys.Count(), 0) << section;
    for (int i = 0; i < keys.Count(); ++i) {
      SCOPED_TRACE(keys[i]);
      ASSERT_TRUE(b.ValueExists(section, keys[i]));
      // The two fallback values differ, so a key missing on both sides could not pass as equal.
      EXPECT_EQ(b.ReadString(section, keys[i], L"?"), a.ReadString(section, keys[i], L""));
    }
  }
  // The finish action as the page showed it: power off alone.
  EXPECT_EQ(b.ReadString(L"Postinstall", L"Reboot", L""), L"0");
  EXPECT_EQ(b.ReadString(L"Postinstall", L"PowerOff", L""), L"1");
}

TEST_F(EditorPagesTest, HeaderValuesAsTheAuthorLeavesThem) {
  Open(kFullSet);
  PageHost host;
  THeaderPanel header;
  header.OnRefused = Capture();
  host.Host(header);
  header.Fill();
  // Typed as two lines, stored as "a|b".
  header.PrCustomAboutStringEd.SetText(L"a\r\nb");
  // Not a number, so the timer is stored as 0 instead of keeping the 25 from the set.
  header.PrWaitTimerEdit.SetText(L"abc");
  // The set has UseRunKey=1, shown by the other radio button. Choosing this one clears that, and
  // Store() turns the flag off.
  Click(header.PrRunOnceEditRb);
  EXPECT_FALSE(header.PrRunEditRb.Checked());
  // The box means the opposite of the setting: it was ticked for EnableUserInput=0, and unticking
  // it stores true.
  Click(header.PrBlockUserInputCb);
  header.Store();
  EXPECT_EQ(CustomAboutString, L"a|b");
  EXPECT_EQ(DefaultTimer, 0);
  EXPECT_FALSE(UseRunKey);
  EXPECT_TRUE(EnableUserInput);
  EXPECT_EQ(ConfigVer, L"2.0");  // shown only

  // A second new variable of the same name is refused by the list.
  EXPECT_TRUE(header.DelUserEnvBt.Enabled());
  // The set brings one variable, MYVAR. The first click adds one under the default name, giving
  // two rows. The second would add the same name again, so the count stays at two and a refusal
  // naming it is recorded.
  Click(header.AdduserEnvBt);
  EXPECT_EQ(header.UserEnvListEd.Count(), 2);
  EXPECT_TRUE(refusals.empty());
  Click(header.AdduserEnvBt);
  EXPECT_EQ(header.UserEnvListEd.Count(), 2);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find(L"Новая переменная"), std::wstring::npos);
  // Typed over a name, a comment or section start and a name that differs
  // from another only in blanks are refused on the page, the old name kept.
  for (const wchar_t* bad : {L";MYVAR", L"[x]", L"MYVAR  "}) {
    SCOPED_TRACE(base::WideToUtf8(bad));
    refusals.clear();
    // Column 0 holds the names and row 2 is the variable just added. The text goes straight into
    // the cell's editor, and closing the editor is what tries to store it.
    header.UserEnvListEd.SelectCell(0, 2);
    header.UserEnvListEd.ShowEditor();
    ASSERT_TRUE(header.UserEnvListEd.InplaceEditor());
    SetWindowTextW(header.UserEnvListEd.InplaceEditor()->Handle(), bad);
    header.UserEnvListEd.HideEditor();
    EXPECT_EQ(refusals.size(), 1u);
    // "MYVAR  " with its blanks cut off is the name in row 1, so it counts as a duplicate.
    EXPECT_EQ(header.UserEnvListEd.Key(2), L"Новая переменная");
    header.UserEnvListEd.HideEditor(false);  // the editor stays open on a refused name
  }
  header.Store();
  EXPECT_EQ(Entries(UserEnvVars),
            (std::vector<std::wstring>{L"MYVAR=1", L"Новая переменная=значение переменной"}));
  // There are two variables, so two clicks empty the list, and the button has to switch itself off
  // after the second.
  header.UserEnvListEd.SelectCell(0, 1);
  Click(header.DelUserEnvBt);
  Click(header.DelUserEnvBt);
  EXPECT_FALSE(header.DelUserEnvBt.Enabled());
}

// Puts the rules of the operation table through the real buttons and also checks what the table
// cannot show: the grid's current row and which buttons are enabled after each step.
TEST_F(EditorPagesTest, CommandGridCases) {
  enum TButton { Add, Del, Up, Down };
  struct TCase {
    const char* what;
    std::vector<std::wstring> before;
    int row;
    TButton button;
    std::vector<std::wstring> after;
    int rowAfter;
    bool enabled;
  };
  const TCase cases[] = {
      {"add to the empty list", {}, 1, Add, {L""}, 1, true},
      {"add after the current row", {L"a", L"b", L"c"}, 2, Add, {L"a", L"b", L"", L"c"}, 3, true},
      {"up on the first row", {L"a", L"b"}, 1, Up, {L"a", L"b"}, 1, true},
      {"down on the last row", {L"a", L"b"}, 2, Down, {L"a", L"b"}, 2, true},
      {"down", {L"a", L"b"}, 1, Down, {L"b", L"a"}, 2, true},
      {"delete the only entry", {L"a"}, 1, Del, {}, 1, false},
  };
  PageHost host;
  TCommandListGrid grid;
  grid.SetBounds(10, 10, 420, 150);
  host.Host(grid);
  TStringList empty;
  // The grid keeps a pointer to the list it is given and edits that list directly. In the empty
  // state only Add stays enabled, since the other buttons all need a row to work on.
  grid.SetList(&empty);
  EXPECT_EQ(grid.Grid.RowCount(), 2);
  EXPECT_FALSE(grid.Grid.Enabled());
  for (ui::TButton* b : {&grid.DelBt, &grid.EditBt, &grid.UpBt, &grid.DownBt}) EXPECT_FALSE(b->Enabled());
  EXPECT_TRUE(grid.AddBt.Enabled());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList l;
    for (const auto& s : c.before) l.Add(s);
    grid.SetList(&l);
    grid.Grid.SelectCell(1, c.row);
    ui::TButton* bt = c.button == Add   ? &grid.AddBt
                      : c.button == Del ? &grid.DelBt
                      : c.button == Up  ? &grid.UpBt
                                        : &grid.DownBt;
    // The click changes the local list itself, so the test compares that list and not the text of
    // the cells.
    Click(*bt);
    EXPECT_EQ(Entries(l), c.after);
    EXPECT_EQ(grid.Grid.Row(), c.rowAfter);
    EXPECT_EQ(grid.Grid.Enabled(), c.enabled);
    EXPECT_EQ(grid.DelBt.Enabled(), c.enabled);
    EXPECT_EQ(grid.UpBt.Enabled(), c.enabled);
    // Never fewer than two rows: no entries give the header and a blank line, four entries give
    // five rows.
    EXPECT_EQ(grid.Grid.RowCount(), std::max<int>(1, l.Count()) + 1);
  }
  // The lists handed over above are gone before the grid is destroyed, so the grid must let go of
  // them first.
  grid.SetList(nullptr);
}

TEST_F(EditorPagesTest, PrePostPageStoresTheFinishActionAndOneKindOfUserButton) {
  Open(kFullSet);
  PageHost host;
  TPrePostPanel page;
  host.Host(page);
  page.Fill();
  EXPECT_EQ(Entries(PreInstallCommands), (std::vector<std::wstring>{L"one.exe", L"two.exe /q"}));
  // Two commands and the header make three rows.
  EXPECT_EQ(page.PreInstallCommandEdit.Grid.RowCount(), 3);
  EXPECT_FALSE(page.PostInstallCommandEdit.Grid.Enabled());
  Click(page.PostInstallCommandEdit.AddBt);
  EXPECT_EQ(PostInstallCommands.Count(), 1);  // the grid works on the list at once

  // Picking a text file for button 2 empties its command.
  auto saved = PagePickers().SelectFile;
  // The picker is a replaceable function shared by the pages, so this one answers at once and no
  // file dialog opens. It also checks that the page passes the button's own folder, "doc", as the
  // place to look. The saved function is put back after the click, as later tests use the same
  // table.
  PagePickers().SelectFile = [](ui::TWinControl*, const TFilePick& pick, std::wstring& text) {
    EXPECT_EQ(pick.Folder, L"doc");
    text = L"readme.txt";
    return true;
  };
  Click(page.UserButtons[1].ViewTextEditBt);
  PagePickers().SelectFile = saved;
  EXPECT_EQ(page.UserButtons[1].ViewTextEdit.Text(), L"readme.txt");
  // The set gave this button the command "help.exe". A button either shows a text or runs a
  // command, so picking the one clears the other.
  EXPECT_EQ(page.UserButtons[1].CommandEdit.Text(), L"");

  // The set has both finish flags on, which the page shows as power off. Choosing reboot has to
  // store that flag alone and clear the other.
  Click(page.RebootRb);
  page.Store();
  EXPECT_TRUE(RebootFlag);
  EXPECT_FALSE(PowerOffFlag);
  // The stored buttons are indexed by their number, while the page's array starts at 0:
  // UserButtons[1] and UserFuncItems[2] are the same button.
  EXPECT_EQ(UserFuncItems[2].Text, L"readme.txt");
  EXPECT_EQ(UserFuncItems[2].Command, L"");
  EXPECT_TRUE(UserFuncItems[2].Visible);
}

TEST_F(EditorPagesTest, GroupsAddDeleteMoveAndKinds) {
  PageHost host;
  TGroupsPanel page;
  page.OnRefused = Capture();
  host.Host(page);
  // Without groups there is nothing to name, so the edit is disabled until the first one is added.
  page.Fill();
  EXPECT_EQ(page.GroupListBox.Count(), 0);
  EXPECT_FALSE(page.NameGroupEd.Enabled());
  // Add creates the group in the model at once and selects it, so its name and description appear
  // in the edits without a further click.
  Click(page.GrpAddBt);
  ASSERT_EQ(GroupCount(), 1);
  EXPECT_EQ(GroupList[0]->Group, L"Новая группа 1");
  EXPECT_EQ(GroupList[0]->Description, L"Описание новой группы");
  EXPECT_EQ(page.NameGroupEd.Text(), L"Новая группа 1");
  EXPECT_EQ(page.DescrGroupEd.Text(), L"Описание новой группы");
  EXPECT_TRUE(page.NormGroupRb.Checked());

  for (int i = 0; i < 4; ++i) Click(page.GrpAddBt);
  ASSERT_EQ(GroupCount(), 5);
  // Deleting the third of five selects the second.
  page.GroupListBox.SetItemIndex(2);
  // Setting the index from code raises no click, so the handler is called by hand, as it would run
  // after a real one.
  page.GroupListBoxClick();
  Click(page.GrpDelBt);
  EXPECT_EQ(GroupCount(), 4);
  // The rule of SelectionAfterDelete at work: index 2 deleted with four left selects index 1,
  // which is the group numbered 2.
  EXPECT_EQ(page.GroupListBox.ItemIndex(), 1);
  EXPECT_EQ(page.CurrInstallGroup, GroupList[1].get());
  EXPECT_EQ(page.NameGroupEd.Text(), L"Новая группа 2");
  for (int i = 0; i < 3; ++i) Click(page.GrpDelBt);
  ASSERT_EQ(GroupCount(), 1);
  Click(page.GrpDelBt);
  EXPECT_EQ(GroupCount(), 0);
  EXPECT_EQ(page.GroupListBox.Count(), 0);
  // The page must not keep a pointer to the group that was just deleted.
  EXPECT_EQ(page.CurrInstallGroup, nullptr);
}

TEST_F(EditorPagesTest, GroupKindsOrderAndNamesReachTheSavedSet) {
  Open(kFullSet);
  PageHost host;
  TGroupsPanel page;
  page.OnRefused = Capture();
  host.Host(page);
  page.Fill();
  ASSERT_EQ(page.GroupListBox.Count(), 3);
  EXPECT_TRUE(page.BlockedGroupRb.Checked());  // "#Fixed"
  // The mark in front of a saved name gives the kind, "#" for fixed and "+" for expanded. It shows
  // up in the radio buttons and is kept out of the name edit.
  EXPECT_EQ(page.NameGroupEd.Text(), L"Fixed");
  page.GroupListBox.SetItemIndex(1);
  page.GroupListBoxClick();
  EXPECT_TRUE(page.ExpandGroupRb.Checked());  // "+Open"

  // Up twice on the third moves it to the top; the list follows the typing.
  page.GroupListBox.SetItemIndex(2);
  page.GroupListBoxClick();
  // From index 2 the first two clicks lead to 1 and then 0. The third has to change nothing.
  Click(page.GrpUpBt);
  Click(page.GrpUpBt);
  Click(page.GrpUpBt);  // already at the top
  EXPECT_EQ(page.GroupListBox.ItemIndex(), 0);
  page.NameGroupEd.SetText(L"Простая");
  ctltest::TTestForm::Pump();
  EXPECT_EQ(page.GroupListBox.Item(0), L"Простая");
  page.DescrGroupEd.SetText(L"строка 1\r\nстрока 2");
  EXPECT_TRUE(page.Store());
  // Line breaks typed into the description are stored as bars, since a key's value in the file
  // takes a single line.
  EXPECT_EQ(GroupList[0]->Description, L"строка 1|строка 2");
  host.KeepShot(L"editor_groups_page.jpg");

  // Names that would read back as another group or none are refused.
  struct TCase {
    const wchar_t* name;
  };
  // Blank names come first, then ones equal to an existing name once blanks and case are ignored.
  // "+Open2" and "#X" begin with the mark of a kind. ";x" and "[x]" would read back as a comment
  // and a section, also with blanks in front, and "a=b" would be cut at the equals sign.
  for (const wchar_t* bad :
       {L"", L"   ", L"Fixed", L"Fixed  ", L" open", L"+Open2", L"#X", L";x", L"[x]", L"  ;x", L"a=b"}) {
    SCOPED_TRACE(base::WideToUtf8(bad));
    refusals.clear();
    page.NameGroupEd.SetText(bad);
    EXPECT_FALSE(page.Store());
    EXPECT_EQ(GroupList[0]->Group, L"Простая");
    // The refusal puts the old name back into the edit too, so each bad name is tried from the
    // same starting point.
    EXPECT_EQ(page.NameGroupEd.Text(), L"Простая");
    EXPECT_EQ(refusals.size(), 1u);
  }
  // Clicking another group stores the one shown, refused or not.
  page.NameGroupEd.SetText(L"fixed");
  // "fixed" differs from the existing "Fixed" only in case, so it is refused as well. The
  // selection moves on all the same, and the first group keeps its old name.
  page.GroupListBox.SetItemIndex(1);
  page.GroupListBoxClick();
  EXPECT_EQ(GroupList[0]->Group, L"Простая");
  EXPECT_EQ(page.CurrInstallGroup, GroupList[1].get());

  std::wstring out = Save();
  // The keys follow the new order, and the marks are back in front of the two groups that have a
  // kind.
  EXPECT_EQ(SectionKeys(out, L"SoftwareGroup"), (std::vector<std::wstring>{L"Простая", L"#Fixed", L"+Open"}));
}

TEST_F(EditorPagesTest, PresetsGridAddDeleteAndTheDefaultMark) {
  PageHost host;
  TPresetsPanel page;
  page.OnRefused = Capture();
  host.Host(page);
  page.Fill();
  EXPECT_EQ(page.PresetsEdit.RowCount(), 2);
  EXPECT_FALSE(page.PresetsEdit.Enabled());
  EXPECT_FALSE(page.PresetsEditDelBt.Enabled());

  // A preset's text is its name and its description with "##" between them. The gap between the
  // numbers 2 and 5 matters for the next step.
  PresetList = {{L"Все##все программы", 1}, {L"Офис##", 2}, {L"##только описание", 5}};
  DefaultPreset = 1;
  PInstallGroup g = edtest::AddGroupWith(L"G", {1});
  g->ItemList[0]->Presets = L"1;2;5;";
  page.Fill();
  EXPECT_EQ(page.PresetsEdit.RowCount(), 4);
  EXPECT_TRUE(page.PresetsEdit.Enabled());
  page.PresetsEdit.SelectCell(2, 1);
  // The new preset is placed after the current row and takes the first free number: with 1, 2 and
  // 5 in use that is 3. The order is now 1, 3, 2, 5, on which the rows used below depend.
  Click(page.PresetsEditAddBt);
  ASSERT_EQ(PresetList.size(), 4u);
  EXPECT_EQ(PresetList[1].Number, 3);
  EXPECT_EQ(page.PresetsEdit.Row(), 2);

  // Typing a name into a line that has only a description.
  page.PresetsEdit.SelectCell(2, 4);
  // Row 4 is preset 5, which has an empty name. The typed name goes in front of "##" and the
  // description stays.
  page.PresetsEdit.ShowEditor();
  ASSERT_NE(page.PresetsEdit.InplaceEditor(), nullptr);
  page.PresetsEdit.InplaceEditor()->SetText(L"Новый");
  page.PresetsEdit.HideEditor();
  EXPECT_EQ(PresetList[3].Text, L"Новый##только описание");

  // The default mark: a double click on the preset numbered 2, then Space.
  RECT cell = page.PresetsEdit.CellRect(1, 3);
  int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
  // A plain click followed by a double click at the same point, in the middle of the mark's cell.
  // Row 3 holds preset 2, because the new preset 3 stands before it.
  ctltest::Click(page.PresetsEdit.Handle(), x, y);
  ctltest::Click(page.PresetsEdit.Handle(), x, y, true);
  EXPECT_EQ(DefaultPreset, 2);
  host.KeepShot(L"editor_presets_page.jpg");
  page.PresetsEdit.SetFocus();
  page.PresetsEdit.SelectCell(1, 4);
  ctltest::SendKey(page.PresetsEdit.Handle(), VK_SPACE);
  // A key sent directly passes no message loop that would make a character of it, so the character
  // is sent as well. The blank must not open the cell's editor, which the last check confirms.
  SendMessageW(page.PresetsEdit.Handle(), WM_CHAR, L' ', 1);
  EXPECT_EQ(DefaultPreset, 5);
  EXPECT_EQ(page.PresetsEdit.InplaceEditor(), nullptr);

  // Starts over with a set read from a file, because the part below saves it again. The presets
  // are then replaced by hand, and the page is filled anew to show them.
  edtest::ResetModel();
  Open(L"[Setup]\r\n[SoftwareGroup]\r\nG=\r\n[Installitem_00001]\r\nGroup=G\r\n");
  PresetList = {{L"A##", 1}, {L"B##", 2}, {L"C##", 5}};
  page.Fill();
  page.PresetsEdit.SelectCell(2, 1);
  Click(page.PresetsEditAddBt);
  std::wstring out = Save();
  // Saved in the order of the list and not by number: the added 3 stands right behind 1.
  EXPECT_EQ(SectionKeys(out, L"SoftwarePreSets"), (std::vector<std::wstring>{L"1", L"3", L"2", L"5"}));

  // Deleting the default preset passes the mark to the first one left and
  // takes the number out of every program.
  GroupList[0]->ItemList[0]->Presets = L"1;3;2;";
  DefaultPreset = 3;
  // Row 2 holds preset 3, the default. Deleting it leaves 1, 2, 5, hands the mark to preset 1 and
  // turns the program's "1;3;2;" into "1;2;" with the order kept.
  page.PresetsEdit.SelectCell(2, 2);
  Click(page.PresetsEditDelBt);
  EXPECT_EQ(PresetList.size(), 3u);
  EXPECT_EQ(DefaultPreset, 1);
  EXPECT_EQ(GroupList[0]->ItemList[0]->Presets, L"1;2;");
  // Preset 2 has moved up into the current row. Moving it down swaps it with 5, and the selection
  // follows it to row 3.
  Click(page.PresetsEditDownBt);
  EXPECT_EQ(PresetList[2].Number, 2);
  EXPECT_EQ(page.PresetsEdit.Row(), 3);

  // Beyond 99 presets Add is refused.
  PresetList.clear();
  // Fills every number from 1 to 99, so no number is left for another preset. The single refusal
  // counted below also shows that no earlier step of this test was refused.
  for (int n = 1; n <= 99; ++n) PresetList.push_back({L"P##", n});
  page.Fill();
  Click(page.PresetsEditAddBt);
  EXPECT_EQ(PresetList.size(), 99u);
  EXPECT_EQ(refusals.size(), 1u);
  while (!PresetList.empty()) Click(page.PresetsEditDelBt);
  // Deleted down to none, the grid is back to its header and one blank, disabled line.
  EXPECT_FALSE(page.PresetsEdit.Enabled());
  EXPECT_EQ(page.PresetsEdit.RowCount(), 2);
}

// A control the page must show: its window visible, wholly inside the page's
// view, with its text (and its tick for a check or radio box).
struct TShows {
  ui::TWinControl* control;
  std::wstring text;
  int checked = -1;  // -1: no tick to check
};

// Compares in screen coordinates. A control lies wholly inside the view exactly when its
// intersection with the view equals its own rectangle; one cut off by a pixel fails. Text and tick
// are read from the window itself, so a value that only the control object holds would not pass.
void ExpectShows(ui::TWinControl& page, std::initializer_list<TShows> shows) {
  RECT view;
  GetClientRect(page.Handle(), &view);
  MapWindowPoints(page.Handle(), nullptr, reinterpret_cast<POINT*>(&view), 2);
  for (const TShows& s : shows) {
    SCOPED_TRACE(base::WideToUtf8(s.text));
    // Leaves the helper before a window handle is asked of a control that has none.
    ASSERT_TRUE(s.control->HandleAllocated());
    HWND w = s.control->Handle();
    EXPECT_TRUE(IsWindowVisible(w));
    RECT r, in;
    GetWindowRect(w, &r);
    IntersectRect(&in, &r, &view);
    EXPECT_TRUE(EqualRect(&in, &r)) << "outside the page's view";
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    EXPECT_EQ(std::wstring(text), s.text);
    if (s.checked >= 0) EXPECT_EQ(SendMessageW(w, BM_GETCHECK, 0, 0), s.checked);
  }
}

// Each page gets a host of its own, so its window is the only one on the form. Every picture is
// taken before the checks that follow it and shows the page as those checks find it.
TEST_F(EditorPagesTest, ScreenshotsOfEveryPage) {
  Open(kFullSet);
  {
    PageHost host;
    THeaderPanel page;
    host.Host(page);
    page.Fill();
    host.KeepShot(L"editor_header_page.jpg");
    ExpectShows(page, {{&page.PrVersionEdit, L"2.0"},
                       {&page.PrAutorEdit, L"Иван"},
                       {&page.PrDeskrEdit, L"Набор для проверки"},
                       {&page.PrCustomAboutCaptionEd, L"О наборе"}});
    EXPECT_EQ(page.OemInfoGb.Caption(), L" Описание проекта ");
    // The boxes are opened before scrolling, since their height decides where the page has to
    // scroll to. Collapsed or scrolled away, their controls would fail the visibility checks
    // below.
    page.InterfacePropGb.SetCollapsed(false);
    page.UseeEnvVarGb.SetCollapsed(false);
    page.ScrollInView(&page.InterfacePropGb);
    host.KeepShot(L"editor_header_page_interface.jpg");
    ExpectShows(page, {{&page.PrIconLibEdit, L"icons.dll"},
                       {&page.PrScrShotFolderEdit, L"shots"},
                       {&page.PrCommonScreenShotEd, L"shot.jpg"},
                       {&page.PrReadMeFileEdit, L"readme.txt"},
                       {&page.PrLicenseFileEdit, L"license.rtf"},
                       {&page.PrAdminRightCb, L"Необходимы права администратора", BST_CHECKED},
                       {&page.PrWelcomPageCb, L"Показывать страницу приветствия", BST_UNCHECKED},
                       {&page.PrShowLogCb, L"Показывать лог после установки", BST_CHECKED},
                       {&page.PrWaitTimerEdit, L"25"}});
    // The variables lie in another box, so the page is scrolled again: ExpectShows accepts only
    // what is in view at that moment.
    page.ScrollInView(&page.UseeEnvVarGb);
    host.KeepShot(L"editor_header_page_variables.jpg");
    ExpectShows(page, {{&page.AdduserEnvBt, L"Добавить"}, {&page.DelUserEnvBt, L"Удалить"}});
    // The header and the one variable of the set, MYVAR.
    EXPECT_EQ(page.UserEnvListEd.RowCount(), 2);
  }
  {
    PageHost host;
    TPrePostPanel page;
    host.Host(page);
    page.Fill();
    host.KeepShot(L"editor_prepost_page.jpg");
    ExpectShows(page, {{&page.Pre.FolderEdit, L"pre"},
                       {&page.Pre.BeforeRegEdit, L"a.reg"},
                       {&page.Pre.AfterRegEdit, L"b.reg"},
                       {&page.Pre.ScreenShotEd, L"pre.jpg"}});
    EXPECT_TRUE(page.Pre.MinToTrayCb.Checked());
    page.FinishActionGb.SetCollapsed(false);
    page.UserButtons[1].Box.SetCollapsed(false);
    // The second button is the one the set describes, in [UserButton_2]. Its box has to be open
    // and in view before its four edits are checked.
    page.ScrollInView(&page.UserButtons[1].Box);
    host.KeepShot(L"editor_prepost_page_buttons.jpg");
    ExpectShows(page, {{&page.UserButtons[1].CaptionEdit, L"Справка"},
                       {&page.UserButtons[1].HintEdit, L"Открыть"},
                       {&page.UserButtons[1].FolderEdit, L"doc"},
                       {&page.UserButtons[1].CommandEdit, L"help.exe"}});
  }
  {
    PageHost host;
    TGroupsPanel page;
    host.Host(page);
    page.Fill();
    host.KeepShot(L"editor_groups_page_read.jpg");
    ExpectShows(page, {{&page.NameGroupEd, L"Fixed"}, {&page.DescrGroupEd, L"Закреплено"}});
    EXPECT_EQ(page.GroupListBox.Count(), 3);
    EXPECT_TRUE(page.BlockedGroupRb.Checked());
  }
  {
    PageHost host;
    TPresetsPanel page;
    host.Host(page);
    page.Fill();
    host.KeepShot(L"editor_presets_page_read.jpg");
    // The set has EnablePresetsPage=0, so the box is shown without a tick, but the grid stays
    // visible.
    ExpectShows(page, {{&page.PresetPageEnableCb, L"Отображать страницу пресетов", BST_UNCHECKED}});
    EXPECT_TRUE(IsWindowVisible(page.PresetsEdit.Handle()));
    // Two presets in the set and the header make three rows.
    EXPECT_EQ(page.PresetsEdit.RowCount(), 3);
  }
}

}  // namespace
