#pragma once
// The rules of the header, pre/post-install, groups and presets pages that
// need no control: text conversions, the shape of a list grid, and the list
// operations behind its buttons.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/StringList.h"
#include "engine/InstallProc.h"

namespace editor {

// A value that the set keeps on one line holds "|" where the author sees a
// line break.
std::wstring BarsToLines(std::wstring_view text);
std::wstring LinesToBars(std::wstring_view text);

// The edit's text read as a whole number; 0 when it is not one.
int TimerFromText(const std::wstring& text);

// What a grid over a list of count entries looks like: one header row and a
// row per entry; an empty list keeps one empty row, and then the grid, its
// in-place editing and its Delete, Edit, Up and Down buttons are off.
struct TListGridShape {
  int RowCount;
  bool Enabled;
};
TListGridShape ListGridShape(int count);

// The command list operations; rows count from 1 and each returns the
// current row afterwards.
// An empty entry directly after the current row's (the first entry of an empty list).
int AddCommand(base::TStringList& list, int currentRow);
// The current row's entry goes; the row stays unless it was the last one.
int DeleteCommand(base::TStringList& list, int currentRow);

inline int ListSize(const base::TStringList& list) { return list.Count(); }
template <class T>
int ListSize(const std::vector<T>& list) {
  return static_cast<int>(list.size());
}

// The entry of the row changes places with its neighbour; nothing on the
// first row (up) or the last entry (down).
template <class TList>
int MoveRowUp(TList& list, int row) {
  if (row <= 1 || row > ListSize(list)) return row;
  std::swap(list[row - 1], list[row - 2]);
  return row - 1;
}
template <class TList>
int MoveRowDown(TList& list, int row) {
  if (row < 1 || row >= ListSize(list)) return row;
  std::swap(list[row - 1], list[row]);
  return row + 1;
}

// The kind images of a group: 0 normal, 1 expanded, 2 expanded and fixed.
int GroupKindImage(const TInstallGroup& group);
// The list item selected after deleting item index, the list now holding
// countLeft items: the one before it, the first when the first went, -1 when
// none is left.
int SelectionAfterDelete(int index, int countLeft);
// Exchanges the group at index with its neighbour (delta -1 or +1); false
// when there is none.
bool MoveGroup(int index, int delta);

// The name and the description of a preset line ("name##description").
std::wstring PresetName(const TPresetLine& line);
std::wstring PresetDescription(const TPresetLine& line);
void SetPresetName(TPresetLine& line, const std::wstring& name);
void SetPresetDescription(TPresetLine& line, const std::wstring& description);

}  // namespace editor
