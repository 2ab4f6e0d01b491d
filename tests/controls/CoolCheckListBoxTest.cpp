// The check list box: glyph geometry as plain arithmetic, then a real list
// window under Xvfb clicked and typed at as a user would.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "DrivenTestUtil.h"
#include "controls/CoolCheckListBox.h"
#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"

using namespace controls;

using ui::cbChecked;
using ui::cbGrayed;
using ui::cbUnchecked;

namespace {

// Gives a bitmap in one flat colour. The geometry test reads only figures derived from its size,
// so the pixels don't matter.
std::unique_ptr<ui::TBitmap> Strip(int width, int height) {
  auto bmp = std::make_unique<ui::TBitmap>(width, height);
  bmp->Canvas().Brush.SetColor(ui::clFuchsia);
  bmp->Canvas().FillRect(RECT{0, 0, width, height});
  return bmp;
}

TEST(CheckListGeometry, GlyphGivesCellsCheckAreaAndColumn) {
  // Each row goes from the strip's size to the cell, the check area and the column. A strip holds
  // eight cells side by side, so 176 wide gives cells of 22. With a glyph loaded, each check side
  // is a quarter of the cell side, rounded down, times 5 plus 2: 22 gives 5 * 5 + 2 = 27, and 10
  // gives 2 * 5 + 2 = 12. The column is 12 wider than the check area.
  struct Case {
    int stripW, stripH;  // 0: no glyph loaded
    int cellW, cellH, checkW, checkH, column;
  } cases[] = {
      {0, 0, 22, 22, 48, 48, 60},     // the built-in empty strip
      {176, 22, 22, 22, 27, 27, 39},  // 22 x 22 cells
      {160, 20, 20, 20, 27, 27, 39},  // the default skin's strip
      {64, 10, 8, 10, 12, 12, 24},    // cell sides not a multiple of 4
      {800, 100, 100, 100, 127, 127, 139},
  };
  for (const Case& c : cases) {
    TCoolCheckListBox list;
    // A row with width 0 never calls SetGlyph, so it tests the figures a new list starts with.
    if (c.stripW) {
      auto bmp = Strip(c.stripW, c.stripH);
      // The bitmap is freed at the end of this block, so the getters below must answer without it.
      list.SetGlyph(bmp.get());
    }
    EXPECT_EQ(list.GlyphCellWidth(), c.cellW) << c.stripW;
    EXPECT_EQ(list.GlyphCellHeight(), c.cellH) << c.stripW;
    EXPECT_EQ(list.CheckWidth(), c.checkW) << c.stripW;
    EXPECT_EQ(list.CheckHeight(), c.checkH) << c.stripW;
    EXPECT_EQ(list.CheckColumnWidth(), c.column) << c.stripW;
  }
}

TEST(CheckListGeometry, CellByStateAndEnabled) {
  // Only six of the strip's eight cells are reached: 0, 1 and 4 for enabled items, 3, 5 and 7 for
  // disabled ones. Cells 2 and 6 belong to no combination of state and enabled flag.
  struct Case {
    ui::TCheckBoxState state;
    bool enabled;
    int cell;
  } cases[] = {
      {cbChecked, true, 0},  {cbGrayed, true, 1},  {cbUnchecked, true, 4},
      {cbChecked, false, 3}, {cbGrayed, false, 5}, {cbUnchecked, false, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TCoolCheckListBox::GlyphCellIndex(c.state, c.enabled), c.cell) << c.state << " " << c.enabled;
}

TEST(CheckListGeometry, MissingOrEmptyGlyphKeepsTheAreaItHad) {
  TCoolCheckListBox list;
  std::wstring dir = ctltest::ScratchDir(L"glyph");
  // Three ways for a load to fail: no file, a file without bytes, and a file whose content is no
  // bitmap. After all of them the area must still be the 48 x 48 of a list without a glyph.
  list.LoadGlyphFromFile(dir + L"missing.bmp");
  list.LoadGlyphFromFile(ctltest::WriteBytes(dir, L"empty.bmp", ""));
  list.LoadGlyphFromFile(ctltest::WriteBytes(dir, L"text.bmp", "not a bitmap at all"));
  EXPECT_EQ(list.CheckWidth(), 48);
  EXPECT_EQ(list.CheckHeight(), 48);
  // A good file does change the area, which shows that the 48 above came from refused loads and
  // not from a loader that does nothing.
  list.LoadGlyphFromFile(ctltest::SkinFile("checktg.bmp"));
  EXPECT_EQ(list.CheckWidth(), 27);
  // A resource that is not there leaves the loaded glyph in place.
  list.LoadGlyphFromRes(GetModuleHandleW(nullptr), L"NO_SUCH_GLYPH");
  EXPECT_EQ(list.CheckWidth(), 27);
  EXPECT_EQ(list.GlyphCellWidth(), 20);
}

// A form with one list on it, shown; the list's items in a column at its left.
class CheckListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    form = std::make_unique<ui::TForm>();
    form->SetBounds(100, 100, 420, 360);
    form->SetCaption(L"Check list");
    list = std::make_unique<TCoolCheckListBox>();
    list->SetBounds(10, 10, 380, 300);
    list->SetColor(ui::clWhite);
    list->SetActiveCaptionTextColor(RGB(0, 70, 160));
    list->SetActiveInfoTextColor(RGB(0, 70, 160));
    list->LoadGlyphFromFile(ctltest::SkinFile("checktg.bmp"));
    list->ClickSnd = ctltest::SkinFile("click.wav");
    // The tests compare this count with the number of clicks and key presses that really changed a
    // state.
    list->OnClickCheck = [this] { ++clickChecks; };
    list->SetParent(form.get());
    // The text before ## is the caption, the text after it the info line below. The third item has
    // no separator and is a caption alone.
    list->Add(L"Standard##The programs most people want");
    list->Add(L"Full##Every program of the set, with the tools and the extras");
    list->Add(L"Minimal");
    form->Show();
    // The click helpers take their points from ItemRect, so the row height is settled here, with
    // the items added and the form shown.
    list->ResetItemHeight();
    Pump();
  }
  void TearDown() override {
    // The list goes before the form, which is its parent.
    list.reset();
    form.reset();
  }
  static void Pump() { testutil::Pump(5, 10); }
  // Clicks the middle of the item's check column, or of its caption text.
  void ClickItem(int index, bool inCheck) {
    RECT col = list->CheckColumnRect(index);
    RECT item = list->ItemRect(index);
    // For the caption this takes the middle between the column's right edge and the item's right
    // edge, which holds only while the column stands at the left. In a right-to-left list both
    // edges are the same, so the mirroring test works out its caption point itself.
    int x = inCheck ? (col.left + col.right) / 2 : (col.right + item.right) / 2;
    ctltest::ClickAt(list->Handle(), x, (item.top + item.bottom) / 2);
    Pump();
  }
  void PressSpace() {
    // The key acts on the current item of the focused list, so a test first moves ItemIndex,
    // usually with a click, and then calls this.
    list->SetFocus();
    Pump();
    dlgtest::PressKey(GetCurrentThreadId(), list->Handle(), VK_SPACE);
    Pump();
  }
  // Copies the state of each item in order, so that one comparison covers the whole list and also
  // catches an item that changed by mistake.
  std::vector<ui::TCheckBoxState> States() const {
    std::vector<ui::TCheckBoxState> s;
    for (int i = 0; i < list->Count(); ++i) s.push_back(list->State(i));
    return s;
  }
  void Shot(const wchar_t* name) { ctltest::SaveShot(form->Handle(), name); }

