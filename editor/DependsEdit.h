#pragma once
// The dependency editor's lists apart from its window: which programs stand
// in which list when it opens, the moves of its buttons, and what OK stores.
#include <string>
#include <vector>

#include "engine/InstallProc.h"

namespace editor {

struct TDependsEntry {
  std::wstring Caption;
  int Number = 0;  // identifies the program; captions need not be unique
};

struct TDependsList {
  std::vector<TDependsEntry> Entries;
  int Selected = -1;  // -1: none
};

struct TDependsLists {
  TDependsList All;  // programs in none of the three lists
  TDependsList Depends;
  TDependsList DependsOr;
  TDependsList Exclude;
};

// Every program of every group in group and list order, except the edited
// one; then the item's Depends, DependsOr and Exclude moved out of All into
// their lists in the item's order. Numbers without a program are left out.
TDependsLists FillDependsLists(const TInstallItem& item);

// The Add buttons: the entry selected in All goes to the end of target, the
// target's last entry becomes selected, and All selects the entry that
// followed the moved one (its last when the moved one was the last).
void AddDependsEntry(TDependsLists& lists, TDependsList& target);
// The Remove buttons: the entry selected in source goes to the end of All;
// source selects the entry that took its place. All's selection stays.
void RemoveDependsEntry(TDependsLists& lists, TDependsList& source);

// OK: the item's three lists become the numbers of the three list boxes in
// their order.
void StoreDependsLists(const TDependsLists& lists, TInstallItem& item);

}  // namespace editor
