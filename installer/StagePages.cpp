/*
 * Shows and hides the pages of the main window, one for each install stage after start-up.
 * ShowStagePage maps the stage to a page and calls its routine from a table; a routine sets
 * visibility both ways and fills texts, focus and tab order only when its page is shown. Because
 * pages share controls, the hides have to run before the show. During the run, ShowInstallGroup
 * and ShowInstallItem move the progress bars, texts and picture of the install page. ShowDemoStage
 * drives the same routines with sample values for a preview, and settings are read from global
 * variables throughout.
 */
#include "installer/StagePages.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Format.h"
#include "base/GdiHandle.h"
#include "base/Str.h"
#include "base/StringList.h"
#include "base/TextFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/InstallRun.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/SoftwareTree.h"
#include "engine/UserFunc.h"
#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "installer/StageMachine.h"

namespace installer {

using namespace controls;

namespace {

// A null control is skipped, which lets the timer be hidden before the controls are built.
void Vis(ui::TControl* c, bool v) {
  if (c) c->SetVisible(v);
}

template <typename T>
void Vis(const std::unique_ptr<T>& c, bool v) {
  Vis(c.get(), v);
}

void SetButton(TCoolButton& bt, const std::wstring& caption, const std::wstring& hint) {
  bt.SetCaption(caption);
  bt.Hint = hint;
}

// Asked first, because a hidden or disabled control cannot take the focus. The focus then stays
// where it was.
void Focus(ui::TWinControl& c) {
  if (c.CanFocus()) c.SetFocus();
}

void SetMemoWordWrap(TSmartMemo& memo, bool wrap) {
  // The property is set in either case; the message can only be sent once the memo has a window
  // handle.
  memo.WordWrap = wrap;
  // The rich edit wraps at the window's width with 0, never with 1.
  if (memo.HandleAllocated()) SendMessageW(memo.Handle(), EM_SETTARGETDEVICE, 0, wrap ? 0 : 1);
}

// The page's own controls first, then the window's buttons.
void SetPageTabOrder(TInstallFm& form, std::initializer_list<ui::TWinControl*> own) {
  // Replaces the order of the previous page. The list may hold hidden or disabled controls, such
  // as unused user buttons, so whoever walks it must skip these.
  form.TabOrder.assign(own.begin(), own.end());
  for (ui::TWinControl* c :
       {static_cast<ui::TWinControl*>(form.PrevBt.get()), static_cast<ui::TWinControl*>(form.NextBt.get()),
        static_cast<ui::TWinControl*>(form.CopyRightLabel.get()),
        static_cast<ui::TWinControl*>(form.TrayBt.get()), static_cast<ui::TWinControl*>(form.HelpBt.get()),
        static_cast<ui::TWinControl*>(form.CloseBt.get())})
    form.TabOrder.push_back(c);
}

// The welcome page also appears for a countdown alone, when the dialog itself is switched off.
// Later pages use this to decide whether Back has somewhere to go.
bool WelcomeExists() { return EnableWelcomeDlg || DefaultTimer > 0; }

void HideTimer(TInstallFm& form) {
  Vis(form.TimerCaption, false);
  Vis(form.TimerMsg, false);
}

// A readme or licence named in the set: a relative name lies below the
// installer's base folder, whatever folder the process was started in.
std::wstring SetupTextFile(const std::wstring& name) { return ItemFilePath(L"", name); }

std::wstring LicenseMissingText(const std::wstring& path) {
  return L"Error!\r\nLicense file \"" + path + L"\" is missing.";
}

// The log is UTF-16LE without a byte-order mark, which the decoder knows.
std::wstring ReadLogText(const std::wstring& file) {
  std::string bytes;
  // An unreadable log gives an empty text, which SplitLines turns into no lines at all.
  if (!base::ReadFileBytes(file, bytes)) return L"";
  base::TTextEncoding encoding;
  return base::DecodeText(bytes, encoding);
}

// The log's lines, as the view numbers them.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t from = 0;
  for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', from)) {
    // The line ends before "\n" and also before a "\r" in front of it: in "a\r\nb" the break is at
    // 2, the length is 2 - 0 - 1 = 1 and the line is "a". The test at > from keeps an empty line
    // from looking at a character before its own start, which at the beginning of the text would
    // lie outside it.
    lines.emplace_back(text, from, at - from - (at > from && text[at - 1] == L'\r' ? 1 : 0));
    from = at + 1;
  }
  // Only a remainder without a line break is added, so a text that ends in a break gets no extra
  // empty line.
  if (from < text.size()) lines.emplace_back(text, from);
  return lines;
}

void ShowLogView(TInstallFm& form, bool shown) {
  TSmartMemo& memo = *form.FinishLogMemo;
  if (!shown) {
    // The filling is stopped before the memo is hidden, so no further pieces of the log arrive in
    // a memo that is no longer shown.
    form.LogViewFill.Stop();
    memo.Hide();
    return;
  }
  // Wrapping is off so that one line of the file is one line of the view; the start line computed
  // below relies on that.
  SetMemoWordWrap(memo, false);
  memo.Hint = LogMemoHint;
  memo.Show();
  std::wstring text = ReadLogText(GetLogFileName());
  // Has to be computed before the text is moved into the fill.
  const int top = LastLogStartLine(SplitLines(text));
  // A long log goes in piece by piece: the window answers meanwhile.
  form.LogViewFill.Start(memo, std::move(text), top);
}

