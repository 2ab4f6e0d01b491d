// The default skin's pages as geometry: every demo page of the demo set, in
// each window size the skin describes, keeps its visible controls apart,
// inside the window, and its texts whole.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstallerTestUtil.h"
#include "SkinTestFiles.h"
#include "base/GdiHandle.h"
#include "base/Params.h"
#include "controls/CoolButton.h"
#include "controls/ShadowLabel.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/SkinLoader.h"
#include "installer/InstallForm.h"
#include "installer/StageMachine.h"
#include "installer/StagePages.h"
#include "ui/Application.h"
#include "ui/WinControl.h"

using namespace installer;

using namespace controls;

namespace {

RECT BoundsOf(const ui::TControl& c) {
  return RECT{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
}

std::string Describe(const ui::TControl& c) {
  RECT r = BoundsOf(c);
  return base::WideToUtf8(c.Name) + " (" + std::to_string(r.left) + "," + std::to_string(r.top) + " - " +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The text rectangle the label needs: one line or its hard line breaks, or
// wrapped at its width; its shadow included.
SIZE NeededTextSize(const ui::TLabel& label) {
  base::TWindowDC screen;
  base::TSelectObject sel(screen.get(), const_cast<ui::TFont&>(label.Font()).Handle());
  RECT r{0, 0, label.Width(), 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
  if (label.WordWrap()) flags |= DT_WORDBREAK;
  DrawTextW(screen.get(), label.Caption().c_str(), -1, &r, flags);
  int shadow = 0;
  if (auto* s = dynamic_cast<const TShadowLabel*>(&label)) shadow = s->ShadowSize();
  return SIZE{r.right - r.left + shadow, r.bottom - r.top + shadow};
}

// The width a skinned button needs to show its caption whole.
int NeededButtonWidth(const TCoolButton& b) {
  base::TWindowDC screen;
  base::TSelectObject sel(screen.get(), const_cast<ui::TFont&>(b.Font()).Handle());
  RECT r{0, 0, 0, 0};
  DrawTextW(screen.get(), b.Caption().c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  return TCoolButton::BoundsFor(SIZE{b.GlyphCellWidth(), b.GlyphCellHeight()}, b.Spacing(), true,
                                SIZE{r.right - r.left, r.bottom - r.top}, SIZE{0, 0})
      .cx;
}

bool Intersect(const RECT& a, const RECT& b) {
  RECT x;
  return IntersectRect(&x, &a, &b) != FALSE;
}

class PageLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::Application.Initialize(); }
  void SetUp() override {
    dist_ = ProgramDir() + L"layout\\";
    insttest::CopyTree(insttest::DemoSource(), dist_);
    skinFile_ = InstallDefaultSkin(dist_ + L"skin\\");
    ResetRunState();
    ResetConfigSettings();
    ui::Application.ResetTerminated();
  }
  void TearDown() override {
    form_.reset();
    ResetRunState();
    ResetConfigSettings();
    ui::Application.ResetTerminated();
  }
  // The window as a preview starts it, on its first page.
  TInstallFm& Open(int width, int height, const std::wstring& set = L"ZELVAR.INI") {
    form_.reset();
    ResetRunState();
    ResetConfigSettings();
    base::SetCommandLineForTest(L"installer_tests.exe /demo:1 /w:" + base::IntToStr(width) + L" /h:" +
                                base::IntToStr(height) + L" /altskin:\"" + skinFile_ + L"\" /ini:\"" + dist_ +
                                set + L"\" /logfile:\"" + dist_ + L"install.log\"");
    EXPECT_TRUE(LoadSkinAndStrings());
    form_ = std::make_unique<TInstallFm>();
    form_->FormCreate();
    form_->StartDelayTimer.SetEnabled(false);
    Startup(*form_);
    return *form_;
  }
  // Every defect of the page, one line each.
  std::vector<std::string> Defects(TInstallFm& form) {
    std::vector<const ui::TControl*> shown = ShownControls(form);
    std::vector<std::string> out;
    RECT client{0, 0, form.Width(), form.Height()};
    for (size_t i = 0; i < shown.size(); ++i) {
      RECT a = BoundsOf(*shown[i]);
      RECT inside;
      if (!IntersectRect(&inside, &a, &client) || !EqualRect(&inside, &a))
        out.push_back(Describe(*shown[i]) + " leaves the window");
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (Intersect(InkOf(*shown[i]), InkOf(*shown[j])))
          out.push_back(Describe(*shown[i]) + " overlaps " + Describe(*shown[j]));
      auto* button = dynamic_cast<const TCoolButton*>(shown[i]);
      if (button && !button->Caption().empty() && button->FocusGlyph().Empty() &&
          NeededButtonWidth(*button) > button->Width())
        out.push_back(Describe(*button) + " cuts its caption \"" + base::WideToUtf8(button->Caption()) +
                      "\" needing " + std::to_string(NeededButtonWidth(*button)));
      auto* label = dynamic_cast<const ui::TLabel*>(shown[i]);
      if (!label || label->Caption().empty()) continue;
      SIZE need = NeededTextSize(*label);
      if (need.cx > label->Width() || need.cy > label->Height())
        out.push_back(Describe(*label) + " cuts its text \"" + base::WideToUtf8(label->Caption()) +
                      "\" needing " + std::to_string(need.cx) + "x" + std::to_string(need.cy));
    }
    return out;
  }
  // The visible controls a user sees: a windowless one that a window covers
  // whole is hidden behind it, as the skin may leave a picture under a list.
  static std::vector<const ui::TControl*> ShownControls(TInstallFm& form) {
    std::vector<const ui::TControl*> visible, shown;
    for (ui::TControl* c : form.Controls())
      if (c->Visible() && c->Name != L"BkgrWallpapers" && c->Name != L"LeftMargin") visible.push_back(c);
    for (const ui::TControl* c : visible) {
      bool covered = false;
      RECT r = BoundsOf(*c), both;
      if (!dynamic_cast<const ui::TWinControl*>(c))
        for (const ui::TControl* w : visible)
          if (RECT wr = BoundsOf(*w); w != c && dynamic_cast<const ui::TWinControl*>(w) &&
                                      IntersectRect(&both, &r, &wr) && EqualRect(&both, &r))
            covered = true;
      if (!covered) shown.push_back(c);
    }
    return shown;
  }
  // A label paints only the lines of its text; below them its box is empty.
  static RECT InkOf(const ui::TControl& c) {
    RECT r = BoundsOf(c);
    auto* label = dynamic_cast<const ui::TLabel*>(&c);
    if (!label) return r;
    int h = std::min<int>(NeededTextSize(*label).cy, label->Height());
    if (label->Layout == ui::tlCenter) r.top += (label->Height() - h) / 2;
    if (label->Layout == ui::tlBottom) r.top = r.bottom - h;
    r.bottom = r.top + h;
    return r;
  }
  // The memo shows or hides its bars once the window has handled its messages.
  static bool HasHorizontalScrollBar(ui::TWinControl& memo) {
    for (int i = 0; i < 10; ++i) {
      ui::Application.ProcessMessages();
      Sleep(10);
    }
    return (GetWindowLongW(memo.Handle(), GWL_STYLE) & WS_HSCROLL) != 0;
  }
  std::wstring dist_, skinFile_;
  std::unique_ptr<TInstallFm> form_;
};

TEST_F(PageLayout, EveryDemoPageKeepsItsControlsApartAndItsTextsWhole) {
  const SIZE sizes[] = {{640, 480}, {800, 600}, {1024, 768}};
  for (SIZE size : sizes) {
    TInstallFm& form = Open(size.cx, size.cy);
    ASSERT_EQ(form.Width(), size.cx);
    form.Show();
    for (int stage = 1; stage <= 15; ++stage) {
      SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy) + " stage " +
                   std::to_string(stage));
      form.RunState.DemoStage = stage;
      ShowDemoStage(form, stage);
      std::vector<std::string> defects = Defects(form);
      if (stage == 8 && HasHorizontalScrollBar(*form.SelectProgMemo))
        defects.push_back("the summary scrolls sideways");
      std::string all;
      for (const auto& d : defects) all += "\n  " + d;
      EXPECT_TRUE(defects.empty()) << all;
    }
  }
}

// The user buttons as a set may give them: a caption too long for its room,
// none at all, a short one. The welcome previews show only the buttons with a
// caption, each apart from its neighbours.
TEST_F(PageLayout, UserButtonsShowOnlyWithACaptionAndKeepApart) {
  std::wstring ini;
  base::TTextEncoding encoding;
  ASSERT_TRUE(base::ReadTextFile(dist_ + L"ZELVAR.INI", ini, encoding));
  ini = base::ReplaceAll(ini, L"Caption=Read me", L"Caption=Read all about the programs of this demo first");
  ini = base::ReplaceAll(ini, L"Caption=Program folder", L"Caption=");
  ini += L"\r\n[UserButton_3]\r\nCaption=Web\r\nText=readme.txt\r\nVisible=1\r\n";
  base::WriteTextFile(dist_ + L"USERBT.INI", ini, base::TTextEncoding::Ansi);
  const SIZE sizes[] = {{640, 480}, {800, 600}, {1024, 768}};
  for (SIZE size : sizes) {
    TInstallFm& form = Open(size.cx, size.cy, L"USERBT.INI");
    form.Show();
    for (int stage = 1; stage <= 4; ++stage) {
      SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy) + " stage " +
                   std::to_string(stage));
      form.RunState.DemoStage = stage;
      ShowDemoStage(form, stage);
      EXPECT_TRUE(form.UserFuncButton[1]->Visible());
      EXPECT_FALSE(form.UserFuncButton[2]->Visible());
      EXPECT_TRUE(form.UserFuncButton[3]->Visible());
      EXPECT_EQ(form.UserFuncButton[3]->Width(), NeededButtonWidth(*form.UserFuncButton[3]));
      std::string all;
      for (const auto& d : Defects(form))
        if (d.find("cuts its caption") == std::string::npos) all += "\n  " + d;
      EXPECT_TRUE(all.empty()) << all;
    }
  }
}

