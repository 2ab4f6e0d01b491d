// The program tree and the preset list: row zones, picture indexes and hints
// as tables, then a real form with the tree and the preset list over a small
// configuration set, used with the real mouse and keyboard under Xvfb.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DrivenTestUtil.h"
#include "base/Files.h"
#include "base/Str.h"
#include "controls/MyHintWindow.h"
#include "controls/RichViewFm.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "installer/SelectTree.h"
#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/HintWindow.h"
#include "ui/Timer.h"

using namespace installer;

using namespace controls;

namespace {

// ---- the plain rules ----

TEST(TreeRows, ZoneOfAPointInARow) {
  // Left 10, state pictures 25 wide, node pictures 22 wide.
  struct Case {
    // Each zone starts at its first pixel and ends just before the next one. For a program the row
    // starts at 10 + 19 = 29, so the check picture covers 29 to 53, the first icon 54 to 75, the
    // second 76 to 97, and the caption begins at 98. The cases sit on both sides of these borders
    // to catch an off-by-one.
    int x;
    int indent;
    bool program;
    TTreeZone zone;
  } cases[] = {
      {9, 0, false, TTreeZone::None},
      {10, 0, false, TTreeZone::Check},
      {34, 0, false, TTreeZone::Check},
      {35, 0, false, TTreeZone::FirstIcon},
      {56, 0, false, TTreeZone::FirstIcon},
      {57, 0, false, TTreeZone::Caption},  // a group has no second icon
      {300, 0, false, TTreeZone::Caption},
      {28, 19, true, TTreeZone::None},  // the indent of a program
      {29, 19, true, TTreeZone::Check},
      {53, 19, true, TTreeZone::Check},
      {54, 19, true, TTreeZone::FirstIcon},
      {75, 19, true, TTreeZone::FirstIcon},
      {76, 19, true, TTreeZone::SecondIcon},
      {97, 19, true, TTreeZone::SecondIcon},
      {98, 19, true, TTreeZone::Caption},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RowZoneAt(c.x, TRowGeometry{10, c.indent, 25, 22}, c.program), c.zone)
        << c.x << " " << c.indent;
}

TEST(TreeRows, PictureIndexes) {
  // The expected index is selected + 1, plus 3 when the node is fixed: a partly selected (2) fixed
  // node gives 2 + 1 + 3 = 6. Picture 0 is not expected for any state.
  struct Case {
    int selected;
    bool fixed;
    int index;
  } states[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {0, true, 4}, {1, true, 5}, {2, true, 6}};
  for (const Case& c : states)
    EXPECT_EQ(NodeStateIndex(c.selected, c.fixed), c.index) << c.selected << c.fixed;
  // The first argument is expanded, the second blocked. Blocked wins over expanded, which is why
  // the last two cases both give 2.
  EXPECT_EQ(GroupImageIndex(false, false), 0);
  EXPECT_EQ(GroupImageIndex(true, false), 1);
  EXPECT_EQ(GroupImageIndex(false, true), 2);
  EXPECT_EQ(GroupImageIndex(true, true), 2);
  EXPECT_EQ(NfoMarkerIndex(true), 3);
  EXPECT_EQ(NfoMarkerIndex(false), 4);
}

// The preview switches used here are globals, so they are reset on both sides of a test to keep
// one test's values out of the next.
class TreeHints : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override { ResetEngineState(); }
};

TEST_F(TreeHints, HintAndCursorPerZone) {
  TInstallGroup group;
  TInstallItem withAll, bare;
  withAll.ScreenShotImage = L"shot.png";
  withAll.NfoFileName = L"info.txt";
  const std::wstring node = L"the node's hint";
  struct Case {
    TTreeZone zone;
    const TInstallItem* item;  // none: the group row
    bool noShot, noNfo;
    // When a row expects no hint, its body is not compared, so the empty text in those rows is
    // only a filler.
    bool exists;
    std::wstring body;
    bool hand;
  } cases[] = {
      {TTreeZone::Check, nullptr, false, false, true, HintClickToSelectGroup, true},
      {TTreeZone::Check, &bare, false, false, true, HintClickToSelectItem, true},
      {TTreeZone::FirstIcon, nullptr, false, false, true, HintClickToExpandGroup, true},
      {TTreeZone::FirstIcon, &withAll, false, false, true, HintClickToViewShot, true},
      {TTreeZone::FirstIcon, &bare, false, false, true, HintClickNoViewShot, false},
      {TTreeZone::FirstIcon, &withAll, true, false, true, node, false},
      {TTreeZone::SecondIcon, nullptr, false, false, false, L"", false},
      {TTreeZone::SecondIcon, &withAll, false, false, true, HintClickToViewNfo, true},
      {TTreeZone::SecondIcon, &bare, false, false, true, HintClickNoViewNfo, false},
      {TTreeZone::SecondIcon, &withAll, false, true, true, node, false},
      {TTreeZone::Caption, nullptr, false, false, true, node, false},
      {TTreeZone::Caption, &withAll, true, true, true, node, false},
      {TTreeZone::None, &withAll, false, false, false, L"", false},
  };
  int row = 0;
  for (const Case& c : cases) {
    // ZoneHint takes no preview switches as arguments. They reach it through these globals, so
    // both are set afresh for each row. With a switch on, the icon falls back to the node's own
    // hint and the hand cursor goes away, even though the item has a file.
    NoShotPreview = c.noShot;
    NoNfoPreview = c.noNfo;
    // Exactly one of group and item is passed, as a row of the tree is one or the other.
    TZoneHint h = ZoneHint(c.zone, c.item ? nullptr : &group, c.item, node);
    EXPECT_EQ(h.Exists, c.exists) << "row " << row;
    if (c.exists) {
      EXPECT_EQ(h.Body, c.body) << "row " << row;
    }
    EXPECT_EQ(h.Hand, c.hand) << "row " << row;
    ++row;
  }
  EXPECT_FALSE(ZoneHint(TTreeZone::Check, nullptr, nullptr, node).Exists);  // no node there
  // The double hash separates the title from the body. The hover tests below expect the same form.
  EXPECT_EQ(TreeHintText(L"Writer", L"Click"), L"Writer##Click");
}

