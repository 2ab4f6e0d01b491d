// The main window as the skin builds it: position strings, the controls and
// their places, the "/writepos" template, and the stage pages' texts.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "DialogDriver.h"
#include "SkinTestFiles.h"
#include "base/IniFile.h"
#include "base/Params.h"
#include "base/TextFile.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallRun.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/UserFunc.h"
#include "installer/InstallForm.h"
#include "installer/SkinPositions.h"
#include "installer/StageMachine.h"
#include "installer/StagePages.h"
#include "tests/support/Locale.h"
#include "ui/Application.h"

using namespace installer;

namespace {

// One row of the placement table: a position string and the rectangle it must give. The four
// numbers of a TPosRect are left, top, width and height, so an R or B in the string shows up in
// the expected rectangle as a size or a shifted left or top.
struct TPlaceCase {
  const wchar_t* pos;
  TPosRect expected;
};

// A control at 5, 6 sized 40 x 20 in an 800 x 600 window.
TEST(PositionStrings, PlaceAControlAsTheStringSays) {
  // Every row starts from this same rectangle, so a 5, 6, 40 or 20 in an expected result is a
  // value the string left alone.
  const TPosRect at{5, 6, 40, 20};
  // A leading '-' measures from the far edge: T:-40 gives 600 - 40 = 560, and R:-10 W:80 gives 790
  // - 80 = 710. Only one '-' is taken as that sign and the rest is parsed as a number, so B:--5
  // reads as plain 5. With T at INT_MAX the height is then 5 - 2147483647, which is INT_MIN + 6.
  const TPlaceCase cases[] = {
      {L"L:10 T:-40 W:100 H:25", {10, 560, 100, 25}},
      {L"l:10 t:20", {10, 20, 40, 20}},        // keys in any case
      {L"L:10T:20", {1, 20, 40, 20}},          // no separator: L reads 1
      {L"L:-0", {0, 6, 40, 20}},               // minus zero is the near edge
      {L"B:-30", {5, 550, 40, 20}},            // the height kept
      {L"L:10 R:110 W:50", {10, 6, 100, 20}},  // both edges: W ignored
      {L"W:70 H:9", {5, 6, 70, 9}},            // resized in place
      {L"R:-10 W:80", {710, 6, 80, 20}},       // right edge from the right
      {L"L:10 R:-10", {10, 6, 780, 20}},       // stretched between the edges
      {L"L:abc T:-x", {5, 0, 40, 20}},         // not a number: default; after '-': 0
      {L"L:10 L:50", {10, 6, 40, 20}},         // the first occurrence counts
      {L"Q:5 L:12", {12, 6, 40, 20}},          // other keys skipped
      {L"L: 7  T:  8", {7, 8, 40, 20}},        // spaces around values
      {L"", {5, 6, 40, 20}},
      {L"L:10 L:-790 T:20 T:-580 R:110 R:-690 B:50 B:-550 W:100 H:30", {10, 20, 100, 30}},
      // Values at and past the int range are clamped, never wrapped.
      {L"L:--2147483648", {INT_MAX, 6, 40, 20}},
      {L"L:-2147483648 R:2147483647", {INT_MIN + 800, 6, INT_MAX, 20}},
      {L"W:99999999999 H:-99999999999", {5, 6, INT_MAX, INT_MIN}},
      {L"T:2147483647 B:--5", {5, INT_MAX, 40, INT_MIN + 6}},
  };
  for (const TPlaceCase& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.pos));
    EXPECT_EQ(PlaceByPosString(at, c.pos, 800, 600), c.expected);
  }
  // A value ends one character before the next key, where the separator is expected. Without a
  // separator the last digit is lost, so "10" becomes "1".
  EXPECT_EQ(GetPosField(L"L:10T:20", L"L:"), L"1");
  // An absent key gives an empty field, and ParsePosValue turns an empty field into the default,
  // which is how a missing key keeps the control's old value. A lone '-' is not empty and reads as
  // 0.
  EXPECT_EQ(GetPosField(L"W:5", L"L:"), L"");
  EXPECT_EQ(ParsePosValue(3, L"-"), 0);
  EXPECT_EQ(ParsePosValue(3, L""), 3);
}