// The text width of the memo: its formatting rectangle less a vertical
// scroll bar, which a long list brings.
int MemoTextWidth(TSmartMemo& memo) {
  // Starts with the whole control, which is used when there is no window handle to ask. A
  // rectangle 417 wide with a scroll bar of 17 leaves 400; a memo narrower than the bar gives 0
  // instead of a negative width.
  RECT r{0, 0, memo.Width(), memo.Height()};
  if (memo.HandleAllocated()) SendMessageW(memo.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return std::max<int>(0, r.right - r.left - GetSystemMetrics(SM_CXVSCROLL));
}

// The summary's rule lines as wide as the memo shows them: a fixed rule
// wider than the memo would only bring a horizontal scroll bar.
void FitRuleLines(TSmartMemo& memo, base::TStringList& lines) {
  // The memo asks for a fixed-pitch face, which decides the substitute face
  // where the skin's one is missing.
  LOGFONTW lf{};
  // When the font cannot be read here or measured below, the lines stay as they are.
  if (!GetObjectW(memo.Font().Handle(), sizeof(lf), &lf)) return;
  lf.lfPitchAndFamily = FIXED_PITCH;
  base::TFontHandle font(CreateFontIndirectW(&lf));
  base::TTextMeasureDC screen;
  base::TSelectObject sel(screen.get(), font.get());
  SIZE dash{};
  // A width of zero must not get through, since the next step divides by it.
  if (!GetTextExtentPoint32W(screen.get(), L"-", 1, &dash) || dash.cx <= 0) return;
  // With a text width of 400 and a dash of 8 pixels the rule has 50 dashes. The division rounds
  // down, so the rule does not exceed the width.
  const std::wstring rule(static_cast<size_t>(MemoTextWidth(memo) / dash.cx), L'-');
  // Only lines made entirely of dashes are replaced. Blank lines are excluded explicitly, because
  // the search for another character finds nothing in them either.
  for (int i = 0; i < lines.Count(); ++i)
    if (!lines[i].empty() && lines[i].find_first_not_of(L'-') == std::wstring::npos) lines[i] = rule;
}

// A user button the set gives no caption has nothing to offer, not even in
// a preview.
void ShowUserButtons(TInstallFm& form, bool shown) {
  for (int n = 1; n <= 3; ++n)
    Vis(form.UserFuncButton[n], shown && !UserFuncItems[n].Caption.empty() &&
                                    (UserFuncItems[n].Visible || form.RunState.DemoStage > 0));
}

// What the install page shows for the first selected program that is not
// installed yet; the preview stops there.
void ShowFirstInstallItem(TInstallFm& form) {
  form.AllPrBar->SetMaxValue(SelectedGroupCount());
  form.AllPrBar->SetProgress(CompletedGroupCount());
  const int doneGroups = CompletedGroupCount();
  for (int g = 0; g < GroupCount(); ++g) {
    PInstallGroup group = GetGroup(g);
    // Skips groups that are complete as well as groups with nothing selected, where both counts
    // are 0.
    if (!group || GroupSelectedCount(*group) <= GroupInstalledCount(*group)) continue;
    ShowInstallGroup(form, *group);
    for (const auto& item : group->ItemList) {
      if (!item->Selected || item->Installed) continue;
      ShowInstallItem(form, *group, *item, doneGroups + 1);
      return;
    }
  }
}

void WarnShot(const std::wstring& format, const std::wstring& file) {
  // When the format text cannot be applied, the raw format and the file name are logged instead,
  // so the warning still names the file.
  LogWarning(base::TryFormat(format, {file}).value_or(format + L" " + file));
}

void FillProgramTree(TInstallFm& form) {
  // Filled only when empty, so an existing tree is not built again.
  if (form.SelectTree->Nodes().Count() == 0) form.SelectTree->Fill();
}

// Beside a readme there is room only for the short text. Without one, the text is put together
// from an opening that depends on the countdown and a common rest.
std::wstring WelcomeDescription(bool timer, bool readmeShown) {
  if (timer)
    return readmeShown ? StartupDeskriptionLabelShortWatCaption
                       : StartupDeskriptionLabelWatCaption + StartupDeskriptionLabelCaption;
  return readmeShown ? StartupDeskriptionLabelShortNoWatCaption
                     : StartupDeskriptionLabelNoWatCaption + StartupDeskriptionLabelCaption;
}

}  // namespace

int LastLogStartLine(const std::vector<std::wstring>& Lines) {
  for (int i = static_cast<int>(Lines.size()) - 1; i >= 0; --i)
    if (Lines[i].find(LogStartedAtMsg) != std::wstring::npos) return i - 2;
  return 0 - 2;
}

