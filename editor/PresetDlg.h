#pragma once
// The preset grid: for one program, the presets it is visible in and those
// it is selected in by default, as two columns of round marks.
#include <windows.h>

#include <string>

#include "editor/DialogForm.h"
#include "ui/DrawGrid.h"
#include "ui/Panel.h"

namespace editor {

class TPresetFm : public ui::TForm {
 public:
  explicit TPresetFm(HWND owner);

  ui::TPanel Bevel1;
  ui::TButton OkBt, CancelBt;
  ui::TLabel Label1;
  ui::TButton SetVisAllBt, ReSetVisAllBt, ReSetSellAlBt, SellAllBt;
  ui::TLabel Label4, Label5;
  ui::TDrawGrid PresetsEdit;

  // Sets written ";" + each member + ";", ";" alone being empty.
  std::wstring VisibleInPresetStr;
  std::wstring SelectedInPresetStr;

  void PresetsEditDblClick();
  void PresetsEditDrawCell(int col, int row, const RECT& rect);
  void SetVisAllBtClick();
  void SellAllBtClick();
  void ReSetVisAllBtClick();
  void ReSetSellAlBtClick();

 private:
  void Changed();
};

// Shows the grid for the program captioned itemCaption over the two texts of
// the programs page (the sets without their opening ";"); on OK both texts
// take the grid's sets and the answer is true.
bool EditPresets(HWND owner, const std::wstring& itemCaption, std::wstring& visibleInPresets,
                 std::wstring& presets);

}  // namespace editor