TEST(PositionStrings, WrittenBackAsTheTemplateAndAfterTheDesigner) {
  // Each edge is written twice, from the near side and from the far side: left 10 is also 10 - 800
  // = -790, and bottom 20 + 30 = 50 is also 50 - 600 = -550. When such a line is read back the
  // first occurrence of a key wins, so the near values place the control.
  EXPECT_EQ(FullPosString({10, 20, 100, 30}, 800, 600),
            L"L:10 L:-790 T:20 T:-580 R:110 R:-690 B:50 B:-550 W:100 H:30");
  // The old value's kinds of token, in the fixed order, case-sensitive.
  EXPECT_EQ(DesignerPosString(L"R:-10 T:5 W:80 H:20", {700, 8, 80, 20}, 800, 600), L"T:8 R:-20 W:80 H:20");
  // The lower-case keys are not recognised here, although PlaceByPosString reads them, so only W
  // survives. The space after W belongs to the output when no H follows.
  EXPECT_EQ(DesignerPosString(L"l:10 t:20 W:5", {3, 4, 5, 6}, 800, 600), L"W:5 ");
  // With no old value there are no token kinds to keep, so the full template is written.
  EXPECT_EQ(DesignerPosString(L"", {10, 20, 100, 30}, 800, 600), FullPosString({10, 20, 100, 30}, 800, 600));
  // A negative size is stored as 0, and the far edges follow from it.
  EXPECT_EQ(DesignerPosString(L"L:1 R:-1 W:1 H:1", {10, 20, -5, -7}, 800, 600), L"L:10 R:-790 W:0 H:0");
  // The full template gets the same treatment of a negative size: width -5 counts as 0, so R
  // equals L.
  EXPECT_EQ(DesignerPosString(L"", {10, 20, -5, 30}, 800, 600), FullPosString({10, 20, 0, 30}, 800, 600));
  // Past the left, top or far edge a value would read back from the other
  // edge: it is stored at the edge.
  EXPECT_EQ(DesignerPosString(L"L:1 T:1 W:1 H:1", {-50, -3, 40, 20}, 800, 600), L"L:0 T:0 W:40 H:20");
  // The right edge is 790 + 40 = 830, which is 30 past the window. Written as 830 - 800 = 30 it
  // would be read from the left edge, so it is held at -1, the last value that still means the far
  // side.
  EXPECT_EQ(DesignerPosString(L"R:-1 B:-1 W:1 H:1", {790, 590, 40, 20}, 800, 600), L"R:-1 B:-1 W:40 H:20");
}

// Minus zero reads as the near edge: a control flush with or past the far
// edge must still read back at that edge, inside the window.
TEST(PositionStrings, FarEdgeReadsBackAtThatEdge) {
  // One round trip: the old string chooses the token kinds, the dragged rectangle supplies the
  // numbers, and the written string is placed again. The result may differ from the dragged
  // rectangle by the pixel that -1 costs.
  struct TFarCase {
    const wchar_t* old;
    TPosRect dragged;
    const wchar_t* written;
    TPosRect placed;
  };
  // A flush control has 760 + 40 = 800, a distance of 0 from the far edge. It is written as R:-1
  // and comes back at 800 - 1 - 40 = 759. In the last row both edges are given, so the lost pixel
  // comes off the size: 799 - 10 = 789.
  const TFarCase cases[] = {
      {L"R:-10 B:-10 W:40 H:20", {760, 580, 40, 20}, L"R:-1 B:-1 W:40 H:20", {759, 579, 40, 20}},  // flush
      {L"R:-10 B:-10 W:40 H:20", {790, 595, 40, 20}, L"R:-1 B:-1 W:40 H:20", {759, 579, 40, 20}},  // past
      {L"R:-10 B:-10 W:40 H:20", {759, 579, 40, 20}, L"R:-1 B:-1 W:40 H:20", {759, 579, 40, 20}},  // 1 px in
      {L"R:-10 B:-10 W:40 H:20", {700, 500, 40, 20}, L"R:-60 B:-80 W:40 H:20", {700, 500, 40, 20}},
      {L"L:-50 T:-50 W:40 H:20", {800, 600, 40, 20}, L"L:-1 T:-1 W:40 H:20", {799, 599, 40, 20}},
      {L"L:-50 T:-50 W:40 H:20", {900, 700, 40, 20}, L"L:-1 T:-1 W:40 H:20", {799, 599, 40, 20}},
      {L"L:10 R:-10 T:10 B:-10", {10, 10, 790, 590}, L"L:10 T:10 R:-1 B:-1 ", {10, 10, 789, 589}},
  };
  for (const TFarCase& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.written));
    const std::wstring written = DesignerPosString(c.old, c.dragged, 800, 600);
    EXPECT_EQ(written, c.written);
    // The starting rectangle matches no expected value, so a number the string failed to supply
    // would show up as a 5, 6 or 1.
    EXPECT_EQ(PlaceByPosString({5, 6, 1, 1}, written, 800, 600), c.placed);
  }
}

