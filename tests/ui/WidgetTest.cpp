// The wrappers over standard controls: notifications reach the control that
// sent them, items survive a recreated window, rich text loads and scrolls,
// and a pop-up menu runs the chosen item.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UiTestUtil.h"
#include "base/Files.h"
#include "controls/CommonCtrl.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ImageCodecs.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/PopupMenu.h"
#include "ui/RadioGroup.h"
#include "ui/RichEdit.h"
#include "ui/Timer.h"
#include "ui/TreeView.h"

using namespace controls;

using namespace ui;

namespace {

// Counts the paint requests that come back to the list. Windows sends WM_DRAWITEM to the parent,
// so drawn rises only if the form hands the message on to the control. The base call still paints
// the row.
class TCountingList : public TListBox {
 public:
  int drawn = 0;

 protected:
  void DrawItem(int index, const RECT& rect, UINT state) override {
    ++drawn;
    TListBox::DrawItem(index, rect, state);
  }
};

// Google Test builds a new fixture for each test, so each one starts with its own form. Controls
// declared in a test body are destroyed before the form they are parented to, because the form
// lives until the fixture goes. Application is shared by all the tests, hence the reset in SetUp.
class WidgetTest : public ::testing::Test {
 protected:
  // The form member is already constructed when this runs, so its constructor cannot count on this
  // Initialize call.
  void SetUp() override {
    Application.Initialize();
    Application.ResetTerminated();
    // The capture tests rely on this size: they expect a 400 x 300 picture and probe fixed points
    // in it.
    form.SetBounds(100, 100, 400, 300);
  }
  TForm form;
};

TEST_F(WidgetTest, OwnerDrawnListKeepsItsItemsAndHearsItsNotifications) {
  TCountingList list;
  list.Style = lbOwnerDrawFixed;
  list.SetItemHeight(30);
  list.SetBounds(10, 10, 200, 150);
  // Two items go in before the list has a parent and the third after; the count of 3 read from the
  // window covers both ways.
  list.Add(L"first", 11);
  list.Add(L"second", 22);
  list.SetParent(&form);
  list.Add(L"third", 33);
  form.Show();
  // Sends WM_PAINT straight away instead of leaving it to a message loop, so drawn can be checked
  // on the next line.
  UpdateWindow(list.Handle());
  EXPECT_GT(list.drawn, 0);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0), 30);
  // Rows are 30 high, so row 0 covers y 0 to 29 and y = 45 falls in row 1.
  EXPECT_EQ(list.ItemAtPos(POINT{5, 45}), 1);

  int changes = 0;
  list.OnChange = [&] { ++changes; };
  // Selecting from code must not raise OnChange: the count of 1 below belongs to the LBN_SELCHANGE
  // sent by hand.
  list.SetItemIndex(2);
  // The list box tells its parent; the parent hands it back to the list.
  SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.Handle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list.Handle()));
  EXPECT_EQ(changes, 1);

  // With the window gone, the items, their data and the selection can only come from what the
  // object keeps; the new window must be filled from that.
  list.DestroyHandle();
  EXPECT_FALSE(list.HandleAllocated());
  list.HandleNeeded();
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(list.ItemData(2), 33);
  // Deleting row 0 moves "second" up to index 0, and the object and the window must agree on it.
  list.Delete(0);
  EXPECT_EQ(list.Item(0), L"second");
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 2);
}