  std::unique_ptr<ui::TForm> form;
  std::unique_ptr<TCoolCheckListBox> list;
  int clickChecks = 0;
};

TEST_F(CheckListWindow, RadioModeChecksOneItemKeepsGrayedAndSoundsOnlyOnAChange) {
  ctltest::SoundLog sounds;
  list->Add(L"Grayed##Stays as it is");
  list->ResetItemHeight();
  // The grayed item stands outside the radio group's exchange: checking another item must uncheck
  // the old one but leave this one grayed.
  list->SetState(3, cbGrayed);
  // Item 0 starts out checked, so the click on item 1 has something to uncheck.
  list->SetSelectedIndex(0);
  EXPECT_EQ(clickChecks, 0);  // setting it by code fires nothing
  ClickItem(1, true);
  EXPECT_EQ(States(), (std::vector<ui::TCheckBoxState>{cbUnchecked, cbChecked, cbUnchecked, cbGrayed}));
  EXPECT_EQ(list->SelectedIndex(), 1);
  EXPECT_EQ(clickChecks, 1);
  ASSERT_EQ(sounds.Played().size(), 1u);
  EXPECT_EQ(sounds.Played()[0], list->ClickSnd);
  Shot(L"checklist_radio");

  ClickItem(1, true);  // the checked item: nothing changes, nothing sounds
  EXPECT_EQ(clickChecks, 1);
  EXPECT_EQ(sounds.Played().size(), 1u);

  ClickItem(2, false);  // the caption text only moves the selection
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->SelectedIndex(), 1);
  EXPECT_EQ(sounds.Played().size(), 1u);

  PressSpace();  // Space checks the current item
  EXPECT_EQ(list->SelectedIndex(), 2);
  EXPECT_EQ(clickChecks, 2);
  EXPECT_EQ(sounds.Played().size(), 2u);
}