// Every control of the window, in the order the skin builds them.
const wchar_t* const ControlNames[] = {L"BkgrWallpapers",
                                       L"MyLogo",
                                       L"BigLogo",
                                       L"CopyRightLabel",
                                       L"LeftLabels0",
                                       L"LeftLabels1",
                                       L"LeftLabels2",
                                       L"LeftLabels3",
                                       L"LeftLabels4",
                                       L"TimerCaption",
                                       L"TimerMsg",
                                       L"TestModeLabel",
                                       L"LoadingLabel",
                                       L"LoadingImg",
                                       L"AllPrBar",
                                       L"AllLabel",
                                       L"GrpPrBar",
                                       L"GrpLabel",
                                       L"MemoLabel2",
                                       L"MemoLabel1",
                                       L"CaptionLabel",
                                       L"WelcomeDeskriptionLabel",
                                       L"WelcomeSystemInfoLabel",
                                       L"WelcomeSystemInfoLabel2",
                                       L"LicenseDeskriptionLabel",
                                       L"PresetsDeskriptionLabel",
                                       L"SelectProgDeskriptionLabel",
                                       L"PrepareDeskriptionLabel",
                                       L"PreInstallDeskriptionLabel",
                                       L"InstallDeskriptionLabel",
                                       L"PostInstallDeskriptionLabel",
                                       L"RebootDeskriptionLabel",
                                       L"FinishDeskriptionLabel",
                                       L"ItemImage",
                                       L"ScrShot",
                                       L"PresetCheckList",
                                       L"SelectProgTree",
                                       L"ReadMeMemo",
                                       L"LicenseMemo",
                                       L"SelectProgMemo",
                                       L"FinishLogMemo",
                                       L"CollapseBt",
                                       L"ExpandBt",
                                       L"UserFuncBt1",
                                       L"UserFuncBt2",
                                       L"UserFuncBt3",
                                       L"PrevBt",
                                       L"NextBt",
                                       L"LicConfirmBt",
                                       L"FinishBt",
                                       L"CloseBt",
                                       L"HelpBt",
                                       L"TrayBt",
                                       L"FastSelectLabel",
                                       L"CheckAllBt",
                                       L"CheckNoneBt",
                                       L"CheckDefBt",
                                       L"CheckRebootBt",
                                       L"CheckPoweroffBt",
                                       L"CheckCloseBt",
                                       L"RebootPrBar",
                                       L"RebootMsgLabel",
                                       L"NoRebootBt",
                                       L"ScipBt",
                                       L"ProgressImg"};

// Builds the real window from a skin file on disk. The order matters: SetUp installs the default
// skin and clears the global state, a test then edits the skin file or picks arguments, and only
// then calls Create, which reads both.
class SkinnedWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::Application.Initialize(); }
  void SetUp() override {
    skinDir_ = ProgramDir() + L"skinned\\skin\\";
    skinFile_ = InstallDefaultSkin(skinDir_);
    ResetRunState();
    ResetConfigSettings();
    ui::Application.ResetTerminated();
  }
  void TearDown() override {
    // The window goes before the globals are reset, so no live form sees them change. The cleanup
    // sits here because a failed ASSERT leaves the test body early.
    form_.reset();
    ResetRunState();
    ResetConfigSettings();
    NoPostInstall = false;
    ui::Application.ResetTerminated();
  }
  // The window as FormCreate leaves it; its start-up tick does not run.
  TInstallFm& Create(const std::wstring& args) {
    // The size is fixed at 800 x 600, which the expected coordinates and the section name
    // Skinset_800x600 rely on. The command line must be set before the skin is loaded, since it
    // names the skin file.
    base::SetCommandLineForTest(L"installer_tests.exe /w:800 /h:600 /altskin:\"" + skinFile_ + L"\" " + args);
    // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
    // reference. A failed load is recorded and the window is built anyway.
    EXPECT_TRUE(LoadSkinAndStrings());
    // The new form is constructed before the assignment destroys the old one. A test that needs a
    // second window therefore calls form_.reset() first, so that two never exist at once.
    form_ = std::make_unique<TInstallFm>();
    form_->FormCreate();
    form_->StartDelayTimer.SetEnabled(false);
    return *form_;
  }
  // Call this before Create. It writes to Skinset_DEFxDEF, the section an 800 x 600 window falls
  // back to when the skin has none for that size. A failed ASSERT here ends only this helper, not
  // the calling test.
  void AddToSkinset(const std::wstring& key, const std::wstring& value) {
    base::TMemIniFile ini(skinFile_);
    ini.WriteString(L"Skinset_DEFxDEF", key, value);
    ASSERT_TRUE(ini.UpdateFile());
  }
  std::wstring skinDir_, skinFile_;
  std::unique_ptr<TInstallFm> form_;
};

