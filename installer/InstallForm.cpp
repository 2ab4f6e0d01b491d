#include "installer/InstallForm.h"

#include <commctrl.h>

#include "base/Files.h"
#include "base/Str.h"
#include "controls/CommonCtrl.h"
#include "controls/MyHintWindow.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/InstallRun.h"
#include "engine/LogEngine.h"
#include "engine/ResumeReg.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/UserFunc.h"
#include "installer/MCIUtils.h"
#include "installer/MainButtons.h"
#include "installer/SkinnedUI.h"
#include "installer/StagePages.h"
#include "installer/TrayIcon.h"
#include "installer/WindowBounds.h"
#include "ui/Application.h"

namespace installer {

using namespace controls;

int ExitCode = 0;
TInstallFm* InstallFm = nullptr;

namespace {

// A strip of built-in pictures from the program's resources into an image list.
void LoadStrip(ui::TImageList& list, const wchar_t* resource) {
  ui::TBitmap strip;
  if (strip.LoadFromResourceName(GetModuleHandleW(nullptr), resource)) list.Add(strip);
}

RECT ReferenceArea(HWND wnd) {
  if (MultiMonitors) {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The virtual screen can start below zero: with a second monitor 1920 wide to the left of the
    // primary one, x is -1920, so right and bottom must be added to the origin.
    return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  MONITORINFO mi{};
  // GetMonitorInfoW fails unless the size is filled in first; on failure the primary screen's size
  // is used.
  mi.cbSize = sizeof(mi);
  if (GetMonitorInfoW(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcMonitor;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

TInstallFm::TInstallFm() {
  InstallFm = this;
  Name = L"InstallFm";
  SetCaption(L"Zelvar Installer");
  SetBorderStyle(ui::bsNone);
  Position = ui::poDesigned;
  KeyPreview = true;
  ShowHint = true;
  SetColor(ui::clWhite);
  Font().SetName(L"MS Sans Serif");
  Font().SetHeight(-11);
  SetBounds(0, 0, 304, 200);
  OnShow = [this] { FormShow(); };
  OnKeyUp = [this](WORD& key, ui::TShiftState shift) { FormKeyUp(*this, key, shift); };
  OnShortCut = [this](WORD key, ui::TShiftState shift) { return FormShortCut(*this, key, shift); };
  CreateDesignParts();
}

TInstallFm::~TInstallFm() {
  destroying_ = true;
  // Runs while the members still exist; the timers, menus and image lists are destroyed only after
  // this body ends.
  FormDestroy();
  if (InstallFm == this) InstallFm = nullptr;
}

void TInstallFm::CreateDesignParts() {
  LeftMargin = std::make_unique<ui::TImage>();
  LeftMargin->Name = L"LeftMargin";
  LeftMargin->SetParent(this);
  LeftMargin->Hide();
  if (LeftMargin->Picture().Bitmap().LoadFromResourceName(GetModuleHandleW(nullptr), L"LEFTMARGIN"))
    LeftMargin->SetBounds(0, 0, LeftMargin->Picture().Width(), LeftMargin->Picture().Height());

  // The timers get their intervals and handlers here; FormCreate enables StartDelayTimer once the
  // pages are built.
  StartDelayTimer.SetInterval(5);
  StartDelayTimer.OnTimer = [this] { StartDelayTimerTimer(*this); };
  StartDefautInstallTimer.SetInterval(100);
  StartDefautInstallTimer.OnTimer = [this] { StartDefautInstallTimerTimer(*this); };
  RebootTimer.SetInterval(1000);
  RebootTimer.OnTimer = [this] { RebootTimerTimer(*this); };
  TrayTimer.SetInterval(500);
  TrayTimer.OnTimer = [this] { TrayTimerTimer(*this); };

  SelectTreeImg.SetSize(22, 22);
  SelectTreeStateImg.SetSize(25, 20);
  BigImg.SetSize(32, 32);
  TrayImg.SetSize(24, 24);
  LoadStrip(TrayImg, L"TRAYMENU");
  TrayIconImageList.SetSize(16, 16);
  LoadStrip(TrayIconImageList, L"TRAYFRAMES");

  TrayMenu.OwnerDraw = true;
  TrayMenu.Images = &TrayImg;
  // The returned pointers are kept in members, so the menu must not move its items when more are
  // added. The image number is a place in the strip, not in the menu, and -1 goes with the
  // separators.
  auto item = [this](const wchar_t* name, const wchar_t* caption, int image) {
    ui::TMenuItem& mi = TrayMenu.Add(caption);
    mi.Name = name;
    mi.ImageIndex = image;
    return &mi;
  };
  // These captions are provisional; FormCreate replaces them with the skin's texts.
  RestoreMi = item(L"RestoreMi", L"Minimize", 0);
  RestoreMi->Default = true;
  ScipMi = item(L"ScipMi", L"Skip programm", 1);
  ScipMi->Visible = false;
  N3 = item(L"N3", L"-", -1);
  HelpMi = item(L"HelpMi", L"Help", 3);
  AboutMi = item(L"AboutMi", L"About", 2);
  N6 = item(L"N6", L"-", -1);
  CloseMi = item(L"CloseMi", L"Exit", 4);
  TrayMenu.OnDrawItem = [this](ui::TMenuItem& mi, ui::TCanvas& c, const RECT& r, UINT state) {
    TrayMenuDrawItem(*this, mi, c, r, state);
  };
  TrayMenu.OnMeasureItem = [this](ui::TMenuItem& mi, int& w, int& h) { MiMeasureItem(*this, mi, w, h); };
}

void TInstallFm::FormCreate() {
  RunState.Reset();
  NoPreInstall = HasSwitch(L"/nopreinst");
  NoPostInstall = HasSwitch(L"/nopostinst");
  WarningCount = ErrorCount = TotalProgCount = InstalledProgCount = 0;
  HookAppWndProc();
  CreateInstallLists();
  SelectTreeImg.SetSize(22, 22);
  BigImg.SetSize(32, 32);
  SmallImages = SelectTreeImg.Handle();
  BigImages = BigImg.Handle();
  DeferBigIcons = true;
  DeferSmallIcons = true;
  if (!BackSound.empty() && base::FileExists(SkinDir + BackSound)) StartBackgroundMusic(SkinDir + BackSound);
  HideRunOnceWindow();
  InstallCancelled = false;
  StartinstallDelay = 1000;
  const int demo = base::StrToIntDef(GetSwitchValue(L"/demo:"), 0);
  SetDemoStage(*this, demo);
  SetStayOnTop(::StayOnTop);
  PlaceWindow();
  RunState.CurrentSkinset = L"Skinset_" + base::IntToStr(Width()) + L"x" + base::IntToStr(Height());
  ApplySkinset(SkinFileName, RunState.CurrentSkinset);
  SetupHints();
  // Most controls belong to pages not shown at first: they get their windows when shown.
  BeginChildBuild();
  BuildSkinnedUI(*this);
  ApplySkinColors(*this);
  RestoreMi->Caption = RestoreMiCaptionDown;
  ScipMi->Caption = SkipProgramMiCaption;
  HelpMi->Caption = HelpMiCaption;
  AboutMi->Caption = AboutMiCaption;
  CloseMi->Caption = ExitMiCaption;
  ui::Application.SetShowHint(::ShowHint);
  ui::Application.CancelHint();
  if (PEMode) InterfacePlaySound = false;
  SetTestMode(*this, HasSwitch(L"/test"));
  SetDemoStage(*this, demo);
  SetDesignerBorders(*this, HasSwitch(L"/border"));
  RunState.LiveEditEnabled = HasSwitch(L"/liveedit");
  HideAllPages(*this);
  EndChildBuild();
  // Back and Next keep their windows from the start, hidden or not: every
  // page hides or shows them, and what drives the window from outside finds
  // them there as before.
  PrevBt->HandleNeeded();
  NextBt->HandleNeeded();
  StartDelayTimer.SetEnabled(true);
  if (RunState.FullScreen) Movable = false;
}

void TInstallFm::FormShow() { ForceForegroundWindow(Handle()); }

void TInstallFm::PlaceWindow() {
  TWindowBoundsInput in;
  in.w = GetSwitchValue(L"/w:");
  in.h = GetSwitchValue(L"/h:");
  in.l = GetSwitchValue(L"/l:");
  in.t = GetSwitchValue(L"/t:");
  WindowBoundsArgs[0] = in.w;
  WindowBoundsArgs[1] = in.h;
  WindowBoundsArgs[2] = in.l;
  WindowBoundsArgs[3] = in.t;
  in.demoStage = RunState.DemoStage;
  in.interfaceWidth = InterfaceWidth;
  in.interfaceHeight = InterfaceHeight;
  in.interfaceLeft = InterfaceLeft;
  in.interfaceTop = InterfaceTop;
  in.area = ReferenceArea(Handle());
  TWindowBounds b = ComputeWindowBounds(in);
  RunState.FullScreen = b.fullScreen;
  SetBounds(b.left, b.top, b.width, b.height);
}

// The hint font, colours and pauses, the window's opacity and the skinned
// hint window, in the order the hint window reads them.
void TInstallFm::SetupHints() {
  ui::TFont& font = ui::Application.HintFont();
  font.SetName(HintFont.Name);
  font.SetColor(HintFont.Color);
  font.SetSize(HintFont.Size);
  font.SetStyle(HintFont.Style);
  font.SetCharset(204);
  HintTextColor = HintFont.ActiveColor;
  ui::Application.HintColor = HintFont.BackColor;
  // The setting is in seconds and the application wants milliseconds: 5 becomes 5000.
  ui::Application.HintHidePause = static_cast<UINT>(HintHidePause * 1000);
  ui::Application.HintPause = 300;
  ui::Application.HintShortPause = 25;
  // Has to come before SetupHintWindow, which takes over the window's resulting opacity.
  SetupOpacity();
  HintBackColor = NeloHintStyle ? HintFont.ActiveBackColor : ui::clNone;
  SetupHintWindow(BallonHintStyle ? 1 : 0, 3, BallonHintStyle, ui::taLeftJustify, AlphaBlendValue());
}

void TInstallFm::SetupOpacity() {
  // The window stays opaque unless the skin asks for less and a normal desktop is running. A level
  // of 200 gives 200 there, but 255 during system setup or without a taskbar.
  BYTE level = 255;
  if (AlphaBlendLevel < 255 && !IsSystemSetupInProgress() && IsTaskbarPresent()) level = AlphaBlendLevel;
  SetAlphaBlend(level < 255, level);
  ControlAlphaLevel = level;
  DialogAlphaLevel = level;
}

void TInstallFm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (HandleAllocated() && IsWindowVisible(Handle())) Hide();
  RemoveTrayIcon(*this);
  if (!PEMode && IsTaskbarPresent() && ::StayOnTop && RunState.FullScreen) ShowTaskbar(true);
  FreeInstallLists();
  // The lists go with the window: the engine must not keep their handles.
  SmallImages = nullptr;
  BigImages = nullptr;
  DeferBigIcons = false;
  DeferSmallIcons = false;
  ForgetPendingSmallIcons();
  ShowRunOnceWindow();
  StopBackgroundMusic();
  UnhookAppWndProc();
  LogStop(!RebootScheduled);
}

// The application's messages reach AppWndProc before the window's own
// procedure: our layer has no separate application window, the main window
// stands for it (it owns the taskbar button and gets the shell's broadcasts).
void TInstallFm::HookAppWndProc() {
  // A second hook would store AppHookProc as its own old procedure, and passing a message on would
  // then never end.
  if (appHooked_) return;
  // The procedure is replaced as the controls' are (ui/WinControl): Wine's
  // subclass list would cost property look-ups on every message.
  appOldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AppHookProc)));
  appHooked_ = appOldProc_ != nullptr;
}

void TInstallFm::UnhookAppWndProc() {
  if (!appHooked_) return;
  appHooked_ = false;
  // Restored only while our procedure is still the outermost. If another one was set over it,
  // putting the old one back would cut that one off; AppHookProc then stays in the chain and just
  // passes messages on, which is why appOldProc_ is kept.
  if (HandleAllocated() &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Handle(), GWLP_WNDPROC)) == AppHookProc)
    SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(appOldProc_));
}