TStagePage StagePage(TInstallState state) {
  // One entry for each TInstallState in the order of the enum; a stage added there needs an entry
  // at the same place here. Start-up and values beyond the table give pgNone.
  static constexpr TStagePage pages[] = {pgNone,        pgWelcome, pgLicense,    pgPresets,
                                         pgSelectProg,  pgPrepare, pgPreInstall, pgInstall,
                                         pgPostInstall, pgReboot,  pgFinish};
  return state < std::size(pages) ? pages[state] : pgNone;
}

std::optional<TStageSteps> StageSteps(TInstallState state, bool rebootScheduled) {
  // Done is the number of labels already behind, Current the index of the active one. {2, 2} marks
  // labels 0 and 1 as done and label 2 as current, while {5, -1} marks all five as done and none
  // as current. Start-up and welcome have no steps and return no value, and the choosing stages up
  // to prepare stand at the first label.
  switch (state) {
    case isStartup:
    case isWelcome:
      return std::nullopt;
    case isPreInstall:
      return TStageSteps{1, 1};
    case isInstallProg:
      return TStageSteps{2, 2};
    case isPostInstall:
      return TStageSteps{3, 3};
    case isReboot:
      // A restart in the middle of the run leaves it installing: finishing
      // and the end are still to come after it.
      return rebootScheduled ? TStageSteps{2, 2} : TStageSteps{5, -1};
    case isFinish:
      return TStageSteps{5, -1};
    default:
      return TStageSteps{0, 0};
  }
}

namespace {

using TPageRoutine = void (*)(TInstallFm&, bool);

// The routine of each page, in the order of TStagePage.
constexpr TPageRoutine PageRoutines[] = {
    nullptr,         ShowWelcomePage,    ShowLicensePage, ShowPresetsPage,     ShowSelectProgPage,
    ShowPreparePage, ShowPreInstallPage, ShowInstallPage, ShowPostInstallPage, ShowRebootPage,
    ShowFinishPage};

}  // namespace

void ShowStagePage(TInstallFm& form, TInstallState state) {
  // The pages share controls (the caption, Back and Next, the logo): every
  // hide goes before the show.
  const TStagePage shown = StagePage(state);
  // Starts at pgWelcome because the table entry for pgNone is null. The page to be shown is left
  // out, so its controls are not hidden and shown again without need.
  for (int p = pgWelcome; p <= pgFinish; ++p)
    if (p != shown) PageRoutines[p](form, false);
  // For pgNone all pages have been hidden and nothing follows.
  if (shown != pgNone) PageRoutines[shown](form, true);
}

void SetStageLabels(TInstallFm& form, TStageSteps steps) {
  // Done is tested before Current. With {1, 1} label 0 is done, label 1 is current and the labels
  // 2 to 4 are still to come.
  for (int i = 0; i < 5; ++i)
    form.LeftLabels[i]->SetCheckState(i < steps.Done ? csAfter : i == steps.Current ? csCurrent : csBefore);
}

void ShowStepPicture(TInstallFm& form, const std::wstring& folder, const std::wstring& image) {
  if (!ShowScreenShots) return;
  const std::wstring file = ResolveShotFile(folder, image);
  // Programs that share a picture keep it shown without reading it again.
  if (!file.empty() && file == form.ScrShotFile) return;
  // Forgotten before the attempt and set again only after a successful load, so a file that failed
  // is tried again the next time it is asked for.
  form.ScrShotFile.clear();
  // Any picture format the skin or the set may use, not only bitmaps.
  ui::TPicture picture;
  // No file name means that the step has no picture: the old one is cleared without a warning.
  if (file.empty()) {
  } else if (!base::FileExists(file)) {
    WarnShot(ShotFileNotFoundLMsg, file);
  } else if (picture.LoadFromFile(file)) {
    form.ScrShotFile = file;
  } else {
    WarnShot(ShotFileIsBadLMsg, file);
  }
  // After a failure the old picture is removed too, since it would belong to another program.
  if (form.ScrShotFile.empty())
    form.ScrShot->Picture().Clear();
  else
    form.ScrShot->SetPicture(picture);
  form.ScrShot->Invalidate();
}

void ShowInstallGroup(TInstallFm& form, TInstallGroup& group) {
  form.MemoLabel1->SetCaption(MemoLabel1Caption + L"\r\n" + group.Group);
  form.GrpPrBar->SetMaxValue(GroupSelectedCount(group));
  // Starts at the number of programs already installed, so a run that continues after a restart
  // does not begin the group's bar at zero.
  form.GrpPrBar->SetProgress(GroupInstalledCount(group));
}

void ShowInstallItemTexts(TInstallFm& form, TInstallGroup& group, TInstallItem& item, int groupNumber) {
  form.MemoLabel1->SetCaption(MemoLabel1Caption + L"\r\n" + group.Group);
  // The group number counts from 1 and stands before the caption, with the number of selected
  // groups after it.
  form.MemoLabel2->SetCaption(base::IntToStr(groupNumber) + L" " + MemoLabel2Caption + L" " +
                              base::IntToStr(SelectedGroupCount()));
  form.InstallDeskriptionLabel->SetCaption(InstallProcDeskriptionLabelCaption + L" " + item.Caption +
                                           L"\r\n\r\n" + BarsToLineBreaks(item.Description));
  form.ItemImage->SetImageIndex(ItemBigImage(item));
}