TEST_F(SkinnedWindow, EveryControlIsAChildOfTheWindowInBuildOrder) {
  TInstallFm& form = Create(L"");
  std::vector<std::wstring> names;
  // LeftMargin is left out because it is not in ControlNames. The comparison is of order as well
  // as names.
  for (ui::TControl* c : form.Controls())
    if (c->Name != L"LeftMargin") names.push_back(c->Name);
  // Pages bring a control to the front only when they are shown.
  EXPECT_EQ(names, std::vector<std::wstring>(std::begin(ControlNames), std::end(ControlNames)));
  // The designer object is not among the window's Controls, or the list above would not match, so
  // it is checked on its own.
  EXPECT_EQ(form.LiveDesinger->Name, L"LiveDesinger");
  // The tree pictures are cut from the skin's strips.
  EXPECT_EQ(form.SelectTreeImg.Count(), 6);
  EXPECT_EQ(form.SelectTreeStateImg.Count(), 7);
  EXPECT_EQ(form.SelectTreeStateImg.Width(), 25);
  // Every page starts hidden; the user buttons exist without a configuration.
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(form.UserFuncButton[n]->Visible());
  EXPECT_FALSE(form.NextBt->Visible());
  EXPECT_FALSE(form.TestModeLabel->Visible());
  EXPECT_FALSE(form.TrayBt->Enabled());
  // The default skin lets groups open and close only by their icons.
  ASSERT_TRUE(NoCollapseNode);
  EXPECT_TRUE(GetWindowLongW(form.SelectProgTree->Handle(), GWL_STYLE) & TVS_SINGLEEXPAND);
}

TEST_F(SkinnedWindow, ASkinPositionMovesTheControlsWindow) {
  AddToSkinset(L"NextBt", L"L:100 T:-90 W:140 H:30");
  TInstallFm& form = Create(L"");
  form.Show();
  form.NextBt->Show();
  // Pending messages are handled first, so that the real window rectangles are measured after
  // showing has taken effect.
  ui::Application.ProcessMessages();
  RECT client{};
  GetClientRect(form.Handle(), &client);
  POINT origin{0, 0};
  // The child rectangles are in screen coordinates. Subtracting the screen position of the client
  // area's corner turns them into the coordinates of the position string.
  ClientToScreen(form.Handle(), &origin);
  auto kids = dlgtest::ChildrenOf(form.Handle());
  auto it = std::find_if(kids.begin(), kids.end(),
                         [&form](const dlgtest::ChildWindow& c) { return c.wnd == form.NextBt->Handle(); });
  // This must be an ASSERT, because the lines below dereference the iterator.
  ASSERT_NE(it, kids.end());
  EXPECT_EQ(it->rect.left - origin.x, 100);
  // T:-90 in a client area 600 high gives 600 - 90 = 510.
  EXPECT_EQ(it->rect.top - origin.y, 510);
  EXPECT_EQ(it->rect.right - it->rect.left, 140);
  EXPECT_EQ(it->rect.bottom - it->rect.top, 30);
  EXPECT_EQ(client.right, 800);
}