TEST_F(WidgetTest, RichEditLoadsPlainAndRichTextAndScrollsByLines) {
  TRichEdit memo;
  memo.ScrollBars = ssVertical;
  memo.SetBounds(10, 10, 300, 100);
  memo.SetParent(&form);
  memo.SetReadOnly(true);
  form.Show();

  std::wstring text;
  // A hundred lines are far more than fit in a height of 100, so the scrolls below never reach the
  // end of the text and are not cut short.
  for (int i = 0; i < 100; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  memo.SetPlainText(true);
  ASSERT_TRUE(memo.LoadFromText(text));
  EXPECT_EQ(memo.FirstVisibleLine(), 0);
  memo.LineScroll(10);
  EXPECT_EQ(memo.FirstVisibleLine(), 10);
  memo.LineScroll(-3);
  EXPECT_EQ(memo.FirstVisibleLine(), 7);

  memo.SetPlainText(false);
  ASSERT_TRUE(memo.LoadFromBytes("{\\rtf1\\ansi Hello {\\b bold} world}", true));
  // "Hello bold world" is 16 characters long; comparing only those leaves out whatever line end
  // the control adds after them.
  EXPECT_EQ(memo.Text().substr(0, 16), L"Hello bold world");
}

TEST_F(WidgetTest, TreeViewItemsAndChecks) {
  TTreeView tree;
  tree.CheckBoxes = true;
  tree.SetBounds(10, 10, 200, 200);
  tree.SetParent(&form);
  form.Show();
  // A null parent means the top level, both here and in FirstChild(nullptr) below.
  HTREEITEM group = tree.AddChild(nullptr, L"Group", 1);
  HTREEITEM item = tree.AddChild(group, L"Program", 2);
  tree.Expand(group, true);
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_EQ(tree.ItemText(item), L"Program");
  EXPECT_EQ(tree.ItemData(item), 2);
  EXPECT_EQ(tree.FirstChild(nullptr), group);
  EXPECT_EQ(tree.FirstChild(group), item);
  tree.SetChecked(item, true);
  EXPECT_TRUE(tree.Checked(item));
  tree.SetChecked(item, false);
  EXPECT_FALSE(tree.Checked(item));

  HTREEITEM changed = nullptr;
  tree.OnChange = [&](HTREEITEM i) { changed = i; };
  tree.Select(item);  // TVN_SELCHANGED travels through the form back to the tree
  EXPECT_EQ(changed, item);
}

// A handler that destroys its own control (or form): the code after the
// handler must not go on with the freed object.
TEST_F(WidgetTest, ControlDestroyedByItsOwnHandlerIsLeftAlone) {
  form.Show();
  // Somewhere for the focus to go in the "focus leaving" case. It is not owned by any case, so it
  // outlives the controls that are destroyed.
  TButton elsewhere;
  elsewhere.SetBounds(300, 200, 60, 25);
  elsewhere.SetParent(&form);
  // A fixed number of passes instead of waiting for the event: if the event never comes, kills
  // stays 0 and the check fails.
  auto pump = [] {
    for (int i = 0; i < 5; ++i) Application.ProcessMessages();
  };
  struct TCase {
    const char* name;
    // Makes the control (parented to form), wires kill into one of its events
    // and sends what raises it.
    std::function<void(std::unique_ptr<TWinControl>&, std::function<void()> kill)> run;
  };
  // Each case gives its control to owner at once and keeps only a raw pointer. That pointer
  // dangles once the event has fired, so whatever raises the event must be the last step of a
  // case.
  const TCase cases[] = {
      {"list selection",
       [&](std::unique_ptr<TWinControl>& owner, std::function<void()> kill) {
         auto* list = new TListBox;
         owner.reset(list);
         list->SetParent(&form);
         list->Add(L"one");
         list->Add(L"two");
         list->OnChange = kill;
         RECT r = list->ItemRect(1);
         // Press and release are both queued before pumping, so the release is already waiting
         // when the list handles the press. The point lies 3 pixels inside row 1.
         PostMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
         PostMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 3, r.top + 3));
         pump();
       }},
      {"tree selection",
       [&](std::unique_ptr<TWinControl>& owner, std::function<void()> kill) {
         auto* tree = new TTreeView;
         owner.reset(tree);
         tree->SetParent(&form);
         HTREEITEM item = tree->AddChild(nullptr, L"Program");
         tree->OnChange = [kill](HTREEITEM) { kill(); };
         tree->OnNotify = [](NMHDR&, bool&) { return LRESULT{0}; };
         tree->Select(item);
       }},
      {"key down",
       [&](std::unique_ptr<TWinControl>& owner, std::function<void()> kill) {
         auto* edit = new TEdit;
         owner.reset(edit);
         edit->SetParent(&form);
         edit->OnKeyDown = [kill](WORD&, TShiftState) { kill(); };
         edit->SetFocus();
         PostMessageW(edit->Handle(), WM_KEYDOWN, 'A', 1);
         pump();
       }},
      {"focus leaving",
       [&](std::unique_ptr<TWinControl>& owner, std::function<void()> kill) {
         auto* edit = new TEdit;
         owner.reset(edit);
         edit->SetParent(&form);
         edit->SetFocus();
         // Set only after the edit has the focus, so that nothing but the move to the other button
         // can raise it.
         edit->OnExit = kill;
         elsewhere.SetFocus();
       }},
      {"form closed",
       [&](std::unique_ptr<TWinControl>& owner, std::function<void()> kill) {
         auto* other = new TForm;
         owner.reset(other);
         other->OnClose = [kill](TCloseAction&) { kill(); };
         other->Show();
         PostMessageW(other->Handle(), WM_CLOSE, 0, 0);
         pump();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TWinControl> owner;
    int kills = 0;
    c.run(owner, [&] {
      // Must come before the reset: the control holds a copy of this lambda, which dies with it,
      // and the captured references cannot be read afterwards.
      ++kills;
      owner.reset();
    });
    // Exactly one: the event did arrive, and destroying the control did not raise it a second
    // time.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(owner);
  }
}

TEST_F(WidgetTest, PopupMenuRunsTheChosenItem) {
  TPopupMenu menu;
  int restored = 0, closed = 0;
  menu.Add(L"Restore", [&] { ++restored; }).Default = true;
  menu.Add(L"-");
  menu.Add(L"Hidden").Visible = false;
  menu.Add(L"Exit", [&] { ++closed; });
  // The menu runs its own loop: keys posted from a timer choose the second visible item.
  TTimer keys(50);
  // Popup does not return until the menu closes, so the keys have to come from a timer that ticks
  // inside the menu's own loop.
  keys.OnTimer = [&] {
    // One tick is enough; a second would post the keys again.
    keys.SetEnabled(false);
    HWND owner = FindWindowW(L"ZelvarMenuOwner", nullptr);
    // The first Down lands on Restore, the second on Exit, since the separator and the hidden item
    // are passed over.
    PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
  };
  TTimer safety(5000);  // never hang the run if the keys went astray
  safety.OnTimer = [] { EndMenu(); };
  TMenuItem* chosen = menu.Popup(200, 200);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Caption, L"Exit");
  // The handler has already run by the time Popup returns.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(restored, 0);
}