// A set without user buttons: none of them in any preview of the welcome page.
TEST_F(PageLayout, NoUserButtonWithoutACaption) {
  base::WriteTextFile(dist_ + L"NOBT.INI", insttest::SmallConfig, base::TTextEncoding::Ansi);
  TInstallFm& form = Open(800, 600, L"NOBT.INI");
  form.Show();
  for (int stage = 1; stage <= 4; ++stage) {
    SCOPED_TRACE(stage);
    form.RunState.DemoStage = stage;
    ShowDemoStage(form, stage);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(form.UserFuncButton[n]->Visible()) << n;
  }
}

// The control as it paints itself now, pixel by pixel.
std::vector<COLORREF> Picture(ui::TWinControl& c) {
  for (int i = 0; i < 5; ++i) ui::Application.ProcessMessages();
  base::TWindowDC screen;
  const int w = c.Width(), h = c.Height();
  HDC mem = CreateCompatibleDC(screen.get());
  HBITMAP bmp = CreateCompatibleBitmap(screen.get(), w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  PrintWindow(c.Handle(), mem, 0);
  std::vector<COLORREF> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(GetPixel(mem, x, y));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  return px;
}

// Focus cues never appear: a focused button or link paints as it does
// without the focus.
TEST_F(PageLayout, FocusedControlsShowNoFocusFrame) {
  TInstallFm& form = Open(800, 600);
  form.Show();
  struct {
    int stage;
    ui::TWinControl* control;
  } cases[] = {{1, form.NextBt.get()}, {9, form.CopyRightLabel.get()}, {12, form.NoRebootBt.get()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.control->Name));
    form.RunState.DemoStage = c.stage;
    ShowDemoStage(form, c.stage);
    ASSERT_TRUE(c.control->Visible());
    c.control->SetFocus();
    std::vector<COLORREF> focused = Picture(*c.control);
    ASSERT_EQ(GetFocus(), c.control->Handle());
    form.HelpBt->SetFocus();
    std::vector<COLORREF> unfocused = Picture(*c.control);
    ASSERT_NE(GetFocus(), c.control->Handle());
    EXPECT_TRUE(focused == unfocused);
  }
}

}  // namespace