TEST_F(SkinnedWindow, ListColourNoneTakesTheBackgroundUnderTheControl) {
  AddToSkinset(L"TreeColor", L"clNone");
  TInstallFm& form = Create(L"");
  ui::TControl& tree = *form.SelectProgTree;
  // The wallpaper pixel is taken at the tree's own top left corner, so window and bitmap
  // coordinates are the same here.
  COLORREF under = form.BkgrWallpapers->Picture().Bitmap().PixelRGB(tree.Left(), tree.Top());
  EXPECT_EQ(static_cast<COLORREF>(tree.Color()), under);
  // The colour is also kept in a global, which must agree with the control.
  EXPECT_EQ(TreeBackColor, under);
  // A fixed colour is taken as it is.
  EXPECT_EQ(ui::ColorToRGB(form.ReadMeMemo->Color()), RGB(255, 255, 255));
}

TEST_F(SkinnedWindow, WritePosDumpsHeaderThenEveryControlHiddenOnesIncluded) {
  {
    // An old dump is planted under the section name that /writepos uses for this size. The Stale
    // key must be gone afterwards, which shows that the section is replaced and not merged.
    base::TMemIniFile ini(skinFile_);
    ini.WriteString(L"TMP_Skinset_800x600", L"Stale", L"1");
    ini.UpdateFile();
  }
  TInstallFm& form = Create(L"/writepos");
  // The file is opened again after Create, since an object loaded earlier would not hold what the
  // dump wrote.
  base::TMemIniFile ini(skinFile_);
  base::TStringList keys;
  ini.ReadSection(L"TMP_Skinset_800x600", keys);
  ASSERT_GT(keys.Count(), 0);
  EXPECT_EQ(keys[0], L"CANCEL_BT");
  std::vector<std::wstring> all;
  for (int i = 0; i < keys.Count(); ++i) all.push_back(keys[i]);
  EXPECT_EQ(std::find(all.begin(), all.end(), L"Stale"), all.end());
  // Gives the index of a key in file order. An absent key gets all.size(), one past the last real
  // index.
  auto at = [&all](const wchar_t* k) { return std::find(all.begin(), all.end(), k) - all.begin(); };
  // Pictures, user pictures, wallpaper, colours, fonts, then the controls.
  EXPECT_LT(at(L"BIG_LOGO"), at(L"USER1_BT"));
  EXPECT_LT(at(L"USER3_BT"), at(L"WALLPAPERS"));
  EXPECT_LT(at(L"WallMargins"), at(L"ReadMeMemoColor"));
  EXPECT_LT(at(L"DialogBoxHeaderFontColor"), at(L"TestModeLabelFont"));
  // The controls follow directly after the fonts, so everything from MyLogo to the end of the
  // section can be compared as one list.
  ASSERT_EQ(at(L"CommonFont") + 1, at(L"MyLogo"));
  std::vector<std::wstring> controls(all.begin() + at(L"MyLogo"), all.end());
  // The first name, BkgrWallpapers, is skipped: the background gets no position line.
  EXPECT_EQ(controls, std::vector<std::wstring>(std::begin(ControlNames) + 1, std::end(ControlNames)));
  EXPECT_EQ(ini.ReadString(L"TMP_Skinset_800x600", L"CheckListColor", L""), L"clNone");
  // A hidden control's line places it where it stands.
  ASSERT_FALSE(form.ScipBt->Visible());
  const ui::TControl& c = *form.ScipBt;
  EXPECT_EQ(ini.ReadString(L"TMP_Skinset_800x600", L"ScipBt", L""),
            FullPosString({c.Left(), c.Top(), c.Width(), c.Height()}, 800, 600));
  // The live section is left alone.
  EXPECT_FALSE(ini.SectionExists(L"Skinset_800x600"));
}

