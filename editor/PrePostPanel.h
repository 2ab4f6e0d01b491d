#pragma once
// The controls of the pre-install and post-install page: what the installer
// does before and after the programs, the action at the end, and the three
// user buttons, in six collapsible boxes of a scroll box.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "editor/CommandListGrid.h"
#include "editor/PageKit.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/ScrollBox.h"

namespace editor {

// The controls of [Preinstall] or [Postinstall]: the two boxes are built alike.
struct TInstallStepControls {
  TPageBox Box;
  ui::TEdit FolderEdit, BeforeRegEdit, AfterRegEdit, ScreenShotEd;
  ui::TButton FolderEditBt, BeforeRegEditBt, AfterRegEditBt, ScreenShotEdBt, ScreenShotEdPrevBt;
  ui::TCheckBox MinToTrayCb, RunAsNative64bitAppCb;
  TCommandListGrid CommandEdit;
};

struct TUserButtonControls {
  TPageBox Box;
  ui::TEdit CaptionEdit, HintEdit, FolderEdit, CommandEdit, ViewTextEdit;
  ui::TButton FolderEditBt, CommandEditBt, ViewTextEditBt;
  ui::TCheckBox VisibleCb;
};

class TPrePostPanel : public ui::TScrollBox {
 public:
  TPrePostPanel();

  void Fill();
  // Always true: every value of the page is taken as it stands.
  bool Store();
  std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> CollapsibleBoxes();
  std::vector<ui::TEdit*> MenuEdits();

  TInstallStepControls Pre, Post;
  TPageBox FinishActionGb;
  ui::TRadioButton CloseProgRb, RebootRb, PowerOffBt;
  // Buttons 1 to 3 at [0] to [2].
  std::array<TUserButtonControls, 3> UserButtons;

  TPageBox& PreInstallGb = Pre.Box;
  TPageBox& PostInstallGb = Post.Box;
  TCommandListGrid& PreInstallCommandEdit = Pre.CommandEdit;
  TCommandListGrid& PostInstallCommandEdit = Post.CommandEdit;

  void UserButtonFolderEditBtClick(int n);
  void UserButtonCommandEditBtClick(int n);
  void UserButtonViewTextEditBtClick(int n);

 private:
  void CreateStep(TInstallStepControls& s, const wchar_t* caption, const wchar_t* runAs64Caption);
  void CreateFinish();
  void CreateUserButton(int n);
  int EditRow(TPageBox& box, const std::wstring& label, ui::TEdit& edit, int x, int y, ui::TButton* browse,
              ui::TButton* view, int rightMargin);
  TPageLabels labels_;
};

}  // namespace editor