// ---- the real window ----

std::wstring SourcePath(const char* relative) {
  // The source folder is a Unix path, reached through drive Z: and turned to backslashes for the
  // Windows file calls.
  std::wstring p = L"Z:" + base::Utf8ToWide(ZELVAR_SOURCE_DIR "/") + base::Utf8ToWide(relative);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

std::wstring SetFile() { return SourcePath("tests/installer/data/select/ZELVAR.INI"); }
std::wstring SkinIni() { return SourcePath("skin/skin.ini"); }

// The tree's pictures as the main window loads them from the skin: one
// cell per picture, the bottom-left pixel transparent.
void LoadStrip(ui::TImageList& list, const std::wstring& file, int cells) {
  // A failed assertion here leaves only this helper, not the SetUp that called it. The width must
  // divide evenly by the cell count: a strip 132 wide with 6 cells gives pictures 22 wide.
  ui::TBitmap bmp;
  ASSERT_TRUE(bmp.LoadFromFile(file)) << base::WideToUtf8(file);
  list.SetSize(bmp.Width() / cells, bmp.Height());
  list.AddMasked(bmp, bmp.PixelRGB(0, bmp.Height() - 1));
}

class SelectTreeWindow : public ::testing::Test {
 protected:
  // The order matters: the engine state is cleared first, then the skin is read into it, and only
  // then are controls built from the skin's fonts, colours and file names. ResetTerminated lets
  // the message loop run again after an earlier test ended the application.
  void SetUp() override {
    ResetEngineState();
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    SetEnvironmentVariableW(L"ZELVAR_SELECT_SET", base::ExtractFilePath(SetFile()).c_str());
    std::wstring skin = SkinIni();
    ReadCommonConst(skin);
    ReadSkinInterface(skin);
    ApplySkinset(skin, DefaultSkinsetSection);
    SkinDir = base::ExtractFilePath(skin);
    InterfacePlaySound = true;

    form = std::make_unique<ui::TForm>();
    form->SetBounds(60, 60, 660, 470);
    form->SetCaption(L"Program tree");
    tree = std::make_unique<TCoolTreeView>();
    tree->SetBounds(10, 10, 320, 410);
    tree->SetColor(ui::clWhite);
    tree->SetParent(form.get());
    presets = std::make_unique<TCoolCheckListBox>();
    presets->SetBounds(340, 10, 300, 300);
    presets->SetColor(ui::clWhite);
    // File names are appended to SkinDir without a separator, so it has to keep its trailing
    // backslash.
    presets->LoadGlyphFromFile(SkinDir + CHECKTG_BT);
    presets->SetActiveCaptionTextColor(SkinColorToRGB(CheckListCaptionFont.ActiveColor, RGB(0, 70, 160)));
    presets->SetActiveInfoTextColor(SkinColorToRGB(CheckListInfoFont.ActiveColor, RGB(0, 70, 160)));
    presets->SetParent(form.get());
    LoadStrip(images, SkinDir + GROUP_BIG, 6);
    LoadStrip(states, SkinDir + TREESEL_BIG, 7);
    // This global only borrows the handle. The image list belongs to the fixture, so TearDown
    // clears the global before the list goes away.
    SmallImages = images.Handle();

    // The parts carry raw pointers to controls, image lists and fonts owned elsewhere, and
    // callbacks that capture the fixture. All of these must outlive the TSelectTree made from
    // them.
    TSelectTreeParts parts;
    parts.Tree = tree.get();
    parts.PresetList = presets.get();
    parts.Images = &images;
    parts.StateImages = &states;
    parts.GroupFont = &TreeGroupFont;
    parts.ItemFont = &TreeItemFont;
    parts.StopCountdown = [this] { ++countdownStops; };
    parts.SelectionChanged = [this] { ++changes; };
    // Called before the tree object is made, so a derived window can still change the parts, and
    // after the form exists, so it can refer to it. The override is reached because this is SetUp
    // and not the constructor.
    Adjust(parts);
    select = std::make_unique<TSelectTree>(parts);
    form->Show();
    // The tests use real input, which needs the form in front: the mouse hits whatever window is
    // topmost at the point.
    SetForegroundWindow(form->Handle());
    select->Setup();
    Pump();
  }
  void TearDown() override {
    // The tree object goes first because it points into the controls, then the child controls, and
    // the form that is their parent last.
    select.reset();
    presets.reset();
    tree.reset();
    form.reset();
    SmallImages = nullptr;
    ResetEngineState();
  }

  // What a window of another kind changes in the parts.
  virtual void Adjust(TSelectTreeParts&) {}
  void ExpectCaptionsWholeScrolledFullyRight(const wchar_t* shot);

  // The set read as the installer reads it, with or without its presets.
  void Load(bool withPresets, int preset) {
    // FillPresets comes before the software tree is read because it settles CurrentPreset, which
    // decides what is shown and selected: preset 1 hides the archiver, preset 7 shows it. Fill
    // then builds the nodes from the result. An assertion that fails here ends Load only, and the
    // calling test goes on.
    ASSERT_TRUE(ReadCommonConfig(SetFile(), true));
    select->FillPresets(preset);
    PresetsEnabled = withPresets && !PresetList.empty();
    ASSERT_TRUE(LoadSoftwareTree(SetFile(), false));
    select->Fill();
    Pump();
  }

  static void Pump() { testutil::Pump(5, 10); }

  HTREEITEM Node(const std::wstring& text) {
    // The text must match exactly, and the first match wins. Group rows carry dashes, as in "---
    // Office ---", while Group() below takes the bare name "Office". A miss is reported as a
    // failure and returns null.
    TSoftwareTree& n = select->Nodes();
    for (HTREEITEM h = n.FirstNode(); h; h = n.NextNode(h))
      if (n.Text(h) == text) return h;
    ADD_FAILURE() << "no node " << base::WideToUtf8(text);
    return nullptr;
  }
  PInstallGroup Group(const std::wstring& name) { return FindGroup(name); }
  int State(const std::wstring& text) { return select->Nodes().StateImage(Node(text)); }
  bool Expanded(const std::wstring& text) { return select->Nodes().Expanded(Node(text)); }

  // A client point of the tree in the middle of a zone of the node's row.
  POINT ZonePoint(HTREEITEM node, TTreeZone zone) {
    // With Left 10, indent 19, state width 25 and image width 22, a is 29. The check point is 29 +
    // 12 = 41, the first icon 54 + 11 = 65, the second 54 + 33 = 87 and the caption 98 + 30 = 128,
    // each well inside its zone. Zones other than the three pictures use the caption point.
    TRowGeometry g = select->RowGeometry(node);
    RECT r{};
    // FALSE asks for the whole row, of which only the height is used. The call gives no rectangle
    // for a node that is not visible, so a program's group must be expanded before its row is
    // clicked or hovered.
    TreeView_GetItemRect(tree->Handle(), node, &r, FALSE);
    int a = g.Left + g.Indent;
    int x = zone == TTreeZone::Check        ? a + g.StateWidth / 2
            : zone == TTreeZone::FirstIcon  ? a + g.StateWidth + g.ImageWidth / 2
            : zone == TTreeZone::SecondIcon ? a + g.StateWidth + g.ImageWidth * 3 / 2
                                            : a + g.StateWidth + 2 * g.ImageWidth + 30;
    return POINT{x, (r.top + r.bottom) / 2};
  }
  // The real mouse: the tree judges a click by where the cursor is.
  void Click(const std::wstring& text, TTreeZone zone) {
    POINT p = tree->ClientToScreen(ZonePoint(Node(text), zone));
    // Two clicks at one place would make a double click.
    Sleep(GetDoubleClickTime() + 50);
    controlstest::ClickMouse(p);
    Pump();
    controlstest::WaitFor([] { return false; }, 100);  // a folder's toggle follows the click
  }
  void Hover(const std::wstring& text, TTreeZone zone) {
    POINT p = tree->ClientToScreen(ZonePoint(Node(text), zone));
    controlstest::MoveMouse(p);
    // The move has to arrive before the messages are pumped, or the tree would still see the old
    // position.
    controlstest::WaitFor([&] {
      POINT c;
      GetCursorPos(&c);
      return c.x == p.x && c.y == p.y;
    });
    Pump();
  }
  void Shot(const wchar_t* name) { ctltest::SaveShot(form->Handle(), name); }
  // The form with what lies over it (a hint window), as the screen shows it.
  void ScreenShot(const wchar_t* name) {
    RECT r;
    GetWindowRect(form->Handle(), &r);
    // The bitmap is 200 wider and 100 higher than the form, since a hint window can reach past its
    // edges. The pixels come from the screen because the hint is a separate window.
    ui::TBitmap bmp(r.right - r.left + 200, r.bottom - r.top + 100);
    HDC screen = GetDC(nullptr);
    BitBlt(bmp.DC(), 0, 0, bmp.Width(), bmp.Height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may batch drawing calls, so the copy is flushed before the bitmap's pixels are saved.
    GdiFlush();
    ctltest::SaveBitmap(bmp, ctltest::ShotFile(name));
  }

  std::unique_ptr<ui::TForm> form;
  std::unique_ptr<TCoolTreeView> tree;
  std::unique_ptr<TCoolCheckListBox> presets;
  ui::TImageList images, states;
  std::unique_ptr<TSelectTree> select;
  int countdownStops = 0;
  int changes = 0;
  controlstest::TCursorKeeper cursor;
};

TEST_F(SelectTreeWindow, PresetsByNumberWithTheFirstOrTheLastAsFallback) {
  Load(true, 7);
  ASSERT_EQ(presets->Count(), 3);
  EXPECT_EQ(presets->SelectedIndex(), 2);
  EXPECT_EQ(CurrentPreset, 7);
  EXPECT_EQ(presets->ItemData(1), 3);
  // Preset 7 shows the archiver; 1 does not.
  EXPECT_EQ(select->Nodes().Count(), 3 + 6);
  select->FillPresets(2);  // no preset 2: the first one
  EXPECT_EQ(CurrentPreset, 1);
  EXPECT_EQ(presets->SelectedIndex(), 0);
  select->FillPresets(99);  // past every preset: the last one
  EXPECT_EQ(CurrentPreset, 7);
  EXPECT_EQ(presets->SelectedIndex(), 2);
  select->FillPresets(0);  // below them: the first
  EXPECT_EQ(CurrentPreset, 1);
}

TEST_F(SelectTreeWindow, GroupCheckPictureGoesFromPartToAllToNone) {
  Load(true, 1);
  ctltest::SoundLog sounds;
  // State pictures for nodes that are not fixed: 1 is clear, 2 is selected and 3 is a group
  // selected in part.
  EXPECT_EQ(State(L"--- Office ---"), 3);  // one of three
  EXPECT_EQ(State(L"Writer"), 2);
  EXPECT_EQ(State(L"Sheet"), 1);
  Shot(L"tree_office_partly");
  bool wasExpanded = Expanded(L"--- Office ---");

  // A partly selected group goes to all first, and only a fully selected one is cleared. The
  // group's Selected follows with 1 for all and 0 for none, while the pictures show 2 and 1.
  Click(L"--- Office ---", TTreeZone::Check);
  EXPECT_EQ(State(L"--- Office ---"), 2);
  for (const wchar_t* p : {L"Writer", L"Sheet", L"Slides"}) EXPECT_EQ(State(p), 2) << base::WideToUtf8(p);
  EXPECT_EQ(Group(L"Office")->Selected, 1);
  Shot(L"tree_office_all");

  Click(L"--- Office ---", TTreeZone::Check);
  EXPECT_EQ(State(L"--- Office ---"), 1);
  for (const wchar_t* p : {L"Writer", L"Sheet", L"Slides"}) EXPECT_EQ(State(p), 1) << base::WideToUtf8(p);
  EXPECT_EQ(Group(L"Office")->Selected, 0);

  // Checking never expands or collapses the group; each click sounds.
  EXPECT_EQ(Expanded(L"--- Office ---"), wasExpanded);
  EXPECT_EQ(sounds.Played().size(), 2u);
  // The sounds are counted exactly, but the callbacks only need to have run at least once per
  // click.
  EXPECT_GE(changes, 2);
  EXPECT_GE(countdownStops, 2);
}

TEST_F(SelectTreeWindow, ACollapsedGroupStaysCollapsedWhenItsCheckPictureIsClicked) {
  Load(true, 3);
  ASSERT_FALSE(Expanded(L"--- Office ---"));
  // A click on a row also selects it, and selecting can expand a group, so the collapsed state is
  // checked after both clicks.
  Click(L"--- Office ---", TTreeZone::Check);
  EXPECT_FALSE(Expanded(L"--- Office ---"));
  EXPECT_EQ(State(L"--- Office ---"), 1);  // preset 3 had it all selected
  Click(L"--- Office ---", TTreeZone::Check);
  EXPECT_FALSE(Expanded(L"--- Office ---"));
  EXPECT_EQ(State(L"--- Office ---"), 2);
  Shot(L"tree_office_collapsed_checked");
}

TEST_F(SelectTreeWindow, AFixedProgramKeepsItsStateButTheClickSounds) {
  // Presets are off here, so the archiver, which preset 1 would hide, has a row to click.
  Load(false, 1);
  ctltest::SoundLog sounds;
  PInstallItem helper = FindItemByNumber(4);
  ASSERT_TRUE(helper->Fixed);
  ASSERT_TRUE(helper->Selected);
  // Selected and fixed: 1 + 1 + 3 = 5.
  EXPECT_EQ(State(L"Helper"), 5);
  Click(L"Helper", TTreeZone::Check);
  EXPECT_TRUE(helper->Selected);
  EXPECT_EQ(State(L"Helper"), 5);
  EXPECT_EQ(sounds.Played().size(), 1u);
  // A failed count above does not stop the test, so the first entry is read only if there is one.
  if (!sounds.Played().empty()) {
    EXPECT_EQ(sounds.Played()[0], SkinDir + ClickSound);
  }
  // A program that is not fixed changes.
  Click(L"Archiver", TTreeZone::Check);
  EXPECT_TRUE(FindItemByNumber(5)->Selected);
  EXPECT_EQ(State(L"Archiver"), 2);
  EXPECT_EQ(State(L"--- Tools ---"), 2);
  Shot(L"tree_fixed_helper");
}

TEST_F(SelectTreeWindow, ABlockedGroupNeverCollapses) {
  Load(true, 1);
  ASSERT_TRUE(Group(L"Base")->Blocked);
  ASSERT_TRUE(Expanded(L"--- Base ---"));
  // The blocked picture stays 2 although the group is expanded, as in the picture table above.
  EXPECT_EQ(select->Nodes().Image(Node(L"--- Base ---")), 2);
  select->CollapseBtClick();
  Pump();
  EXPECT_TRUE(Expanded(L"--- Base ---"));
  EXPECT_FALSE(Expanded(L"--- Tools ---"));
  // The folder icon is tested in this mode, where a click on it is what toggles a group. The
  // blocked group must ignore that click as well as the collapse button.
  ASSERT_TRUE(NoCollapseNode);
  Click(L"--- Base ---", TTreeZone::FirstIcon);
  EXPECT_TRUE(Expanded(L"--- Base ---"));
  EXPECT_EQ(select->Nodes().Image(Node(L"--- Base ---")), 2);
  select->ExpandBtClick();
  Pump();
  EXPECT_TRUE(Expanded(L"--- Tools ---"));
  EXPECT_TRUE(Expanded(L"--- Office ---"));
  EXPECT_EQ(select->Nodes().Image(Node(L"--- Tools ---")), 1);
  Shot(L"tree_all_expanded");
}

TEST_F(SelectTreeWindow, TheFolderIconTogglesAGroupWithNoCollapseNode) {
  Load(true, 1);
  ASSERT_TRUE(NoCollapseNode);
  ASSERT_FALSE(Expanded(L"--- Office ---"));
  Click(L"--- Office ---", TTreeZone::FirstIcon);
  EXPECT_TRUE(Expanded(L"--- Office ---"));
  // The folder picture follows the toggle: 1 when open, 0 when closed.
  EXPECT_EQ(select->Nodes().Image(Node(L"--- Office ---")), 1);
  Click(L"--- Office ---", TTreeZone::FirstIcon);
  EXPECT_FALSE(Expanded(L"--- Office ---"));
  EXPECT_EQ(select->Nodes().Image(Node(L"--- Office ---")), 0);
  // The tree expands only the selected group: choosing the office group
  // closed the tools.
  EXPECT_FALSE(Expanded(L"--- Tools ---"));
  Click(L"--- Tools ---", TTreeZone::FirstIcon);
  EXPECT_TRUE(Expanded(L"--- Tools ---"));
  Click(L"--- Tools ---", TTreeZone::FirstIcon);
  EXPECT_FALSE(Expanded(L"--- Tools ---"));
  EXPECT_EQ(select->Nodes().Image(Node(L"--- Tools ---")), 0);
  // The selection did not change.
  EXPECT_EQ(State(L"--- Office ---"), 3);
  Shot(L"tree_folder_toggled");
}

TEST_F(SelectTreeWindow, ButtonsAndPresetsChangeTheSelection) {
  Load(true, 1);
  // The argument picks the action: 1 selects all shown programs, 2 clears them and 3 goes back to
  // the current preset's selection.
  select->CheckAllBtClick(1);
  EXPECT_EQ(SelectedItemCount(), 5);  // preset 1 hides the archiver
  EXPECT_EQ(State(L"--- Office ---"), 2);
  select->CheckAllBtClick(2);
  // The blocked group's runtime is not blocked itself: it clears too.
  EXPECT_EQ(SelectedItemCount(), 0);
  EXPECT_EQ(State(L"Writer"), 1);
  select->CheckAllBtClick(3);
  EXPECT_EQ(SelectedItemCount(), 3);  // writer, helper, runtime
  EXPECT_EQ(State(L"--- Office ---"), 3);

  // A preset picked in the list: the tree is filled again from it.
  RECT col = presets->CheckColumnRect(1);
  // Row 1 holds preset 3. The click must land in the check column, since a click elsewhere in the
  // row does not pick the preset.
  controlstest::ClickMouse(
      presets->ClientToScreen(POINT{(col.left + col.right) / 2, (col.top + col.bottom) / 2}));
  // The click arrives through the message queue, so the change is waited for and not read at once.
  ASSERT_TRUE(controlstest::WaitFor([] { return CurrentPreset == 3; }));
  Pump();
  EXPECT_EQ(SelectedItemCount(), 6);
  EXPECT_EQ(select->Nodes().Count(), 3 + 6);
  EXPECT_EQ(State(L"Archiver"), 2);
  Shot(L"tree_preset_everything");
  // Earlier clicks have raised the counter too, so only an increase from this value proves that
  // the next click was noticed.
  int stops = countdownStops;
  // A click on a line's text only stops the countdown.
  RECT item = presets->ItemRect(2);
  // Row 2 is preset 7. Had the text click picked it, CurrentPreset would no longer be 3.
  controlstest::ClickMouse(presets->ClientToScreen(POINT{item.right - 20, (item.top + item.bottom) / 2}));
  ASSERT_TRUE(controlstest::WaitFor([&] { return countdownStops > stops; }));
  EXPECT_EQ(CurrentPreset, 3);
}

TEST_F(SelectTreeWindow, KeysToggleTheSelectedRow) {
  Load(true, 1);
  tree->SetFocus();
  // The keys act on the selected row, so a row is selected as well as giving the tree the focus.
  // Space turns Sheet on and Return turns it off again, so both keys toggle.
  select->Nodes().Select(Node(L"Sheet"));
  Pump();
  dlgtest::PressKey(GetCurrentThreadId(), tree->Handle(), VK_SPACE);
  Pump();
  EXPECT_TRUE(FindItemByNumber(2)->Selected);
  EXPECT_EQ(State(L"Sheet"), 2);
  dlgtest::PressKey(GetCurrentThreadId(), tree->Handle(), VK_RETURN);
  Pump();
  EXPECT_FALSE(FindItemByNumber(2)->Selected);
  // While a preview is open the keys do nothing.
  PreviewShowing = true;
  dlgtest::PressKey(GetCurrentThreadId(), tree->Handle(), VK_SPACE);
  Pump();
  PreviewShowing = false;
  EXPECT_FALSE(FindItemByNumber(2)->Selected);
  Shot(L"tree_keys_focus");
}

TEST_F(SelectTreeWindow, HoverShowsTheHintOfTheZone) {
  Load(true, 1);
  select->ExpandBtClick();
  Pump();
  struct Case {
    const wchar_t* node;
    TTreeZone zone;
    std::wstring hint;
  } cases[] = {
      {L"--- Office ---", TTreeZone::Check, L"Office##" + HintClickToSelectGroup},
      {L"--- Office ---", TTreeZone::FirstIcon, L"Office##" + HintClickToExpandGroup},
      {L"--- Office ---", TTreeZone::Caption, L"Office##Writers and sheets"},
      {L"Writer", TTreeZone::Check, L"Writer##" + HintClickToSelectItem},
      {L"Writer", TTreeZone::FirstIcon, L"Writer##" + HintClickToViewShot},
      {L"Writer", TTreeZone::SecondIcon, L"Writer##" + HintClickToViewNfo},
      {L"Sheet", TTreeZone::FirstIcon, L"Sheet##" + HintClickNoViewShot},
      {L"Sheet", TTreeZone::SecondIcon, L"Sheet##" + HintClickNoViewNfo},
  };
  for (const Case& c : cases) {
    Hover(c.node, c.zone);
    EXPECT_EQ(base::WideToUtf8(select->CurrentHint()), base::WideToUtf8(c.hint)) << base::WideToUtf8(c.node);
    // The expected cursor is derived from the hint's wording: texts that invite a click contain
    // "Click to". Rewording these texts in the skin would break this check.
    bool hand = c.hint.find(L"Click to") != std::wstring::npos;
    // A null cursor means that the tree has none of its own set, so anything else stands for the
    // hand.
    EXPECT_EQ(tree->Cursor() != nullptr, hand) << base::WideToUtf8(c.hint);
  }
  Hover(L"Sheet", TTreeZone::Caption);
  // Finding the text at position 0 is a starts-with test, since the node's hint may go on after
  // this sentence.
  EXPECT_EQ(select->CurrentHint().rfind(L"Sheet##Sums columns.", 0), 0u);
  // The hint window shows the text once the pause is over.
  ui::Application.SetHintWindowClass([] { return std::make_unique<TMyHintWindow>(); });
  Hover(L"Writer", TTreeZone::FirstIcon);
  // The hint window may not exist yet, so it is tested before its handle is used. The long limit
  // leaves room for the hint pause.
  ASSERT_TRUE(controlstest::WaitFor(
      [] { return ui::Application.HintWindow() && IsWindowVisible(ui::Application.HintWindow()->Handle()); },
      4000));
  Pump();
  ScreenShot(L"tree_hover_shot_hint");
  // The application object outlives the test, so the hint window class is put back for those that
  // follow.
  ui::Application.SetHintWindowClass(nullptr);
}

TEST_F(SelectTreeWindow, TheIconsOpenTheirPreviewsOnlyWhenThereIsAFile) {
  Load(true, 1);
  select->ExpandBtClick();
  Pump();
  bool opened = false;
  // The screenshot popup runs its own loop: look from inside it.
  ui::TTimer watch;
  // Click does not return while the popup's loop runs, so the check and the closing have to come
  // from a timer, whose messages that loop also dispatches.
  watch.SetInterval(300);
  watch.OnTimer = [&] {
    if (PreviewShowing) {
      opened = true;
      HWND popup = GetForegroundWindow();
      ctltest::SaveShot(popup, L"tree_shot_preview");
      // Escape is posted both as a key press and as a character, so the popup closes whichever of
      // the two it listens to.
      PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(popup, WM_CHAR, VK_ESCAPE, 0);
    }
  };
  watch.SetEnabled(true);
  Click(L"Writer", TTreeZone::FirstIcon);
  // Waiting for the popup to close as well keeps the second half from starting with the first
  // preview still open.
  controlstest::WaitFor([&] { return opened && !PreviewShowing; }, 3000);
  EXPECT_TRUE(opened);
  opened = false;
  Click(L"Sheet", TTreeZone::FirstIcon);  // no screenshot: nothing opens
  // This wait is meant to run out. At 700 ms it spans two ticks of the 300 ms timer, enough to
  // notice a preview that should not be there.
  controlstest::WaitFor([&] { return opened; }, 700);
  watch.SetEnabled(false);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(FindItemByNumber(2)->Selected);  // and the selection stays
}

// What the screen shows of the tree's client area, the scroll bars left out.
std::unique_ptr<ui::TBitmap> ClientOnScreen(HWND wnd) {
  RECT c;
  GetClientRect(wnd, &c);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  auto bmp = std::make_unique<ui::TBitmap>(c.right, c.bottom);
  HDC screen = GetDC(nullptr);
  BitBlt(bmp->DC(), 0, 0, c.right, c.bottom, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  return bmp;
}

// The columns [from, from + width) of a are the columns [0, width) of b.
int ShiftedDifferences(const ui::TBitmap& a, int from, const ui::TBitmap& b, int width) {
  int differ = 0;
  for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
    for (int x = 0; x < width; ++x) differ += a.PixelRGB(from + x, y) != b.PixelRGB(x, y);
  return differ;
}

TEST_F(SelectTreeWindow, RowsScrolledSidewaysAreDrawnAndHitWhereTheyStand) {
  Load(true, 3);
  select->ExpandBtClick();
  tree->SetWidth(110);  // narrower than its rows
  Pump();
  HWND wnd = tree->Handle();
  ASSERT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_HSCROLL);
  POINT check = ZonePoint(Node(L"Sheet"), TTreeZone::Check);
  auto start = ClientOnScreen(wnd);
  ctltest::SaveBitmap(*start, ctltest::ShotFile(L"tree_sideways_start"));

  // The real scroll bar's right arrow, one click: the check pictures stay in view.
  SCROLLBARINFO bar{sizeof(bar)};
  ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_HSCROLL, &bar));
  int arrow = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
  POINT right{bar.rcScrollBar.right - arrow / 2, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
  Sleep(GetDoubleClickTime() + 50);
  controlstest::ClickMouse(right);
  Pump();
  int dx = GetScrollPos(wnd, SB_HORZ);
  RECT client;
  GetClientRect(wnd, &client);
  ASSERT_GT(dx, 0);
  ASSERT_LT(dx, client.right / 2);
  auto scrolled = ClientOnScreen(wnd);
  ctltest::SaveBitmap(*scrolled, ctltest::ShotFile(L"tree_sideways_scrolled"));
  // The rows moved left by the offset, every pixel of them; and drawn anew
  // at that offset they look the same.
  EXPECT_EQ(ShiftedDifferences(*start, dx, *scrolled, client.right - dx), 0) << "offset " << dx;
  InvalidateRect(wnd, nullptr, TRUE);
  UpdateWindow(wnd);
  auto redrawn = ClientOnScreen(wnd);
  ctltest::SaveBitmap(*redrawn, ctltest::ShotFile(L"tree_sideways_redrawn"));
  EXPECT_EQ(ShiftedDifferences(*redrawn, 0, *scrolled, client.right), 0);

  // A click on a scrolled row's check picture toggles that row.
  ASSERT_TRUE(FindItemByNumber(2)->Selected);
  check.x -= dx;
  ASSERT_GE(check.x, 0);
  EXPECT_EQ(select->ZoneAt(check, nullptr), TTreeZone::Check);
  Sleep(GetDoubleClickTime() + 50);
  controlstest::ClickMouse(tree->ClientToScreen(check));
  Pump();
  EXPECT_FALSE(FindItemByNumber(2)->Selected);
  EXPECT_EQ(State(L"Sheet"), 1);
  EXPECT_TRUE(FindItemByNumber(3)->Selected);  // the row beside it stays
  EXPECT_EQ(GetScrollPos(wnd, SB_HORZ), dx);
  Shot(L"tree_sideways_clicked");
}

// Every row of a tree too narrow for them, scrolled fully right with the
// real scroll bar, shows what it shows in a tree wide enough for all: the
// end of each caption whole, no "..." in its place.
void SelectTreeWindow::ExpectCaptionsWholeScrolledFullyRight(const wchar_t* shot) {
  select->ExpandBtClick();
  HWND wnd = tree->Handle();
  tree->SetWidth(600);
  SetFocus(presets->Handle());  // no focus frame, which ends where the row does
  Pump();
  ASSERT_FALSE(GetWindowLongW(wnd, GWL_STYLE) & WS_HSCROLL);
  auto wide = ClientOnScreen(wnd);
  tree->SetWidth(110);
  Pump();
  ASSERT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_HSCROLL);
  // Clicks on the bar beside its right arrow page right until the thumb stands there.
  SCROLLBARINFO bar{sizeof(bar)};
  ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_HSCROLL, &bar));
  int arrow = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
  POINT trough{bar.rcScrollBar.right - arrow - 3, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
  int dx = -1;
  for (int i = 0; i < 20 && GetScrollPos(wnd, SB_HORZ) != dx; ++i) {
    dx = GetScrollPos(wnd, SB_HORZ);
    Sleep(GetDoubleClickTime() + 50);
    controlstest::ClickMouse(trough);
    Pump();
  }
  SCROLLINFO si{sizeof(si), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(wnd, SB_HORZ, &si));
  EXPECT_EQ(si.nPos, si.nMax + 1 - (int)si.nPage) << "not at the right end";
  RECT client;
  GetClientRect(wnd, &client);
  auto scrolled = ClientOnScreen(wnd);
  ctltest::SaveBitmap(*scrolled, ctltest::ShotFile(std::wstring(shot) + L"_rows"));
  Shot(shot);
  ASSERT_GT(dx, 0);
  EXPECT_EQ(ShiftedDifferences(*wide, dx, *scrolled, client.right), 0) << "offset " << dx;
}