// ShowInstallGroup must have run for this group, as the group's bar is only moved on by one from
// where it stands. With 3 programs selected and 1 installed the bar starts at 1; the next two
// items take it to 2 and 3, and the last one reaches the selected count and moves the overall bar
// to the completed groups plus one.
void ShowInstallItem(TInstallFm& form, TInstallGroup& group, TInstallItem& item, int groupNumber) {
  ShowInstallItemTexts(form, group, item, groupNumber);
  ShowStepPicture(form, item.Folder, item.ScreenShotImage);
  // The program whose turn it is counts: the last of its group counts the
  // group in the whole run's bar.
  form.GrpPrBar->AddProgress(1);
  if (form.GrpPrBar->Progress() >= GroupSelectedCount(group))
    form.AllPrBar->SetProgress(CompletedGroupCount() + 1);
}

void BeginPageUpdate() {}
void EndPageUpdate() {}

namespace {

// An empty built-in variable (the service pack, on Windows 10) leaves two
// blanks where the skin's line has one between two variables.
std::wstring SystemInfoText(std::wstring text) {
  // Each pass removes one blank and searches again from the start, so a run of any length shrinks
  // to a single blank: three blanks take two passes. This applies to the whole text, not only to
  // the places of empty variables.
  for (size_t at; (at = text.find(L"  ")) != std::wstring::npos;) text.erase(at, 1);
  return text;
}

}  // namespace

void ShowWelcomePage(TInstallFm& form, bool Shown) {
  Vis(form.WelcomeDeskriptionLabel, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.NextBt, Shown);
  Vis(form.BigLogo, Shown && ShowLogoOnWelcome);
  ShowUserButtons(form, Shown);
  if (!Shown) {
    Vis(form.ReadMeMemo, false);
    HideTimer(form);
    Vis(form.WelcomeSystemInfoLabel, false);
    Vis(form.WelcomeSystemInfoLabel2, false);
    return;
  }
  std::wstring readme = SetupTextFile(ReadMeText);
  bool readmeShown = !readme.empty() && base::FileExists(readme);
  bool timer = form.RunState.CountdownActive;
  // The preview stages replace the real conditions: 1 is countdown without readme, 2 countdown
  // with readme, 3 neither and 4 readme only. In a normal run both values stay as found.
  switch (form.RunState.DemoStage) {
    case 1:
      timer = true, readmeShown = false;
      break;
    case 2:
      timer = true, readmeShown = true;
      break;
    case 3:
      timer = false, readmeShown = false;
      break;
    case 4:
      timer = false, readmeShown = true;
      break;
    default:
      break;
  }
  // The file is tested again because stages 2 and 4 ask for the readme even when there is no such
  // file. The memo is then shown with what it already holds.
  if (readmeShown && !readme.empty() && base::FileExists(readme)) form.ReadMeMemo->LoadText(readme);
  Vis(form.ReadMeMemo, readmeShown);
  Vis(form.TimerCaption, timer);
  Vis(form.TimerMsg, timer);
  form.WelcomeDeskriptionLabel->SetCaption(WelcomeDescription(timer, readmeShown));
  form.CaptionLabel->SetCaption(StartupCaptionLabelCaption);
  form.WelcomeSystemInfoLabel->SetCaption(SystemInfoText(StartupSystemInfoLabelCaption));
  form.WelcomeSystemInfoLabel2->SetCaption(SystemInfoText(StartupSystemInfoLabelCaption));
  // At most one of the two labels is visible, and none beside a readme.
  Vis(form.WelcomeSystemInfoLabel, !readmeShown && timer);
  Vis(form.WelcomeSystemInfoLabel2, !readmeShown && !timer);
  SetButton(*form.NextBt, SelectorNextBtCaption, SelectorNextBtHint);
  // Next is shared with the prepare page, which disables it when nothing is selected, so it has to
  // be enabled again here.
  form.NextBt->SetEnabled(true);
  SetPageTabOrder(form, {form.UserFuncButton[1].get(), form.UserFuncButton[2].get(),
                         form.UserFuncButton[3].get(), form.ReadMeMemo.get()});
}

