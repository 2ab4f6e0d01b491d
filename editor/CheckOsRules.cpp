/*
 * Holds the rules and tables behind the conditions dialog, free of any window. A version limit is
 * one string with a 9x and an NT part, which the split and join functions convert to and from the
 * dialog's two edits. The two menu tables supply the values for those edits, and the bitness
 * functions translate between stored text and list index without losing a value the list does not
 * know.
 */
#include "editor/CheckOsRules.h"

#include <iterator>

#include "base/Str.h"

namespace editor {

TWinVersionParts SplitWinVersion(std::wstring_view value) {
  // Only the first ";" divides. "4.10.1998;5.1.2600" gives "4.10.1998" and "5.1.2600", while
  // "a;b;c" gives "a" and "b;c".
  size_t at = value.find(L';');
  if (at == std::wstring_view::npos) return {L"", std::wstring(value)};
  return {std::wstring(value.substr(0, at)), std::wstring(value.substr(at + 1))};
}

std::wstring JoinWinVersion(const TWinVersionParts& parts) { return parts.Win9x + L";" + parts.WinNT; }

namespace {

const wchar_t* const Win95 = L"Windows 95";
const wchar_t* const Win98 = L"Windows 98";
const wchar_t* const WinME = L"Windows ME";
const wchar_t* const WinNT4 = L"Windows NT 4.0";
const wchar_t* const Win2000 = L"Windows 2000";
const wchar_t* const WinXP = L"Windows XP";
const wchar_t* const WinVista = L"Windows Vista";
const wchar_t* const Win7 = L"Windows 7";
const wchar_t* const Server2003 = L"Windows Server 2003";
const wchar_t* const Server2008 = L"Windows Server 2008";

}  // namespace

// The menu is built in table order. A line with a Value but no Submenu stands at the top level,
// and the text in Value goes into the edit unchanged.
const TWinVersionMenuLine Win9xMenu[] = {
    {Win95, L"Windows 95 ", L"4.0.950"},
    {Win95, L"Windows 95 OSR 2 & OSR 2.1 ", L"4.0.1111"},
    {Win95, L"Windows 95 OSR 2.5 ", L"4.0.1212"},
    {nullptr, L"-", nullptr},
    {Win98, L"Windows 98 ", L"4.10.1998"},
    {Win98, L"Windows 98 SE", L"4.10.2222"},
    {nullptr, L"-", nullptr},
    {WinME, L"Windows ME", L"4.90.3000"},
    {nullptr, L"-", nullptr},
    {nullptr, L"Запрет на установку", L"0"},
    {nullptr, L"Очистить", L""},
};
// Counted here because the header declares the array without a bound, so code that includes it
// cannot take the size itself.
const int Win9xMenuCount = (int)std::size(Win9xMenu);

// Values need not be unique: "5.2.3790" stands under Windows XP x64, an Itanium edition and
// Windows Server 2003. The edit keeps just the value, so the chosen caption cannot be recovered
// from it.
const TWinVersionMenuLine WinNTMenu[] = {
    {WinNT4, L"Windows NT 4.0", L"4.0.1381"},
    {WinNT4, L"Windows NT 4.0 SP1", L"4.0.1381sp1"},
    {WinNT4, L"Windows NT 4.0 SP2", L"4.0.1381sp2"},
    {WinNT4, L"Windows NT 4.0 SP3", L"4.0.1381sp3"},
    {WinNT4, L"Windows NT 4.0 SP4", L"4.0.1381sp4"},
    {WinNT4, L"Windows NT 4.0 SP5", L"4.0.1381sp5"},
    {WinNT4, L"Windows NT 4.0 SP6", L"4.0.1381sp6"},
    {Win2000, L"Windows 2000", L"5.0.2195"},
    {Win2000, L"Windows 2000 SP 1", L"5.0.2195sp1"},
    {Win2000, L"Windows 2000 SP 2", L"5.0.2195sp2"},
    {Win2000, L"Windows 2000 SP 3", L"5.0.2195sp3"},
    {WinXP, L"Windows XP", L"5.1.2600"},
    {WinXP, L"Windows XP SP 1", L"5.1.2600sp1"},
    {WinXP, L"Windows XP SP 2", L"5.1.2600sp2"},
    {WinXP, L"Windows XP SP 3", L"5.1.2600sp3"},
    {WinXP, L"Windows XP x64 Edition (AMD64/EM64T)", L"5.2.3790"},
    {WinXP, L"Windows XP x64 Edition (AMD64/EM64T) SP 1", L"5.2.3790sp1"},
    {WinXP, L"Windows XP x64 Edition (AMD64/EM64T) SP2", L"5.2.3790sp2"},
    {WinXP, L"Windows XP 64-Bit Edition Version 2002 (Itanium)", L"5.1.2600"},
    {WinXP, L"Windows XP 64-Bit Edition Version 2003 (Itanium)", L"5.2.3790"},
    {WinVista, L"Windows Vista", L"6.0.6000"},
    {WinVista, L"Windows Vista SP 1", L"6.0.6001sp1"},
    {WinVista, L"Windows Vista SP 2", L"6.0.6002sp2"},
    {Win7, L"Windows 7", L"6.1.7600"},
    {Win7, L"Windows 7 SP 1", L"6.1.7601sp1"},
    {nullptr, L"-", nullptr},
    {Server2003, L"Windows Server 2003", L"5.2.3790"},
    {Server2003, L"Windows Server 2003 SP 1", L"5.2.3790sp1"},
    {Server2003, L"Windows Server 2003 SP 2", L"5.2.3790sp2"},
    {Server2008, L"Windows Server 2008", L"6.0.6001"},
    {Server2008, L"Windows Server 2008 SP1", L"6.0.6001sp1"},
    {Server2008, L"Windows Server 2008 SP2", L"6.0.6002sp2"},
    {Server2008, L"Windows Server 2008 R2", L"6.1.7600"},
    {Server2008, L"Windows Server 2008 R2 SP 1", L"6.1.7601sp1"},
    {nullptr, L"-", nullptr},
    {nullptr, L"Запрет на установку", L"0"},
    {nullptr, L"Очистить", L""},
};
const int WinNTMenuCount = (int)std::size(WinNTMenu);

const wchar_t* const WinBitsEntries[3] = {L"ALL", L"X86", L"X64"};

int WinBitsEntryIndex(std::wstring_view winBits) {
  for (int i = 0; i < (int)std::size(WinBitsEntries); ++i)
    if (base::SameText(winBits, WinBitsEntries[i])) return i;
  return -1;
}

std::wstring StoredWinBits(std::wstring_view oldValue, int chosenEntry) {
  // Covers the -1 of a list without a choice and keeps the array index in range.
  if (chosenEntry < 0 || chosenEntry >= (int)std::size(WinBitsEntries)) return std::wstring(oldValue);
  // With "x64" stored, choosing X64 returns "x64" as it was written, and choosing X86 returns
  // "X86".
  if (base::SameText(oldValue, WinBitsEntries[chosenEntry])) return std::wstring(oldValue);
  return WinBitsEntries[chosenEntry];
}

void SetNewItemConditions(TInstallItem& item) {
  item.WinBits = L"ALL";
  // The same text JoinWinVersion makes from two empty parts, so confirming the dialog untouched
  // leaves a new program's limits as they are.
  item.WinMinVer = L";";
  item.WinMaxVer = L";";
}

}  // namespace editor