TEST_F(WidgetTest, PopupMenuItemMayRebuildTheMenu) {
  TPopupMenu menu;
  int rebuilt = 0;
  // A named std::function, so that the lambda can add itself again as the handler of the new item.
  std::function<void()> rebuild = [&] {
    menu.Items().clear();  // the running item goes too
    // This line and the next still read the lambda's captures after its item was destroyed, so the
    // menu has to keep the handler alive while it runs.
    menu.Add(L"Fresh", rebuild);
    ++rebuilt;
  };
  menu.Add(L"Rebuild", rebuild);
  TTimer keys(50);
  keys.OnTimer = [&] {
    keys.SetEnabled(false);
    HWND owner = FindWindowW(L"ZelvarMenuOwner", nullptr);
    PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
  };
  TTimer safety(5000);
  safety.OnTimer = [] { EndMenu(); };
  menu.Popup(200, 200);  // the chosen item is gone: its pointer is not looked at
  EXPECT_EQ(rebuilt, 1);
  ASSERT_EQ(menu.Items().size(), 1u);
  EXPECT_EQ(menu.Items()[0]->Caption, L"Fresh");
}

TEST_F(WidgetTest, CheckBoxAndRadioGroupFollowClicks) {
  TCheckBox box;
  box.SetCaption(L"Power off");
  box.SetChecked(true);  // before the window exists
  box.SetParent(&form);
  int boxClicks = 0;
  box.OnClick = [&] { ++boxClicks; };
  TRadioGroup group;
  group.SetCaption(L"Select");
  group.SetBounds(10, 40, 200, 100);
  group.SetParent(&form);
  group.SetItems({L"All", L"None", L"Default"});
  // Chosen before OnClick is set, so this selection does not count towards groupClicks.
  group.SetItemIndex(2);
  int groupClicks = 0;
  group.OnClick = [&] { ++groupClicks; };
  form.Show();
  EXPECT_TRUE(box.Checked());
  SendMessageW(box.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(boxClicks, 1);

  EXPECT_TRUE(group.Button(2)->Checked());
  SendMessageW(group.Button(0)->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_FALSE(group.Button(2)->Checked());
  SendMessageW(group.Button(0)->Handle(), BM_CLICK, 0, 0);  // already chosen: no event
  SendMessageW(group.Button(2)->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(group.ItemIndex(), 2);
  // Three clicks but two events: None of them counts when the button is already chosen, as with
  // the second click on button 0.
  EXPECT_EQ(groupClicks, 2);
}

TEST_F(WidgetTest, EditTextSetAgainAfterTypingAndItsContextPopup) {
  TEdit edit;
  edit.SetBounds(20, 30, 200, 22);
  edit.SetParent(&form);
  edit.SetText(L"model");
  form.Show();
  // What the user typed gives way to the value set again, the same as before.
  SendMessageW(edit.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed"));
  // A SetText that only compared with the value it was last given would see "model" twice and
  // leave "typed" in place.
  edit.SetText(L"model");
  EXPECT_EQ(edit.Text(), L"model");
  edit.SetText(L"other");
  EXPECT_EQ(edit.Text(), L"other");

  std::vector<POINT> asked;
  edit.OnContextPopup = [&](POINT p) { asked.push_back(p); };
  // Mouse coordinates are screen coordinates and must reach the handler unchanged; (-1, -1) is how
  // Windows marks a request from the keyboard.
  SendMessageW(edit.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.Handle()), MAKELPARAM(300, 200));
  // From the keyboard: below the edit's left corner.
  SendMessageW(edit.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.Handle()), MAKELPARAM(-1, -1));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].x, 300);
  EXPECT_EQ(asked[0].y, 200);
  // The edit is 22 high, so the expected point is (0, 22) of the edit, turned into screen
  // coordinates.
  POINT corner = edit.ClientToScreen(POINT{0, edit.Height()});
  EXPECT_EQ(asked[1].x, corner.x);
  EXPECT_EQ(asked[1].y, corner.y);
  EXPECT_TRUE(edit.Focused());
}

