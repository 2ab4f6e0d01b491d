#pragma once
// The controls of the presets page: the presets in a drawn grid (number,
// default mark, name, description) that works on the model at once, and the
// switch of the installer's preset page.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/PageKit.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DrawGrid.h"
#include "ui/ScrollBox.h"

namespace editor {

class TPresetsPanel : public ui::TScrollBox {
 public:
  TPresetsPanel();

  void Fill();
  // Always true: EnablePresetsPage is the only value left to store.
  bool Store();
  std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> CollapsibleBoxes();

  TPageBox PresetGb, PresetPageGb;
  ui::TDrawGrid PresetsEdit;
  ui::TButton PresetsEditAddBt, PresetsEditDelBt, PresetsEditUpBt, PresetsEditDownBt, PresetsEditEditBt;
  ui::TCheckBox PresetPageEnableCb;

  void PresetsEditAddBtClick();
  void PresetsEditDelBtClick();
  void PresetsEditUpBtClick();
  void PresetsEditDownBtClick();
  void PresetsEditEditBtClick();
  // Makes the preset of the row the default one.
  void MarkDefault(int row);

  // Tells the author why a preset cannot be added (a message dialog unless set).
  std::function<void(const std::wstring&)> OnRefused;

 protected:
  void AlignControls() override;

 private:
  void PresetsEditDrawCell(int col, int row, const RECT& rect);
  void PresetsEditSelectCell(int col, int row);
  void Setup();
  void FitColumns();
  bool HasPreset(int row) const;
};

}  // namespace editor
