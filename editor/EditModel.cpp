#include "editor/EditModel.h"

#include <shellapi.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "engine/UserFunc.h"

namespace editor {

namespace {

// Counts up from 1 and takes the first gap: with 1 and 3 in use the result ends in 2.
template <typename TNameTaken>
std::wstring FirstFreeName(const std::wstring& prefix, TNameTaken taken) {
  for (int n = 1;; ++n) {
    std::wstring candidate = prefix + std::to_wstring(n);
    if (!taken(candidate)) return candidate;
  }
}

// Old number -> new number with FindNewNumber's tie rule, built once, so that
// renumbering stays linear in the number of references.
std::unordered_map<int, int> NewNumberMap() {
  std::unordered_map<int, int> map;
  for (auto& g : GroupList) {
    std::unordered_set<int> seenInGroup;
    // Within a group the first program with an old number wins, while a later group overwrites an
    // earlier one. If old number 5 became 2 and 3 in one group and 7 in the next, the map holds 7.
    for (auto& it : g->ItemList)
      if (seenInGroup.insert(it->OldNumber).second) map[it->OldNumber] = it->Number;
  }
  return map;
}

void RemapList(std::vector<int>& list, const std::unordered_map<int, int>& map) {
  std::vector<int> out;
  out.reserve(list.size());
  for (int n : list) {
    auto f = map.find(n);
    // A number that no program had before the renumbering is dropped; the rest keep their order.
    if (f != map.end()) out.push_back(f->second);
  }
  list.swap(out);
}

// Drops the numbers that no program carries any more from every program's
// links: a new program may be given such a number before the next save, and
// must not inherit them. A copy shares its original's number until the next
// save, so the links stay while either is left.
void DropLinksOfGoneNumbers(std::unordered_set<int> numbers) {
  std::erase_if(numbers, [](int n) { return FindItemByNumber(n) != nullptr; });
  if (numbers.empty()) return;
  auto gone = [&](int n) { return numbers.count(n) != 0; };
  for (auto& g : GroupList) {
    for (auto& it : g->ItemList) {
      std::erase_if(it->DependsList, gone);
      std::erase_if(it->DependsOrList, gone);
      std::erase_if(it->ExcludeList, gone);
    }
  }
}

}  // namespace

std::wstring MakeNewGroupName() {
  return FirstFreeName(L"Новая группа ", [](const std::wstring& name) {
    return std::any_of(GroupList.begin(), GroupList.end(), [&](auto& g) { return g->Group == name; });
  });
}

// The name is unique within its group only; without a group it is empty.
std::wstring MakeNewItemName(PInstallGroup group) {
  if (!group) return L"";
  return FirstFreeName(L"Новая программа ", [group](const std::wstring& name) {
    auto& items = group->ItemList;
    return std::any_of(items.begin(), items.end(), [&](auto& it) { return it->Caption == name; });
  });
}

int NextItemNumber() {
  // Starting at -1 gives the first program number 0. Gaps are not filled: 0, 1 and 7 lead to 8.
  int highest = -1;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) highest = std::max(highest, it->Number);
  return highest + 1;
}

std::optional<int> FindNewNumber(int oldNumber) {
  std::optional<int> result;
  for (auto& g : GroupList) {
    for (auto& it : g->ItemList) {
      if (it->OldNumber == oldNumber) {
        result = it->Number;
        // Leaves the inner loop only, so later groups are still searched and can replace the
        // result. NewNumberMap must follow the same rule.
        break;
      }
    }
  }
  return result;
}

// Numbers run from 0 in group and list order. The references are remapped in a second pass,
// because a program may refer to one further down whose new number the first pass has not yet
// assigned.
void RenumberItems() {
  int counter = 0;
  for (auto& g : GroupList) {
    for (auto& it : g->ItemList) {
      it->OldNumber = it->Number;
      it->Number = counter++;
      it->Group = g->Group;
    }
  }
  InvalidateItemIndex();
  auto map = NewNumberMap();
  for (auto& g : GroupList) {
    for (auto& it : g->ItemList) {
      RemapList(it->ExcludeList, map);
      RemapList(it->DependsList, map);
      RemapList(it->DependsOrList, map);
    }
  }
}

int InsertItemToGroup(PInstallGroup group, PInstallItem reference, std::unique_ptr<TInstallItem>&& item) {
  // On this return the item has not been moved from, so the caller still owns it.
  if (!group || !item) return 0;
  item->Parent = group;
  item->Group = group->Group;
  auto& items = group->ItemList;
  auto at = std::find_if(items.begin(), items.end(), [&](auto& it) { return it.get() == reference; });
  // The new program goes right behind the reference; a null reference, or one from another group,
  // leaves the position at the end.
  if (at != items.end()) ++at;
  items.insert(at, std::move(item));
  InvalidateItemIndex();
  return (int)items.size();
}

void DeleteInstallItem(PInstallItem item) {
  if (!item) return;
  int number = item->Number;
  std::unique_ptr<TInstallItem> owned;
  if (PInstallGroup g = item->Parent) {
    auto& items = g->ItemList;
    auto at = std::find_if(items.begin(), items.end(), [&](auto& it) { return it.get() == item; });
    if (at != items.end()) {
      owned = std::move(*at);
      items.erase(at);
    }
  }
  if (!owned) {
    delete item;  // in no group: the caller handed it over
    return;
  }
  owned.reset();
  DropLinksOfGoneNumbers({number});
}

void DeleteInstallGroup(PInstallGroup group) {
  if (!group) return;
  std::unordered_set<int> numbers;
  for (auto& it : group->ItemList) numbers.insert(it->Number);
  DeleteGroup(group);  // frees its programs with it
  DropLinksOfGoneNumbers(std::move(numbers));
}

int LoadIconsFromFile(const std::wstring& fileName, HIMAGELIST smallIcons, HIMAGELIST largeIcons) {
  if ((!smallIcons && !largeIcons) || !base::FileExists(fileName)) return 0;
  std::vector<base::TIconHandle> large, small;  // the lists keep copies
  int count = (int)ExtractFileIcons(fileName, large, small);
  if (count <= 0) return 0;
  if (smallIcons) ImageList_RemoveAll(smallIcons);
  if (largeIcons) ImageList_RemoveAll(largeIcons);
  for (int i = 0; i < count; ++i) {
    if (largeIcons) ImageList_ReplaceIcon(largeIcons, -1, large[i].get());
    if (smallIcons) ImageList_ReplaceIcon(smallIcons, -1, small[i].get());
  }
  return count;
}

}  // namespace editor
