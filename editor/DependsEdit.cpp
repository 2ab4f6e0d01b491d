#include "editor/DependsEdit.h"

namespace editor {

namespace {

int FindEntry(const TDependsList& list, int number) {
  for (size_t i = 0; i < list.Entries.size(); ++i)
    if (list.Entries[i].Number == number) return (int)i;
  return -1;
}

// A number enters a right list only while its program is still in All: a
// program named twice, or in two lists, stands in the first one only, and
// the edited program (left out of All) in none.
void MoveNumbersOut(TDependsList& all, TDependsList& target, const std::vector<int>& numbers) {
  for (int n : numbers) {
    int at = FindEntry(all, n);
    if (at < 0) continue;
    target.Entries.push_back(all.Entries[at]);
    all.Entries.erase(all.Entries.begin() + at);
  }
}

// Moves the selected entry of from to the end of to; answers whether one moved.
bool MoveSelected(TDependsList& from, TDependsList& to) {
  int p = from.Selected;
  if (p < 0 || p >= (int)from.Entries.size()) return false;
  to.Entries.push_back(from.Entries[p]);
  from.Entries.erase(from.Entries.begin() + p);
  return true;
}

// The position that was selected, or the list's last when it is past the end.
void KeepSelectionInRange(TDependsList& list) {
  if (list.Selected >= (int)list.Entries.size()) list.Selected = (int)list.Entries.size() - 1;
}

std::vector<int> NumbersOf(const TDependsList& list) {
  std::vector<int> r;
  for (const TDependsEntry& e : list.Entries) r.push_back(e.Number);
  return r;
}

}  // namespace

TDependsLists FillDependsLists(const TInstallItem& item) {
  TDependsLists lists;
  for (const auto& group : GroupList)
    for (const auto& program : group->ItemList)
      // A program that carries the edited one's number (a copy not yet
      // renumbered) would store that number as a dependency on itself.
      if (program.get() != &item && program->Number != item.Number)
        lists.All.Entries.push_back({program->Caption, program->Number});
  MoveNumbersOut(lists.All, lists.Depends, item.DependsList);
  MoveNumbersOut(lists.All, lists.DependsOr, item.DependsOrList);
  MoveNumbersOut(lists.All, lists.Exclude, item.ExcludeList);
  return lists;
}

void AddDependsEntry(TDependsLists& lists, TDependsList& target) {
  MoveSelected(lists.All, target);
  target.Selected = (int)target.Entries.size() - 1;
  KeepSelectionInRange(lists.All);
}

void RemoveDependsEntry(TDependsLists& lists, TDependsList& source) {
  MoveSelected(source, lists.All);
  KeepSelectionInRange(source);
}

void StoreDependsLists(const TDependsLists& lists, TInstallItem& item) {
  item.DependsList = NumbersOf(lists.Depends);
  item.DependsOrList = NumbersOf(lists.DependsOr);
  item.ExcludeList = NumbersOf(lists.Exclude);
}

}  // namespace editor