TEST_F(SelectTreeWindow, ARowScrolledFullyRightShowsItsWholeCaption) {
  Load(true, 3);
  ExpectCaptionsWholeScrolledFullyRight(L"tree_fully_right");
}

// The configuration wizard's tree: no click sound, the node's own hint
// everywhere in the row.
class WizardTreeWindow : public SelectTreeWindow {
 protected:
  void Adjust(TSelectTreeParts& parts) override {
    parts.ClickSound = false;
    parts.ZoneHints = false;
    parts.StopCountdown = nullptr;
    parts.PreviewOver = form.get();
    // The wizard draws the rows in the tree's own font, groups bold.
    parts.GroupFont = nullptr;
    parts.ItemFont = nullptr;
  }
};

TEST_F(WizardTreeWindow, ARowScrolledFullyRightShowsItsWholeCaption) {
  Load(true, 3);
  ExpectCaptionsWholeScrolledFullyRight(L"wizard_tree_fully_right");
}

TEST_F(WizardTreeWindow, TogglesSilentlyAndHintsTheNode) {
  Load(true, 1);
  ctltest::SoundLog sounds;
  Click(L"--- Office ---", TTreeZone::Check);
  EXPECT_EQ(State(L"--- Office ---"), 2);
  EXPECT_TRUE(sounds.Played().empty());
  // The count is exact: one click reports one change, and loading the set reports none.
  EXPECT_EQ(changes, 1);
  select->ExpandBtClick();
  Pump();
  // The expected text is built from the node itself, so the test holds whatever the set says about
  // Writer. The same hint and no hand are expected even over the check picture, where the main
  // window shows its click hint.
  std::wstring hint = L"Writer##" + BuildNodeHint(select->Nodes(), Node(L"Writer"));
  for (TTreeZone zone : {TTreeZone::Check, TTreeZone::FirstIcon, TTreeZone::Caption}) {
    Hover(L"Writer", zone);
    EXPECT_EQ(select->CurrentHint(), hint) << static_cast<int>(zone);
    EXPECT_EQ(tree->Cursor(), nullptr);
  }
}

}  // namespace