TEST_F(CheckListWindow, SelectedIndexRules) {
  list->SetSelectedIndex(1);
  list->SetSelectedIndex(5);  // beyond the items: nothing changes
  EXPECT_EQ(list->SelectedIndex(), 1);
  // In radio mode -1 is a valid value that unchecks the item checked before, unlike 5, which is
  // ignored.
  list->SetSelectedIndex(-1);
  EXPECT_EQ(States(), (std::vector<ui::TCheckBoxState>{cbUnchecked, cbUnchecked, cbUnchecked}));
  list->AsRadioGroup = false;
  list->SetChecked(0, true);
  // Outside radio mode there is no selected index, even though item 0 is checked.
  EXPECT_EQ(list->SelectedIndex(), -1);
  list->SetSelectedIndex(2);  // only in radio-group mode
  EXPECT_FALSE(list->Checked(2));
  // With no selected item there is nothing to scroll to, and the current item must stay unset.
  list->ScrollToSelectedItem();
  EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(CheckListWindow, CheckModeWithAllowGrayedCyclesThroughThreeStates) {
  ctltest::SoundLog sounds;
  list->AsRadioGroup = false;
  list->AllowGrayed = true;
  std::vector<ui::TCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    ClickItem(0, true);
    seen.push_back(list->State(0));
    // Item 1 goes through its own full cycle between two clicks on item 0, which shows that the
    // cycle depends on the item's own state. The picture is taken while item 0 is checked and item
    // 1 grayed.
    if (i == 1) {
      ClickItem(1, true);
      Shot(L"checklist_check_grayed");
      ClickItem(1, true);
      ClickItem(1, true);
    }
  }
  EXPECT_EQ(seen, (std::vector<ui::TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  // Three clicks on item 0 and three on item 1. In this mode every click changes a state, so each
  // one counts and sounds.
  EXPECT_EQ(clickChecks, 6);
  EXPECT_EQ(sounds.Played().size(), 6u);
  // Without the grayed state a click only switches between checked and unchecked.
  list->AllowGrayed = false;
  ClickItem(2, true);
  EXPECT_EQ(list->State(2), cbChecked);
  ClickItem(2, true);
  EXPECT_EQ(list->State(2), cbUnchecked);
}

TEST_F(CheckListWindow, DisabledItemIgnoresClicksAndSpace) {
  ctltest::SoundLog sounds;
  list->AsRadioGroup = false;
  list->SetItemEnabled(1, false);
  EXPECT_FALSE(list->ItemEnabled(1));
  ClickItem(1, true);
  EXPECT_EQ(list->ItemIndex(), 1);  // the selection still moves to it
  PressSpace();
  EXPECT_EQ(list->State(1), cbUnchecked);
  EXPECT_EQ(clickChecks, 0);
  EXPECT_TRUE(sounds.Played().empty());
  // ToggleItem answers false both for a disabled item and for an index outside the list; neither
  // case throws.
  EXPECT_FALSE(list->ToggleItem(1));
  EXPECT_FALSE(list->ToggleItem(-1));
  EXPECT_FALSE(list->ToggleItem(7));
  Shot(L"checklist_disabled_item");
  // CheckAll passes the disabled item over unless asked.
  list->CheckAll(cbChecked, false, false);
  EXPECT_EQ(States(), (std::vector<ui::TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));
  // The two calls differ only in the last argument, which lets the disabled item be changed as
  // well.
  list->CheckAll(cbChecked, false, true);
  EXPECT_TRUE(list->Checked(1));
}

TEST_F(CheckListWindow, StateOfAnItemOutsideTheListIsAnError) {
  // The list has items 0 to 2, so 3 is the first index past the end. These accessors throw, while
  // SetSelectedIndex and ToggleItem quietly refuse such an index.
  EXPECT_THROW(list->State(3), std::out_of_range);
  EXPECT_THROW(list->SetChecked(-1, true), std::out_of_range);
  EXPECT_THROW(list->ItemEnabled(9), std::out_of_range);
}

TEST_F(CheckListWindow, ItemStateAndDataTravelWithTheItemsAcrossRecreation) {
  list->SetItemData(2, 77);
  list->SetState(2, cbGrayed);
  list->SetItemEnabled(0, false);
  // Deleting item 1 moves item 2 to index 1; its data and grayed state must move with it.
  list->Delete(1);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->ItemData(1), 77);
  // The window is destroyed and made anew, so states, enabled flags and data have to survive
  // without it.
  list->DestroyHandle();
  list->HandleNeeded();
  EXPECT_EQ(list->State(1), cbGrayed);
  EXPECT_FALSE(list->ItemEnabled(0));
  EXPECT_EQ(list->ItemData(1), 77);
  // The new item pushes the one with 77 from index 1 to index 2.
  list->Insert(0, L"New", 5);
  EXPECT_EQ(list->ItemData(0), 5);
  EXPECT_EQ(list->ItemData(2), 77);
  list->Clear();
  list->Add(L"After clearing");
  // Index 0 held 5 before the list was cleared; a new item there must not inherit it.
  EXPECT_EQ(list->ItemData(0), 0);
  EXPECT_EQ(list->State(0), cbUnchecked);
}

TEST_F(CheckListWindow, ItemHeightsFollowTheTextsButNeverUndercutTheCheckArea) {
  ui::TFont big;
  big.SetSize(28);
  big.SetStyle(ui::fsBold);
  list->SetCaptionFont(big);
  HDC dc = GetDC(list->Handle());
  // Measures one line of text in the list's own DC. The former font is selected back each time, so
  // no font is still selected when it is freed. With DT_CALCRECT nothing is drawn, and as the top
  // stays 0, bottom is the height.
  auto textHeight = [&](const ui::TFont& f, const wchar_t* text) {
    HGDIOBJ old = SelectObject(dc, f.Handle());
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    return static_cast<int>(r.bottom);
  };
  int cap = textHeight(big, L"Wg"), info = textHeight(list->Font(), L"Wg");
  ui::TFont small;
  small.SetSize(3);
  const int smallCap = textHeight(small, L"Wg");
  ReleaseDC(list->Handle(), dc);

  list->Clear();
  list->Add(L"Name");
  list->ResetItemHeight();
  EXPECT_EQ(list->ItemHeight(), std::max(4 + cap + 4, list->CheckHeight()));
  // MeasureItemHeight gives the bare text height with 4 pixels above and below; the check area as
  // lower limit comes in only with ItemHeight.
  EXPECT_EQ(list->MeasureItemHeight(0), 4 + cap + 4);
  list->Add(L"Name##");  // a separator without an info line
  list->Add(L"Name##One line");
  EXPECT_EQ(list->MeasureItemHeight(1), list->MeasureItemHeight(0));
  // With an info line, 8 pixels separate it from the caption.
  EXPECT_EQ(list->MeasureItemHeight(2), 4 + cap + 8 + info + 4);
  list->ResetItemHeight();
  // All rows share one height, that of the tallest item, here the last one.
  EXPECT_EQ(list->ItemHeight(), 4 + cap + 8 + info + 4);

  list->Clear();  // an empty list: three lines of the caption font
  list->ResetItemHeight();
  EXPECT_EQ(list->ItemHeight(), std::max(3 * cap, list->CheckHeight()));
  // Three lines of a small font fall short of the check area, which holds.
  list->SetCaptionFont(small);
  // Checks the premise: if three small lines were already as high as the check area, the next line
  // would not show that the limit holds.
  ASSERT_LT(3 * smallCap, list->CheckHeight());
  EXPECT_EQ(list->ItemHeight(), list->CheckHeight());
}

// Items measured while the list is narrow (before a layout gives it its
// width) are measured again at the new width.
TEST_F(CheckListWindow, ItemHeightFollowsTheWidth) {
  const int wide = list->ItemHeight();
  // At 90 wide, the check column of 39 leaves about 50 pixels for the text, so the info lines wrap
  // and the rows grow. ResetItemHeight is not called: the resize alone must cause the measuring.
  list->SetBounds(10, 10, 90, 300);
  Pump();
  const int narrow = list->ItemHeight();
  EXPECT_GT(narrow, wide);
  EXPECT_EQ(narrow, std::max(list->MeasureItemHeight(0), list->MeasureItemHeight(1)));
  list->SetBounds(10, 10, 380, 300);
  Pump();
  EXPECT_EQ(list->ItemHeight(), wide);
  // All three items fit again.
  EXPECT_LE(list->ItemRect(2).bottom, list->ClientHeight());
}

TEST_F(CheckListWindow, CheckColumnMirrorsForRightToLeft) {
  RECT item = list->ItemRect(0);
  RECT col = list->CheckColumnRect(0);
  EXPECT_EQ(col.left, item.left);
  EXPECT_EQ(col.right - col.left, list->CheckColumnWidth());
  // The column moves to the item's right edge, so its rectangle has to be asked for again.
  list->SetBiDiMode(ui::bdRightToLeft);
  col = list->CheckColumnRect(0);
  EXPECT_EQ(col.right, item.right);
  ctltest::SoundLog sounds;
  list->AsRadioGroup = false;
  ClickItem(0, true);
  EXPECT_EQ(list->State(0), cbChecked);
  RECT left = list->ItemRect(1);
  // Ten pixels from the left is where the column stood before mirroring. A click there now hits
  // the text and must not check the item.
  ctltest::ClickAt(list->Handle(), left.left + 10, (left.top + left.bottom) / 2);
  Pump();
  EXPECT_EQ(list->State(1), cbUnchecked);
  list->Invalidate();
  Pump();
  Shot(L"checklist_right_to_left");
}

TEST_F(CheckListWindow, FrameTakesTheHighlightWhileFocused) {
  // A second control that can take the focus from the list. It sits below the list's bottom edge
  // at 310, so it doesn't cover the frame.
  ui::TButton other;
  other.SetBounds(10, 315, 80, 24);
  other.SetParent(form.get());
  other.SetFocus();
  Pump();
  EXPECT_FALSE(list->Active());
  EXPECT_EQ(ctltest::WindowPixel(list->Handle(), 0, 0), ui::ColorToRGB(ui::clBtnShadow));
  // The pixel at 1,1 already has the list's own colour: the frame is one pixel thick.
  EXPECT_EQ(ctltest::WindowPixel(list->Handle(), 1, 1), ui::ColorToRGB(list->Color()));
  list->SetFocus();
  Pump();
  EXPECT_TRUE(list->Active());
  EXPECT_EQ(ctltest::WindowPixel(list->Handle(), 0, 0), ui::ColorToRGB(ui::clHighlight));
  other.SetFocus();
  Pump();
  EXPECT_EQ(ctltest::WindowPixel(list->Handle(), 0, 0), ui::ColorToRGB(ui::clBtnShadow));
}

// The process's live GDI objects. Wine's GetGuiResources answers 0, but its
// handle table takes a handle without its reuse count (the high word), so
// every slot can be asked whether it holds an object.
DWORD LiveGdiObjects() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return n;
  // GetObjectType answers 0 for a slot without an object, so only live ones are counted.
  for (ULONG_PTR slot = 1; slot < 0x10000; ++slot)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++n;
  return n;
}

TEST_F(CheckListWindow, EveryOwnedDrawingObjectIsFreed) {
  // One full life of a list: made, given a glyph and an item, painted, then freed when the lambda
  // ends.
  auto useOne = [&] {
    auto l = std::make_unique<TCoolCheckListBox>();
    l->SetParent(form.get());
    l->LoadGlyphFromFile(ctltest::SkinFile("checktg.bmp"));
    l->Add(L"Caption##Info");
    l->ResetItemHeight();
    l->Repaint();
    Pump();
  };
  useOne();  // the first one fills the system's caches (fonts, a DC's defaults)
  DWORD before = LiveGdiObjects();
  // A count of 0 would mean that neither way of counting works here.
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 30; ++i) useOne();
  // Even one object leaked per list would add 30, well over the 5 allowed for unrelated changes.
  EXPECT_LE(LiveGdiObjects(), before + 5);
}

}  // namespace