TEST_F(SkinnedWindow, SummaryOffersNoRebootWithoutThePostInstallStep) {
  TInstallFm& form = Create(L"/nopostinst");
  ASSERT_TRUE(NoPostInstall);
  // A restart is requested on purpose, to show that the missing post-install step overrules it and
  // closing is ticked instead.
  RebootFlag = true;
  ShowPreparePage(form, true);
  EXPECT_FALSE(form.CheckRebootBt->Enabled());
  EXPECT_FALSE(form.CheckPoweroffBt->Enabled());
  EXPECT_FALSE(form.CheckRebootBt->Checked());
  EXPECT_TRUE(form.CheckCloseBt->Checked());
  // The last step label follows the restart choice: caption 5 when a restart is ticked, caption 7
  // when it is not.
  EXPECT_EQ(form.LeftLabels[4]->Caption(), LabelCaptions[7]);
  // No program selected: Install cannot be pressed.
  EXPECT_FALSE(form.NextBt->Enabled());
  // Create does not clear NoPostInstall, so the window and the flag are both reset by hand before
  // the second half.
  form_.reset();
  NoPostInstall = false;
  TInstallFm& plain = Create(L"");
  RebootFlag = true;
  ShowPreparePage(plain, true);
  EXPECT_TRUE(plain.CheckRebootBt->Enabled());
  EXPECT_TRUE(plain.CheckRebootBt->Checked());
  EXPECT_EQ(plain.LeftLabels[4]->Caption(), LabelCaptions[5]);
  // Without AutoClose the window waits on the finish page: nothing is ticked
  // until the user asks for one of the three.
  RebootFlag = false;
  AutoClose = false;
  // Showing the page again works the ticks out anew from the flags, so the restart box ticked
  // above has to be cleared.
  ShowPreparePage(plain, true);
  EXPECT_FALSE(plain.CheckRebootBt->Checked());
  EXPECT_FALSE(plain.CheckPoweroffBt->Checked());
  EXPECT_FALSE(plain.CheckCloseBt->Checked());
  EXPECT_EQ(plain.LeftLabels[4]->Caption(), LabelCaptions[7]);
  AutoClose = true;
}

// Drops all line breaks, so that texts can be compared without depending on how a memo breaks or
// ends its lines. Neighbouring lines run together with nothing between them.
std::wstring Flat(std::wstring s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }), s.end());
  return s;
}

TEST_F(SkinnedWindow, ReadmeInAnsiOrUtf8ShowsAsText) {
  TInstallFm& form = Create(L"");
  const std::wstring text = testutil::AnsiSample().text + L" \u00a9 2026";
  struct TCase {
    const wchar_t* file;
    base::TTextEncoding encoding;
  } cases[] = {{L"readme_ansi.txt", base::TTextEncoding::Ansi},
               {L"readme_utf8.txt", base::TTextEncoding::Utf8}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.file));
    std::wstring path = skinDir_ + c.file;
    ASSERT_TRUE(base::WriteTextFile(path, text + L"\r\nSecond line", c.encoding));
    // ReadMeText holds the path of the file, not its text.
    ReadMeText = path;
    form.RunState.DemoStage = 4;  // the readme beside the text without waiting
    ShowWelcomePage(form, true);
    EXPECT_TRUE(form.ReadMeMemo->Visible());
    EXPECT_EQ(Flat(form.ReadMeMemo->Text()), text + L"Second line");
    EXPECT_EQ(form.WelcomeDeskriptionLabel->Caption(), StartupDeskriptionLabelShortNoWatCaption);
  }
}

TEST_F(SkinnedWindow, MissingLicenceShowsTheTwoErrorLinesAndCannotBeAccepted) {
  TInstallFm& form = Create(L"");
  // The file is not created, so the page has to report it. Flat joins the two lines, which is why
  // "Error!" is followed directly by "License file".
  LicenseText = skinDir_ + L"no_such_licence.txt";
  ShowLicensePage(form, true);
  EXPECT_EQ(Flat(form.LicenseMemo->Text()), L"Error!License file \"" + LicenseText + L"\" is missing.");
  // Without a licence text there is nothing to accept: the confirm box is disabled and the Next
  // button carries the cancel caption.
  EXPECT_FALSE(form.LicConfirmBt->Enabled());
  EXPECT_EQ(form.NextBt->Caption(), CheckLicenseCancelBtCaption);
}

