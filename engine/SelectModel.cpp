#include "engine/SelectModel.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/Str.h"
#include "engine/SoftwareTree.h"

int CurrentPreset = 1;
bool PresetsEnabled = false;

namespace {

// State of one top-level selection operation. The lookups turn the
// routines' scans of the whole model into index look-ups. Links are followed
// through a work stack rather than by recursion, so that a long chain of
// Depends cannot exhaust the thread's stack; applied keeps cycles and
// diamonds from being walked again and again.
struct TSelectContext {
  bool haveNumbers = false;
  bool haveDependents = false;
  // Every item with the number, groups in order and items from last to first.
  std::unordered_map<int, std::vector<PInstallItem>> byNumber;
  // Items whose Depends or DependsOr names the number, in model order.
  std::unordered_map<int, std::vector<PInstallItem>> dependents;
  // Selected items whose links were applied (or are being applied) and that
  // have not been cleared since: their links hold.
  std::unordered_set<PInstallItem> applied;
  // Selected items whose links are still to be followed; the last first.
  std::vector<PInstallItem> pending;
  bool draining = false;
  // How often each item's links were followed in this step (one click, or
  // one program of a mass operation).
  std::unordered_map<PInstallItem, int> steps;
};

// An item's links are followed at most this often in one step; an item
// selected and cleared again more often than that does not settle and is
// left cleared. The count starts again for each program of a mass operation:
// a link program that every program of a group pulls in, or pushes out, is
// entered once per program, and the outcome must not depend on how many
// programs the group holds.
constexpr int MaxLinkSteps = 4;

TSelectContext* Ctx = nullptr;
int Depth = 0;

class TOperation {
 public:
  TOperation() {
    if (Depth++ == 0) {
      holder_ = std::make_unique<TSelectContext>();
      Ctx = holder_.get();
    }
  }
  ~TOperation() {
    if (--Depth == 0) Ctx = nullptr;
  }
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

