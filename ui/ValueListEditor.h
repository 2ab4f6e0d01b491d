#pragma once
// A two-column grid of name and value lines (name=value), both editable in
// place. Names are unique regardless of letter case, never empty and never
// hold "=": a name that breaks the rule is refused (OnKeyRefused says why)
// and the old one stays.
#include <functional>
#include <string>

#include "base/StringList.h"
#include "ui/DrawGrid.h"

namespace ui {

enum class TKeyProblem { Empty, HasEquals, Duplicate };

// Why the name cannot stand in lines at index (-1: a new line); false when it can.
bool KeyNameProblem(const base::TStringList& lines, int index, const std::wstring& name,
                    TKeyProblem& problem);

class TValueListEditor : public TDrawGrid {
 public:
  TValueListEditor();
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
  int KeyColWidth = 150;  // the value column takes the rest

  TNotifyEvent OnStringsChange;
  std::function<void(const std::wstring& name, TKeyProblem problem)> OnKeyRefused;

 protected:
  void DrawCell(int col, int row, const RECT& rect, TGridDrawState state) override;
  std::wstring GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::wstring& text) override;
  bool EditCommitted(int col, int row, const std::wstring& text) override;
  void Resize() override;
  void HandleCreated() override;

 private:
  void FitColumns();
  void UpdateRows();
  void Changed();
  bool Refused(int index, const std::wstring& name);
  base::TStringList lines_;
};

}  // namespace ui
