#pragma once
// A list of commands in a drawn grid ("№" and the command), edited in place,
// with the buttons that add, delete, edit and move entries. The grid works
// on the list it is given at once; nothing needs storing afterwards.
#include <functional>
#include <string>

#include "base/StringList.h"
#include "ui/Button.h"
#include "ui/DrawGrid.h"
#include "ui/Panel.h"

namespace editor {

class TCommandListGrid : public ui::TPanel {
 public:
  TCommandListGrid();
  ui::TDrawGrid Grid;
  ui::TButton AddBt, DelBt, EditBt, UpBt, DownBt;

  // The list shown (null shows none); the grid starts on its first row.
  void SetList(base::TStringList* list);
  base::TStringList* List() const { return list_; }  // not owned
  // Rows, enabled states and editing for the list as it is now.
  void Setup();

  void AddBtClick();
  void DelBtClick();
  void UpBtClick();
  void DownBtClick();
  void EditBtClick();

  // The program folder the commands run in (for the command editor).
  std::function<std::wstring()> Folder;

 protected:
  void AlignControls() override;

 private:
  void DrawCell(int col, int row, const RECT& rect);
  bool HasEntry(int row) const;
  base::TStringList* list_ = nullptr;
};

}  // namespace editor