 private:
  std::unique_ptr<TSelectContext> holder_;
};

const std::vector<PInstallItem>& ItemsWithNumber(int number) {
  static const std::vector<PInstallItem> none;
  if (!Ctx->haveNumbers) {
    for (auto& g : GroupList)
      for (auto i = g->ItemList.rbegin(); i != g->ItemList.rend(); ++i)
        Ctx->byNumber[(*i)->Number].push_back(i->get());
    Ctx->haveNumbers = true;
  }
  auto f = Ctx->byNumber.find(number);
  return f == Ctx->byNumber.end() ? none : f->second;
}

const std::vector<PInstallItem>& DependentsOf(int number) {
  static const std::vector<PInstallItem> none;
  if (!Ctx->haveDependents) {
    for (auto& g : GroupList)
      for (auto& it : g->ItemList) {
        std::vector<int> refs = it->DependsList;
        refs.insert(refs.end(), it->DependsOrList.begin(), it->DependsOrList.end());
        std::sort(refs.begin(), refs.end());
        refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
        for (int n : refs) Ctx->dependents[n].push_back(it.get());
      }
    Ctx->haveDependents = true;
  }
  auto f = Ctx->dependents.find(number);
  return f == Ctx->dependents.end() ? none : f->second;
}

void SetSelectedFlag(TInstallItem& item, bool select) {
  item.Selected = select;
  if (!select && Ctx) Ctx->applied.erase(&item);
}

bool Contains(const std::vector<int>& list, int number) {
  return std::find(list.begin(), list.end(), number) != list.end();
}

bool NumberSelected(int number) {
  for (PInstallItem x : ItemsWithNumber(number))
    if (x->Selected) return true;
  return false;
}

// A link target that can be selected: it exists, is not blocked and does
// not exclude any of the item's Depends.
bool UsableLink(int number, const TInstallItem& item) {
  PInstallItem x = FindItemByNumber(number);
  return x && !x->Blocked && !ExcludesAnyOf(*x, item.DependsList);
}

// The item cannot hold: clear it and whatever needs it.
void DropItem(TInstallItem& item) {
  SetSelectedFlag(item, false);
  DeselectDependents(item.Number);
  UpdateGroupStateImages(&item);
}

// Selects the dependencies; their own links go on the work stack. A
// dependency that fails its links later is dropped with its dependents,
// this item among them.
void ApplyDepends(TInstallItem& item) {
  for (int n : item.DependsList)
    if (!UsableLink(n, item)) {
      DropItem(item);
      return;
    }
  for (int n : item.DependsList) SetItemSelected(n, true);
}

void ApplyDependsOr(TInstallItem& item) {
  const auto& alts = item.DependsOrList;
  auto firstUsable = std::find_if(alts.begin(), alts.end(), [&](int n) { return UsableLink(n, item); });
  if (firstUsable == alts.end()) {
    DropItem(item);
    return;
  }
  if (std::any_of(alts.begin(), alts.end(), NumberSelected)) return;
  auto byDefault = std::find_if(alts.begin(), alts.end(), [&](int n) {
    PInstallItem x = FindItemByNumber(n);
    return x && x->SelectDefault && UsableLink(n, item);
  });
  SetItemSelected(byDefault != alts.end() ? *byDefault : *firstUsable, true);
}

void FollowLinks(TInstallItem& item) {
  if (item.Blocked || !item.Selected) return;
  if (!Ctx->applied.insert(&item).second) return;  // done already, or under way
  if (++Ctx->steps[&item] > MaxLinkSteps) {
    DropItem(item);
    return;
  }
  // The dependencies pushed here are taken in list order.
  const size_t mark = Ctx->pending.size();
  if (!item.DependsList.empty()) ApplyDepends(item);
  if (item.Selected && !item.DependsOrList.empty()) ApplyDependsOr(item);
  if (Ctx->pending.size() > mark) std::reverse(Ctx->pending.begin() + mark, Ctx->pending.end());
}

void Drain() {
  Ctx->draining = true;
  while (!Ctx->pending.empty()) {
    PInstallItem x = Ctx->pending.back();
    Ctx->pending.pop_back();
    FollowLinks(*x);
  }
  Ctx->draining = false;
}

// Selected := the value that selecting or clearing all gives the item.
bool MassValue(const TInstallItem& item, bool select) {
  if (item.Fixed) return item.SelectDefault;
  if (select) return item.DefaultInExcludeList ? item.SelectDefault : true;
  return false;
}

void BeginStep() { Ctx->steps.clear(); }

void MassSelect(TInstallItem& item, bool select) {
  BeginStep();
  SetSelectedFlag(item, MassValue(item, select));
  if (item.Selected) DeselectExcluded(item);
  ApplyItemLinks(item);
}

}  // namespace

bool PresetInList(std::wstring_view list, int number) {
  std::wstring n = base::IntToStr(number);
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find(L';', pos);
    if (end == std::wstring_view::npos) end = list.size();
    if (list.substr(pos, end - pos) == n) return true;
    pos = end + 1;
  }
  return false;
}

bool GetItemDefault(const TInstallItem& item) { return item.SelectDefault; }

// Only the programs the tree shows count: a program the filters hid cannot be
// seen or changed there, so it never makes a group look partly selected.
uint8_t GroupCheckState(const TInstallGroup& group) {
  int shown = 0, selected = 0;
  for (auto& it : group.ItemList) {
    if (!it->Visible) continue;
    ++shown;
    selected += it->Selected ? 1 : 0;
  }
  if (shown == 0) return 2;
  return selected == 0 ? 0 : selected == shown ? 1 : 2;
}

bool GroupHasVisibleItems(const TInstallGroup& group) {
  for (auto& it : group.ItemList)
    if (it->Visible) return true;
  return false;
}

void UpdateGroupStates() {
  for (auto& g : GroupList) g->Selected = GroupCheckState(*g);
}

void ApplyPreset() {
  if (!PresetList.empty()) CurrentPreset = ResolvePresetNumber(CurrentPreset);
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) {
      if (it->Blocked) continue;
      it->Visible = PresetInList(it->VisibleInPresets, CurrentPreset);
      if (it->Visible) {
        it->SelectDefault = PresetInList(it->Presets, CurrentPreset);
        it->Fixed = false;
      } else {
        it->SelectDefault = false;
        it->Selected = false;
        it->Fixed = true;
      }
    }
  for (auto& g : GroupList) g->Visible = GroupHasVisibleItems(*g);
}

