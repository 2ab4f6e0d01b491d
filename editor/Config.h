#pragma once
// The editor's wizard window: seven pages walked with Back and Next over the
// engine's process-wide model, and the editor's settings file.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/Banner.h"
#include "editor/EditExtendetMenu.h"
#include "editor/EditorSettings.h"
#include "editor/WizardNotebook.h"
#include "engine/InstallProc.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace editor {

class TProjectPage;
class THeaderPage;
class TPrePostPage;
class TGroupsPage;
class TPresetsPage;
class TProgramsPage;
class TSavePage;

// The configuration set being edited (full path).
extern std::wstring ProjectFileName;
// A project was created or loaded and neither saved nor discarded since.
extern bool ProjectOpen;
// Set while the window copies values between the model and its controls;
// change handlers that write into the model do nothing then.
extern bool FillingControls;
extern std::wstring LastProject;
extern std::wstring LastRootDir;

constexpr int WizardPageCount = 7;

class TQuenbyFm : public ui::TForm {
 public:
  TQuenbyFm();
  ~TQuenbyFm() override;

  TBanner Banner;
  TWizardNotebook WizardNb;
  ui::TPanel ButtonPanel;
  ui::TLabel PrgVerShadowLb, PrgVerLb;
  ui::TButton PrevBt, NextBt, CancelBt;
  ui::TImageList SelectTreeImg{16, 20};
  ui::TImageList BigTreeImg{32, 32};
  ui::TImageList SelectTreeStateImg{21, 17};
  TEditExtendetMenu EditExtendetMenu;

  std::unique_ptr<TProjectPage> ProjectPage;
  std::unique_ptr<THeaderPage> HeaderPage;
  std::unique_ptr<TPrePostPage> PrePostPage;
  std::unique_ptr<TGroupsPage> GroupsPage;
  std::unique_ptr<TPresetsPage> PresetsPage;
  std::unique_ptr<TProgramsPage> ProgramsPage;
  std::unique_ptr<TSavePage> SavePage;

  PInstallItem CurrInstallItem = nullptr;    // not owned: the program shown on the programs page
  PInstallGroup CurrInstallGroup = nullptr;  // not owned: the group shown on the groups page
  // A page change runs: further Back and Next clicks are ignored, Cancel waits.
  bool BlockControl = false;

  // Shows the window, maximised when it was closed so.
  void ShowWindowState();

  void NextBtClick();
  void PrevBtClick();
  void CancelBtClick();
  // True when the move may happen; from page 6 to 7 the target may become 0.
  bool ChangeWizardPage(int from, int& to);
  void WizardNbPageChanged();
  void FormCloseQuery(bool& canClose);
  bool LoadProject(const std::wstring& fileName);

  // The collapsible boxes of a page join the settings file under their names
  // (those of CollapsibleBoxNames): their states are set from the file at
  // start and taken into it when the window closes. A box that no page
  // registers keeps the state the file held.
  void RegisterCollapsibleBoxes(const std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>>& boxes);
  // Writes the settings file (done once, when the window goes).
  void FormDestroy();
  const TEditorSettings& Settings() const { return settings_; }

 protected:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void AlignControls() override;

 private:
  void CreateControls();
  void CreatePages();
  void FormCreate();
  void PlaceInWorkArea();
  void LoadTreeImages();
  void ReadSettings();
  void CaptureWindowState();
  void OpenOrCreateProject();
  bool FinishProject(int& to);
  bool SaveProjectTo(const std::wstring& fileName);
  void ReturnToFirstPage();

  TEditorSettings settings_;
  std::array<ui::TCollapsibleGroupBox*, CollapsibleBoxCount> boxes_{};  // not owned: the pages' boxes
  bool settingsWritten_ = false;
};

}  // namespace editor