TEST_F(WidgetTest, WindowCaptureForScreenshots) {
  // Without a border the client area is the whole window, so the centre (200, 150) shows the
  // form's colour.
  form.SetBorderStyle(bsNone);
  form.SetColor(clRed);
  form.Show();
  UpdateWindow(form.Handle());
  TBitmap shot;
  ASSERT_TRUE(shot.CaptureWindow(form.Handle()));
  EXPECT_EQ(shot.Width(), 400);
  EXPECT_EQ(shot.Height(), 300);
  EXPECT_EQ(shot.PixelRGB(200, 150), RGB(255, 0, 0));
  std::vector<uint8_t> jpeg;
  EXPECT_TRUE(EncodeJpeg(shot, 90, jpeg));
  EXPECT_FALSE(shot.CaptureWindow(nullptr));
}

// A composed window kept as a picture for a person to look at:
// ui_tests_window.jpg beside the test program.
TEST_F(WidgetTest, ComposedWindowScreenshot) {
  form.SetBorderStyle(bsNone);
  form.SetColor(clWhite);
  TImage wallpaper;
  wallpaper.SetAlign(alClient);
  // Made at the form's own 400 x 300, so the wallpaper is shown unscaled and its corner pixel can
  // be compared exactly.
  auto sliced = DrawSkinImageSliced(uitest::DataFile("slice.png"), 400, 300, 10, 10, 10, 10);
  ASSERT_TRUE(sliced);
  wallpaper.Picture().AssignBitmap(*sliced);
  wallpaper.SetParent(&form);
  TImage glyph;  // 32-bit with alpha over the wallpaper, enlarged by the picture itself
  glyph.SetBounds(20, 20, 5, 3);
  ASSERT_TRUE(glyph.Picture().LoadFromFile(uitest::DataFile("rgba.png")));
  glyph.SetParent(&form);
  TLabel label;
  label.SetCaption(L"A label over the wallpaper");
  label.SetBounds(20, 60, 0, 0);
  label.Font().SetColor(clWhite);
  label.Font().SetSize(12);
  label.SetParent(&form);
  TButton button;
  button.SetCaption(L"&Next");
  button.SetBounds(300, 250, 80, 26);
  button.SetParent(&form);
  TEdit edit;
  edit.SetText(L"edit text");
  edit.SetBounds(20, 100, 200, 22);
  edit.SetParent(&form);
  form.Show();
  UpdateWindow(form.Handle());
  TBitmap shot;
  ASSERT_TRUE(shot.CaptureWindow(form.Handle()));
  // The wallpaper's corner is exact.
  EXPECT_EQ(shot.PixelRGB(0, 0), sliced->PixelRGB(0, 0));
  // (306, 256) is 6 pixels in from the button's corner at (300, 250): past the frame and clear of
  // the centred caption.
  EXPECT_EQ(shot.PixelRGB(306, 256), GetSysColor(COLOR_BTNFACE));  // the button window is in the picture
  std::wstring file = base::ExtractFilePath(base::ModuleFileName()) + L"ui_tests_window.jpg";
  EXPECT_TRUE(SaveJpegToFile(shot, file, 90));
}

}  // namespace

namespace {

// Counts the height requests; the base call still supplies the height.
class TMeasuredList : public TListBox {
 public:
  int measured = 0;

 protected:
  void MeasureItem(int index, int& height) override {
    ++measured;
    TListBox::MeasureItem(index, height);
  }
};

TEST_F(WidgetTest, OwnerDrawnListIsMeasuredWhileItsWindowIsCreated) {
  // A fixed owner-drawn list asks its parent once, from inside its creation,
  // before the control's object is tied to the window.
  TMeasuredList list;
  // Has to be set before the window exists, because the request is made only during creation.
  list.Style = lbOwnerDrawFixed;
  list.SetParent(&form);
  form.Show();
  // At least one, not exactly one: a window that is created again asks again.
  EXPECT_GE(list.measured, 1);
}

}  // namespace
