#include "editor/ProgramRules.h"

#include <algorithm>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Str.h"
#include "editor/CheckOsRules.h"
#include "editor/EditModel.h"
#include "engine/CommonProc.h"

namespace editor {

// The result runs from 1 to 12, as a tree view takes state image 0 for none. A fixed, hidden
// program selected by default gives 1 + 1 + 3 + 6 = 11.
int ProgramStateImage(const TInstallItem& item) {
  return 1 + (item.SelectDefault ? 1 : 0) + (item.Fixed ? 3 : 0) + (item.Visible ? 0 : 6);
}

std::unique_ptr<TInstallItem> MakeNewProgram(PInstallGroup group) {
  auto item = NewInstallItem(group);
  item->Caption = MakeNewItemName(group);
  item->Description = L"Описание новой программы";
  item->Number = NextItemNumber();
  // No icon of its own, as a program read without an icon number.
  item->IconNumber = -1;
  SetNewItemConditions(*item);
  return item;
}

std::unique_ptr<TInstallItem> CopyProgram(const TInstallItem& source) {
  auto copy = NewInstallItem(source.Parent);
  copy->Caption = source.Caption + L" {копия}";
  copy->Number = NextItemNumber();
  // Source and copy share these slots until one of them changes its icon; ItemImageSlotsShared
  // detects that, and ApplyIcon then gives the program slots of its own.
  copy->ImageId = source.ImageId;
  copy->ImageIdBig = source.ImageIdBig;
  copy->Description = source.Description;
  copy->Publisher = source.Publisher;
  copy->PublisherURL = source.PublisherURL;
  copy->Folder = source.Folder;
  copy->CheckTagFile = source.CheckTagFile;
  copy->MinToTray = source.MinToTray;
  copy->PreRegFile = source.PreRegFile;
  copy->Commands = source.Commands;
  copy->PostRegFile = source.PostRegFile;
  copy->KillWait = source.KillWait;
  copy->IconFileName = source.IconFileName;
  copy->IconNumber = source.IconNumber;
  copy->ScreenShotImage = source.ScreenShotImage;
  copy->NfoFileName = source.NfoFileName;
  copy->SelectDefault = source.SelectDefault;
  copy->Presets = source.Presets;
  copy->VisibleInPresets = source.VisibleInPresets;
  copy->Fixed = source.Fixed;
  copy->Visible = source.Visible;
  copy->WinMinVer = source.WinMinVer;
  copy->WinMaxVer = source.WinMaxVer;
  copy->WinBits = source.WinBits;
  copy->RebootNeed = source.RebootNeed;
  return copy;
}

int ProgramIndex(const TInstallItem& item) {
  if (!item.Parent) return -1;
  auto& list = item.Parent->ItemList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &item) return static_cast<int>(i);
  return -1;
}

void MoveProgramInGroup(PInstallItem item, int index) {
  int from = item ? ProgramIndex(*item) : -1;
  if (from < 0) return;
  auto& list = item->Parent->ItemList;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  // The program is taken out of its slot first, otherwise erase would destroy it. The index is the
  // final position: moving a in a, b, c, d to 2 leaves b, c, d and then gives b, c, a, d.
  std::unique_ptr<TInstallItem> held = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(held));
  InvalidateItemIndex();
}

bool MoveProgramToGroup(PInstallItem item, PInstallGroup target) {
  if (!item || !target || item->Parent == target) return false;
  int from = ProgramIndex(*item);
  if (from < 0) return false;
  auto& list = item->Parent->ItemList;
  std::unique_ptr<TInstallItem> held = std::move(list[from]);
  list.erase(list.begin() + from);
  held->Parent = target;
  held->Group = target->Group;
  target->ItemList.push_back(std::move(held));
  InvalidateItemIndex();
  return true;
}

int IconNumberFromText(const std::wstring& text) {
  std::wstring t = base::Trim(text);
  size_t digits = t.starts_with(L'-') ? 1 : 0;
  // Here digits is the position of the first digit. At most nine are accepted, so stoi cannot
  // overflow: "-12" gives -12, while "-", "+5" and a number of ten digits give 0.
  if (t.size() <= digits || t.size() > digits + 9) return 0;
  if (!std::all_of(t.begin() + digits, t.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) return 0;
  return std::stoi(t);
}

std::wstring ItemIconPath(const std::wstring& root, const std::wstring& folder, const std::wstring& iconFile,
                          const std::wstring& commonIconLib) {
  std::wstring file = iconFile;
  if (file.empty() && !commonIconLib.empty())
    file =
        IsAbsolutePath(ExpandEnvStr(commonIconLib)) ? commonIconLib : base::WithSlash(root) + commonIconLib;
  file = ExpandEnvStr(file);
  if (file.empty()) return file;
  if (IsAbsolutePath(file)) return StripPathPrefix(file);
  std::wstring dir = ExpandEnvStr(folder);
  std::wstring from;
  if (IsAbsolutePath(dir))
    from = base::WithSlash(dir);
  else if (!dir.empty())
    from = base::WithSlash(ExpandEnvStr(root)) + base::WithSlash(dir);
  else
    from = base::WithSlash(ExpandEnvStr(root));
  return from + StripPathPrefix(file);
}

bool ItemImageSlotsShared(const TInstallItem& item) {
  if (item.ImageId < static_cast<uint32_t>(BuiltInSmallImages) ||
      item.ImageIdBig < static_cast<uint32_t>(BuiltInBigImages))
    return true;
  // One shared slot out of the two is enough for true, because ApplyIcon renews both together.
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (it.get() != &item && (it->ImageId == item.ImageId || it->ImageIdBig == item.ImageIdBig))
        return true;
  return false;
}

int AppendImageCopy(HIMAGELIST list, int index) {
  if (!list || index < 0 || index >= ImageList_GetImageCount(list)) return -1;
  // ImageList_GetIcon creates an icon that the caller must destroy, and the list copies it when
  // adding, so the handle may release it on return.
  base::TIconHandle icon{ImageList_GetIcon(list, index, ILD_NORMAL)};
  if (!icon) return -1;
  return ImageList_AddIcon(list, icon.get());
}

}  // namespace editor
