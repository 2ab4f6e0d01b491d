#include "installer/ConfigWizard.h"

#include <algorithm>

#include "base/Files.h"
#include "base/SilentAbort.h"
#include "base/Str.h"
#include "base/StringList.h"
#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
#include "controls/MyHintWindow.h"
#include "engine/AnswersFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/ConfigWriter.h"
#include "engine/CopyDist.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/SoftwareTree.h"
#include "engine/UserFunc.h"
#include "installer/About.h"
#include "installer/InstallForm.h"
#include "installer/SkinnedUI.h"
#include "installer/TrayIcon.h"
#include "ui/Application.h"

namespace installer {

using namespace controls;

namespace {

const wchar_t* const WizardSkinset = L"Skinset_DEFxDEF";
const wchar_t* const AnswersFileName = L"ZELVAR.SET";
const wchar_t* const SetFileName = L"ZELVAR.INI";
const wchar_t* const StubFileName = L"Halvik.exe";

// The skin's text reader has already turned every "|" into a line break.
std::vector<std::wstring> SplitItems(const std::wstring& text) {
  // The loop runs one step past the end and treats that position as a line break, so the last item
  // is stored too. "A|B" gives two items, and an empty text gives one empty item, not none.
  std::vector<std::wstring> out;
  std::wstring line;
  for (size_t i = 0; i <= text.size(); ++i) {
    wchar_t c = i < text.size() ? text[i] : L'\n';
    if (c == L'\r') continue;
    if (c == L'|' || c == L'\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return out;
}

void Place(ui::TControl& c, const RECT& r) { c.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Answers an empty path for a picture that is not named or not there, which the callers take as
// "keep what is shown now".
std::wstring SkinPicture(const std::wstring& name) {
  if (name.empty() || !base::FileExists(SkinDir + name)) return {};
  return SkinDir + name;
}

// A strip of count equal pictures, masked by the colour of its bottom-left
// pixel; an empty picture leaves the list as it was.
void LoadTreeStrip(ui::TImageList& list, const ui::TBitmap& bmp, int count) {
  // The width check keeps the division below from giving pictures of zero width.
  if (bmp.Empty() || bmp.Width() < count) return;
  list.Clear();
  // A 96 by 16 strip with a count of 6 becomes six pictures of 16 by 16.
  list.SetSize(bmp.Width() / count, bmp.Height());
  list.AddMasked(bmp, static_cast<ui::TColor>(bmp.PixelRGB(0, bmp.Height() - 1)));
}

// When the skin lacks the strip or it cannot be loaded, the built-in one loaded by the constructor
// stays in use.
void LoadSkinStrip(ui::TImageList& list, const std::wstring& name, int count) {
  std::wstring file = SkinPicture(name);
  ui::TBitmap bmp;
  if (!file.empty() && bmp.LoadFromFile(file)) LoadTreeStrip(list, bmp, count);
}

void LoadBuiltInStrip(ui::TImageList& list, const wchar_t* resource, int count) {
  ui::TBitmap bmp;
  if (bmp.LoadFromResourceName(GetModuleHandleW(nullptr), resource)) LoadTreeStrip(list, bmp, count);
}

// System messages end with a line break; it is cut off so that the text can stand inside a longer
// failure message.
std::wstring SystemError(DWORD code) {
  std::wstring text = SystemErrorText(code);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  return text;
}

}  // namespace

// Sets up only what needs neither skin nor configuration. The child controls come later in
// FormCreate, so the resize handler can run before they exist and LayoutControls has to allow for
// that.
TSelectFm::TSelectFm() {
  Name = L"SelectFm";
  WindowClassName = L"ZelvarForm";
  SetBorderStyle(ui::bsNone);
  Position = ui::poDesigned;
  ShowHint = true;
  SetClientSize(WizardDesignClientWidth, WizardDesignClientHeight);
  SelectTreeImg.SetSize(16, 16);
  SelectTreeStateImg.SetSize(16, 16);
  // The counts, 6 tree pictures and 7 check pictures, must match those used for the skin's strips
  // in LoadPictures.
  LoadBuiltInStrip(SelectTreeImg, L"WIZARDTREE", 6);
  LoadBuiltInStrip(SelectTreeStateImg, L"WIZARDCHECK", 7);
  OnResize = [this] { LayoutControls(); };
  OnShow = [this] { ForceForegroundWindow(Handle()); };
}

TSelectFm::~TSelectFm() {
  destroying_ = true;
  // The engine must not keep the handle of a list that goes with the window.
  SmallImages = nullptr;
}

void TSelectFm::CreateParams(ui::TCreateParams& params) {
  ui::TForm::CreateParams(params);
  // No caption bar, but a thin border and a frame to size it by.
  params.style |= WS_BORDER | WS_THICKFRAME;
}

// Answers the size limits itself. The minimum is kept as a client size, so the frame for the
// window's current styles is added before it is handed over as a window size.
LRESULT TSelectFm::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_GETMINMAXINFO) {
    RECT r{0, 0, WizardMinClientWidth, WizardMinClientHeight};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
    auto* mm = reinterpret_cast<MINMAXINFO*>(l);
    mm->ptMinTrackSize.x = r.right - r.left;
    mm->ptMinTrackSize.y = r.bottom - r.top;
    return 0;
  }
  return ui::TForm::WndProc(msg, w, l);
}

// The order matters: the skin comes before the fonts, hints and texts, the controls before their
// pictures and captions, and the switches before the target check. When the configuration cannot
// be used or the targets are refused, it returns with the application already told to terminate,
// and RunConfigWizard checks for that.
void TSelectFm::FormCreate() {
  SaveOk = false;
  CreateInstallLists();
  ApplySkinset(SkinFileName, WizardSkinset);
  InitSelfVar();
  SetStayOnTop(::StayOnTop);
  PEMode = IsSystemSetupInProgress();
  BigImages = nullptr;
  ShortMode = ShortConfigMode;
  Font().SetName(DefaultFontName);
  Font().SetCharset(204);
  Font().SetSize(8);
  SetupHints();
  CreateControls();
  LoadPictures();
  CfgDir = GetSwitchValue(L"/cfg:");
  DestDir = GetSwitchValue(L"/dest:");
  SourceDir = GetSwitchValue(L"/source:");
  ApplyTexts();
  if (!LoadConfiguration() || RefuseTargets()) return;
  LayoutControls();
  if (ShortMode) {
    // The state is set directly, so the welcome page is never shown and the wizard opens on the
    // first page that has a choice to make.
    CurrentState = csStartup;
    SetConfigState(FirstWizardPage(true, PresetsEnabled));
  } else {
    // SetConfigState ignores a change to the state it is already in; starting from csNone makes
    // sure the welcome page is really shown.
    CurrentState = csNone;
    SetConfigState(csStartup);
  }
}

void TSelectFm::SetupHints() {
  ui::TFont& font = ui::Application.HintFont();
  font.SetName(HintFont.Name);
  font.SetColor(HintFont.Color);
  font.SetSize(8);
  font.SetCharset(204);
  ui::Application.HintColor = HintFont.BackColor;
  // The skin gives this pause in seconds and the application wants milliseconds: 5 becomes 5000.
  ui::Application.HintHidePause = static_cast<UINT>(HintHidePause * 1000);
  ui::Application.HintPause = 300;
  ui::Application.HintShortPause = 25;
  BYTE level = 255;
  // The level stays at 255, fully opaque, during system setup or without a taskbar. The same level
  // then goes to the form, the controls, the dialogs and the hints, so they all match.
  if (AlphaBlendLevel < 255 && !IsSystemSetupInProgress() && IsTaskbarPresent()) level = AlphaBlendLevel;
  SetAlphaBlend(level < 255, level);
  ControlAlphaLevel = level;
  DialogAlphaLevel = level;
  HintTextColor = HintFont.ActiveColor;
  HintBackColor = NeloHintStyle ? HintFont.ActiveBackColor : ui::clNone;
  SetupHintWindow(BallonHintStyle ? 1 : 0, 3, BallonHintStyle, ui::taLeftJustify, level);
  ui::Application.SetShowHint(::ShowHint);
  ui::Application.CancelHint();
}

void TSelectFm::CreateControls() {
  TopPanel = std::make_unique<ui::TPanel>();
  TopPanel->Name = L"TopPanel";
  TopPanel->SetColor(ui::clWhite);
  TopPanel->SetParent(this);
  TopLogoImage = std::make_unique<TCoolImage>();
  TopLogoImage->Name = L"TopLogoImage";
  TopLogoImage->SetTransparent(true);
  TopLogoImage->SetCursor(LoadCursorW(nullptr, IDC_HAND));
  TopLogoImage->SetParent(TopPanel.get());
  // With no caption bar to drag, the logo takes over that part: left button down starts a move,
  // and the move and up handlers carry it on and end it.
  TopLogoImage->OnMouseDown = [this](ui::TMouseButton b, ui::TShiftState, int x, int y) {
    if (b == ui::TMouseButton::mbLeft) TopLogoImageMouseDown(x, y);
  };
  TopLogoImage->OnMouseMove = [this](ui::TShiftState, int x, int y) { TopLogoImageMouseMove(x, y); };
  TopLogoImage->OnMouseUp = [this](ui::TMouseButton b, ui::TShiftState, int x, int y) {
    if (b == ui::TMouseButton::mbLeft) TopLogoImageMouseUp(x, y);
  };
  ModeLabel = std::make_unique<ui::TLabel>();
  ModeLabel->Name = L"ModeLabel";
  ModeLabel->SetAutoSize(false);
  ModeLabel->SetWordWrap(true);
  ModeLabel->Layout = ui::tlCenter;
  ModeLabel->Alignment = ui::taRightJustify;
  ModeLabel->SetParentFont(false);
  // The label takes a copy of the form's font, so making it bold leaves the form's own font alone.
  ModeLabel->Font().Assign(Font());
  ModeLabel->Font().SetStyle(ui::fsBold);
  ModeLabel->SetParent(TopPanel.get());
  TopLine = std::make_unique<ui::TBevel>();
  TopLine->Shape = ui::bvTopLine;
  TopLine->SetParent(this);
  BottomLine = std::make_unique<ui::TBevel>();
  BottomLine->Shape = ui::bvTopLine;
  BottomLine->SetParent(this);
  CreatePages();
  CreateButtons();
}

void TSelectFm::CreatePages() {
  // The names stand in the order of the page states, because Pages is indexed by the state
  // (csStartup, csSelectPreset and so on). A new page needs its place in both.
  static const wchar_t* const names[ConfigPageCount] = {L"Welcome",       L"SelectPreset", L"SelectProg",
                                                        L"ConfirmSelect", L"CopyProgress", L"Finish"};
  for (int i = 0; i < ConfigPageCount; ++i) {
    Pages[i] = std::make_unique<ui::TPanel>();
    Pages[i]->Name = names[i];
    // Pages start hidden; SetConfigState shows one of them at a time.
    Pages[i]->SetVisible(false);
    Pages[i]->SetParent(this);
  }
  auto label = [](std::unique_ptr<ui::TLabel>& slot, const wchar_t* name, ui::TWinControl* parent) {
    slot = std::make_unique<ui::TLabel>();
    slot->Name = name;
    slot->SetAutoSize(false);
    slot->SetWordWrap(true);
    slot->SetParent(parent);
  };
  WizardImage = std::make_unique<TCoolImage>();
  WizardImage->Name = L"WizardImage";
  WizardImage->SetStretch(stReduce);
  WizardImage->SetProportional(true);
  WizardImage->SetCursor(LoadCursorW(nullptr, IDC_HAND));
  WizardImage->OnClick = [this] { LogoImageClick(); };
  WizardImage->SetParent(Pages[csStartup].get());
  label(WelcomeLabel, L"WelcomeLabel", Pages[csStartup].get());
  Pages[csStartup]->SetColor(ui::clWhite);

  PresetsCheckList = std::make_unique<TCoolCheckListBox>();
  PresetsCheckList->Name = L"PresetsCheckList";
  PresetsCheckList->TabStop = true;
  PresetsCheckList->SetParent(Pages[csSelectPreset].get());

  ui::TWinControl* prog = Pages[csSelectProg].get();
  SelectProgTree = std::make_unique<TCoolTreeView>();
  SelectProgTree->Name = L"SelectProgTree";
  SelectProgTree->TabStop = true;
  SelectProgTree->SetColor(ui::clWindow);
  SelectProgTree->SetParent(prog);
  SelectProgTree->OnChange = [this](HTREEITEM node) { SelectProgTreeChange(node); };
  FastSelect = std::make_unique<ui::TRadioGroup>();
  FastSelect->Name = L"FastSelect";
  FastSelect->SetParent(prog);
  FastSelect->OnClick = [this] { FastSelectClick(); };
  auto memo = [](std::unique_ptr<ui::TMemo>& slot, const wchar_t* name, ui::TWinControl* parent) {
    slot = std::make_unique<ui::TMemo>();
    slot->Name = name;
    slot->SetReadOnly(true);
    slot->ScrollBars = ui::ssVertical;
    slot->SetParent(parent);
  };
  memo(HelpMemo, L"HelpMemo", prog);
  memo(SellMemo, L"SellMemo", prog);
  SellMemo->ScrollBars = ui::ssNone;

  memo(LogMemo, L"LogMemo", Pages[csPrepare].get());
  PowerOffCb = std::make_unique<ui::TCheckBox>();
  PowerOffCb->Name = L"PowerOffCb";
  PowerOffCb->SetParent(Pages[csPrepare].get());

  label(CopyLabel, L"CopyLabel", Pages[csCopyProg].get());
  label(FinishLabel, L"FinishLabel", Pages[csDone].get());
  for (ui::TLabel* l : {CopyLabel.get(), FinishLabel.get()}) {
    l->Alignment = ui::taCenter;
    l->Layout = ui::tlCenter;
  }

  // The selection logic gets plain pointers to this form's controls and image lists, so these must
  // be created before it.
  TSelectTreeParts parts;
  parts.Tree = SelectProgTree.get();
  parts.PresetList = PresetsCheckList.get();
  parts.Images = &SelectTreeImg;
  parts.StateImages = &SelectTreeStateImg;
  parts.PreviewOver = this;
  // The wizard draws the rows in the tree's own font and colours, groups bold.
  parts.GroupFont = nullptr;
  parts.ItemFont = nullptr;
  parts.ClickSound = false;
  parts.ZoneHints = false;
  parts.SelectionChanged = [this] { SelectionChanged(); };
  SelectTree = std::make_unique<TSelectTree>(parts);
  // A new preset brings its default selection: the quick choice follows it.
  auto presetChosen = PresetsCheckList->OnClickCheck;
  // The handler that the list already holds is wrapped, not replaced: it runs first, and only if
  // there is one. This is why the wrapping comes after the selection object has been made.
  PresetsCheckList->OnClickCheck = [this, presetChosen] {
    // While the flag is set, SelectionChanged returns at once; otherwise applying the preset would
    // switch the quick choice to Custom.
    fastSelecting_ = true;
    if (presetChosen) presetChosen();
    fastSelecting_ = false;
    FastSelect->SetItemIndex(0);
    UpdateCounts();
    UpdateButtons();
  };
}

// CancelBt is made last on purpose of the layout check: LayoutControls takes its presence as the
// sign that every control exists.
void TSelectFm::CreateButtons() {
  auto button = [this](std::unique_ptr<ui::TButton>& slot, const wchar_t* name, std::function<void()> click) {
    slot = std::make_unique<ui::TButton>();
    slot->Name = name;
    slot->TabStop = true;
    slot->OnClick = std::move(click);
    slot->SetParent(this);
  };
  button(HelpBt, L"HelpBt", [this] { HelpBtClick(); });
  button(PrevBt, L"PrevBt", [this] { PrevBtClick(); });
  button(NextBt, L"NextBt", [this] { NextBtClick(); });
  button(CancelBt, L"CancelBt", [this] { CancelBtClick(); });
}

// The skin's strips replace the built-in ones before the list's handle is given out and before the
// tree is set up, so both work with the final pictures.
void TSelectFm::LoadPictures() {
  if (auto file = SkinPicture(TOPWIZ_LOGO); !file.empty()) TopLogoImage->LoadImgFromFile(file);
  if (auto file = SkinPicture(LEFTWIZ_LOGO); !file.empty()) WizardImage->LoadImgFromFile(file);
  LoadSkinStrip(SelectTreeImg, GROUP_SMALL, 6);
  LoadSkinStrip(SelectTreeStateImg, TREESEL_SMALL, 7);
  // The programs' icons join the list the tree shows.
  SmallImages = SelectTreeImg.Handle();
  SkinPresetList(*PresetsCheckList);
  SelectTree->Setup();
  // A system colour is only an index, so it is turned into a real RGB value here.
  TreeBackColor = ui::ColorToRGB(SelectProgTree->Color());
}

void TSelectFm::ApplyTexts() {
  HelpMemo->Hint = HelpMemoHint;
  HelpBt->SetCaption(HelpBtCaption);
  HelpBt->Hint = CfgHelpBtHint;
  PowerOffCb->SetCaption(PowerOffCbCaption);
  PowerOffCb->Hint = PowerOffCbHint;
  NextBt->SetCaption(CfgNextBtCaption);
  NextBt->Hint = CfgNextBtHint;
  PrevBt->SetCaption(CfgPrevBtCaption);
  PrevBt->Hint = CfgPrevBtHint;
  CancelBt->SetCaption(CancelBtCaption);
  CancelBt->Hint = CancelBtHint;
  FastSelect->SetCaption(CfgFastSelectCaption);
  FastSelect->Hint = FastSelectHint;
  // Setting new items may lose the choice, so it is read first and put back after; no choice (-1)
  // becomes the first item.
  int chosen = FastSelect->ItemIndex();
  FastSelect->SetItems(SplitItems(FastSelectItems));
  FastSelect->SetItemIndex(chosen < 0 ? 0 : chosen);
  // Custom is the program's own answer to a click in the tree.
  if (FastSelect->Items().size() > 3) FastSelect->Button(3)->SetEnabled(false);
  const bool reduced = ReducedMode();
  SetCaption(reduced ? ConfigFormCaptionAdm : ConfigFormCaption);
  std::wstring mode = Caption();
  if (PEMode) mode += L" (PE mode)";
  ModeLabel->SetCaption(mode);
  WelcomeLabel->SetCaption(reduced ? WelcomeLabelCaptionAdm : WelcomeLabelCaption);
  CopyLabel->SetCaption(reduced ? CopyLabelCaptionAdm : CopyLabelCaption);
  FinishLabel->SetCaption(reduced ? FinishLabelCaptionAdm : FinishLabelCaption);
  // The power-off box is offered only in reduced mode outside system setup. SaveConfiguration
  // looks at this visibility to decide whether the box counts.
  PowerOffCb->SetVisible(reduced && !PEMode);
}

bool TSelectFm::LoadConfiguration() {
  IniName = GetConfigFileName();
  ConfigFileName = IniName;
  // The tests run from left to right and stop at the first failure, so the reader sees only a file
  // that exists and has passed the validity check.
  if (IniName.empty() || !base::FileExists(IniName) || !IsValidConfig(IniName) ||
      !ReadCommonConfig(IniName, true)) {
    MyMessageDlg(NoConfigMsg, ConfigErrorCaption, mtError, MsgDlgBtn(mbOK));
    ExitCode = 3;
    ui::Application.Terminate();
    return false;
  }
  // The presets have to be settled before the program tree is loaded, because loading applies the
  // current preset.
  InitPresets();
  // The reader applies the preset (when presets are in use) and the
  // defaults, as for the main window: a set without presets shows every
  // program.
  LoadSoftwareTree(IniName, false);
  if (!AnyItemHasNfo()) NoNfoPreview = true;
  if (!AnyItemHasShot()) NoShotPreview = true;
  PowerOffCb->SetChecked(PowerOffFlag);
  // The tree control is filled from the loaded programs, so this follows the loading; the counters
  // come last, when the selection is known.
  SelectTree->Fill();
  FastSelect->SetItemIndex(0);
  UpdateCounts();
  return true;
}

// Presets are named by their number, with gaps; a number without a preset
// falls back to the first one, as in the main window.
void TSelectFm::InitPresets() {
  // The preset page is used only if at least one preset has a text and the page is enabled in the
  // settings; a list of empty lines leaves it off.
  PresetsEnabled = false;
  for (const TPresetLine& line : PresetList)
    if (!line.Text.empty()) PresetsEnabled = EnablePresetsPage;
  // The number from the switch wins; a missing or non-numeric value keeps the default from the
  // configuration.
  DefaultPreset = base::StrToIntDef(GetSwitchValue(L"/preset:"), DefaultPreset);
  SelectTree->FillPresets(DefaultPreset);
  // With no presets, the requested number is simply taken as current. Otherwise the default
  // follows the preset that is current after the list was filled, so both name the same one.
  if (PresetList.empty())
    CurrentPreset = DefaultPreset;
  else
    DefaultPreset = CurrentPreset;
}

// Answers true when the chosen targets must not be written, for instance because of where the
// sources lie. It runs before any page is shown, so the user does not go through the whole wizard
// for nothing.
bool TSelectFm::RefuseTargets() {
  TWizardSources src;
  src.ConfigFile = IniName;
  src.ProgramDir = base::ExtractFilePath(base::ModuleFileName());
  src.SkinDir = base::ExtractFilePath(GetSkinFileName());
  // The source switch replaces the configured root folder; with neither given, the source root
  // stays empty.
  std::wstring source = SourceDir.empty() ? RootInstallDir : SourceDir;
  src.SourceRoot = source.empty() ? std::wstring() : StripPathPrefix(ExpandEnvStr(source));
  std::wstring cfg = CfgDir.empty() ? std::wstring() : ExpandEnvStr(CfgDir);
  // /cfg: wins over /dest:, as it does in SaveConfiguration, so with both given only the first is
  // checked.
  std::wstring dest = cfg.empty() && !DestDir.empty() ? ExpandEnvStr(DestDir) : std::wstring();
  std::wstring reason = RefusedTargetReason(cfg, dest, src);
  if (reason.empty()) return false;
  MyMessageDlg(reason + L"\r\n\r\nNothing was written.", ConfigErrorCaption, mtError, MsgDlgBtn(mbOK));
  ExitCode = ConfigWriteFailedExitCode;
  ui::Application.Terminate();
  return true;
}

void TSelectFm::FormShow() {
  RECT r = ComputeWizardBounds(WizardSwitchValue(L"w:"), WizardSwitchValue(L"h:"), WizardSwitchValue(L"l:"),
                               WizardSwitchValue(L"t:"), Width(), Height(), GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
  // A size from the switches below the minimum gives way to it, as a drag
  // of the frame does.
  RECT least{0, 0, WizardMinClientWidth, WizardMinClientHeight};
  AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
  // Width and height are raised to the minimum separately, while the left and top position stays
  // as computed.
  int width = std::max<int>(r.right - r.left, least.right - least.left);
  int height = std::max<int>(r.bottom - r.top, least.bottom - least.top);
  SetBounds(r.left, r.top, width, height);
  LayoutControls();
}

void TSelectFm::LayoutControls() {
  // TopPanel is the first control made and CancelBt the last, so with both present all those
  // between them exist too. A resize during creation is ignored, and FormCreate lays everything
  // out once at the end.
  if (!TopPanel || !CancelBt) return;
  TWizardLayout r = WizardLayout(ClientWidth(), ClientHeight());
  Place(*TopPanel, RECT{0, 0, ClientWidth(), r.TopLine.top});
  Place(*TopLogoImage, r.TopLogo);
  Place(*ModeLabel, r.ModeLabel);
  Place(*TopLine, r.TopLine);
  Place(*BottomLine, r.BottomLine);
  Place(*HelpBt, r.Help);
  Place(*PrevBt, r.Prev);
  Place(*NextBt, r.Next);
  Place(*CancelBt, r.Cancel);
  Place(*Pages[csStartup], r.WelcomePage);
  // All pages after the welcome page share one rectangle, since only one is visible at a time.
  for (int i = csSelectPreset; i < ConfigPageCount; ++i) Place(*Pages[i], r.Page);
  Place(*WizardImage, r.WizardImage);
  Place(*WelcomeLabel, r.WelcomeLabel);
  Place(*PresetsCheckList, r.Presets);
  Place(*SelectProgTree, r.Tree);
  Place(*FastSelect, r.FastSelect);
  Place(*HelpMemo, r.HelpMemo);
  Place(*SellMemo, r.SellMemo);
  Place(*LogMemo, r.LogMemo);
  Place(*PowerOffCb, r.PowerOff);
  Place(*CopyLabel, r.CopyLabel);
  Place(*FinishLabel, r.FinishLabel);
}

void TSelectFm::SetConfigState(TConfigState State) {
  if (State == CurrentState) return;
  // The short mode's save goes straight to the finish page, which names the
  // files written (or what failed).
  if (ShortMode && State == csPrepare) {
    SaveOk = SaveConfiguration();
    State = csDone;
  }
  CurrentState = State;
  for (int i = 0; i < ConfigPageCount; ++i) Pages[i]->SetVisible(i == State);
  UpdateButtons();
  if (State == csSelectProg) SelectProgTree->SetFocus();
  if (State == csSelectPreset) PresetsCheckList->SetFocus();
  if (ShortMode) {
    if (State == csDone) ExitCode = SaveOk ? 0 : ConfigWriteFailedExitCode;
    return;
  }
  switch (State) {
    case csPrepare: {
      base::TStringList lines;
      ListSelectedItems(lines);
      LogMemo->SetText(lines.Text());
      SendMessageW(LogMemo->Handle(), EM_SETSEL, 0, 0);
      SendMessageW(LogMemo->Handle(), EM_SCROLLCARET, 0, 0);
      break;
    }
    case csCopyProg:
      // The copy page shows while the work goes on; no click is taken
      // before it ends.
      RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      SaveOk = SaveConfiguration();
      SetConfigState(csDone);
      break;
    case csDone:
      ExitCode = SaveOk ? 0 : ConfigWriteFailedExitCode;
      break;
    default:
      break;
  }
}

void TSelectFm::UpdateButtons() {
  // Before the first page there is no state to work out the buttons for.
  if (CurrentState == csNone) return;
  TWizardButtons b = WizardButtonsFor(CurrentState, ShortMode, PresetsEnabled, SelectedItemCount());
  PrevBt->SetVisible(b.PrevVisible);
  PrevBt->SetEnabled(b.PrevEnabled);
  NextBt->SetEnabled(b.NextEnabled);
  NextBt->SetCaption(b.NextSaves ? SaveBtCaption : CfgNextBtCaption);
  NextBt->Hint = b.NextSaves ? SaveBtHint : CfgNextBtHint;
  CancelBt->SetCaption(b.CancelFinishes ? CfgFinishBtCaption : CancelBtCaption);
  CancelBt->Hint = b.CancelFinishes ? CfgFinishBtHint : CancelBtHint;
  // Enter presses Next only while Next can be used.
  NextBt->SetDefault(b.NextEnabled);
}

void TSelectFm::PrevBtClick() { SetConfigState(PrevWizardPage(CurrentState, ShortMode, PresetsEnabled)); }

void TSelectFm::NextBtClick() {
  // A click that arrives while the button is disabled must not turn the page.
  if (!NextBt->Enabled()) return;
  TConfigState next = NextWizardPage(CurrentState);
  // Without presets in use the preset page has nothing to choose.
  if (next == csSelectPreset && !PresetsEnabled) next = csSelectProg;
  SetConfigState(next);
}

void TSelectFm::CancelBtClick() {
  // On the last page this button finishes the wizard, so the exit code of the save is kept;
  // leaving from any earlier page gives 0.
  if (CurrentState != csDone) ExitCode = 0;
  Close();
}

void TSelectFm::HelpBtClick() {
  MyMessageDlg(WizardHelpText(CurrentState, PEMode, ReducedMode()), ConfigHelpMbCaption, mtInformation,
               MsgDlgBtn(mbOK));
}

void TSelectFm::LogoImageClick() { ShowAboutBox(*this); }

// The logo's panel already holds the mouse for the logo from the press on:
// capturing it for the form would take the button's release away from the
// logo, and the wizard would take no click again.
void TSelectFm::TopLogoImageMouseDown(int x, int y) {
  OldLeft = x;
  OldTop = y;
  ::SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
  Moving = true;
}

void TSelectFm::TopLogoImageMouseMove(int x, int y) {
  if (!Moving) return;
  // x and y are relative to the logo, which moves with the window, so the grab point need not be
  // updated. Grabbed at 20 with the pointer now at 25, a window at 100 moves to 105, and the
  // pointer is over 20 again.
  if (x != OldLeft || y != OldTop) SetBounds(Left() + x - OldLeft, Top() + y - OldTop, Width(), Height());
}

void TSelectFm::TopLogoImageMouseUp(int x, int y) {
  if (!Moving) return;
  ReleaseCapture();
  // The last step is made while Moving is still true, as the move handler would ignore it
  // otherwise.
  TopLogoImageMouseMove(x, y);
  ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  Moving = false;
}

void TSelectFm::FastSelectClick() {
  // Maps the first three choices to the tags that CheckAllBtClick expects: 0 to 3, 1 to 1 and 2 to
  // 2. The fourth, Custom, and no choice at all have no tag and return below.
  static const int tags[] = {3, 1, 2};
  int index = FastSelect->ItemIndex();
  if (index < 0 || index > 2) return;
  // The tree's change notices are muted during the mass change, so the counters and buttons are
  // updated once afterwards and the choice does not jump to Custom.
  fastSelecting_ = true;
  SelectTree->CheckAllBtClick(tags[index]);
  fastSelecting_ = false;
  UpdateCounts();
  UpdateButtons();
}

// A change made by hand in the tree no longer fits a quick choice, so the group moves to its
// fourth item, Custom.
void TSelectFm::SelectionChanged() {
  if (fastSelecting_) return;
  FastSelect->SetItemIndex(3);
  UpdateCounts();
  UpdateButtons();
}

void TSelectFm::UpdateCounts() {
  SellMemo->SetText(SelectionCountsText(SelectedItemCount(), VisibleItemCount(), SelectedGroupCount(),
                                        VisibleGroupCount()));
}

void TSelectFm::SelectProgTreeChange(HTREEITEM node) {
  TSoftwareTree& nodes = SelectTree->Nodes();
  PInstallItem item = nodes.ItemOf(node);
  // The group is looked up only when the node is not a program, so at most one of the two is set.
  PInstallGroup group = item ? nullptr : nodes.GroupOf(node);
  HelpMemo->SetText(NodeDescription(group, item));
}

// ---- saving ----

void TSelectFm::ReportSaveFailure(const std::wstring& what) {
  // A failure is noted for the message at the end and logged at once; the caller decides whether
  // the save can go on.
  failures_.push_back(what);
  LogWarning(what);
}

bool TSelectFm::SaveAnswersTo(const std::wstring& file) {
  bool written = false;
  SaveAnswersFile(file, &written);
  if (written)
    written_.push_back(file);
  else
    ReportSaveFailure(L"The answers file " + file + L" could not be written.");
  return written;
}

bool TSelectFm::SaveToCfgDir(const std::wstring& dir) {
  if (!base::DirectoryExists(dir) && !base::ForceDirectories(dir)) {
    ReportSaveFailure(L"The folder " + dir + L" could not be created: " + SystemError(GetLastError()));
    return false;
  }
  SaveAnswersTo(base::WithSlash(dir) + AnswersFileName);
  std::wstring copy = base::WithSlash(dir) + SetFileName;
  if (CopyFileW(IniName.c_str(), copy.c_str(), FALSE))
    written_.push_back(copy);
  else
    ReportSaveFailure(L"The configuration set could not be copied to " + copy + L": " +
                      SystemError(GetLastError()));
  return failures_.empty();
}

bool TSelectFm::SaveToDestDir(const std::wstring& dir) {
  if (!base::DirectoryExists(dir) && !base::ForceDirectories(dir)) {
    ReportSaveFailure(L"The folder " + dir + L" could not be created: " + SystemError(GetLastError()));
    return false;
  }
  // The reduced set first: the answers file carries the checksum of the set
  // as written, which is the one the copy's unattended run checks.
  std::wstring set = base::WithSlash(dir) + SetFileName;
  if (!SaveConfig(set, true, false)) {
    ReportSaveFailure(L"The configuration set " + set + L" could not be written: " + SaveConfigError());
    return false;
  }
  written_.push_back(set);
  SaveAnswersTo(base::WithSlash(dir) + AnswersFileName);
  // The installer does not start without its stub beside it.
  std::wstring programDir = base::ExtractFilePath(base::ModuleFileName());
  for (const std::wstring& name :
       {base::ExtractFileName(base::ModuleFileName()), std::wstring(StubFileName)}) {
    std::wstring to = base::WithSlash(dir) + name;
    if (CopyFileW((programDir + name).c_str(), to.c_str(), FALSE))
      written_.push_back(to);
    else
      ReportSaveFailure(L"The program " + programDir + name + L" could not be copied to " + to + L": " +
                        SystemError(GetLastError()));
  }
  std::wstring skin = base::ExtractFilePath(GetSkinFileName());
  std::wstring skinTo = base::WithSlash(dir) + L"skin";
  if (!skin.empty() && ((!base::DirectoryExists(skinTo) && !base::ForceDirectories(skinTo)) ||
                        !ShellCopyPath(base::WithSlash(skin) + L"*.*", skinTo, Handle(), true)))
    ReportSaveFailure(L"The skin folder " + skin + L" could not be copied to " + skinTo + L".");
  else if (!skin.empty())
    written_.push_back(base::WithSlash(skinTo) + L" (the skin)");
  SetEnabled(false);
  int failed = 0;
  bool copied = CopySelectedItems(ExpandEnvStr(SourceDir), dir, true, Handle(), &failed);
  SetEnabled(true);
  if (!copied) {
    std::wstring source = SourceDir.empty() ? RootInstallDir : SourceDir;
    ReportSaveFailure(L"The programs' source folder " + ExpandEnvStr(source) + L" does not exist.");
  } else if (failed > 0) {
    ReportSaveFailure(base::IntToStr(failed) +
                      L" of the programs' files or folders could not be copied (the " +
                      L"install log names them).");
  }
  if (copied) written_.push_back(base::WithSlash(dir) + L" (the chosen programs' files)");
  return failures_.empty();
}

bool TSelectFm::SaveConfiguration() {
  failures_.clear();
  written_.clear();
  if (PowerOffCb->Visible()) PowerOffFlag = PowerOffCb->Checked();
  try {
    if (!CfgDir.empty())
      SaveToCfgDir(ExpandEnvStr(CfgDir));
    else if (!DestDir.empty())
      SaveToDestDir(ExpandEnvStr(DestDir));
    else
      SaveAnswersTo(base::ChangeFileExt(IniName, L".SET"));
  } catch (const base::ESilentAbort&) {
    SetEnabled(true);
    ReportSaveFailure(L"The copy was aborted.");
  }
  FinishLabel->SetCaption(
      WizardFinishText(ReducedMode() ? FinishLabelCaptionAdm : FinishLabelCaption, failures_, written_));
  if (failures_.empty()) return true;
  MyMessageDlg(WizardFinishText(L"", failures_, {}), ConfigErrorCaption, mtError, MsgDlgBtn(mbOK));
  return false;
}

// The form lives on this function's stack and so outlasts the message loop. A failed FormCreate
// has already set the exit code and asked for termination, so the window is then neither shown nor
// made the main form.
void RunConfigWizard() {
  TSelectFm form;
  form.FormCreate();
  if (ui::Application.Terminated()) return;
  ui::Application.SetMainForm(&form);
  form.FormShow();
  ui::Application.Run();
}

}  // namespace installer