void ShowLicensePage(TInstallFm& form, bool Shown) {
  Vis(form.LicenseDeskriptionLabel, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.LicConfirmBt, Shown);
  Vis(form.NextBt, Shown);
  Vis(form.LicenseMemo, Shown);
  // Here only the welcome dialog itself counts for Back; a welcome page that exists just for the
  // countdown does not offer it.
  Vis(form.PrevBt, Shown && EnableWelcomeDlg);
  Vis(form.BigLogo, false);
  HideTimer(form);
  if (!Shown) return;
  form.CaptionLabel->SetCaption(LicenseCaptionLabelCaption);
  SetPageTabOrder(form, {form.LicConfirmBt.get(), form.LicenseMemo.get()});
  form.LicenseDeskriptionLabel->SetCaption(LicenseDeskriptionLabelCaption);
  // The box keeps its state between visits, so a user who comes back after accepting finds the
  // normal Next button, and otherwise the cancel text.
  if (form.LicConfirmBt->Checked())
    SetButton(*form.NextBt, SelectorNextBtCaption, SelectorNextBtHint);
  else
    SetButton(*form.NextBt, CheckLicenseCancelBtCaption, CheckLicenseCancelBtHint);
  TSmartMemo& memo = *form.LicenseMemo;
  SetMemoWordWrap(memo, true);
  std::wstring file = SetupTextFile(LicenseText);
  // The configured name is tested rather than the path built from it, because the name alone tells
  // whether a licence was set.
  bool exists = !LicenseText.empty() && base::FileExists(file);
  if (exists) {
    memo.LoadText(file);
  } else {
    memo.SetPlainText(true);
    memo.LoadFromText(LicenseMissingText(file));
    memo.UpdateText(false);
  }
  // Without a licence text there is nothing to accept: the box is disabled and gets no focus, and
  // the memo shows the message instead.
  form.LicConfirmBt->SetEnabled(exists);
  if (exists) Focus(*form.LicConfirmBt);
}

void ShowPresetsPage(TInstallFm& form, bool Shown) {
  Vis(form.PresetsDeskriptionLabel, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.NextBt, Shown);
  Vis(form.PresetCheckList, Shown);
  // Back is offered when any earlier page exists, be it the licence or the welcome page.
  Vis(form.PrevBt, Shown && (form.RunState.LicensePageEnabled || WelcomeExists()));
  Vis(form.TimerCaption, Shown && form.RunState.CountdownActive);
  Vis(form.TimerMsg, Shown && form.RunState.CountdownActive);
  Vis(form.BigLogo, false);
  if (!Shown) return;
  form.CaptionLabel->SetCaption(PresetsCaptionLabelCaption);
  SetPageTabOrder(form, {form.PresetCheckList.get()});
  form.PresetsDeskriptionLabel->SetCaption(PresetsDeskriptionLabelCaption);
  SetButton(*form.NextBt, SelectorNextBtCaption, SelectorNextBtHint);
  form.PrevBt->SetEnabled(true);
  form.NextBt->SetEnabled(true);
  Focus(*form.NextBt);
  // Runs after the list has been made visible at the top of the routine, so that the chosen preset
  // is in view.
  form.PresetCheckList->ScrollToSelectedItem();
}

void ShowSelectProgPage(TInstallFm& form, bool Shown) {
  Vis(form.SelectProgTree, Shown);
  Vis(form.SelectProgDeskriptionLabel, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.NextBt, Shown);
  Vis(form.ExpandBt, Shown);
  Vis(form.CollapseBt, Shown);
  Vis(form.PrevBt, Shown && (form.RunState.LicensePageEnabled || PresetsEnabled || WelcomeExists()));
  Vis(form.TimerCaption, Shown && form.RunState.CountdownActive);
  Vis(form.TimerMsg, Shown && form.RunState.CountdownActive);
  // While a countdown runs these buttons give way to the timer. ShowCountdownStopped brings them
  // back when it ends on this page.
  for (auto* c : {form.CheckAllBt.get(), form.CheckNoneBt.get(), form.CheckDefBt.get()})
    Vis(c, Shown && !form.RunState.CountdownActive);
  Vis(form.FastSelectLabel, Shown && !form.RunState.CountdownActive);
  Vis(form.BigLogo, false);
  if (!Shown) return;
  form.CaptionLabel->SetCaption(SelectorCaptionLabelCaption);
  SetPageTabOrder(form, {form.SelectProgTree.get(), form.ExpandBt.get(), form.CollapseBt.get(),
                         form.CheckAllBt.get(), form.CheckNoneBt.get(), form.CheckDefBt.get()});
  form.SelectProgDeskriptionLabel->SetCaption(SelectorDeskriptionLabelCaption);
  form.FastSelectLabel->SetCaption(FastSelectCaption);
  SetButton(*form.NextBt, SelectorNextBtCaption, SelectorNextBtHint);
  form.PrevBt->SetEnabled(true);
  form.NextBt->SetEnabled(true);
  // The focus goes to the tree and at once on to Next, so Next holds it in the end. Should Next be
  // unable to take it, the tree keeps it.
  Focus(*form.SelectProgTree);
  Focus(*form.NextBt);
}

