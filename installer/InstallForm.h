#pragma once
// The main installation window: its design-time parts (timers, image lists,
// the tray menu, the hidden menu band picture), the run-time controls the
// skin builds, and its creation and destruction.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/CoolButton.h"
#include "controls/ShadowLabel.h"
#include "controls/UrlLabel.h"
#include "installer/StageMachine.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/PopupMenu.h"
#include "ui/Timer.h"

// Process-wide values set by the window's creation.
extern int DemoStage;
extern bool LiveEditEnabled;
extern bool FullScreen;  // the window covers the whole reference area
extern std::wstring CurrentSkinset;
extern bool StateRestored;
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

  // Run-time controls made from the skin; null until they are built.
  std::unique_ptr<ui::TImage> BkgrWallpapers;
  std::unique_ptr<TUrlLabel> CopyRightLabel;
  std::unique_ptr<TShadowLabel> TestModeLabel;
  std::unique_ptr<TShadowLabel> TimerCaption;
  std::unique_ptr<TShadowLabel> TimerMsg;
  std::unique_ptr<TCoolButton> ScipBt;
  std::unique_ptr<TCoolButton> CloseBt;
  std::unique_ptr<TCoolButton> HelpBt;
  std::unique_ptr<TCoolButton> TrayBt;

  TInstallState InstallState = isStartup;
  int StartinstallDelay = 0;  // hundredths of a second
  BYTE TrayStage = 0;
  int HelpIndex = 0;
  bool Moving = false;
  int OldLeft = 0, OldTop = 0;

  // The tray icon exists; the user put the window into the tray.
  bool TrayIconShown = false;
  bool InTray = false;
  UINT TaskbarCreatedMsg = 0;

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
  static LRESULT CALLBACK AppSubclassProc(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR ref);

  bool appHooked_ = false;
  bool destroyed_ = false;
};

// The one main window of the process; null outside its lifetime. Not owned.
extern TInstallFm* InstallFm;