LRESULT TInstallFm::CallOldAppWndProc(UINT msg, WPARAM w, LPARAM l) {
  return CallWindowProcW(appOldProc_, Handle(), msg, w, l);
}

LRESULT CALLBACK TInstallFm::AppHookProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  // The window's object, as our window class keeps it.
  auto* form =
      static_cast<TInstallFm*>(reinterpret_cast<ui::TWinControl*>(GetWindowLongPtrW(wnd, GWLP_USERDATA)));
  // Without a form, or with the hook switched off, the message goes to the saved procedure, or to
  // the window class's own when none was saved.
  if (!form || !form->appHooked_) {
    WNDPROC old = form && form->appOldProc_ ? form->appOldProc_
                                            : reinterpret_cast<WNDPROC>(GetClassLongPtrW(wnd, GCLP_WNDPROC));
    return CallWindowProcW(old, wnd, msg, w, l);
  }
  // This is the last message a window receives, so the hook is taken off before the old procedure
  // handles it.
  if (msg == WM_NCDESTROY) {
    WNDPROC old = form->appOldProc_;
    form->UnhookAppWndProc();
    return CallWindowProcW(old, wnd, msg, w, l);
  }
  // An exception must not escape through the system's call into this procedure; it is reported
  // here and the message is answered with 0.
  try {
    return AppWndProc(*form, msg, w, l);
  } catch (...) {
    ui::Application.HandleException();
    return 0;
  }
}

}  // namespace installer