// Every default is set before any link is followed, so that a default
// program whose Depends names a later one is not cleared when that one's own
// default is assigned.
void ApplyDefaultSelection() {
  TOperation op;
  Ctx->applied.clear();
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (!it->Blocked) SetSelectedFlag(*it, it->SelectDefault);
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) {
      if (it->Blocked || !it->Selected) continue;
      BeginStep();
      DeselectExcluded(*it);
      ApplyItemLinks(*it);
    }
  // Links may have brought in a program that a selected default excludes.
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (!it->Blocked && it->Selected) DeselectExcluded(*it);
  UpdateGroupStates();
  for (auto& g : GroupList)
    if (!g->ItemList.empty()) g->St3Checked = g->Selected != 0;
}

void SetAllSelected(bool select) {
  TOperation op;
  Ctx->applied.clear();
  for (auto& g : GroupList)
    for (auto i = g->ItemList.rbegin(); i != g->ItemList.rend(); ++i)
      if (!(*i)->Blocked) MassSelect(**i, select);
  for (auto& g : GroupList)
    if (!g->ItemList.empty()) g->St3Checked = select;
  UpdateGroupStates();
}

uint8_t SetGroupSelected(TInstallGroup& group, bool select) {
  if (group.ItemList.empty()) return 0;
  TOperation op;
  for (auto i = group.ItemList.rbegin(); i != group.ItemList.rend(); ++i)
    if (!(*i)->Blocked) MassSelect(**i, select);
  for (auto& it : group.ItemList)
    if (it->Selected != select) return 2;
  return select ? 1 : 0;
}

void SetItemSelected(int number, bool select) {
  TOperation op;
  // A copy: the links below never change numbers, but stay safe anyway.
  std::vector<PInstallItem> items = ItemsWithNumber(number);
  for (PInstallItem item : items) {
    if (item->Blocked) continue;
    SetSelectedFlag(*item, select);
    if (select)
      for (int n : item->ExcludeList)
        for (PInstallItem x : ItemsWithNumber(n))
          if (x->Selected && !x->Blocked) DropItem(*x);
    ApplyItemLinks(*item);
    UpdateGroupStateImages(item);
  }
}

void DeselectExcluded(TInstallItem& item) {
  TOperation op;
  for (int n : item.ExcludeList) {
    PInstallItem x = FindItemByNumber(n);
    if (!x || !x->Selected) continue;
    SetItemSelected(n, false);
    ApplyItemLinks(*x);
  }
}

void ApplyItemLinks(TInstallItem& item) {
  TOperation op;
  if (item.Blocked) return;
  if (!item.Selected) {
    DeselectDependents(item.Number);
    return;
  }
  Ctx->pending.push_back(&item);
  if (!Ctx->draining) Drain();  // else the loop further up takes it
}

// Clearing only ever clears, so the order in which the cleared programs'
// dependents are visited does not change the outcome.
void DeselectDependents(int number) {
  TOperation op;
  std::vector<int> work{number};
  while (!work.empty()) {
    int n = work.back();
    work.pop_back();
    for (PInstallItem it : DependentsOf(n)) {
      if (it->Blocked || !it->Selected) continue;
      bool clear = Contains(it->DependsList, n);
      if (!clear && Contains(it->DependsOrList, n))
        clear = std::none_of(it->DependsOrList.begin(), it->DependsOrList.end(),
                             [&](int o) { return o != n && NumberSelected(o); });
      if (!clear) continue;
      SetSelectedFlag(*it, false);
      UpdateGroupStateImages(it);
      work.push_back(it->Number);
    }
  }
}

bool ExcludesAnyOf(const TInstallItem& item, const std::vector<int>& numbers) {
  for (int n : item.ExcludeList)
    if (Contains(numbers, n)) return true;
  return false;
}

void ResetSelectState() {
  CurrentPreset = 1;
  PresetsEnabled = false;
}