void ShowPreparePage(TInstallFm& form, bool Shown) {
  for (ui::TControl* c :
       {static_cast<ui::TControl*>(form.PrepareDeskriptionLabel.get()),
        static_cast<ui::TControl*>(form.CaptionLabel.get()),
        static_cast<ui::TControl*>(form.SelectProgMemo.get()), static_cast<ui::TControl*>(form.PrevBt.get()),
        static_cast<ui::TControl*>(form.NextBt.get()), static_cast<ui::TControl*>(form.CheckRebootBt.get()),
        static_cast<ui::TControl*>(form.CheckPoweroffBt.get()),
        static_cast<ui::TControl*>(form.CheckCloseBt.get()),
        static_cast<ui::TControl*>(form.FastSelectLabel.get())})
    Vis(c, Shown);
  Vis(form.BigLogo, false);
  HideTimer(form);
  if (!Shown) return;
  form.CaptionLabel->SetCaption(ConfirmCaptionLabelCaption);
  SetPageTabOrder(form, {form.SelectProgMemo.get(), form.CheckRebootBt.get(), form.CheckPoweroffBt.get(),
                         form.CheckCloseBt.get()});
  form.PrepareDeskriptionLabel->SetCaption(ConfirmDeskriptionLabelCaption);
  // The label is borrowed from the selection page, which sets its own caption again on its next
  // show.
  form.FastSelectLabel->SetCaption(RebotModeCaption);
  SetButton(*form.NextBt, ConfirmNextBtCaption, ConfirmNextBtHint);
  form.PrevBt->SetEnabled(true);
  TSmartMemo& memo = *form.SelectProgMemo;
  SetMemoWordWrap(memo, false);
  base::TStringList lines;
  ListSelectedItems(lines);
  // Comes after the memo has been shown and its wrapping set, and before the text is loaded, since
  // the lines are fitted to the memo's current width.
  FitRuleLines(memo, lines);
  memo.SetPlainText(true);
  memo.LoadFromText(lines.Text());
  memo.UpdateText(false);
  form.NextBt->SetEnabled(SelectedItemCount() > 0);
  if (!form.NextBt->Enabled()) Focus(*form.CopyRightLabel);
  // Without the post-install step ("/nopostinst") and in Windows setup the
  // window never reboots or powers off: the two choices are not offered.
  const bool offer = !PEMode && !NoPostInstall;
  form.CheckRebootBt->SetEnabled(offer);
  form.CheckPoweroffBt->SetEnabled(offer);
  // The ticks say what the end of the run does: without AutoClose the window
  // stays on the finish page, and "close" is ticked only once the user asks.
  const int choice = offer && RebootFlag ? 1 : offer && PowerOffFlag ? 2 : AutoClose ? 3 : 0;
  // At most one box is ticked. Reboot goes before power-off, and both before closing; when the two
  // are not offered, their flags are passed over and only AutoClose counts.
  form.CheckRebootBt->SetChecked(choice == 1);
  form.CheckPoweroffBt->SetChecked(choice == 2);
  form.CheckCloseBt->SetChecked(choice == 3);
  // Choice 1 gives caption 5, 2 gives 6 and 3 gives 7. No choice also gives 7, so staying on the
  // finish page and closing share one label.
  form.LeftLabels[4]->SetCaption(LabelCaptions[choice == 0 ? 7 : choice + 4]);
}

namespace {

void ShowStepPage(TInstallFm& form, bool Shown, TShadowLabel& description, bool logo,
                  const std::wstring& caption, const std::wstring& text) {
  Vis(&description, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.ScrShot, Shown && ShowScreenShots);
  Vis(form.BigLogo, Shown && logo);
  // Only the tray menu's skip item follows the page here; the skip button and the program icon
  // belong to the install page and are hidden either way.
  form.ScipMi->Visible = Shown;
  Vis(form.ScipBt, false);
  Vis(form.ItemImage, false);
  HideTimer(form);
  if (!Shown) return;
  form.CaptionLabel->SetCaption(caption);
  // The page has no control of its own to reach by tab, so only the window's buttons remain in the
  // order.
  SetPageTabOrder(form, {});
  description.SetCaption(text);
  Focus(*form.CopyRightLabel);
}

}  // namespace

void ShowPreInstallPage(TInstallFm& form, bool Shown) {
  ShowStepPage(form, Shown, *form.PreInstallDeskriptionLabel, ShowLogoOnPreInstall,
               PreInstallCaptionLabelCaption, PreInstallDeskriptionLabelCaption);
}

void ShowPostInstallPage(TInstallFm& form, bool Shown) {
  ShowStepPage(form, Shown, *form.PostInstallDeskriptionLabel, ShowLogoOnPostInstall,
               PostInstallCaptionLabelCaption, PostInstallDeskriptionLabelCaption);
}

void ShowInstallPage(TInstallFm& form, bool Shown) {
  const bool demo = form.RunState.DemoStage > 0;
  for (ui::TControl* c :
       {static_cast<ui::TControl*>(form.AllLabel.get()), static_cast<ui::TControl*>(form.GrpLabel.get()),
        static_cast<ui::TControl*>(form.AllPrBar.get()), static_cast<ui::TControl*>(form.GrpPrBar.get()),
        static_cast<ui::TControl*>(form.MemoLabel1.get()), static_cast<ui::TControl*>(form.MemoLabel2.get()),
        static_cast<ui::TControl*>(form.CaptionLabel.get()),
        static_cast<ui::TControl*>(form.InstallDeskriptionLabel.get()),
        static_cast<ui::TControl*>(form.ItemImage.get())})
    Vis(c, Shown);
  // A preview shows the picture and the skip button even where the settings switch them off, so
  // that every control of the page can be seen.
  Vis(form.ScrShot, Shown && (ShowScreenShots || demo));
  Vis(form.ScipBt, Shown && (EnableScipProgramButton || demo));
  // In a real run the button is disabled when the page opens; only the preview enables it at once.
  form.ScipBt->SetEnabled(demo);
  form.ScipMi->Visible = Shown;
  Vis(form.BigLogo, Shown && ShowLogoOnInstall);
  HideTimer(form);
  if (!Shown) return;
  // The texts of the last program are cleared, so they do not stand there until
  // ShowInstallItemTexts fills in the next one.
  form.MemoLabel1->SetCaption(L"");
  form.MemoLabel2->SetCaption(L"");
  form.InstallDeskriptionLabel->SetCaption(L"");
  form.InstallDeskriptionLabel->BringToFront();
  SetPageTabOrder(form, {form.ScipBt.get()});
  form.CaptionLabel->SetCaption(form.RunState.StateRestored ? ShowProgressCaptionLabelRestartCaption
                                                            : ShowProgressCaptionLabelCaption);
  Focus(*form.CopyRightLabel);
}

