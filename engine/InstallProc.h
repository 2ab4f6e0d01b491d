#pragma once
// The configuration model: program groups owning their programs, and the
// process-wide lists of the parts of a set that are not programs.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/StringList.h"

struct TInstallGroup;
struct TInstallItem;
using PInstallGroup = TInstallGroup*;
using PInstallItem = TInstallItem*;

struct TInstallItem {
  TInstallItem() = default;
  TInstallItem(const TInstallItem&) = default;
  TInstallItem& operator=(const TInstallItem&) = default;
  ~TInstallItem();  // drops the number index, which may point here

  PInstallGroup Parent = nullptr;  // not owned
  HTREEITEM INode = nullptr;       // not owned; the window's tree holds it
  int Number = 0;
  int OldNumber = 0;
  std::wstring Group;
  std::wstring Caption;
  std::wstring Description;
  std::wstring Publisher;
  std::wstring PublisherURL;
  std::vector<int> DependsList;
  std::vector<int> DependsOrList;
  std::vector<int> ExcludeList;
  bool DefaultInExcludeList = false;
  std::wstring Folder;
  std::wstring SourceFolder;
  std::wstring CheckTagFile;
  bool MinToTray = false;
  std::wstring PreCopyCommand;
  std::wstring PostCopyCommand;
  std::wstring PreRegFile;
  base::TStringList Commands;
  std::wstring PostRegFile;
  int KillWait = 0;
  bool Killed = false;
  std::wstring IconFileName;
  int IconNumber = 0;
  std::wstring ScreenShotImage;
  std::wstring NfoFileName;
  uint32_t ImageId = 3;  // the built-in program icon
  uint32_t ImageIdBig = 0;
  bool BigIconPending = false;  // the big icon is loaded when first shown (ItemBigImage)
  uint32_t Error = 0;
  bool SelectDefault = false;
  std::wstring Presets;
  std::wstring VisibleInPresets;
  bool Fixed = false;
  bool Blocked = false;
  bool WrongPatch = false;
  bool Visible = true;
  std::wstring WinMinVer;
  std::wstring WinMaxVer;
  std::wstring WinBits;
  bool RunAsNative64bitApp = false;
  bool RebootNeed = false;
  bool Selected = false;
  bool Installed = false;
};

struct TInstallGroup {
  uint8_t Selected = 0;       // 0 none, 1 all, 2 some (also for a group without items)
  HTREEITEM INode = nullptr;  // not owned
  std::wstring Group;
  std::wstring Description;
  bool Expandet = false;
  bool Blocked = false;
  bool St3Checked = false;
  std::vector<std::unique_ptr<TInstallItem>> ItemList;
  bool Fixed = false;
  bool Visible = true;
};

struct TUserFuncItem {
  std::wstring Caption;
  std::wstring Hint;
  std::wstring Folder;
  std::wstring Command;
  std::wstring Text;
  bool Visible = false;
};

// One line of [SoftwarePreSets]: "name##description" and its key, 1 to 99.
// Presets are always named by Number; gaps in the numbering are allowed.
struct TPresetLine {
  std::wstring Text;
  int Number = 0;
};
using TPresetList = std::vector<TPresetLine>;

extern std::vector<std::unique_ptr<TInstallGroup>> GroupList;
extern TPresetList PresetList;
extern base::TStringList PreInstallCommands;
extern base::TStringList PostInstallCommands;
extern base::TStringList UserEnvVars;
extern TUserFuncItem UserFuncItems[4];  // [1] to [3] as in the file; [0] unused
extern base::TStringList AnswersText;
extern base::TStringList StateText;

// The program tree's image lists; they belong to the window that created
// them (null when there is none). The first four small images and the first
// large one are built-in pictures.
extern HIMAGELIST SmallImages;
extern HIMAGELIST BigImages;

void CreateInstallLists();
// Back to an empty model. The image lists belong to the window that made
// them: they are let go, not destroyed.
void ResetInstallModel();
// Also writes the line of a pending resume reboot, when it is not written yet.
void FreeInstallLists();
// The line of a pending resume reboot with the time, once per run: written
// before the system is asked to restart, which may end this process at once.
void LogRebootScheduled();
void ClearInstallGroups(bool clearAllImages);

int GroupCount();
PInstallGroup GetGroup(int index);
PInstallGroup FindGroup(const std::wstring& name);  // exact, case-sensitive
PInstallGroup AddGroup(const std::wstring& name, const std::wstring& description);
void DeleteGroup(PInstallGroup group);

// A new record, not yet in any list; with a group, Parent and Group are set.
std::unique_ptr<TInstallItem> NewInstallItem(PInstallGroup group);
// Moves the item into the group and returns the group's item count. Returns 0
// and leaves the item with the caller, unchanged, when either is missing.
int AddItemToGroup(PInstallGroup group, std::unique_ptr<TInstallItem>&& item);

// The first item with the number, groups and items in list order; null when
// none. Backed by an index: code that changes a Number or moves, adds or
// removes items other than through the routines above calls
// InvalidateItemIndex afterwards (freeing an item does it by itself).
PInstallItem FindItemByNumber(int number);
void InvalidateItemIndex();

// Index into PresetList of the preset with that number, -1 when none.
int FindPresetIndex(int number);
// The number itself when such a preset exists; the last preset's number for
// one past every preset's, else the first preset's; 0 without presets.
int ResolvePresetNumber(int number);
