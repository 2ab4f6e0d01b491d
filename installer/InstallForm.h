#pragma once
// The main installation window: its design-time parts (timers, image lists,
// the tray menu, the hidden menu band picture), the run-time controls the
// skin builds, and its creation and destruction.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/CheckLabel.h"
#include "controls/CoolButton.h"
#include "controls/CoolCheckListBox.h"
#include "controls/CoolImage.h"
#include "controls/CoolTreeView.h"
#include "controls/IconImage.h"
#include "controls/MyProgress.h"
#include "controls/ProgressImage.h"
#include "controls/ShadowLabel.h"
#include "controls/SmartMemo.h"
#include "controls/UrlLabel.h"
#include "installer/LiveDesignerSeam.h"
#include "installer/LogViewFill.h"
#include "installer/RunState.h"
#include "installer/SelectTree.h"
#include "installer/StageMachine.h"
#include "installer/TrayIcon.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/PopupMenu.h"
#include "ui/Timer.h"

namespace installer {

// The exit code the windows set; the program ends with it.
extern int ExitCode;

// The tray icon's identifier and callback message.
constexpr UINT TrayIconId = 2366;
constexpr UINT TrayCallbackMsg = WM_USER + 0x325;

class TInstallFm : public ui::TForm {
 public:
  TInstallFm();
  ~TInstallFm() override;

  void FormCreate();
  // Runs once: at the end of the session it runs before the destructor.
  void FormDestroy();
  void FormShow();

  // Design-time parts.
  ui::TTimer StartDelayTimer;
  ui::TTimer StartDefautInstallTimer;
  ui::TTimer TrayTimer;
  ui::TTimer RebootTimer;
  // Fills the finish page's log view.
  TLogViewFill LogViewFill;
  ui::TImageList SelectTreeImg;
  ui::TImageList SelectTreeStateImg;
  ui::TImageList BigImg;
  ui::TImageList TrayImg;
  ui::TImageList TrayIconImageList;
  ui::TPopupMenu TrayMenu;
  // Items of TrayMenu, which owns them.
  ui::TMenuItem* RestoreMi = nullptr;
  ui::TMenuItem* ScipMi = nullptr;
  ui::TMenuItem* N3 = nullptr;
  ui::TMenuItem* HelpMi = nullptr;
  ui::TMenuItem* AboutMi = nullptr;
  ui::TMenuItem* N6 = nullptr;
  ui::TMenuItem* CloseMi = nullptr;
  std::unique_ptr<ui::TImage> LeftMargin;

  // Run-time controls made from the skin; null until they are built. The
  // window is their parent; the members own them.
  std::unique_ptr<ui::TImage> BkgrWallpapers;
  std::unique_ptr<controls::TCoolImage> MyLogo, BigLogo, ScrShot;
  // The picture file ScrShot shows; empty when it shows none.
  std::wstring ScrShotFile;
  std::unique_ptr<controls::TIconImage> ItemImage;
  std::unique_ptr<controls::TUrlLabel> CopyRightLabel;
  std::unique_ptr<controls::TCheckLabel> LeftLabels[5];
  std::unique_ptr<controls::TShadowLabel> TimerCaption, TimerMsg, TestModeLabel, LoadingLabel, AllLabel,
      GrpLabel, MemoLabel1, MemoLabel2, CaptionLabel, WelcomeDeskriptionLabel, WelcomeSystemInfoLabel,
      WelcomeSystemInfoLabel2, LicenseDeskriptionLabel, PresetsDeskriptionLabel, SelectProgDeskriptionLabel,
      PrepareDeskriptionLabel, PreInstallDeskriptionLabel, InstallDeskriptionLabel,
      PostInstallDeskriptionLabel, RebootDeskriptionLabel, FinishDeskriptionLabel, FastSelectLabel,
      RebootMsgLabel;
  std::unique_ptr<controls::TMyProgress> LoadingImg, AllPrBar, GrpPrBar, RebootPrBar;
  std::unique_ptr<controls::TProgressImage> ProgressImg;
  std::unique_ptr<controls::TCoolCheckListBox> PresetCheckList;
  std::unique_ptr<controls::TCoolTreeView> SelectProgTree;
  std::unique_ptr<controls::TSmartMemo> ReadMeMemo, LicenseMemo, SelectProgMemo, FinishLogMemo;
  // UserFuncButton[1] to [3]; [0] stays empty.
  std::unique_ptr<controls::TCoolButton> UserFuncButton[4];
  std::unique_ptr<controls::TCoolButton> CollapseBt, ExpandBt, PrevBt, NextBt, LicConfirmBt, FinishBt,
      CloseBt, HelpBt, TrayBt, CheckAllBt, CheckNoneBt, CheckDefBt, CheckRebootBt, CheckPoweroffBt,
      CheckCloseBt, NoRebootBt, ScipBt;
  std::unique_ptr<TLiveDesinger> LiveDesinger;
  // The tree's and the preset list's behaviour; goes before the controls it uses.
  std::unique_ptr<TSelectTree> SelectTree;

  TInstallState InstallState = isStartup;
  TInstallRunState RunState;
  int StartinstallDelay = 0;  // hundredths of a second
  int HelpIndex = 0;
  TTrayState Tray;
  TWindowDrag Drag;

  // Passes a message to the procedure the window had before AppWndProc.
  LRESULT CallOldAppWndProc(UINT msg, WPARAM w, LPARAM l);

 protected:
  // FormWndProc: every message of the window passes here first.
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  friend LRESULT AppWndProc(TInstallFm& form, UINT msg, WPARAM w, LPARAM l);
  void CreateDesignParts();
  void PlaceWindow();
  void SetupHints();
  void SetupOpacity();
  void HookAppWndProc();
  void UnhookAppWndProc();
  static LRESULT CALLBACK AppHookProc(HWND wnd, UINT msg, WPARAM w, LPARAM l);

  bool appHooked_ = false;
  WNDPROC appOldProc_ = nullptr;  // the window's procedure before AppWndProc
  bool destroyed_ = false;
};

// The one main window of the process; null outside its lifetime. Not owned.
extern TInstallFm* InstallFm;

}  // namespace installer