TEST_F(SkinnedWindow, LogViewReadsTheUtf16LogFromTheLastStart) {
  std::wstring log = skinDir_ + L"view.log";
  std::wstring text;
  // Two identical runs are logged, each with an empty line, a title, the start banner and one line
  // of work, so "the last start" has an earlier one to be told apart from.
  for (int run = 0; run < 2; ++run)
    for (const wchar_t* line :
         {L"", L"Zelvar Installer", L"Log started at: \u0434\u0430\u0442\u0430", L"work"})
      text += std::wstring(line) + L"\r\n";
  // The characters are written as raw UTF-16, two bytes for each wchar_t on Windows, and no
  // byte-order mark is put in front.
  base::WriteFileBytesAtomic(log, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  TInstallFm& form = Create(L"/logfile:\"" + log + L"\"");
  ShowLog = true;
  AutoClose = false;
  ShowFinishPage(form, true);
  EXPECT_TRUE(form.FinishLogMemo->Visible());
  // The memo holds both runs. The last start decides where the view begins, not how much is
  // loaded.
  EXPECT_EQ(Flat(form.FinishLogMemo->Text()), Flat(text));
  EXPECT_EQ(form.FinishDeskriptionLabel->Caption(), FinishLogDeskriptionLabelCaption);
  EXPECT_TRUE(form.FinishBt->Visible());
  EXPECT_EQ(form.FinishLogMemo->Hint, LogMemoHint);
  // With AutoClose on, neither the log nor the Finish button is shown, even though ShowLog is
  // still set.
  AutoClose = true;
  ShowFinishPage(form, true);
  EXPECT_FALSE(form.FinishLogMemo->Visible());
  EXPECT_FALSE(form.FinishBt->Visible());
}

TEST(StagePages, LogViewStartsTwoLinesAboveTheLastStartBanner) {
  const std::wstring banner = std::wstring(LogStartedAtMsg) + L" 1.1.2026";
  // The last banner has index 5, so the result is 5 - 2 = 3. In a real log that is the empty line
  // that opens the run, above the title.
  EXPECT_EQ(LastLogStartLine({L"a", L"b", banner, L"c", L"d", banner, L"e"}), 3);
  // With no banner the result is -2, so a caller has to treat a negative line as "not found".
  EXPECT_EQ(LastLogStartLine({L"a", L"b"}), -2);
  EXPECT_EQ(LastLogStartLine({}), -2);
}

TEST_F(SkinnedWindow, DemoStageTurnsTestModeOnAndZeroChangesNothing) {
  TInstallFm& form = Create(L"/demo:3");
  EXPECT_EQ(form.RunState.DemoStage, 3);
  EXPECT_TRUE(IsTest);
  EXPECT_TRUE(form.TestModeLabel->Visible());
  form_.reset();
  // IsTest is global and outlives the first window. Left set, it would hide whether the second
  // command line turned it on.
  IsTest = false;
  // "x" is not a number and reads as stage 0, which counts as no demo at all.
  TInstallFm& plain = Create(L"/demo:x");
  EXPECT_EQ(plain.RunState.DemoStage, 0);
  EXPECT_FALSE(IsTest);
  EXPECT_FALSE(plain.TestModeLabel->Visible());
}

}  // namespace

namespace {

TEST_F(SkinnedWindow, TabWalksThePageThenTheWindowButtons) {
  TInstallFm& form = Create(L"");
  std::wstring licence = skinDir_ + L"licence.txt";
  // The licence file must exist: with a missing one the confirm box is disabled and could not take
  // the focus the walk starts from.
  ASSERT_TRUE(base::WriteTextFile(licence, L"Licence", base::TTextEncoding::Ansi));
  LicenseText = licence;
  form.Show();
  ShowLicensePage(form, true);
  ui::Application.ProcessMessages();
  ASSERT_EQ(GetFocus(), form.LicConfirmBt->Handle());
  std::vector<HWND> seen;
  // Seven steps cover the six other stops and the return to the confirm box, which proves that the
  // walk wraps around.
  for (int i = 0; i < 7; ++i) {
    form.SelectNext(true);
    seen.push_back(GetFocus());
  }
  // The tray button is disabled on this page; after the Close button the
  // walk starts over.
  const std::vector<HWND> expected = {form.LicenseMemo->Handle(), form.PrevBt->Handle(),
                                      form.NextBt->Handle(),      form.CopyRightLabel->Handle(),
                                      form.HelpBt->Handle(),      form.CloseBt->Handle(),
                                      form.LicConfirmBt->Handle()};
  EXPECT_EQ(seen, expected);
}

}  // namespace

