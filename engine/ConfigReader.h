#pragma once
// The programs of a configuration set: groups and program sections read into
// the model, then the load-time filters that take out of reach what cannot
// be installed on this computer.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/GdiHandle.h"
#include "base/IniFile.h"
#include "engine/InstallProc.h"

// The group that keeps, in the editor, the programs whose group is missing.
extern const wchar_t* const OrphanGroupName;
extern const wchar_t* const OrphanGroupDescription;

// Small icon of programs without an icon of their own: the last built-in
// image of SmallImages.
extern int DefaultIconIndex;
// The common icon library's icons while a set is being read; null otherwise.
extern base::TImageListHandle CommonSmallIcons;
extern base::TImageListHandle CommonBigIcons;

// A program section named like an earlier one (letter case aside) is not
// read again; a warning says so.
bool LoadSoftwareTree(const std::wstring& fileName, bool keepOrphans);
// Frees the common icon lists and forgets the default icon.
void ResetConfigReaderState();
std::unique_ptr<TInstallItem> ReadInstallItem(const base::TMemIniFile* ini, std::wstring_view section);

// The number after "installitem_" in a section name (any letter case); 0 when
// no digits follow it. Every digit counts: numbers of six digits and more
// survive a round trip through the writer.
int ItemNumberFromSection(std::wstring_view section);

void BlockItem(TInstallItem& item);

void CheckWinBits();
// Here and in CheckItemWinVersion, a limit of this platform that holds a part
// that is not a number is logged as a warning (the part counts as 0).
void CheckWinVersions();
void CheckTagFiles();
void ApplyExcludeRules();
void BlockUnresolvableItems();

bool CheckItemWinBits(TInstallItem& item);
bool CheckItemWinVersion(TInstallItem& item);
bool CheckItemTagFile(TInstallItem& item);
void ApplyItemExcludeRule(TInstallItem& item);

// The Windows version the filters compare with.
struct TWinVersion {
  bool Win9x = false;
  DWORD Major = 0, Minor = 0, Build = 0, ServicePack = 0;
};
TWinVersion CurrentWinVersion();
// The part of a WinMinVer or WinMaxVer value for one family: before the
// first ";" for 9x, after it (the whole value without one) for NT; trimmed
// and in upper case.
std::wstring PlatformPart(std::wstring_view value, bool nt);
// Version text "major.minor.buildSPn" of such a part. A number that is
// missing or not a number counts as 0; readable is cleared for one that is
// there but not a number.
TWinVersion ParseVersionLimit(std::wstring t, bool nt, bool& readable);
int CompareVersions(const TWinVersion& a, const TWinVersion& b);
// True when the version passes the item's WinMinVer and WinMaxVer.
bool WinVersionFits(const TWinVersion& v, std::wstring_view minVer, std::wstring_view maxVer);
