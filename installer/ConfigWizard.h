#pragma once
// The configuration wizard ("/config"): an administrator picks a preset and
// programs with the main window's tree and writes an answers file for a later
// unattended run, or a reduced distribution that holds only the chosen
// programs. Its rules (pages, buttons, size, layout, the targets it refuses)
// are plain routines; the window TSelectFm applies them.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/CoolCheckListBox.h"
#include "controls/CoolImage.h"
#include "controls/CoolTreeView.h"
#include "installer/SelectTree.h"
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"

namespace installer {

// The value is also the number of the page shown.
enum TConfigState : uint8_t {
  csStartup = 0,
  csSelectPreset = 1,
  csSelectProg = 2,
  csPrepare = 3,
  csCopyProg = 4,
  csDone = 5,
  csNone = 6
};
constexpr int ConfigPageCount = 6;

// The wizard's exit code when it refused its target folder or could not
// write or copy what it was asked to.
constexpr int ConfigWriteFailedExitCode = 11;

constexpr int WizardMinClientWidth = 482;
constexpr int WizardMinClientHeight = 372;
constexpr int WizardDesignClientWidth = 579;
constexpr int WizardDesignClientHeight = 482;

// ---- the rules ----

// What the navigation buttons show on a page.
struct TWizardButtons {
  bool PrevVisible = true;
  bool PrevEnabled = false;
  bool NextEnabled = false;
  bool NextSaves = false;       // Next reads the save caption
  bool CancelFinishes = false;  // Cancel reads the finish caption
};
TWizardButtons WizardButtonsFor(TConfigState state, bool shortMode, bool presetsEnabled, int selectedCount);

// The first page: the welcome page, or in the short mode the presets (when
// in use) or the programs.
TConfigState FirstWizardPage(bool shortMode, bool presetsEnabled);
// Where Back and Next lead; the short mode has no welcome page and skips
// the preset page without presets.
TConfigState PrevWizardPage(TConfigState state, bool shortMode, bool presetsEnabled);
TConfigState NextWizardPage(TConfigState state);

// Size and place from the texts of "w:", "h:", "l:" and "t:" on a screen of
// screenW x screenH; without a size the window keeps its own and is centred.
RECT ComputeWizardBounds(const std::wstring& w, const std::wstring& h, const std::wstring& l,
                         const std::wstring& t, int width, int height, int screenW, int screenH);

// The value of a size switch: the first parameter that begins with the
// switch, with or without its slash ("/dest:C:\x" holds "t:" but is no top).
std::wstring WizardSwitchValue(const std::wstring& name);

// Where the controls stand in a client area of the given size.
struct TWizardLayout {
  RECT TopLogo, ModeLabel, TopLine, BottomLine;
  RECT Help, Prev, Next, Cancel;
  RECT Page;                                  // every page but the welcome page
  RECT WelcomePage;                           // below the top band, down to the bottom line
  RECT WizardImage, WelcomeLabel;             // in the welcome page
  RECT Presets;                               // in the page
  RECT Tree, FastSelect, HelpMemo, SellMemo;  // in the page
  RECT LogMemo, PowerOff;                     // in the page
  RECT CopyLabel, FinishLabel;                // in the page
};
TWizardLayout WizardLayout(int clientW, int clientH);

// The folders and files a save must not touch: the configuration set, the
// installer's folder, the skin folder and the programs' source root.
struct TWizardSources {
  std::wstring ConfigFile;
  std::wstring ProgramDir;
  std::wstring SkinDir;
  std::wstring SourceRoot;
};
// Empty when the target may be written; otherwise why not. cfgDir and
// destDir are expanded already; at most one of them is used.
std::wstring RefusedTargetReason(const std::wstring& cfgDir, const std::wstring& destDir,
                                 const TWizardSources& src);

// The finish page's text: the page's own text, or the failures, then the
// files and folders written. Without a failure nor a file, the page's text.
std::wstring WizardFinishText(const std::wstring& done, const std::vector<std::wstring>& failures,
                              const std::vector<std::wstring>& written);

// The help text of a page: the Windows setup, reduced-distribution or
// answers texts.
std::wstring WizardHelpText(int page, bool peMode, bool reducedMode);
// The counts line of the program page.
std::wstring SelectionCountsText(int selected, int visible, int selectedGroups, int visibleGroups);
// The node description the program page shows (programs with ExtendInfo get
// their notes and links); "|" becomes a line break.
std::wstring NodeDescription(const TInstallGroup* group, const TInstallItem* item);

// ---- the window ----

class TSelectFm : public ui::TForm {
 public:
  TSelectFm();
  ~TSelectFm() override;

  void FormCreate();
  void FormShow();
  void SetConfigState(TConfigState State);
  // Writes the results; answers false (the failure reported) when any part
  // could not be written or copied.
  bool SaveConfiguration();

  void PrevBtClick();
  void NextBtClick();
  void CancelBtClick();
  void HelpBtClick();
  void LogoImageClick();
  void FastSelectClick();
  void SelectProgTreeChange(HTREEITEM node);

  std::wstring IniName, CfgDir, DestDir, SourceDir;
  TConfigState CurrentState = csNone;
  bool Moving = false;
  int OldLeft = 0, OldTop = 0;
  bool SaveOk = false;
  bool ShortMode = false;
  bool ReducedMode() const { return !DestDir.empty(); }

  // Design-time parts. The form owns them.
  ui::TImageList SelectTreeImg, SelectTreeStateImg;
  std::unique_ptr<ui::TPanel> TopPanel;  // the white band behind the logo
  std::unique_ptr<controls::TCoolImage> TopLogoImage, WizardImage;
  std::unique_ptr<ui::TLabel> ModeLabel, WelcomeLabel, CopyLabel, FinishLabel;
  std::unique_ptr<ui::TBevel> TopLine, BottomLine;
  std::unique_ptr<ui::TPanel> Pages[ConfigPageCount];
  std::unique_ptr<controls::TCoolCheckListBox> PresetsCheckList;
  std::unique_ptr<ui::TRadioGroup> FastSelect;
  std::unique_ptr<controls::TCoolTreeView> SelectProgTree;
  std::unique_ptr<ui::TMemo> HelpMemo, SellMemo, LogMemo;
  std::unique_ptr<ui::TCheckBox> PowerOffCb;
  std::unique_ptr<ui::TButton> PrevBt, NextBt, CancelBt, HelpBt;
  // The tree's and the preset list's behaviour, shared with the main window.
  std::unique_ptr<TSelectTree> SelectTree;

 protected:
  void CreateParams(ui::TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  void CreateControls();
  void CreatePages();
  void CreateButtons();
  void LoadPictures();
  void SetupHints();
  void ApplyTexts();
  bool LoadConfiguration();
  void InitPresets();
  void SelectionChanged();
  void UpdateButtons();
  void UpdateCounts();
  void LayoutControls();
  void TopLogoImageMouseDown(int x, int y);
  void TopLogoImageMouseMove(int x, int y);
  void TopLogoImageMouseUp(int x, int y);
  bool RefuseTargets();
  void ReportSaveFailure(const std::wstring& what);
  bool SaveAnswersTo(const std::wstring& file);
  bool SaveToCfgDir(const std::wstring& dir);
  bool SaveToDestDir(const std::wstring& dir);

  bool fastSelecting_ = false;
  bool laidOut_ = false;
  std::vector<std::wstring> failures_;
  std::vector<std::wstring> written_;  // what the last save wrote, for the finish page
};

// Runs the wizard as the process's main window; its exit code stays in ExitCode.
void RunConfigWizard();

}  // namespace installer
