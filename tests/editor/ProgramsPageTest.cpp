// The editor's programs page in the real editor window under Xvfb: the tree
// of every group and its programs, the list operations behind its buttons,
// and the properties of a program as they reach the saved set.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../skin/DialogDriver.h"
#include "EditorTestUtil.h"
#include "UiCtlTestUtil.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "editor/Config.h"
#include "editor/GroupsPage.h"
#include "editor/ProgramRules.h"
#include "editor/ProgramsPage.h"
#include "editor/ProjectFile.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/SoftwareTree.h"
#include "ui/Application.h"

using namespace editor;

namespace {

using base::TStringList;

// The expected images add up from the flags: start at 1, add 1 for SelectDefault, 3 for Fixed and
// 6 when the program is not visible. A fixed, hidden program that is not selected by default gives
// 1 + 3 + 6 = 10. Numbers 3, 6 and 9 belong to no combination, so a change to the order of the
// state images has to keep these gaps.
TEST(ProgramRules, StateImageOfEachCombinationOfFlags) {
  struct TCase {
    bool selectDefault, fixed, visible;
    int image;
  };
  const TCase cases[] = {{false, false, true, 1},  {true, false, true, 2},   {false, true, true, 4},
                         {true, true, true, 5},    {false, false, false, 7}, {true, false, false, 8},
                         {false, true, false, 10}, {true, true, false, 11}};
  for (const TCase& c : cases) {
    TInstallItem item;
    item.SelectDefault = c.selectDefault;
    item.Fixed = c.fixed;
    item.Visible = c.visible;
    EXPECT_EQ(ProgramStateImage(item), c.image) << c.image;
  }
}

// A number survives with its sign and with blanks around it, so -1, the default, stays -1. Text
// that is not a whole number gives 0: an empty field, a lone minus, and also "1-", which must not
// be read as 1 from its first digit.
TEST(ProgramRules, IconNumberTextKeepsTheDefault) {
  struct TCase {
    const wchar_t* text;
    int value;
  };
  const TCase cases[] = {{L"-1", -1}, {L"0", 0}, {L"12", 12}, {L" 7 ", 7},
                         {L"abc", 0}, {L"", 0},  {L"-", 0},   {L"1-", 0}};
  for (const TCase& c : cases) EXPECT_EQ(IconNumberFromText(c.text), c.value);
}

// The program's own icon file wins over the library. A relative file is joined to the program's
// folder, and a relative folder to the D:\Dist root, while an absolute part drops what stands
// before it. The library is consulted when the file is empty, and a relative one hangs directly
// under the root: with folder Apps, icons.dll becomes D:\Dist\icons.dll, without Apps. With
// neither given the path is empty, not the folder.
TEST(ProgramRules, IconPathOfAProgram) {
  struct TCase {
    const wchar_t *folder, *file, *library, *path;
  };
  const TCase cases[] = {
      {L"Apps\\Foo", L"foo.ico", L"", L"D:\\Dist\\Apps\\Foo\\foo.ico"},
      {L"", L"foo.ico", L"", L"D:\\Dist\\foo.ico"},
      {L"C:\\Tools", L"foo.ico", L"", L"C:\\Tools\\foo.ico"},
      {L"Apps", L"C:\\icons\\a.dll", L"", L"C:\\icons\\a.dll"},
      {L"Apps", L"", L"icons.dll", L"D:\\Dist\\icons.dll"},
      {L"Apps", L"", L"C:\\lib\\icons.dll", L"C:\\lib\\icons.dll"},
      {L"Apps", L"", L"", L""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ItemIconPath(L"D:\\Dist", c.folder, c.file, c.library), c.path) << c.path;
}

// The editor window with its project loaded, shown on the programs page.
class ProgramsPageTest : public ::testing::Test {
 protected:
  // The group list, the settings and Application are globals that outlive a fixture, so whatever
  // the previous test left is reset before a new window is built on them.
  void SetUp() override {
    ResetEngineState();
    edtest::ResetModel();
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
  }
  void TearDown() override {
    // The window is destroyed first, while the settings and groups it works on are still in place;
    // the settings are reset after it.
    form.reset();
    SourceOverride = false;
    ResetConfigSettings();
  }
  // The source folder is set before the load, and the page change comes last because the programs
  // page is entered with the loaded groups. The function has to stay void: ASSERT_TRUE returns
  // from the function it stands in, which is also why Save, with a result to return, uses
  // EXPECT_TRUE.
  void Open(const std::wstring& text) {
    std::wstring file = scratch.Path(L"in.ini");
    ASSERT_TRUE(base::WriteTextFile(file, text, base::TTextEncoding::Utf16LE));
    form = std::make_unique<TQuenbyFm>();
    SourceOverrideFolder = base::ExtractFileDir(file);
    ASSERT_TRUE(LoadProjectFile(file));
    form->SetBounds(20, 20, 660, 690);
    form->Show();
    int to = 5;
    // The change from page 4 to page 5 is run as a step of its own, and the notebook is switched
    // afterwards, once the change has been accepted.
    ASSERT_TRUE(form->ChangeWizardPage(4, to));
    form->WizardNb.SetPageIndex(5);
    Pump();
  }
  TProgramsPanel& Page() { return form->ProgramsPage->Panel; }
  TSoftwareTree Tree() { return Page().Tree(); }
  static void Pump() { ctltest::TTestForm::Pump(); }
  static void Click(ui::TWinControl& c) {
    SendMessageW(c.Handle(), BM_CLICK, 0, 0);
    Pump();
  }
  // Selecting the node goes through the tree, so the page reacts as it does to a user: the program
  // being left is taken over and the new one is shown. Pump lets that finish before the test
  // looks.
  void Select(PInstallItem item) {
    Tree().Select(item->INode);
    Pump();
  }
  // The list owns the program and this hands out a bare pointer. Indexes are positions at the
  // moment of the call: after an add, move or delete the same index can mean another program,
  // while a pointer taken earlier still follows its own.
  PInstallItem Item(int group, int index) { return GroupList[group]->ItemList[index].get(); }
  std::vector<std::wstring> Captions(int group) {
    std::vector<std::wstring> out;
    for (auto& it : GroupList[group]->ItemList) out.push_back(it->Caption);
    return out;
  }
  // Reads the labels from the tree control itself, not from the lists. Comparing the result with
  // Captions shows that nodes and model are in the same order.
  std::vector<std::wstring> NodeTexts(PInstallGroup g) {
    std::vector<std::wstring> out;
    for (HTREEITEM n = Tree().FirstChild(g->INode); n; n = Tree().NextSibling(n))
      out.push_back(Tree().Text(n));
    return out;
  }
  // Leaves the page as Next does and saves the set as the save page does.
  std::wstring Save() {
    // Leaving the page comes before the write, so that edits still held in the fields can reach
    // the program. The result goes to out.ini, beside the in.ini that Open wrote, and the tests
    // read it back from there.
    int to = 6;
    EXPECT_TRUE(form->ChangeWizardPage(5, to));
    std::wstring file = scratch.Path(L"out.ini");
    EXPECT_TRUE(SaveProjectFile(file, true, false).Written);
    return file;
  }
  void Shot(const wchar_t* name) {
    // Pending messages are worked off first, then RDW_UPDATENOW makes the window and its children
    // paint before the call returns, so the capture doesn't catch a half-drawn page. The picture
    // is for a person to look at: a failed capture doesn't fail the test.
    for (int i = 0; i < 10; ++i) Pump();
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ui::TBitmap shot;
    if (shot.CaptureWindow(form->Handle()))
      ui::SaveJpegToFile(shot, base::ExtractFilePath(base::ModuleFileName()) + name, 92);
  }
  // Returns the captions of the program sections, not the section names, so a test can compare the
  // saved order without knowing the numbers. A program section without a caption gives an empty
  // entry.
  static std::vector<std::wstring> ItemSections(const std::wstring& file) {
    base::TMemIniFile ini(file);
    TStringList sections;
    ini.ReadSections(sections);
    std::vector<std::wstring> out;
    for (int i = 0; i < sections.Count(); ++i)
      if (sections[i].starts_with(L"Installitem_"))
        out.push_back(ini.ReadString(sections[i], L"Caption", L""));
    return out;
  }

  edtest::TScratch scratch{L"progs"};
  std::unique_ptr<TQuenbyFm> form;
};

// Gives GroupList the order Office (0), Fixed (1), Empty (2), and the programs A, B, C and F the
// numbers 0 to 3. The # belongs to the group's key and marks it as fixed; programs name the group
// without it. A depends on number 2, which is C, and the tests follow that link through
// renumbering.
const wchar_t kSet[] =
    L"[Common_Info]\r\nVer=2.0\r\n[Setup]\r\nRootInstallDir=%SELF%\r\n"
    L"[SoftwareGroup]\r\nOffice=Офис\r\n#Fixed=Закреплено\r\nEmpty=Пусто\r\n"
    L"[Installitem_00000]\r\nGroup=Office\r\nCaption=A\r\nCommand1=a.exe /S\r\nCommand2=b.exe\r\n"
    L"Depends=Installitem_00002\r\nRunAsNative64bitApp=1\r\nKillWait=5\r\nWinBits=x64\r\n"
    L"[Installitem_00001]\r\nGroup=Office\r\nCaption=B\r\n"
    L"[Installitem_00002]\r\nGroup=Office\r\nCaption=C\r\n"
    L"[Installitem_00003]\r\nGroup=Fixed\r\nCaption=F\r\n";

TEST_F(ProgramsPageTest, TheTreeShowsEveryGroupAndAddPlacesNewPrograms) {
  Open(kSet);
  ASSERT_EQ(GroupCount(), 3);
  PInstallGroup office = GroupList[0].get(), empty = GroupList[2].get();
  ASSERT_NE(empty->INode, nullptr);  // a group without programs has its node
  EXPECT_EQ(Tree().Text(Tree().FirstNode()), L"--- Office ---");
  // On entry no program is selected, so the property fields are hidden and the warning takes their
  // place.
  EXPECT_FALSE(Page().PrgScrollBox.Visible());
  EXPECT_TRUE(Page().GroupWarningLabel.Visible());
  Shot(L"editor_programs_page_entered.bmp");

  // Add with a group selected appends to that group and shows the program.
  Tree().Select(empty->INode);
  Pump();
  Click(Page().PrgAddBt);
  ASSERT_EQ(empty->ItemList.size(), 1u);
  PInstallItem added = empty->ItemList[0].get();
  EXPECT_EQ(added->Caption, L"Новая программа 1");
  EXPECT_EQ(added->Description, L"Описание новой программы");
  EXPECT_EQ(added->WinBits, L"ALL");
  // The loaded programs hold 0 to 3, so the next number is 4. It is a working number: the save
  // counts again in group order, and this program is written as Installitem_00005 below.
  EXPECT_EQ(added->Number, 4);
  EXPECT_EQ(form->CurrInstallItem, added);
  EXPECT_EQ(Tree().Selected(), added->INode);
  EXPECT_EQ(Page().PrgNameEd.Text(), L"Новая программа 1");
  EXPECT_TRUE(Page().PrgScrollBox.Visible());
  EXPECT_EQ(Page().IconNumEd.Text(), L"-1");

  // With the second of three selected it goes in as the third.
  Select(Item(0, 1));
  Click(Page().PrgAddBt);
  // The caption counts from 1 again although Empty already has a program of that name, so captions
  // may repeat between groups and can't serve as keys.
  EXPECT_EQ(Captions(0), (std::vector<std::wstring>{L"A", L"B", L"Новая программа 1", L"C"}));
  EXPECT_EQ(NodeTexts(office), Captions(0));
  EXPECT_EQ(form->CurrInstallItem, Item(0, 2));
  Shot(L"editor_programs_page_added.bmp");

  std::wstring out = Save();
  // Sections follow the groups and then the place within each group, not the order of adding: four
  // from Office, F from Fixed, and the one from Empty last.
  EXPECT_EQ(ItemSections(out),
            (std::vector<std::wstring>{L"A", L"B", L"Новая программа 1", L"C", L"F", L"Новая программа 1"}));
  base::TMemIniFile ini(out);
  // The new program is not blocked anywhere: every bitness, no version limit.
  EXPECT_EQ(ini.ReadString(L"Installitem_00005", L"WinBits", L"?"), L"ALL");
  EXPECT_EQ(ini.ReadString(L"Installitem_00005", L"Group", L"?"), L"Empty");
}

// The deleted group holds the highest numbers, which the next new programs
// are given: they must not inherit the links to the programs that went.
TEST_F(ProgramsPageTest, ADeletedGroupsProgramsLeaveEveryLink) {
  Open(
      L"[Common_Info]\r\nVer=2.0\r\n[Setup]\r\nRootInstallDir=%SELF%\r\n"
      L"[SoftwareGroup]\r\nKeep=Остаётся\r\nGone=Удаляется\r\n"
      L"[Installitem_00000]\r\nGroup=Keep\r\nCaption=K\r\n"
      L"Depends=Installitem_00001;Installitem_00002\r\nDependsOr=Installitem_00003\r\n"
      L"Exclude=Installitem_00002;Installitem_00003\r\n"
      L"[Installitem_00001]\r\nGroup=Keep\r\nCaption=L\r\nExclude=Installitem_00003\r\n"
      L"[Installitem_00002]\r\nGroup=Gone\r\nCaption=G1\r\nDepends=Installitem_00003\r\n"
      L"[Installitem_00003]\r\nGroup=Gone\r\nCaption=G2\r\n");
  // Back to the groups page, as Back twice takes the author there.
  for (int from : {5, 4}) {
    int to = from - 1;
    ASSERT_TRUE(form->ChangeWizardPage(from, to));
    form->WizardNb.SetPageIndex(to);
  }
  TGroupsPanel& groups = form->GroupsPage->Panel;
  // Setting the index in code raises no click, so the handler is called by hand. Index 1 is the
  // group Gone, with programs 2 and 3.
  groups.GroupListBox.SetItemIndex(1);
  groups.GroupListBoxClick();
  Click(groups.GrpDelBt);
  ASSERT_EQ(GroupCount(), 1);
  PInstallItem k = Item(0, 0), l = Item(0, 1);
  // K named 1 and 2 here; 2 went with its group and 1 must stay. The two lists below held nothing
  // but deleted numbers and end up empty.
  EXPECT_EQ(k->DependsList, (std::vector<int>{1}));
  EXPECT_TRUE(k->DependsOrList.empty());
  EXPECT_TRUE(k->ExcludeList.empty());
  EXPECT_TRUE(l->ExcludeList.empty());

  for (int from : {3, 4}) {
    int to = from + 1;
    ASSERT_TRUE(form->ChangeWizardPage(from, to));
    form->WizardNb.SetPageIndex(to);
  }
  Pump();
  // With L selected the first new program goes in after it and becomes the selection, so the
  // second one follows the first.
  Select(l);
  Click(Page().PrgAddBt);
  Click(Page().PrgAddBt);
  ASSERT_EQ(GroupList[0]->ItemList.size(), 4u);
  EXPECT_EQ(Item(0, 2)->Number, 2);  // the numbers of the deleted programs again
  EXPECT_EQ(Item(0, 3)->Number, 3);
  // Checked again now that 2 and 3 exist once more: a link left behind would point at the new
  // programs without any visible error. K keeps its one valid link to 1.
  for (auto& it : GroupList[0]->ItemList) {
    EXPECT_EQ(it->DependsList, it.get() == k ? std::vector<int>{1} : std::vector<int>{}) << it->Number;
    EXPECT_TRUE(it->DependsOrList.empty());
    EXPECT_TRUE(it->ExcludeList.empty());
  }
  std::wstring out = Save();
  base::TMemIniFile ini(out);
  // Each entry in the saved list is closed by a semicolon, so even a single link ends in one.
  EXPECT_EQ(ini.ReadString(L"Installitem_00000", L"Depends", L""), L"Installitem_00001;");
  EXPECT_EQ(ini.ReadString(L"Installitem_00000", L"DependsOr", L""), L"");
  EXPECT_EQ(ini.ReadString(L"Installitem_00000", L"Exclude", L""), L"");
  EXPECT_EQ(ini.ReadString(L"Installitem_00001", L"Exclude", L""), L"");
}

TEST_F(ProgramsPageTest, CopyUpDownAndDelete) {
  Open(kSet);
  PInstallItem a = Item(0, 0);
  Select(a);
  Click(Page().PrgCopyBt);
  ASSERT_EQ(GroupList[0]->ItemList.size(), 4u);
  PInstallItem copy = Item(0, 1);
  EXPECT_EQ(copy->Caption, L"A {копия}");
  EXPECT_EQ(copy->Commands[0], L"a.exe /S");
  EXPECT_EQ(copy->Commands.Count(), 2);
  // A copy is not a full duplicate: the dependencies and the RunAsNative64bitApp flag, both set in
  // A, are left behind, while commands, KillWait and WinBits come along.
  EXPECT_TRUE(copy->DependsList.empty());
  EXPECT_FALSE(copy->RunAsNative64bitApp);
  EXPECT_EQ(copy->KillWait, 5);
  EXPECT_EQ(copy->WinBits, L"x64");
  EXPECT_EQ(copy->Number, 4);  // its own, at once
  EXPECT_NE(copy->Number, a->Number);
  EXPECT_EQ(form->CurrInstallItem, copy);

  // Up on the first and Down on the last do nothing.
  Select(a);
  Click(Page().PrgUpBt);
  EXPECT_EQ(Captions(0), (std::vector<std::wstring>{L"A", L"A {копия}", L"B", L"C"}));
  Select(Item(0, 3));
  Click(Page().PrgDownBt);
  EXPECT_EQ(Captions(0), (std::vector<std::wstring>{L"A", L"A {копия}", L"B", L"C"}));
  // Down moves one place, the node and the selection with it.
  Select(a);
  Click(Page().PrgDownBt);
  EXPECT_EQ(Captions(0), (std::vector<std::wstring>{L"A {копия}", L"A", L"B", L"C"}));
  EXPECT_EQ(NodeTexts(GroupList[0].get()), Captions(0));
  EXPECT_EQ(Tree().Selected(), a->INode);
  EXPECT_EQ(form->CurrInstallItem, a);
  EXPECT_EQ(Page().PrgNameEd.Text(), L"A");
  Click(Page().PrgUpBt);
  EXPECT_EQ(Captions(0), (std::vector<std::wstring>{L"A", L"A {копия}", L"B", L"C"}));

  // Delete moves the selection to the next program first.
  Select(Item(0, 2));
  Click(Page().PrgDeleteBt);
  EXPECT_EQ(Captions(0), (std::vector<std::wstring>{L"A", L"A {копия}", L"C"}));
  // The list closed up after B went, so index 2 is now C.
  EXPECT_EQ(form->CurrInstallItem, Item(0, 2));
  EXPECT_EQ(Page().PrgNameEd.Text(), L"C");

  // After the save the dependency of A still names C, not its copy.
  std::wstring out = Save();
  base::TMemIniFile ini(out);
  // The save numbers A, the copy, C and F as 0 to 3. The copy moves from 4 to 1, and C comes out
  // as 2 again because the copy fills the place B left. The link of A has to be rewritten along
  // with the numbers.
  EXPECT_EQ(ini.ReadString(L"Installitem_00000", L"Caption", L""), L"A");
  EXPECT_EQ(ini.ReadString(L"Installitem_00000", L"Depends", L""), L"Installitem_00002;");
  EXPECT_EQ(ini.ReadString(L"Installitem_00002", L"Caption", L""), L"C");
  EXPECT_EQ(ini.ReadString(L"Installitem_00001", L"Depends", L""), L"");
}

TEST_F(ProgramsPageTest, FlagsShowAtOnceAndAFixedGroupStaysOpen) {
  Open(kSet);
  PInstallItem b = Item(0, 1);
  Select(b);
  // B starts visible, neither fixed nor selected by default, hence image 1. Hiding it adds 6 and
  // gives 7, and selecting it by default adds 1 more and gives 8.
  EXPECT_EQ(Tree().StateImage(b->INode), 1);
  Click(Page().PrgVisibleCb);
  EXPECT_FALSE(b->Visible);
  EXPECT_EQ(Tree().StateImage(b->INode), 7);
  Click(Page().PrgDefaultCb);
  EXPECT_EQ(Tree().StateImage(b->INode), 8);
  Shot(L"editor_programs_page_hidden.bmp");

  // A double click on a label folds a group, not a fixed one.
  PInstallGroup office = GroupList[0].get(), fixed = GroupList[1].get();
  for (PInstallGroup g : {office, fixed}) {
    Tree().Expand(g->INode, false);
    // The node has to be in view, since the tree gives no rectangle for an item that isn't shown.
    // TRUE in the request below asks for the label alone, so the middle of the rectangle hits the
    // text and not the expand button.
    Tree().MakeVisible(g->INode);
    Pump();
    RECT r{};
    ASSERT_TRUE(TreeView_GetItemRect(Page().SelectProgTree.Handle(), g->INode, &r, TRUE));
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // A double click reaches a window as a plain click followed by the double one, so both are
    // sent, at the same point.
    ctltest::Click(Page().SelectProgTree.Handle(), x, y);
    ctltest::Click(Page().SelectProgTree.Handle(), x, y, true);
    // Both groups get the same clicks, but the fixed one ends open with image 2 and Office ends
    // folded with image 0.
    EXPECT_EQ(Tree().Expanded(g->INode), g == fixed) << g->Group;
    EXPECT_EQ(Tree().Image(g->INode), g == fixed ? 2 : 0) << g->Group;
  }

  std::wstring out = Save();
  base::TMemIniFile ini(out);
  EXPECT_EQ(ini.ReadString(L"Installitem_00001", L"Visible", L"?"), L"0");
}

TEST_F(ProgramsPageTest, PropertiesReachTheSavedSet) {
  Open(kSet);
  PInstallItem b = Item(0, 1);
  Select(b);
  EXPECT_EQ(Page().IconNumEd.Text(), L"-1");  // the default, not clamped
  // Text that is no number is saved as 0, and the line break in the description below is saved as
  // a bar, because an ini value has to fit on one line.
  Page().PrgKillWaitEd.SetText(L"abc");
  Page().PrgDiskrEd.SetText(L"a\r\nb");
  Page().GroupCb2.SetItemIndex(2);
  Page().GroupCb2Select();  // as the author's choice in the list
  EXPECT_EQ(b->Parent, GroupList[2].get());
  EXPECT_EQ(NodeTexts(GroupList[2].get()), (std::vector<std::wstring>{L"B"}));
  EXPECT_EQ(Tree().Selected(), b->INode);
  // A second move puts it last in the new group.
  Select(Item(0, 1));  // C
  Page().GroupCb2.SetItemIndex(2);
  Page().GroupCb2Select();
  EXPECT_EQ(Captions(2), (std::vector<std::wstring>{L"B", L"C"}));
  EXPECT_EQ(NodeTexts(GroupList[2].get()), Captions(2));
  // A program left with another group chosen moves when the selection goes.
  PInstallItem a = Item(0, 0);
  Select(a);
  // The handler is deliberately not called here: the choice is merely left in the box, and the
  // change of selection on the next line has to carry out the move.
  Page().GroupCb2.SetItemIndex(1);
  Select(Item(2, 0));
  EXPECT_EQ(a->Parent, GroupList[1].get());
  EXPECT_EQ(NodeTexts(GroupList[1].get()), (std::vector<std::wstring>{L"F", L"A"}));
  Shot(L"editor_programs_page_moved.bmp");
  // The boxes are opened before scrolling because their height counts towards the scroll range,
  // which is read afresh for each picture.
  for (auto& [name, box] : Page().CollapsibleBoxes()) box->SetCollapsed(false);
  Page().PrgScrollBox.SetScrollPos(Page().PrgScrollBox.MaxScrollPos() - 300);
  Shot(L"editor_programs_page_commands.bmp");
  Page().PrgScrollBox.SetScrollPos(Page().PrgScrollBox.MaxScrollPos());
  Shot(L"editor_programs_page_conditions.bmp");

  std::wstring out = Save();
  base::TMemIniFile ini(out);
  // Office is empty by now, so the numbering starts in Fixed: F is 0, A is 1, B is 2 and C is 3.
  // The section names below rest on this order.
  EXPECT_EQ(ItemSections(out), (std::vector<std::wstring>{L"F", L"A", L"B", L"C"}));
  EXPECT_EQ(ini.ReadString(L"Installitem_00002", L"Group", L""), L"Empty");
  EXPECT_EQ(ini.ReadString(L"Installitem_00002", L"KillWait", L"?"), L"0");
  EXPECT_EQ(ini.ReadString(L"Installitem_00002", L"Description", L"?"), L"a|b");
  // An icon number nobody edited stays the default; a value in another case stays.
  EXPECT_EQ(ini.ReadString(L"Installitem_00001", L"WinBits", L"?"), L"x64");
  // Passes when the key is absent or holds -1, since both mean the default icon; any other number
  // fails.
  EXPECT_FALSE(ini.ValueExists(L"Installitem_00003", L"IconNumber") &&
               ini.ReadString(L"Installitem_00003", L"IconNumber", L"") != L"-1");
}

// Finds the dialog by its caption, lets it settle and hands it to act.
std::thread AnswerDialog(const wchar_t* caption, std::function<void(HWND)> act) {
  // Works from a second thread because the test's own thread is busy inside the dialog until it
  // closes. The caption is captured as a pointer, so it must outlive the thread, as a string
  // literal does.
  return std::thread([caption, act] {
    HWND dlg = nullptr;
    // Looks up to 500 times, 20 ms apart, so about ten seconds. A window that exists but isn't
    // visible yet counts as not found. After that the thread ends without calling act, so a join
    // can't hang on a dialog that never came.
    for (int i = 0; i < 500 && !dlg; ++i) {
      dlg = FindWindowW(nullptr, caption);
      if (!dlg || !IsWindowVisible(dlg)) dlg = nullptr;
      Sleep(20);
    }
    if (!dlg) return;
    Sleep(300);
    act(dlg);
  });
}

// Carries the wanted text into the enumeration callback and the matching window out of it, through
// the single LPARAM that Windows passes along.
struct TTextSearch {
  std::wstring text;
  HWND found;
};

BOOL CALLBACK MatchText(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<TTextSearch*>(p);
  // The buffer holds 255 characters and the terminator. A longer window text is cut and compared
  // as cut, so this suits short labels such as those of buttons.
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 256);
  if (f->text != buf) return TRUE;
  f->found = w;
  return FALSE;
}

// Searches nested children too and stops at the first match; null means none. The search record
// can live on the stack because EnumChildWindows returns only when the enumeration is over.
HWND ChildWithText(HWND parent, const std::wstring& text) {
  TTextSearch f{text, nullptr};
  EnumChildWindows(parent, MatchText, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

BOOL CALLBACK MatchListView(HWND w, LPARAM p) {
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  // Returning TRUE goes on to the next child. The caller's handle is written on a match alone, so
  // it has to be set to null beforehand.
  if (_wcsicmp(cls, WC_LISTVIEWW) != 0) return TRUE;
  *reinterpret_cast<HWND*>(p) = w;
  return FALSE;
}

TEST_F(ProgramsPageTest, AChosenIconShowsInTheTreeAndIsSaved) {
  std::wstring library = base::ExtractFilePath(base::ModuleFileName()) + L"icons5.dll";
  ASSERT_TRUE(base::FileExists(library));
  Open(kSet);
  // The program names no icon file, so the common library supplies the pictures. That is why the
  // file field stays empty after the choice and just the number changes.
  CommonIconLib = library;
  PInstallItem a = Item(0, 0), b = Item(0, 1);
  Select(a);
  Click(Page().PrgCopyBt);  // the copy shares A's slots
  PInstallItem copy = Item(0, 1);
  // A precondition for the check further down: only because the copy and A start with a shared
  // slot does their staying equal say something about B's change.
  ASSERT_EQ(copy->ImageId, a->ImageId);
  Select(b);
  uint32_t before = b->ImageId;
  // Icon 2 of the library (blue) chosen in the picker.
  std::thread answer = AnswerDialog(L"Смена значка", [](HWND dlg) {
    HWND list = nullptr;
    EnumChildWindows(dlg, MatchListView, reinterpret_cast<LPARAM>(&list));
    if (list) {
      LVITEMW state = {};
      // The mask names the bits to change and the state gives their new values, so both get the
      // same flags. The item index, 2, counts from 0 and travels in the message's first parameter.
      state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    }
    Sleep(100);
    // Posted, not sent, so this thread needn't wait while the dialog handles OK and closes.
    if (HWND ok = ChildWithText(dlg, L"ОК")) PostMessageW(ok, BM_CLICK, 0, 0);
  });
  PostMessageW(Page().IconFileEdBt.Handle(), BM_CLICK, 0, 0);
  Pump();
  // Joined after Pump, not before: this thread must dispatch the posted click that opens the
  // picker, and the messages the helper sends to it. Joining first would leave the dialog unopened
  // until the helper gave up.
  answer.join();
  Pump();
  EXPECT_EQ(Page().IconFileEd.Text(), L"");
  EXPECT_EQ(Page().IconNumEd.Text(), L"2");
  // Fresh slots: the other programs keep their pictures.
  EXPECT_NE(b->ImageId, before);
  EXPECT_EQ(copy->ImageId, a->ImageId);
  EXPECT_EQ(Tree().Image(b->INode), static_cast<int>(b->ImageId));
  RECT r{};
  ASSERT_TRUE(TreeView_GetItemRect(Page().SelectProgTree.Handle(), b->INode, &r, TRUE));
  // Also makes the tree repaint before the pixel is read, so it has to stay ahead of GetPixel.
  Shot(L"editor_programs_page_icon.bmp");
  // The icon is drawn left of the label: blue as icon 2 of the library.
  HDC dc = GetDC(Page().SelectProgTree.Handle());
  // Samples ten pixels left of the label at half its height, inside the icon. A point that can't
  // be read gives CLR_INVALID, whose channels are all 255, so the limit on red fails then as well.
  COLORREF c = GetPixel(dc, r.left - 10, (r.top + r.bottom) / 2);
  ReleaseDC(Page().SelectProgTree.Handle(), dc);
  EXPECT_GT(GetBValue(c), 150) << std::hex << c;
  EXPECT_LT(GetRValue(c), 60) << std::hex << c;

  std::wstring out = Save();
  base::TMemIniFile ini(out);
  // The copy of A took number 1, so B is saved as 2 instead of the 1 it was loaded with.
  EXPECT_EQ(ini.ReadString(L"Installitem_00002", L"Caption", L""), L"B");
  EXPECT_EQ(ini.ReadString(L"Installitem_00002", L"IconNumber", L""), L"2");
}

}  // namespace
