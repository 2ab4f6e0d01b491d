#pragma once
// The controls of the programs page: every group and its programs in a
// tree on the left, the buttons that add, copy, delete and move programs,
// and on the right the properties of the program selected, in six
// collapsible boxes of a scroll box. The tree shows every group, also one
// without programs, so that it can take its first.
#include <string>
#include <utility>
#include <vector>

#include "base/GdiHandle.h"
#include "editor/CommandListGrid.h"
#include "editor/PageKit.h"
#include "engine/InstallProc.h"
#include "engine/SoftwareTree.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/ScrollBox.h"
#include "ui/TreeView.h"
#include "ui/UpDown.h"

namespace editor {

// The tree as the page wants it: whole rows selected, no tooltips.
class TProgramTreeView : public ui::TTreeView {
 public:
  TProgramTreeView();

 protected:
  void CreateParams(ui::TCreateParams& p) override;
};

class TProgramsPanel : public ui::TPanel {
 public:
  // The program shown lives in current when one is given (the window's own
  // field), otherwise in the panel.
  explicit TProgramsPanel(PInstallItem* current = nullptr);

  // The tree's pictures (not owned): programs' icons and the state strip.
  void SetTreeImages(ui::TImageList* images, ui::TImageList* stateImages);
  // Builds the tree from the model and shows no program.
  void FillProgramsPage();
  // Stores the program shown and lets go of the tree's nodes.
  void LeavePage();

  std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> CollapsibleBoxes();
  std::vector<ui::TEdit*> MenuEdits();

  TPlainPageBox PrgItemViewGb;
  TProgramTreeView SelectProgTree;
  ui::TPanel PrgItemEditPanel;
  ui::TButton PrgUpBt, PrgDownBt, PrgAddBt, PrgDeleteBt, PrgCopyBt;
  TPlainPageBox PrgBox;
  ui::TLabel GroupWarningLabel;
  ui::TScrollBox PrgScrollBox;

  TPageBox PrgItemPropGb;
  ui::TComboBox GroupCb2;
  ui::TEdit PrgNameEd;
  ui::TMemo PrgDiskrEd;
  ui::TEdit PrgFolderEd;
  ui::TButton PrgFolderEdBt;
  ui::TCheckBox PrgDefaultCb, PrgFixedCb, PrgVisibleCb;
  ui::TEdit PrgPresetEd;
  ui::TButton PrgPresetEdBt;
  ui::TEdit PrgVisibleInPresetEd;

  TPageBox PrgItemExtPropGb;
  ui::TEdit PrgPublisherEdit, PrgPublisherURLEdit;
  ui::TPanel IconPanel;
  ui::TImage IconImage;
  ui::TEdit IconFileEd;
  ui::TButton IconFileEdBt;
  ui::TEdit IconNumEd;
  ui::TUpDown IconNumEdUpDown;
  ui::TEdit PrgScreenShotEd;
  ui::TButton PrgScreenShotEdBt, PrgScreenShotEdPrevBt;
  ui::TEdit PrgNfotEd;
  ui::TButton PrgNfotEdBt, PrgNfotEdPrevBt;

  TPageBox PrgItemExDpGb;
  ui::TEdit PrgDependsEd, PrgOrDependsEd, PrgExcludeEd;
  ui::TButton PrgDependsEdBt;

  TPageBox PrgItemCommandGb;
  TCommandListGrid PrgCommandEdit;
  ui::TEdit PrgKillWaitEd;
  ui::TUpDown UpDown3;
  ui::TCheckBox PrgRebootCb, PrgMinToTrayCb, RunAsNative64bitAppCb;

  TPageBox PrgItemRegGb;
  ui::TEdit PreRegEd;
  ui::TButton PreRegEditBt;
  ui::TEdit PostRegEd;
  ui::TButton PostRegEditBt;

  TPageBox PrgItemCheckTagGb;
  ui::TEdit CheckTagFileEd;
  ui::TButton CheckTagFileEdCb;
  ui::TComboBox CheckBitsCb;
  ui::TEdit CheckMinWinVerEd, CheckMaxWinVerEd;
  ui::TButton CheckWinVerEdBt;

  // The program shown (not owned); none when a group or nothing is selected.
  PInstallItem& CurrInstallItem;

  void ShowItemProperties(PInstallItem item);
  void StoreItemProperties(PInstallItem item);

  void SelectProgTreeChanging();
  void SelectProgTreeChange(HTREEITEM node);
  // False refuses the request.
  bool SelectProgTreeExpanding(HTREEITEM node, bool collapse);
  void SelectProgTreeExpanded(HTREEITEM node);

  void PrgAddBtClick();
  void PrgCopyBtClick();
  void PrgDeleteBtClick();
  void PrgUpBtClick();
  void PrgDownBtClick();

  void PrgNameEdChange(ui::TEdit& changed);
  void PrgDefaultCbClick();
  void GroupCb2Select();

  void PrgFolderEdBtClick();
  void PrgNfotEdBtClick();
  void PrgNfotEdPrevBtClick();
  void PrgScreenShotEdBtClick();
  void PrgScreenShotEdPrevBtClick();
  void PreRegEditBtClick();
  void PostRegEditBtClick();
  void CheckTagFileEdCbClick();
  void PrgPresetEdBtClick();
  void PrgDependsEdBtClick();
  void CheckWinVerEdBtClick();
  void IconFileEdBtClick();

  // The tree's nodes as the model's tree routines walk them.
  TSoftwareTree Tree() { return TSoftwareTree(SelectProgTree.Handle()); }

 protected:
  void AlignControls() override;

 private:
  void CreateTreeSide();
  void CreateGeneralBox();
  void CreateExtraBox();
  void CreateLinksBox();
  void CreateCommandsBox();
  void CreateRegistryBox();
  void CreateConditionsBox();
  TPageBox& NewBox(TPageBox& box, const wchar_t* caption, int height);
  int EditRow(TPageBox& box, const std::wstring& label, ui::TEdit& edit, int y, ui::TButton* browse,
              ui::TButton* view);

  LRESULT TreeNotify(NMHDR& h, bool& handled);
  void AddMissingGroupNodes();
  HTREEITEM InsertProgramNode(PInstallItem item, HTREEITEM after);
  // Puts the program's node at its place in its group's list, selected
  // when it was, without the page seeing a change of selection.
  void PlaceProgramNode(PInstallItem item);
  void PaintProgramNode(PInstallItem item);
  void ShowPageState(bool programShown);
  void PlaceNewProgram(PInstallGroup group, PInstallItem reference, std::unique_ptr<TInstallItem> item);
  void ShowItemIcon(PInstallItem item);
  void ApplyIcon(PInstallItem item, const std::wstring& iconFile, int iconNumber);
  void ShowLinks(const TInstallItem& item);
  void ShowConditions(const TInstallItem& item);
  void MoveSelected(int delta);

  PInstallItem ownCurrent_ = nullptr;
  // Set while the page moves nodes itself: the tree's selection events then
  // change nothing.
  bool quiet_ = false;
  bool filling_ = false;
  // A program moved to another group while the selection was leaving it:
  // its node follows once the selection has moved.
  PInstallItem pendingNodeMove_ = nullptr;
  // The node whose last fold or unfold was refused, and its state before.
  HTREEITEM refusedNode_ = nullptr;
  bool refusedExpanded_ = false;
  ui::TImageList* stateImages_ = nullptr;  // not owned
  base::TIconHandle shownIcon_;            // the big icon IconImage draws
  TPageLabels labels_;
};

}  // namespace editor