void ShowRebootPage(TInstallFm& form, bool Shown) {
  // A restart in the middle of the run shows no log, as the run is not over, and further down it
  // offers no button to cancel.
  const bool logView = ShowLog && !RebootScheduled;
  Vis(form.RebootMsgLabel, Shown);
  Vis(form.RebootPrBar, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.RebootDeskriptionLabel, Shown);
  Vis(form.NoRebootBt, Shown && !RebootScheduled);
  Vis(form.BigLogo, Shown && ShowLogoOnBye && ShowLog);
  HideTimer(form);
  Vis(form.ItemImage, false);
  // Also reached when the page is hidden. The finish page uses the same memo, which is one more
  // reason for the hides to go first.
  ShowLogView(form, Shown && logView);
  if (!Shown) return;
  // Only the interval is set here; this routine does not start the timer.
  form.RebootTimer.SetInterval(RebootTickInterval());
  SetPageTabOrder(form, {form.NoRebootBt.get(), form.FinishLogMemo.get()});
  // The scheduled restart is tested first, because it applies whatever the user chose for the end
  // of the run. After it comes the final reboot, and what is left is power-off.
  if (RebootScheduled) {
    form.CaptionLabel->SetCaption(RebootCaptionLabelCaptionReboot);
    form.RebootMsgLabel->SetCaption(RebootMsgLabelRebootCaption);
    form.RebootDeskriptionLabel->SetCaption(RebootDeskriptionLabelContinueCaption);
    SetButton(*form.NoRebootBt, NoRebootBtCaption, NoRebootBtHint);
  } else if (RebootFlag) {
    form.CaptionLabel->SetCaption(RebootCaptionLabelCaptionEnd);
    form.RebootMsgLabel->SetCaption(RebootMsgLabelRebootCaption);
    form.RebootDeskriptionLabel->SetCaption(RebootDeskriptionLabelFinalCaption);
    SetButton(*form.NoRebootBt, NoRebootBtCaption, NoRebootBtHint);
  } else {
    form.CaptionLabel->SetCaption(RebootCaptionLabelCaptionPowerOff);
    form.RebootMsgLabel->SetCaption(RebootMsgLabelPowerOffCaption);
    form.RebootDeskriptionLabel->SetCaption(RebootDeskriptionLabelCaption);
    SetButton(*form.NoRebootBt, NoPowerOffBtCaption, NoPowerOffBtHint);
  }
  form.CloseBt->SetEnabled(false);
  form.TrayBt->SetEnabled(false);
  // The bar starts full, with the maximum set before the position.
  form.RebootPrBar->SetMaxValue(100);
  form.RebootPrBar->SetProgress(100);
  Focus(form.NoRebootBt->Visible() ? static_cast<ui::TWinControl&>(*form.NoRebootBt) : *form.CopyRightLabel);
}

void ShowFinishPage(TInstallFm& form, bool Shown) {
  // With AutoClose there is neither a log view nor a finish button, and the description changes to
  // match.
  const bool logView = ShowLog && !AutoClose;
  Vis(form.FinishDeskriptionLabel, Shown);
  Vis(form.CaptionLabel, Shown);
  Vis(form.FinishBt, Shown && !AutoClose);
  Vis(form.BigLogo, Shown && ShowLogoOnBye);
  Vis(form.ItemImage, false);
  HideTimer(form);
  ShowLogView(form, Shown && logView);
  if (!Shown) return;
  form.CaptionLabel->SetCaption(FinishCaptionLabelCaption);
  SetPageTabOrder(form, {form.FinishBt.get(), form.FinishLogMemo.get()});
  form.FinishDeskriptionLabel->SetCaption(logView     ? FinishLogDeskriptionLabelCaption
                                          : AutoClose ? FinishDeskriptionLabelCaption
                                                      : FinishNoCloseDeskriptionLabelCaption);
  form.TrayBt->SetEnabled(false);
  Focus(form.FinishBt->Visible() ? static_cast<ui::TWinControl&>(*form.FinishBt) : *form.CopyRightLabel);
}

