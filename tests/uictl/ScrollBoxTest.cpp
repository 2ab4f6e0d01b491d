// The scroll box with collapsible group boxes, and radio buttons as one
// group per parent.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "UiCtlTestUtil.h"
#include "tests/support/Pump.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/ScrollBox.h"

using namespace ui;

namespace {

TEST(ScrollRules, PositionThatShowsASpan) {
  struct TCase {
    int pos, view, top, bottom, expected;
  };
  // The view covers pos to pos + view. For the span 150 to 180 the position is 180 - 100 = 80, the
  // smallest move that shows it whole. In the last case the view is 120 to 220 and already holds
  // the span.
  const TCase cases[] = {
      {0, 100, 10, 50, 0},      // already in view
      {0, 100, 150, 180, 80},   // below: its bottom comes to the view's bottom
      {200, 100, 50, 80, 50},   // above: its top comes to the view's top
      {0, 100, 150, 400, 150},  // taller than the view: its top wins
      {120, 100, 150, 190, 120},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScrollPosToShow(c.pos, c.view, c.top, c.bottom), c.expected) << c.top << ".." << c.bottom;
}

class ScrollBoxTest : public ::testing::Test {
 protected:
  ScrollBoxTest() : form(420, 340) {}
  void SetUp() override {
    form.SetCaption(L"Scroll box");
    box.SetBounds(10, 10, 380, 280);
    box.SetParent(&form);
    const wchar_t* captions[] = {L" Описание проекта ", L" Главные свойства проекта ",
                                 L" Настройка интерфейса ", L" Пользовательские переменные окружения "};
    const int heights[] = {120, 200, 150, 180};
    for (int i = 0; i < 4; ++i) {
      auto g = std::make_unique<TCollapsibleGroupBox>();
      g->SetCaption(captions[i]);
      g->SetHeight(heights[i]);
      g->SetAlign(alTop);
      g->SetParent(&box);
      auto e = std::make_unique<TEdit>();
      e->SetBounds(12, 24, 200, 21);
      e->SetText(L"поле " + std::to_wstring(i + 1));
      // The group box is the edit's parent, and edits is declared after boxes, so on destruction
      // the edits go first, then their group boxes, then the scroll box and the form.
      e->SetParent(g.get());
      edits.push_back(std::move(e));
      boxes.push_back(std::move(g));
    }
    form.ShowNow();
  }
  ctltest::TTestForm form;
  TScrollBox box;
  std::vector<std::unique_ptr<TCollapsibleGroupBox>> boxes;
  std::vector<std::unique_ptr<TEdit>> edits;
};

TEST_F(ScrollBoxTest, BoxesStackAndReflowWhenOneCollapses) {
  const int s = box.Spacing;
  EXPECT_EQ(boxes[0]->Top(), s);
  EXPECT_EQ(boxes[1]->Top(), s + 120 + s);
  EXPECT_EQ(boxes[3]->Top(), s + 120 + s + 200 + s + 150 + s);
  // Four boxes have five gaps: one above each and one below the last, so the range is 650 + 5 * s.
  EXPECT_EQ(box.Range(), 120 + 200 + 150 + 180 + 5 * s);
  EXPECT_EQ(boxes[0]->Width(), box.ClientWidth() - 2 * s);
  EXPECT_EQ(boxes[0]->ToggleBt.Left(), boxes[0]->Width() - boxes[0]->ToggleBt.Width());
  EXPECT_EQ(boxes[0]->ToggleBt.Caption(), L"-");

  int before = boxes[2]->Top();
  boxes[1]->SetCollapsed(true);
  EXPECT_EQ(boxes[1]->ToggleBt.Caption(), L"+");
  // Collapsed, a box keeps only the height of its button plus 6. ExpandedHeight must hold on to
  // the 200, because that is what the next expansion restores.
  EXPECT_EQ(boxes[1]->Height(), boxes[1]->ToggleBt.Height() + 6);
  EXPECT_EQ(boxes[1]->ExpandedHeight(), 200);
  EXPECT_EQ(boxes[2]->Top(), before - (200 - boxes[1]->Height()));
  form.KeepShot(L"uictl_scrollbox_collapsed.jpg");

  // The button's click expands it again and brings it into view.
  box.SetScrollPos(box.MaxScrollPos());
  SendMessageW(boxes[1]->ToggleBt.Handle(), BM_CLICK, 0, 0);
  ctltest::TTestForm::Pump();
  EXPECT_FALSE(boxes[1]->Collapsed());
  EXPECT_EQ(boxes[1]->Height(), 200);
  EXPECT_EQ(boxes[2]->Top(), boxes[1]->Top() + 200 + box.Spacing);
  // Top() moves with the scroll position, so 0 is the upper edge of the view. Both ends are
  // checked: the expanded box must fit in whole.
  EXPECT_GE(boxes[1]->Top(), 0);
  EXPECT_LE(boxes[1]->Top() + boxes[1]->Height(), box.ClientHeight());
}

TEST_F(ScrollBoxTest, ScrollsIntoViewByCodeWheelAndClick) {
  box.ScrollInView(boxes[3].get());
  EXPECT_EQ(box.ScrollPos(), box.MaxScrollPos());
  EXPECT_LE(boxes[3]->Top() + boxes[3]->Height(), box.ClientHeight());
  RECT r;
  GetWindowRect(boxes[3]->Handle(), &r);
  POINT p{r.left, r.top};
  // GetWindowRect gives screen coordinates, which have to be turned into the box's client
  // coordinates before they compare with Top().
  ScreenToClient(box.Handle(), &p);
  EXPECT_EQ(p.y, boxes[3]->Top());  // the window stands where the object says
  form.KeepShot(L"uictl_scrollbox_bottom.jpg");

  // One wheel notch away from the user moves three line steps up.
  SendMessageW(box.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(box.ScrollPos(), box.MaxScrollPos() - 3 * box.LineStep);
  SendMessageW(box.Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(box.ScrollPos(), 0);
  SCROLLINFO si{sizeof si, SIF_ALL};
  GetScrollInfo(box.Handle(), SB_VERT, &si);
  // The scroll bar's nMax is the last position included, so a range of 650 pixels is stored as
  // 649.
  EXPECT_EQ(si.nMax + 1, box.Range());
  EXPECT_EQ(static_cast<int>(si.nPage), box.ClientHeight());

  // A click into a box that is partly out of view scrolls it in.
  int top = boxes[2]->Top();
  // This only proves something if the third box starts out cut off at the lower edge, hence the
  // assertion first.
  ASSERT_GT(top + boxes[2]->Height(), box.ClientHeight());
  // The message goes to the edit inside the group box, as a real click would send it. Default
  // handling passes WM_MOUSEACTIVATE on to the parent window, so the scroll box can hear of clicks
  // in nested controls.
  SendMessageW(edits[2]->Handle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form.Handle()),
               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_LE(boxes[2]->Top() + boxes[2]->Height(), box.ClientHeight());

  // Collapsing everything leaves nothing to scroll: back to the top.
  box.SetScrollPos(box.MaxScrollPos());
  for (auto& g : boxes) g->SetCollapsed(true);
  EXPECT_EQ(box.ScrollPos(), 0);
  EXPECT_EQ(boxes[0]->Top(), box.Spacing);
  form.KeepShot(L"uictl_scrollbox_all_collapsed.jpg");
}

// The real mouse, through the system: it sends the activation, the press
// and the wheel to what lies under the pointer, as a person's hand would.
bool PumpUntil(const std::function<bool()>& done) { return testutil::PumpUntil(done, 3000); }

void SendMouse(DWORD flags, int wheel = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  in.mi.mouseData = static_cast<DWORD>(wheel);
  SendInput(1, &in, sizeof in);
}

bool MoveMouseTo(TControl& c, int x, int y) {
  POINT p = c.ClientToScreen(POINT{x, y});
  SetCursorPos(p.x, p.y);
  return PumpUntil([&] {
    POINT at;
    GetCursorPos(&at);
    return at.x == p.x && at.y == p.y;
  });
}

COLORREF ScreenPixel(TControl& c, int x, int y) {
  POINT p = c.ClientToScreen(POINT{x, y});
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return color;
}

class ScrollBoxMouseTest : public ScrollBoxTest {
 protected:
  void SetUp() override {
    GetCursorPos(&saved_);
    ScrollBoxTest::SetUp();
    SetForegroundWindow(form.Handle());
  }
  void TearDown() override { SetCursorPos(saved_.x, saved_.y); }
  POINT saved_{};
};

TEST_F(ScrollBoxMouseTest, TheFirstClickInAPartlyVisibleBoxReachesItsControl) {
  TCheckBox check;
  check.SetCaption(L"Запускать свернутым");
  check.SetBounds(12, 52, 200, 17);
  check.SetParent(boxes[2].get());
  box.SetScrollPos(160);
  ctltest::TTestForm::Pump();
  ASSERT_LT(boxes[2]->Top() + 70, box.ClientHeight());
  ASSERT_GT(boxes[2]->Top() + boxes[2]->Height(), box.ClientHeight());
  ASSERT_TRUE(MoveMouseTo(check, 6, 8));
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(PumpUntil([&] { return check.Checked(); }));
  // Brought into view after the click.
  EXPECT_TRUE(PumpUntil([&] { return boxes[2]->Top() + boxes[2]->Height() <= box.ClientHeight(); }));
}

// The box button keeps no focus, whose frame would hide its "-": the focus
// goes back to the edit the author was in, or to a box that folded it away.
TEST_F(ScrollBoxMouseTest, TheBoxButtonGivesTheFocusBack) {
  TLabel first;
  first.SetCaption(L"Версия скрипта");
  first.SetBounds(12, 18, 120, 13);
  first.SetParent(boxes[0].get());
  edits[0]->SetFocus();
  ctltest::TTestForm::Pump();
  auto clickToggle = [&](TCollapsibleGroupBox& g) {
    ASSERT_TRUE(MoveMouseTo(g.ToggleBt, 8, 8));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
  };
  clickToggle(*boxes[1]);
  ASSERT_TRUE(PumpUntil([&] { return boxes[1]->Collapsed(); }));
  EXPECT_EQ(GetFocus(), edits[0]->Handle());
  clickToggle(*boxes[0]);
  ASSERT_TRUE(PumpUntil([&] { return boxes[0]->Collapsed(); }));
  EXPECT_EQ(GetFocus(), boxes[0]->Handle());
  form.KeepShot(L"uictl_scrollbox_toggled.jpg");
  // Folded, the box paints none of its captions: its inside is the background.
  UpdateWindow(form.Handle());
  const COLORREF back = ScreenPixel(*boxes[0], 4, 14);
  for (int x = 14; x < 60; x += 3) EXPECT_EQ(ScreenPixel(*boxes[0], x, 19), back) << x;
}

TEST_F(ScrollBoxMouseTest, TheWheelScrollsTheFormUnderThePointer) {
  // Over an edit of a box, with the focus on it: the form scrolls.
  edits[0]->SetFocus();
  ASSERT_TRUE(MoveMouseTo(*edits[0], 20, 8));
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  EXPECT_TRUE(PumpUntil([&] { return box.ScrollPos() == 3 * box.LineStep; }));
  // Over a box's frame, the focus elsewhere.
  ASSERT_TRUE(MoveMouseTo(*boxes[1], boxes[1]->Width() - 30, 60));
  SendMouse(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  EXPECT_TRUE(PumpUntil([&] { return box.ScrollPos() == 0; }));

  // A focused memo that scrolls itself keeps the wheel.
  TMemo memo;
  memo.ScrollBars = ssVertical;
  memo.SetBounds(230, 24, 130, 60);
  memo.SetParent(boxes[0].get());
  std::wstring lines;
  for (int i = 0; i < 40; ++i) lines += L"строка " + std::to_wstring(i) + L"\r\n";
  memo.SetText(lines);
  memo.SetFocus();
  ctltest::TTestForm::Pump();
  ASSERT_TRUE(MoveMouseTo(memo, 40, 30));
  SendMouse(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  EXPECT_TRUE(PumpUntil([&] { return SendMessageW(memo.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0) > 0; }));
  EXPECT_EQ(box.ScrollPos(), 0);
}

TEST_F(ScrollBoxTest, WithNothingToScrollTheBarGoesAndTheWidthStays) {
  const int width = boxes[0]->Width();
  EXPECT_TRUE(GetWindowLongW(box.Handle(), GWL_STYLE) & WS_VSCROLL);
  for (auto& g : boxes) g->SetCollapsed(true);
  ctltest::TTestForm::Pump();
  EXPECT_FALSE(GetWindowLongW(box.Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(boxes[0]->Width(), width);
  form.KeepShot(L"uictl_scrollbox_nothing_to_scroll.jpg");
  boxes[1]->SetCollapsed(false);
  boxes[3]->SetCollapsed(false);
  ctltest::TTestForm::Pump();
  EXPECT_TRUE(GetWindowLongW(box.Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(boxes[0]->Width(), width);
}

TEST(RadioGroupRule, ButtonsOfOneParentAreOneGroup) {
  ctltest::TTestForm form(360, 200);
  TPanel first, second;
  first.SetBounds(0, 0, 180, 200);
  second.SetBounds(180, 0, 180, 200);
  first.SetParent(&form);
  second.SetParent(&form);
  TRadioButton a, b, hidden, other;
  TEdit between;
  a.SetCaption(L"Создать новый проект");
  b.SetCaption(L"Открыть проект");
  other.SetCaption(L"Другая группа");
  a.SetBounds(8, 8, 170, 20);
  between.SetBounds(8, 32, 120, 21);
  b.SetBounds(8, 60, 170, 20);
  other.SetBounds(8, 8, 170, 20);
  // An edit stands between the two buttons in child order, so the group has to come from the
  // shared parent and not from neighbouring siblings.
  a.SetParent(&first);
  between.SetParent(&first);
  b.SetParent(&first);
  hidden.SetParent(&first);
  hidden.Hide();
  other.SetParent(&second);
  other.SetChecked(true);
  hidden.SetChecked(true);  // "nothing chosen yet"
  form.ShowNow();
  EXPECT_TRUE(hidden.Checked());

  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  SendMessageW(b.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(b.Checked());
  EXPECT_FALSE(hidden.Checked());  // the system leaves a hidden button alone
  EXPECT_FALSE(a.Checked());
  // This button was checked before the others changed and has another parent, so the click must
  // leave it alone.
  EXPECT_TRUE(other.Checked());
  EXPECT_EQ(clicks, 1);

  // Checking by code has to clear the siblings just as a click does.
  a.SetChecked(true);
  EXPECT_FALSE(b.Checked());
  hidden.SetChecked(true);
  EXPECT_FALSE(a.Checked() || b.Checked());
  EXPECT_TRUE(other.Checked());
  b.SetChecked(false);  // unchecking touches nobody else
  EXPECT_TRUE(hidden.Checked());
}

}  // namespace
