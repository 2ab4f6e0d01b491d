/*
 * Creates the main window's controls in code and wires their events to handlers that take the
 * form. BuildSkinnedUI runs the build steps in a fixed order; each step creates its controls
 * through Make, which stores them in the form's own slots, and most labels, buttons and progress
 * bars pass through MakeLabel, MakeButton and MakeProgress for their look and behaviour. Texts,
 * fonts and picture names come from global skin variables, which must be loaded before the build.
 * No step here gives a control its final place; the switches at the end change global flags and,
 * where it exists, the test label.
 */
#include "installer/SkinnedUI.h"

#include "base/Files.h"
#include "base/Str.h"
#include "controls/CommonCtrl.h"
#include "controls/MyHintWindow.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/UserFunc.h"
#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "installer/SkinPositions.h"
#include "installer/StageMachine.h"
#include "installer/TrayIcon.h"

namespace installer {

using namespace controls;

// Null until it is assigned, so a caller has to test it before the call.
TLiveDesignerRunFunc LiveDesignerRun = nullptr;

namespace {

// An empty name stays empty instead of becoming the bare skin folder. Whether the file exists is
// not checked here.
std::wstring SkinFile(const std::wstring& name) { return name.empty() ? std::wstring() : SkinDir + name; }

// The name is tested first, because an empty one would turn the question into one about the skin
// folder itself.
bool SkinFileExists(const std::wstring& name) { return !name.empty() && base::FileExists(SkinDir + name); }

// The face and colour as one change of the font: every change makes a
// label measure its text again.
void SetFace(ui::TFont& font, const TFontParam& f, bool withColor = false) {
  ui::TFont face(font);
  face.SetName(f.Name);
  face.SetSize(f.Size);
  face.SetStyle(f.Style);
  // Without the colour the copy keeps the one the font already had. TCheckLabel is set up that
  // way, since it gets its two colours through setters of its own.
  if (withColor) face.SetColor(f.Color);
  font.Assign(face);
}

void ApplyFont(TShadowLabel& c, const TFontParam& f) {
  SetFace(c.Font(), f, true);
  c.SetShadowColor(f.ShadowColor);
  c.SetShadowSize(static_cast<BYTE>(f.ShadowSize));
  c.SetShadowPos(spRightBottom);
}

void ApplyFont(TCoolButton& c, const TFontParam& f) {
  SetFace(c.Font(), f, true);
  c.SetActiveColor(f.ActiveColor);
}

void ApplyFont(TCheckLabel& c, const TFontParam& f) {
  SetFace(c.Font(), f);
  c.SetNormalColor(f.Color);
  c.SetActiveColor(f.ActiveColor);
}

void ApplyFont(TUrlLabel& c, const TFontParam& f) {
  SetFace(c.Font(), f, true);
  c.SetActiveColor(f.ActiveColor);
  // The resting colour is set twice, in the font and here, so that the label has the same colour
  // before the mouse first enters it and after it leaves.
  c.SetInActiveColor(f.Color);
  c.SetActiveUnderline(true);
  c.SetActiveBold(false);
}

// A memo takes only face, colour and size; the style, active colour and shadow values of the
// parameter are not used.
void ApplyFont(TSmartMemo& c, const TFontParam& f) {
  c.SetFontName(f.Name);
  c.SetFontColor(f.Color);
  c.SetFontSize(f.Size);
}

// The window owns every control through its members and is the parent of
// all of them; a hidden control is hidden before it joins the window.
template <typename T>
T& Make(TInstallFm& form, std::unique_ptr<T>& slot, const std::wstring& name, bool visible = true) {
  // Filling a slot a second time destroys the control that was in it, so a reference returned
  // earlier is valid only until then. The parent is set last, when name and visibility are already
  // decided.
  slot = std::make_unique<T>();
  slot->Name = name;
  slot->SetVisible(visible);
  slot->SetParent(&form);
  return *slot;
}

// Replaces all three mouse handlers of the control, so a control that needs a mouse handler of its
// own must not be bound here. The lambdas hold the form by reference, which works because the form
// owns the controls and outlives them.
void BindDrag(TInstallFm& form, ui::TControl& c) {
  c.OnMouseDown = [&form](ui::TMouseButton b, ui::TShiftState s, int x, int y) {
    BkgrWallpapersMouseDown(form, b, s, x, y);
  };
  c.OnMouseMove = [&form](ui::TShiftState s, int x, int y) { BkgrWallpapersMouseMove(form, s, x, y); };
  c.OnMouseUp = [&form](ui::TMouseButton b, ui::TShiftState s, int x, int y) {
    BkgrWallpapersMouseUp(form, b, s, x, y);
  };
}

// Takes the common base class, so that cool buttons and the URL label can share it.
void SetSounds(TTransparentButton& c) {
  c.SetActivateSnd(SkinDir + OverSound);
  c.SetClickSnd(SkinDir + ClickSound);
}

// The callers fill this by position, so the order of the members is part of the contract: a bool
// inserted in the middle would silently shift the others. For example, a tail of false, true,
// false, true, false means hidden, centred, not wrapped, auto-sized and not draggable.
struct TLabelOptions {
  // Null leaves the label with its default font. The pointer is read only while MakeLabel runs.
  const TFontParam* font = nullptr;
  std::wstring caption;
  std::wstring hint;
  bool visible = true;
  bool centred = false;
  bool wordWrap = false;
  bool autoSize = true;
  bool drag = true;
};

TShadowLabel& MakeLabel(TInstallFm& form, std::unique_ptr<TShadowLabel>& slot, const std::wstring& name,
                        const TLabelOptions& opts) {
  TShadowLabel& c = Make(form, slot, name, opts.visible);
  c.SetTransparent(true);
  if (opts.font) ApplyFont(c, *opts.font);
  if (opts.centred) c.Alignment = ui::taCenter;
  c.SetWordWrap(opts.wordWrap);
  c.SetAutoSize(opts.autoSize);
  // The caption goes in after font, wrapping and auto-size, so the text is laid out once under the
  // final settings.
  c.SetCaption(opts.caption);
  c.Hint = opts.hint;
  if (opts.drag) BindDrag(form, c);
  return c;
}

// Also filled by position. The check box flag stands after the click handler, so a call that ends
// with "true" behind its lambda makes a check box, and one that ends with the lambda makes a plain
// button.
struct TButtonOptions {
  const std::wstring* glyph = nullptr;
  const TFontParam* font = nullptr;
  std::wstring caption;
  std::wstring hint;
  int tag = 0;
  bool visible = true;
  std::function<void()> onClick;
  bool checkBox = false;  // unchecked at creation
};

TCoolButton& MakeButton(TInstallFm& form, std::unique_ptr<TCoolButton>& slot, const std::wstring& name,
                        const TButtonOptions& opts) {
  TCoolButton& c = Make(form, slot, name, opts.visible);
  // The mode first: it decides how the glyph strip divides into cells.
  if (opts.checkBox) {
    c.SetMode(cmCheckBox);
    c.SetChecked(false);
  }
  if (opts.glyph) c.LoadGlyphFromFile(SkinFile(*opts.glyph));
  if (opts.font) ApplyFont(c, *opts.font);
  c.SetCaption(opts.caption);
  c.Hint = opts.hint;
  c.Tag = opts.tag;
  SetSounds(c);
  // This overwrites the handler even when the options carry an empty one, so a handler assigned
  // separately has to come after MakeButton.
  c.OnClick = opts.onClick;
  return c;
}

TMyProgress& MakeProgress(TInstallFm& form, std::unique_ptr<TMyProgress>& slot, const std::wstring& name,
                          const std::wstring& glyph, TProgressKind kind, bool visible, bool drag) {
  TMyProgress& c = Make(form, slot, name, visible);
  c.LoadGlyphFromFile(SkinFile(glyph));
  c.SetKind(kind);
  // Only the position is reset; the maximum is set by the page code, for instance from the number
  // of selected groups.
  c.SetProgress(0);
  if (drag) BindDrag(form, c);
  return c;
}

}  // namespace

// The list has two fonts: its own font serves the info text, and the captions get a second one,
// each with a matching active colour. Nothing here depends on the main form, so a list in another
// window can be passed as well.
void SkinPresetList(TCoolCheckListBox& presets) {
  presets.LoadGlyphFromFile(SkinFile(CHECKTG_BT));
  SetFace(presets.Font(), CheckListInfoFont, true);
  ui::TFont caption;
  SetFace(caption, CheckListCaptionFont, true);
  presets.SetCaptionFont(caption);
  presets.SetActiveCaptionTextColor(CheckListCaptionFont.ActiveColor);
  presets.SetActiveInfoTextColor(CheckListInfoFont.ActiveColor);
  presets.ActivateSnd = SkinDir + OverSound;
  presets.ClickSnd = SkinDir + ClickSound;
}

namespace {

void BuildBackground(TInstallFm& form) {
  ui::TImage& bk = Make(form, form.BkgrWallpapers, L"BkgrWallpapers");
  // The alignment comes before the drawing, because the slices below are computed for the
  // control's width and height at this moment.
  bk.SetAlign(ui::alClient);
  BindDrag(form, bk);
  if (!SkinFileExists(WALLPAPERS)) return;
  // A margin missing from the string gives an empty field and so the default 0. A string that
  // holds only "L:20" gives the margins 20, 0, 0 and 0.
  int l = ParsePosValue(0, GetPosField(WallMargins, L"L:"));
  int t = ParsePosValue(0, GetPosField(WallMargins, L"T:"));
  int r = ParsePosValue(0, GetPosField(WallMargins, L"R:"));
  int b = ParsePosValue(0, GetPosField(WallMargins, L"B:"));
  // When the picture cannot be drawn the result is null and the background control stays without a
  // picture.
  if (auto bmp = DrawSkinImageSliced(SkinDir + WALLPAPERS, bk.Width(), bk.Height(), l, t, r, b))
    bk.Picture().AssignBitmap(*bmp);
}

// A strip of Count equal pictures, masked by the colour of its bottom-left pixel.
void LoadTreeImages(ui::TImageList& list, const std::wstring& name, int count) {
  if (!SkinFileExists(name)) return;
  ui::TBitmap bmp;
  // All the checks come before Clear, so a missing, unreadable or empty strip leaves the list as
  // it was.
  if (!bmp.LoadFromFile(SkinDir + name) || bmp.Empty()) return;
  list.Clear();
  // The width is divided as an integer, so the strip should be a multiple of the count: 96 pixels
  // with 6 pictures give cells 16 wide, while 100 pixels would also give 16 and leave 4 over.
  list.SetSize(bmp.Width() / count, bmp.Height());
  list.AddMasked(bmp, static_cast<ui::TColor>(bmp.PixelRGB(0, bmp.Height() - 1)));
}

void AddDefaultIcon(TInstallFm& form) {
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  form.BigImg.AddIcon(icon);
  // A shared system icon: releasing it is a no-op the system allows.
  DestroyIcon(icon);
}

void BuildLogosAndStageLabels(TInstallFm& form) {
  TCoolImage& logo = Make(form, form.MyLogo, L"MyLogo");
  logo.SetAutoSize(true);
  logo.SetTransparent(true);
  if (SkinFileExists(TOP_LOGO)) logo.LoadImgFromFile(SkinDir + TOP_LOGO);
  BindDrag(form, logo);
  // Starts hidden; the page routines show it as their logo settings say.
  TCoolImage& big = Make(form, form.BigLogo, L"BigLogo", false);
  big.SetAutoSize(true);
  big.SetTransparent(true);
  if (SkinFileExists(BIG_LOGO)) big.LoadImgFromFile(SkinDir + BIG_LOGO);
  BindDrag(form, big);

  TUrlLabel& copy = Make(form, form.CopyRightLabel, L"CopyRightLabel");
  ApplyFont(copy, UrlLabelFont);
  copy.SetCaption(CopyRightLabelCaption);
  copy.SetAlignment(ui::taCenter);
  copy.SetCursor(LoadCursorW(nullptr, IDC_HAND));
  SetSounds(copy);
  copy.OnClick = [&form] { CopyRightLabelClick(form); };

  for (int i = 0; i < 5; ++i) {
    TCheckLabel& c = Make(form, form.LeftLabels[i], L"LeftLabels" + base::IntToStr(i));
    if (SkinFileExists(BULB_PICT)) c.LoadBulbImgFromFile(SkinDir + BULB_PICT);
    ApplyFont(c, StageLabelFont);
    // The captions are counted from 1 and the labels from 0, so the labels 0 to 4 take the
    // captions 1 to 5. ShowPreparePage later replaces the last one according to the chosen end of
    // the run.
    c.SetCaption(LabelCaptions[i + 1]);
    c.Tag = i;
    BindDrag(form, c);
  }
}

void BuildRunLabels(TInstallFm& form) {
  // Both timer labels start hidden and appear only while a countdown runs or a preview asks for
  // it.
  MakeLabel(
      form, form.TimerCaption, L"TimerCaption",
      {&LeftLabelFont, StartupTimerCaptionCaption, StartupTimerCaptionHint, false, true, false, true, false});
  MakeLabel(form, form.TimerMsg, L"TimerMsg",
            {&TimerLabelFont, L"00:00", StartupTimerCaptionHint, false, false, false, true, false});
  std::wstring test = TestLabelCaption;
  // PEMode is set as a side effect of building the labels. ShowPreparePage reads it to withhold
  // reboot and power-off, so this step must run before that page is shown.
  PEMode = IsSystemSetupInProgress();
  if (PEMode) test += L" PE mode";
  MakeLabel(form, form.TestModeLabel, L"TestModeLabel",
            {&TestModeLabelFont, test, L"", false, true, false, false});
  MakeLabel(form, form.LoadingLabel, L"LoadingLabel",
            {&LeftLabelFont, LoadingLabelCaption, L"", false, true, false, true, false});
  MakeProgress(form, form.LoadingImg, L"LoadingImg", LOADING_PICT, pkHorizontalMarcue, false, false);
  MakeProgress(form, form.AllPrBar, L"AllPrBar", PROGRESSALL_PICT, pkHorizontalBar, true, true);
  MakeLabel(form, form.AllLabel, L"AllLabel", {&LeftLabelFont, AllLabelCaption});
  MakeProgress(form, form.GrpPrBar, L"GrpPrBar", PROGRESSGRP_PICT, pkHorizontalBar, true, true);
  MakeLabel(form, form.GrpLabel, L"GrpLabel", {&LeftLabelFont, GrpLabelCaption});
  // The two memo labels wrap and are not auto-sized: they keep their box while the texts of the
  // groups change during the run.
  MakeLabel(form, form.MemoLabel2, L"MemoLabel2", {&MemoLabel2Font, L"", L"", true, true, true, false});
  MakeLabel(form, form.MemoLabel1, L"MemoLabel1", {&MemoLabel1Font, L"", L"", true, true, true, false});
  MakeLabel(form, form.CaptionLabel, L"CaptionLabel", {&BigLabelFont, L"", L"", true, true, false, false});
}

void BuildDescriptionLabels(TInstallFm& form) {
  // Shared settings of the page descriptions: visible, wrapped and with a fixed box. They are
  // created visible, so the page routines must hide the ones that do not belong to the current
  // page.
  const TLabelOptions text{&LabelFont, L"", L"", true, false, true, false};
  const TLabelOptions small{&SmallLabelFont, L"", L"", true, false, true, false};
  MakeLabel(form, form.WelcomeDeskriptionLabel, L"WelcomeDeskriptionLabel", text);
  // Two labels carry the same system text at different places; ShowWelcomePage shows the first
  // with a countdown, the second without one, and neither beside a readme.
  MakeLabel(form, form.WelcomeSystemInfoLabel, L"WelcomeSystemInfoLabel", small);
  MakeLabel(form, form.WelcomeSystemInfoLabel2, L"WelcomeSystemInfoLabel2", small);
  MakeLabel(form, form.LicenseDeskriptionLabel, L"LicenseDeskriptionLabel", text);
  MakeLabel(form, form.PresetsDeskriptionLabel, L"PresetsDeskriptionLabel", text);
  MakeLabel(form, form.SelectProgDeskriptionLabel, L"SelectProgDeskriptionLabel", text);
  MakeLabel(form, form.PrepareDeskriptionLabel, L"PrepareDeskriptionLabel", text);
  MakeLabel(form, form.PreInstallDeskriptionLabel, L"PreInstallDeskriptionLabel", text);
  MakeLabel(form, form.InstallDeskriptionLabel, L"InstallDeskriptionLabel", text);
  MakeLabel(form, form.PostInstallDeskriptionLabel, L"PostInstallDeskriptionLabel", text);
  MakeLabel(form, form.RebootDeskriptionLabel, L"RebootDeskriptionLabel", text);
  MakeLabel(form, form.FinishDeskriptionLabel, L"FinishDeskriptionLabel", text);
}

void BuildPictures(TInstallFm& form) {
  TIconImage& item = Make(form, form.ItemImage, L"ItemImage", false);
  // The control refers to the form's image list; ShowInstallItemTexts later chooses the picture by
  // its index in that list.
  item.SetImages(&form.BigImg);
  BindDrag(form, item);
  TCoolImage& shot = Make(form, form.ScrShot, L"ScrShot", false);
  shot.SetAutoSize(false);
  shot.SetTransparent(UseTranspShots);
  shot.SetCenter(true);
  // A setting above stAlwas is outside the known kinds and falls back to stReduce, so the cast
  // gets no higher value from the skin.
  shot.SetStretch(static_cast<TStretchType>(StretchScreenShots <= stAlwas ? StretchScreenShots : stReduce));
  shot.SetProportional(true);
  BindDrag(form, shot);
}

void BuildLists(TInstallFm& form) {
  TCoolCheckListBox& presets = Make(form, form.PresetCheckList, L"PresetCheckList", false);
  SkinPresetList(presets);
  presets.Hint = PresetsCheckBtHint;

  TCoolTreeView& tree = Make(form, form.SelectProgTree, L"SelectProgTree");
  tree.SetImages(&form.SelectTreeImg);
  tree.SetStateImages(&form.SelectTreeStateImg);
  SetFace(tree.Font(), TreeItemFont, true);
  tree.TabStop = true;
  // The parts are plain pointers to the tree, the preset list, the image lists and the fonts. Both
  // controls must therefore exist before TSelectTree is made, and must not be rebuilt while it
  // lives.
  TSelectTreeParts parts;
  parts.Tree = &tree;
  parts.PresetList = &presets;
  parts.Images = &form.SelectTreeImg;
  parts.StateImages = &form.SelectTreeStateImg;
  parts.GroupFont = &TreeGroupFont;
  parts.ItemFont = &TreeItemFont;
  parts.StopCountdown = [&form] {
    // The flag is tested so that a click in the tree does not run the stop routine when no
    // countdown is active.
    if (form.RunState.CountdownActive) StopCountdown(form);
  };
  // The click handlers of the tree and of the preset list.
  form.SelectTree = std::make_unique<TSelectTree>(parts);
  form.SelectTree->Setup();

  TSmartMemo& readme = Make(form, form.ReadMeMemo, L"ReadMeMemo");
  ApplyFont(readme, ReadMeMemoFont);
  // Keeps the selected text marked when the focus moves to another control.
  readme.HideSelection = false;
  readme.OnKeyDown = [&form](WORD& key, ui::TShiftState shift) { ReadMeMemoKeyDown(form, key, shift); };
  readme.OnMouseDown = [&form](ui::TMouseButton b, ui::TShiftState s, int x, int y) {
    ReadMeMemoMouseDown(form, b, s, x, y);
  };
  struct TMemoOptions {
    std::unique_ptr<TSmartMemo>* slot;
    const wchar_t* name;
    const TFontParam* font;
  };
  // These memos differ only in slot, name and font. Unlike the readme they get no key or mouse
  // handlers here.
  for (const TMemoOptions& m : {TMemoOptions{&form.LicenseMemo, L"LicenseMemo", &LicenseMemoFont},
                                TMemoOptions{&form.SelectProgMemo, L"SelectProgMemo", &SelectProgMemoFont},
                                TMemoOptions{&form.FinishLogMemo, L"FinishLogMemo", &FinishLogMemoFont}}) {
    TSmartMemo& memo = Make(form, *m.slot, m.name);
    ApplyFont(memo, *m.font);
    memo.HideSelection = false;
  }
}

void BuildNavigationButtons(TInstallFm& form) {
  // The lambda looks up form.SelectTree at the time of the click, so BuildLists has to have filled
  // it before the window takes input.
  MakeButton(
      form, form.CollapseBt, L"CollapseBt",
      {&COLLAPSE_BT, nullptr, L"", CollapseBtHint, 1, true, [&form] { form.SelectTree->CollapseBtClick(); }});
  MakeButton(form, form.ExpandBt, L"ExpandBt", {&EXPAND_BT, nullptr, L"", ExpandBtHint, 1, true, [&form] {
                                                  form.SelectTree->ExpandBtClick();
                                                }});
  for (int n = 1; n <= 3; ++n) {
    std::wstring name = L"UserFuncBt" + base::IntToStr(n);
    // The form counts these buttons from 1 to 3 and the glyph names from 0 to 2. Each button
    // starts hidden with its own name as caption, and n is captured by value because the loop goes
    // on changing it.
    TCoolButton& b = MakeButton(form, form.UserFuncButton[n], name,
                                {&USER_BT[n - 1], &ButtonFont, name, L"", n, false, nullptr});
    b.OnClick = [&form, n] { UserFuncBtClick(form, n); };
  }
  // Back and Next share one handler; the argument tells them apart, 1 for back and 2 for next, the
  // same numbers as their tags.
  MakeButton(form, form.PrevBt, L"PrevBt",
             {&LEFT_BT, &ButtonFont, PrevBtCaption, PrevBtHint, 1, true, [&form] { NextBtClick(form, 1); }});
  MakeButton(form, form.NextBt, L"NextBt",
             {&RIGHT_BT, &ButtonFont, NextBtCaption, NextBtHint, 2, true, [&form] { NextBtClick(form, 2); }});
  // Created unticked, so the licence page first labels the Next button with the cancel text.
  MakeButton(form, form.LicConfirmBt, L"LicConfirmBt",
             {&LICCHECK_BT, &ButtonFont, CheckLicenseConfirmBtCaption, CheckLicenseConfirmBtHint, 0, true,
              [&form] { LicConfirmBtClick(form); }, true});
  MakeButton(
      form, form.FinishBt, L"FinishBt",
      {&FINISH_BT, &ButtonFont, FinishBtCaption, FinishBtHint, 2, true, [&form] { FinishBtClick(form); }});
  MakeButton(form, form.CloseBt, L"CloseBt",
             {&CLOSE_BT, nullptr, L"", CloseBtHint, 0, true, [&form] { CloseBtClick(form); }});
  MakeButton(form, form.HelpBt, L"HelpBt",
             {&HELP_BT, nullptr, L"", HelpBtHint, 0, true, [&form] { HelpBtClick(form); }});
  MakeButton(form, form.TrayBt, L"TrayBt",
             {&TRAY_BT, nullptr, L"", TrayBtHint, 0, true, [&form] { TrayBtClick(form); }})
      .SetEnabled(false);
}

void BuildChoiceButtons(TInstallFm& form) {
  // Shared by the selection page and the prepare page. Each of them sets its own caption when it
  // is shown.
  MakeLabel(form, form.FastSelectLabel, L"FastSelectLabel",
            {&LeftLabelFont, FastSelectCaption, L"", false, false, false, true, true});
  MakeButton(form, form.CheckAllBt, L"CheckAllBt",
             {&CHECKALL_BT, &LeftButtonFont, CheckAllBtCaption, CheckAllBtHint, 1, true,
              [&form] { form.SelectTree->CheckAllBtClick(1); }});
  MakeButton(form, form.CheckNoneBt, L"CheckNoneBt",
             {&CHECKNONE_BT, &LeftButtonFont, CheckNoneBtCaption, CheckNoneBtHint, 2, true,
              [&form] { form.SelectTree->CheckAllBtClick(2); }});
  MakeButton(form, form.CheckDefBt, L"CheckDefBt",
             {&CHECKDEF_BT, &LeftButtonFont, CheckDefBtCaption, CheckDefBtHint, 3, true,
              [&form] { form.SelectTree->CheckAllBtClick(3); }});
  struct TChoice {
    std::unique_ptr<TCoolButton>* slot;
    const wchar_t* name;
    const std::wstring* caption;
    const std::wstring* hint;
  };
  // The tags follow the order of the list: 1 reboot, 2 power off, 3 close. ShowPreparePage uses
  // the same numbers for its choice, so the order must not change on one side only. The copy t is
  // what the lambda keeps, as tag moves on.
  int tag = 1;
  for (const TChoice& c :
       {TChoice{&form.CheckRebootBt, L"CheckRebootBt", &CheckRebootBtCaption, &CheckRebootBtHint},
        TChoice{&form.CheckPoweroffBt, L"CheckPoweroffBt", &CheckPoweroffBtCaption, &CheckPoweroffBtHint},
        TChoice{&form.CheckCloseBt, L"CheckCloseBt", &CheckCloseBtCaption, &CheckCloseBtHint}}) {
    const int t = tag++;
    MakeButton(form, *c.slot, c.name,
               {&CHECKTG_BT, &LeftButtonFont, *c.caption, *c.hint, t, true,
                [&form, t] { CheckRebootBtClick(form, t); }, true});
  }
}

void BuildRebootControls(TInstallFm& form) {
  MakeProgress(form, form.RebootPrBar, L"RebootPrBar", REBOOT_PICT, pkHorizontalBar, true, true);
  MakeLabel(form, form.RebootMsgLabel, L"RebootMsgLabel",
            {&LeftLabelFont, RebootMsgLabelRebootCaption, L"", true, true});
  MakeButton(form, form.NoRebootBt, L"NoRebootBt",
             {&CANCEL_BT, &LeftButtonFont, NoRebootBtCaption, NoRebootBtHint, 0, true,
              [&form] { NoRebootBtClick(form); }});
  MakeButton(form, form.ScipBt, L"ScipBt",
             {&CANCEL_BT, &ButtonFont, ScipBtCaption, ScipBtHint, 0, true, [&form] { ScipBtClick(form); }});
  TProgressImage& progress = Make(form, form.ProgressImg, L"ProgressImg");
  if (SkinFileExists(PRCHECK_PICT)) progress.LoadPictImgFromFile(SkinDir + PRCHECK_PICT);
  BindDrag(form, progress);
}

void LoadHintTip() {
  if (!SkinFileExists(HINT_TIP)) return;
  // The bitmap is a shared one reached by reference, so loading into it here changes it for every
  // user of HintTipBitmap.
  ui::TBitmap& tip = HintTipBitmap();
  if (!tip.LoadFromFile(SkinDir + HINT_TIP) || tip.Empty()) return;
  tip.SetTransparent(true);
  // The bottom-left pixel gives the transparent colour, the same rule that LoadTreeImages uses for
  // its strips.
  tip.SetTransparentColor(static_cast<ui::TColor>(tip.PixelRGB(0, tip.Height() - 1)));
  tip.SetTransparentMode(ui::tmAuto);
}

}  // namespace

void BuildSkinnedUI(TInstallFm& form) {
  BuildBackground(form);
  // The image lists and the default icon come before BuildLists and BuildPictures, which hand
  // these lists to the controls. The numbers are the count of pictures in each strip.
  LoadTreeImages(form.SelectTreeImg, GROUP_BIG, 6);
  LoadTreeImages(form.SelectTreeStateImg, TREESEL_BIG, 7);
  AddDefaultIcon(form);
  BuildLogosAndStageLabels(form);
  BuildRunLabels(form);
  BuildDescriptionLabels(form);
  BuildPictures(form);
  BuildLists(form);
  BuildNavigationButtons(form);
  BuildChoiceButtons(form);
  BuildRebootControls(form);
  LoadHintTip();
  // Created once the controls stand, since it receives the whole form.
  form.LiveDesinger = std::make_unique<TLiveDesinger>(form);
  form.LiveDesinger->Name = L"LiveDesinger";
  BindTrayMenu(form);
}

void SetTestMode(TInstallFm& form, bool Value) {
  IsTest = Value;
  // The label may not exist yet when the switch is set; then only the flag changes.
  if (form.TestModeLabel) form.TestModeLabel->SetVisible(IsTest);
}

void SetDemoStage(TInstallFm& form, int Stage) {
  // Zero and negative stages are ignored, so this call can start a preview stage or change it but
  // not end it.
  if (Stage <= 0) return;
  form.RunState.DemoStage = Stage;
  IsTest = true;
  if (form.TestModeLabel) form.TestModeLabel->Show();
}

// The form is not used: only the global flag changes, and nothing is repainted here.
void SetDesignerBorders(TInstallFm&, bool Value) { DesignerBorders = Value; }

// The menu items must already exist, as they are used without a test. Skip, help, about and close
// run the same handlers as the matching controls of the window, so both ways behave alike.
void BindTrayMenu(TInstallFm& form) {
  form.RestoreMi->OnClick = [&form] { TrayMenuClick(form); };
  form.ScipMi->OnClick = [&form] { ScipBtClick(form); };
  form.HelpMi->OnClick = [&form] { HelpBtClick(form); };
  form.AboutMi->OnClick = [&form] { CopyRightLabelClick(form); };
  form.CloseMi->OnClick = [&form] { CloseBtClick(form); };
}

}  // namespace installer
