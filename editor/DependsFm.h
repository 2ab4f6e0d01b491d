#pragma once
// The dependency editor: for one program, the programs it needs (all of
// them, or any one) and the programs it excludes, moved between list boxes.
#include <windows.h>

#include "editor/DependsEdit.h"
#include "editor/DialogForm.h"
#include "engine/InstallProc.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"

namespace editor {

class TDependsFm : public ui::TForm {
 public:
  explicit TDependsFm(HWND owner);

  ui::TButton OkBt, CancelBt;
  ui::TPanel Bevel1;
  ui::TListBox AllPrgListBox, DependsPrgListBox, ExcludePrgListBox;
  ui::TLabel Label1, Label2, Label3;
  ui::TButton DepAddBt, DepRemBt, ExclRemBt, ExclAddBt, DepOrAddBt, DepOrRemBt;
  ui::TLabel Label4;
  ui::TListBox DependsOrPrgListBox;
  TItemNameLabel ItemNameLb;

  // The lists the boxes show; the buttons move entries here.
  TDependsLists Lists;
  void ShowLists();

  void DepAddBtClick() { AddTo(Lists.Depends); }
  void DepOrAddBtClick() { AddTo(Lists.DependsOr); }
  void ExclAddBtClick() { AddTo(Lists.Exclude); }
  void DepRemBtClick() { RemoveFrom(Lists.Depends); }
  void DepOrRemBtClick() { RemoveFrom(Lists.DependsOr); }
  void ExclRemBtClick() { RemoveFrom(Lists.Exclude); }

 private:
  void AddTo(TDependsList& target);
  void RemoveFrom(TDependsList& source);
  void TakeSelections();
};

// Shows the editor for the program; on OK its three lists take the boxes'
// numbers in their order and the answer is true. Cancel changes nothing.
bool EditDepends(HWND owner, TInstallItem& item);

}  // namespace editor