void ShowCountdownStopped(TInstallFm& form) {
  HideTimer(form);
  // The countdown may stop before the controls are built; then only the timer is dealt with, since
  // HideTimer accepts null controls.
  if (!form.WelcomeDeskriptionLabel || !form.CheckAllBt) return;
  if (form.InstallState == isWelcome) {
    // The readme stays as the user scrolled it; only the texts change.
    const bool readmeShown = form.ReadMeMemo->Visible();
    form.CaptionLabel->SetCaption(StartupCaptionLabelCaption);
    form.WelcomeDeskriptionLabel->SetCaption(WelcomeDescription(false, readmeShown));
    // The system text moves from the countdown's label to the other one, by the same rule as in
    // ShowWelcomePage.
    Vis(form.WelcomeSystemInfoLabel, false);
    Vis(form.WelcomeSystemInfoLabel2, !readmeShown);
  } else if (form.InstallState == isSelectProg) {
    for (auto* c : {form.CheckAllBt.get(), form.CheckNoneBt.get(), form.CheckDefBt.get()}) Vis(c, true);
    Vis(form.FastSelectLabel, true);
  }
}

void HideAllPages(TInstallFm& form) {
  for (int p = pgWelcome; p <= pgFinish; ++p) PageRoutines[p](form, false);
}

namespace {

void ShowLoading(TInstallFm& form, bool on) {
  form.LoadingLabel->SetVisible(on);
  form.LoadingImg->SetVisible(on);
  form.LoadingImg->SetActive(on);
}

void ShowDemoPage(TInstallFm& form, int Stage) {
  switch (Stage) {
    case 1:
    case 2:
    case 3:
    case 4:
      // ShowWelcomePage chooses its variant by RunState.DemoStage and not by the Stage given here,
      // so the two must agree before the preview is drawn.
      ShowLoading(form, true);
      ShowWelcomePage(form, true);
      break;
    case 5:
      form.LoadingImg->Show();
      ShowLicensePage(form, true);
      break;
    case 6:
      form.LoadingImg->Show();
      ShowPresetsPage(form, true);
      break;
    case 7:
      PrepareSelection(form);
      FillProgramTree(form);
      ShowSelectProgPage(form, true);
      break;
    case 8:
      // Started at this stage the preview has no selection yet to list.
      PrepareSelection(form);
      ShowPreparePage(form, true);
      break;
    case 9:
      ShowPreInstallPage(form, true);
      ShowStepPicture(form, PreInstallFolder, PreInstallScreenShot);
      break;
    case 10:
      PrepareSelection(form);
      ShowInstallPage(form, true);
      ShowFirstInstallItem(form);
      // A sample position, set after the first program has been shown, because ShowInstallItem can
      // move the overall bar as well.
      form.AllPrBar->SetProgress(5);
      break;
    case 11:
      ShowPostInstallPage(form, true);
      ShowStepPicture(form, PostInstallFolder, PostInstallScreenShot);
      break;
    case 12:
    case 13:
      // Selects the texts of the page: 12 previews the reboot and 13 the power-off, as long as no
      // restart is scheduled.
      RebootFlag = Stage == 12;
      ShowRebootPage(form, true);
      form.RebootPrBar->SetProgress(75);
      // ShowRebootPage has just disabled both buttons; in a preview the user must still be able to
      // leave.
      form.TrayBt->SetEnabled(true);
      form.CloseBt->SetEnabled(true);
      form.FinishBt->Show();
      break;
    case 14:
    case 15: {
      // The page reads both settings from the globals, so they are changed for the call and put
      // back after it. Stage 14 shows the page with the log and 15 without; AutoClose is off for
      // both so that the finish button appears.
      const bool showLog = ShowLog, autoClose = AutoClose;
      ShowLog = Stage == 14;
      AutoClose = false;
      ShowFinishPage(form, true);
      ShowLog = showLog;
      AutoClose = autoClose;
      break;
    }
    default:
      break;
  }
}

void SetDemoStageLabels(TInstallFm& form, int Stage) {
  if (Stage <= 8) {
    SetStageLabels(form, {0, 0});
  } else if (Stage <= 11) {
    // The stages 9, 10 and 11 give {1, 1}, {2, 2} and {3, 3}, the same steps as StageSteps gives
    // for the real stages.
    SetStageLabels(form, {Stage - 8, Stage - 8});
  } else {
    SetStageLabels(form, {5, -1});
  }
}

}  // namespace

void ShowDemoStage(TInstallFm& form, int Stage) {
  // When the preview is refused nothing has been changed yet. Once accepted, it has to reach
  // EndPreview at the end, so an early return must not be added in between.
  if (!form.RunState.BeginPreview()) return;
  EnableCloseMsg = false;
  form.TimerMsg->SetCaption(L"10:00");
  form.TrayBt->SetEnabled(true);
  form.HelpBt->SetEnabled(false);
  ShowLoading(form, false);
  // Everything is hidden first, because the stages may be called in any order and share controls.
  HideAllPages(form);
  form.FinishBt->Hide();
  ShowDemoPage(form, Stage);
  form.HelpBt->SetEnabled(true);
  if (Stage < 5 || Stage > 7) form.BigLogo->BringToFront();
  SetDemoStageLabels(form, Stage);
  form.RunState.EndPreview();
}

}  // namespace installer
