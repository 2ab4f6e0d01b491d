#include "engine/InstallProc.h"

#include <unordered_map>

#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"

namespace {

// Number -> first item with it. Every reference of every program is resolved
// through FindItemByNumber, so a linear search would make loading quadratic.
// Defined before GroupList so that it outlives it: the items destroyed with
// the list at exit still drop the index.
std::unordered_map<int, PInstallItem> ItemIndex;
bool ItemIndexValid = false;

}  // namespace

std::vector<std::unique_ptr<TInstallGroup>> GroupList;
TPresetList PresetList;
base::TStringList PreInstallCommands;
base::TStringList PostInstallCommands;
base::TStringList UserEnvVars;
TUserFuncItem UserFuncItems[4];
base::TStringList AnswersText;
base::TStringList StateText;
HIMAGELIST SmallImages = nullptr;
HIMAGELIST BigImages = nullptr;

namespace {

void RebuildItemIndex() {
  ItemIndex.clear();
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) ItemIndex.emplace(it->Number, it.get());
  ItemIndexValid = true;
}

void TrimImages(HIMAGELIST list, int keep, bool clearAll) {
  if (!list) return;
  if (clearAll) {
    ImageList_RemoveAll(list);
    return;
  }
  while (ImageList_GetImageCount(list) > keep) ImageList_Remove(list, ImageList_GetImageCount(list) - 1);
}

}  // namespace

TInstallItem::~TInstallItem() { InvalidateItemIndex(); }

void InvalidateItemIndex() {
  if (!ItemIndexValid) return;  // keeps freeing a whole model linear
  ItemIndexValid = false;
  ItemIndex.clear();
}

PInstallItem FindItemByNumber(int number) {
  if (!ItemIndexValid) RebuildItemIndex();
  auto f = ItemIndex.find(number);
  if (f != ItemIndex.end() && f->second->Number == number) return f->second;
  // A number changed behind our back: look again over the current model.
  if (f != ItemIndex.end()) {
    RebuildItemIndex();
    f = ItemIndex.find(number);
    if (f != ItemIndex.end()) return f->second;
  }
  return nullptr;
}

void CreateInstallLists() {
  ClearInstallGroups(false);
  AnswersText.Clear();
  StateText.Clear();
  for (auto& u : UserFuncItems) u = TUserFuncItem{};
}

void ClearInstallGroups(bool clearAllImages) {
  GroupList.clear();
  InvalidateItemIndex();
  PreInstallCommands.Clear();
  PostInstallCommands.Clear();
  PresetList.clear();
  UserEnvVars.Clear();
  TrimImages(SmallImages, 4, clearAllImages);
  TrimImages(BigImages, 1, clearAllImages);
  ForgetLoadedBigIcons();
}

void FreeInstallLists() {
  ClearInstallGroups(true);
  AnswersText.Clear();
  StateText.Clear();
  UserEnvVars.Clear();
  LogRebootScheduled();
}

void LogRebootScheduled() {
  if (!RebootScheduled || RebootLineLogged) return;
  RebootLineLogged = true;
  LogWrite(L"");
  LogWrite(RebootSheduledLMsg + L" " + NowTimeText());
}

int GroupCount() { return (int)GroupList.size(); }

PInstallGroup GetGroup(int index) {
  if (index < 0 || index >= GroupCount()) return nullptr;
  return GroupList[index].get();
}

PInstallGroup FindGroup(const std::wstring& name) {
  for (auto& g : GroupList)
    if (g->Group == name) return g.get();
  return nullptr;
}

PInstallGroup AddGroup(const std::wstring& name, const std::wstring& description) {
  auto g = std::make_unique<TInstallGroup>();
  g->Group = name;
  g->Description = description;
  GroupList.push_back(std::move(g));
  return GroupList.back().get();
}

void DeleteGroup(PInstallGroup group) {
  if (!group) return;
  for (auto i = GroupList.begin(); i != GroupList.end(); ++i)
    if (i->get() == group) {
      GroupList.erase(i);
      break;
    }
  InvalidateItemIndex();
}

std::unique_ptr<TInstallItem> NewInstallItem(PInstallGroup group) {
  auto item = std::make_unique<TInstallItem>();
  if (group) {
    item->Parent = group;
    item->Group = group->Group;
  }
  return item;
}

int AddItemToGroup(PInstallGroup group, std::unique_ptr<TInstallItem>&& item) {
  if (!group || !item) return 0;
  item->Parent = group;
  item->Group = group->Group;
  PInstallItem raw = item.get();
  group->ItemList.push_back(std::move(item));
  // Appending keeps "first wins" only when the number is new; an item of an
  // earlier group may carry the same number, so then rebuild on demand.
  if (ItemIndexValid && !ItemIndex.emplace(raw->Number, raw).second) InvalidateItemIndex();
  return (int)group->ItemList.size();
}

int FindPresetIndex(int number) {
  for (size_t i = 0; i < PresetList.size(); ++i)
    if (PresetList[i].Number == number) return (int)i;
  return -1;
}

int ResolvePresetNumber(int number) {
  if (FindPresetIndex(number) >= 0) return number;
  if (PresetList.empty()) return 0;
  // A number past every preset's is clamped to the last one; a gap between
  // numbers, or one below them, falls back to the first.
  bool past = true;
  for (const TPresetLine& p : PresetList) past = past && number > p.Number;
  return past ? PresetList.back().Number : PresetList.front().Number;
}

void ResetInstallModel() {
  SmallImages = BigImages = nullptr;
  ClearInstallGroups(true);
  CreateInstallLists();
}