namespace {

TEST_F(SkinnedWindow, WithoutWallpaperTheWindowColourStandsBehindTheLists) {
  AddToSkinset(L"WALLPAPERS", L"");
  AddToSkinset(L"CheckListColor", L"clNone");
  TInstallFm& form = Create(L"");
  EXPECT_TRUE(form.BkgrWallpapers->Picture().Empty());
  // With no wallpaper there is no pixel to take, so clNone falls back to the window's own colour,
  // here white.
  EXPECT_EQ(static_cast<COLORREF>(form.PresetCheckList->Color()), RGB(255, 255, 255));
  // The controls are placed all the same.
  EXPECT_EQ(form.NextBt->Left() + form.NextBt->Width(), 800 - 16);
}

TEST_F(SkinnedWindow, DesignerWriteBackKeepsTokenKindsAndSkipsHiddenControls) {
  TInstallFm& form = Create(L"");
  {
    base::TMemIniFile ini(skinFile_);
    // The section is added after the window was built, so it affects only the write-back, which
    // reads the token kinds from the file. It holds a line for CloseBt and nothing else.
    ini.WriteString(L"Skinset_800x600", L"CloseBt", L"R:-10 T:10 W:24 H:24");
    ini.UpdateFile();
  }
  form.CloseBt->SetBounds(700, 8, 24, 24);
  // The hidden button is moved too, so that a write-back that wrongly included it would leave a
  // ScipBt line behind.
  form.ScipBt->SetBounds(1, 2, 3, 4);
  ASSERT_FALSE(form.ScipBt->Visible());
  WriteDesignerPositions(form, skinFile_, L"Skinset_800x600");
  base::TMemIniFile ini(skinFile_);
  // The kinds T, R, W and H are kept but written in the fixed order. The right edge is 700 + 24 =
  // 724, and 724 - 800 = -76.
  EXPECT_EQ(ini.ReadString(L"Skinset_800x600", L"CloseBt", L""), L"T:8 R:-76 W:24 H:24");
  // The section is not resolved: a control without a value of its own there
  // gets the full line.
  const ui::TControl& logo = *form.MyLogo;
  EXPECT_EQ(ini.ReadString(L"Skinset_800x600", L"MyLogo", L""),
            FullPosString({logo.Left(), logo.Top(), logo.Width(), logo.Height()}, 800, 600));
  EXPECT_FALSE(ini.ValueExists(L"Skinset_800x600", L"ScipBt"));
  EXPECT_FALSE(ini.ValueExists(L"Skinset_800x600", L"BkgrWallpapers"));
  EXPECT_EQ(ini.ReadString(L"Skinset_800x600", L"CHECKTG_BT", L""), L"checktg.bmp");
}

// Without a section of its own, or with one that stands for another, the
// window shows the resolved section: the write-back starts from it, so the
// new position takes effect and hidden controls keep theirs.
TEST_F(SkinnedWindow, DesignerWriteBackIntoAStandInSectionTakesEffect) {
  // SetUp runs once for both passes, so the second finds the section that the first wrote back. It
  // is erased before the alias is put in its place.
  for (bool alias : {false, true}) {
    SCOPED_TRACE(alias ? "alias" : "missing");
    {
      base::TMemIniFile ini(skinFile_);
      ini.EraseSection(L"Skinset_800x600");
      if (alias) ini.WriteString(L"Skinset_800x600", L"AliasSection", L"Skinset_DEFxDEF");
      ini.WriteString(L"Skinset_DEFxDEF", L"CloseBt", L"R:-10 T:10 W:24 H:24");
      ini.WriteString(L"Skinset_DEFxDEF", L"ScipBt", L"L:5 T:6 W:70 H:22");
      ASSERT_TRUE(ini.UpdateFile());
    }
    TInstallFm& form = Create(L"");
    form.CloseBt->SetBounds(700, 8, 24, 24);
    ASSERT_FALSE(form.ScipBt->Visible());
    WriteDesignerPositions(form, skinFile_, L"Skinset_800x600");
    base::TMemIniFile ini(skinFile_);
    // After the write-back the section stands for itself. Had the alias stayed in force, the new
    // positions would be ignored at the next start.
    EXPECT_EQ(ResolveSkinsetSection(ini, L"Skinset_800x600"), L"Skinset_800x600");
    EXPECT_EQ(ini.ReadString(L"Skinset_800x600", L"CloseBt", L""), L"T:8 R:-76 W:24 H:24");
    // The hidden button's line is copied from the resolved section as it is, not worked out from
    // the control.
    EXPECT_EQ(ini.ReadString(L"Skinset_800x600", L"ScipBt", L""), L"L:5 T:6 W:70 H:22");
    // The section that supplied the values is shared by other window sizes and must stay as it
    // was.
    EXPECT_EQ(ini.ReadString(L"Skinset_DEFxDEF", L"CloseBt", L""), L"R:-10 T:10 W:24 H:24");
    // The window is destroyed before the next pass edits the skin file and builds another.
    form_.reset();
  }
}

}  // namespace
