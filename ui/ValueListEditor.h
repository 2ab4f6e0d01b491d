#pragma once
// A two-column grid of name and value lines (name=value), both editable in
// place. Names are unique regardless of letter case and of blanks around
// them, never blank, never hold "=" and never begin with ";" or "[" (a
// comment or a section line of an INI file): a name that breaks the rule is
// refused (OnKeyRefused says why) and the old one stays.
//
// A line's value may also be picked from a list that drops below it, or be
// handed to the owner through a small button at the cell's right edge
// (OnEditButtonClick); the current row shows that button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "ui/DrawGrid.h"

namespace ui {

enum class TKeyProblem { Empty, HasEquals, CommentStart, Duplicate };

enum TEditStyle { esSimple, esEllipsis, esPickList };

// Why the name cannot stand in lines at index (-1: a new line); false when it can.
bool KeyNameProblem(const base::TStringList& lines, int index, const std::wstring& name,
                    TKeyProblem& problem);

class TValueListEditor : public TDrawGrid {
 public:
  TValueListEditor();
  ~TValueListEditor() override;
  std::wstring KeyTitle = L"Key";
  std::wstring ValueTitle = L"Value";
  const base::TStringList& Strings() const { return lines_; }
  void SetStrings(const base::TStringList& lines);
  int Count() const { return lines_.Count(); }
  // Adds a line after the last one (append) or before the current row, makes
  // it current and returns its row; -1, changing nothing, when the name is refused.
  int InsertRow(const std::wstring& name, const std::wstring& value, bool append);
  // Deletes the line of the row (rows count from 1).
  void DeleteRow(int row);
  int KeyColWidth = 150;    // the value column takes the rest
  bool KeyEditable = true;  // false: only values change

  std::wstring Key(int row) const;
  std::wstring Value(int row) const;
  // Replaces the value of the row's line, as an edit would.
  void SetValue(int row, const std::wstring& value);
  // How the value of the row is edited; new and replaced lines are esSimple.
  TEditStyle EditStyle(int row) const;
  void SetEditStyle(int row, TEditStyle style);
  // The rectangle of the current row's button (empty when the row has none).
  RECT ButtonRect() const;
  // Opens the current row's pick list, or raises OnEditButtonClick.
  void PressButton();
  // The pick list's window while it shows; null otherwise.
  HWND PickListWindow() const;
  void ClosePickList();

  TNotifyEvent OnStringsChange;
  std::function<void(const std::wstring& name, TKeyProblem problem)> OnKeyRefused;
  // The ellipsis button of the current row was pressed (or Ctrl+Enter typed).
  TNotifyEvent OnEditButtonClick;
  // The entries the pick list of the row offers, asked for each time it opens.
  std::function<void(int row, base::TStringList& values)> OnGetPickList;

 protected:
  void DrawCell(int col, int row, const RECT& rect, TGridDrawState state) override;
  std::wstring GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::wstring& text) override;
  bool EditCommitted(int col, int row, const std::wstring& text) override;
  void Resize() override;
  void HandleCreated() override;
  bool CellEditable(int col, int row) const override;
  RECT EditorRect(int col, int row) const override;
  bool EditorKey(WORD key, TShiftState shift) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  class TPickList;
  friend class TPickList;
  void DrawButton(const RECT& rect);
  void DropDown();
  void Picked(int row, const std::wstring& value);
  void FitColumns();
  void UpdateRows();
  void Changed();
  bool Refused(int index, const std::wstring& name);
  base::TStringList lines_;
  std::vector<TEditStyle> styles_;  // one per line
  std::unique_ptr<TPickList> pickList_;
};

}  // namespace ui
