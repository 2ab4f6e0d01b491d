/*
 * Checks the rules behind the editor's dialogs as plain functions on text and numbers: sets of
 * presets kept as ";"-separated text, Windows version and bitness conditions, and the choice of an
 * icon file. Table rows are named through SCOPED_TRACE, so a failure tells which input broke. The
 * version tests hand the editor's result to the installer's own parsing functions, so a change of
 * format must suit both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/CheckOsRules.h"
#include "editor/IconPicker.h"
#include "editor/PresetToggle.h"
#include "engine/ConfigReader.h"
#include "engine/EngineState.h"
#include "engine/InstallProc.h"

using namespace editor;

namespace {

TEST(PresetToggle, TogglingTouchesOnlyThatMember) {
  struct Case {
    const wchar_t* set;
    int number;
    const wchar_t* want;
  };
  // A number that is missing goes to the end, without sorting: 1 added to ";12;3;" gives
  // ";12;3;1;". Removing one keeps the order of the others, and removing the last member leaves
  // ";", not an empty text.
  const Case cases[] = {
      {L";12;3;2;", 2, L";12;3;"}, {L";12;3;2;", 12, L";3;2;"}, {L";12;3;2;", 3, L";12;2;"},
      {L";", 7, L";7;"},           {L";12;3;", 1, L";12;3;1;"}, {L";1;", 1, L";"},
      {L";21;", 1, L";21;1;"},  // 1 is not a member of ;21;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(TogglePreset(c.set, c.number), c.want);
    // Toggling must flip membership whichever way the set started.
    EXPECT_EQ(PresetSetHas(TogglePreset(c.set, c.number), c.number), !PresetSetHas(c.set, c.number));
  }
}

// The dialog adds an opening ";" to the program's text and OK takes it away
// again, so that opening and confirming changes nothing, and the empty set
// is saved as the empty text the installer reads as no preset.
TEST(PresetToggle, OpenAndOkRoundTripWithoutGrowing) {
  struct Case {
    const wchar_t* text;
    const wchar_t* set;
    const wchar_t* back;
  };
  const Case cases[] = {
      {L"", L";", L""},
      {L"12;3;", L";12;3;", L"12;3;"},
      {L";;12;3;", L";12;3;", L"12;3;"},  // opening ";" of earlier saves
      {L"12;3", L";12;3;", L"12;3;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::wstring set = PresetSetFromText(c.text);
    EXPECT_EQ(set, c.set);
    std::wstring back = PresetTextFromSet(set);
    EXPECT_EQ(back, c.back);
    // One pass may normalise the text, as "12;3" gains its closing ";", but a second pass must
    // leave it as it is, or the text would change with each OK.
    EXPECT_EQ(PresetTextFromSet(PresetSetFromText(back)), back);
  }
  EXPECT_EQ(PresetTextFromSet(TogglePreset(PresetSetFromText(L"2;"), 2)), L"");
  EXPECT_EQ(PresetTextFromSet(EmptyPresetSet()), L"");
}

TEST(PresetToggle, AllFollowsTheListsNumbers) {
  // The third preset has number 5, so a set built from list positions would give ";1;2;3;" and
  // fail.
  TPresetList presets = {{L"a##", 1}, {L"b##", 2}, {L"c##", 5}};
  EXPECT_EQ(AllPresetsSet(presets), L";1;2;5;");
  EXPECT_EQ(TogglePreset(AllPresetsSet(presets), presets[2].Number), L";1;2;");
  EXPECT_EQ(AllPresetsSet({}), L";");
}

TEST(CheckOsRules, VersionSplitAndJoin) {
  struct Case {
    const wchar_t* value;
    const wchar_t* win9x;
    const wchar_t* winNT;
    const wchar_t* joined;
  };
  // A value without ";" belongs wholly to the NT part: "5.0.2195" leaves Win9x empty and is joined
  // as ";5.0.2195". The joined text may thus differ from the value, which is why both are also
  // compared through PlatformPart below.
  const Case cases[] = {
      {L"4.10.1998;5.1.2600sp2", L"4.10.1998", L"5.1.2600sp2", L"4.10.1998;5.1.2600sp2"},
      {L"5.0.2195", L"", L"5.0.2195", L";5.0.2195"},
      {L";", L"", L"", L";"},
      {L"", L"", L"", L";"},
      {L"0;", L"0", L"", L"0;"},
      {L"4.0.950;5.0;x", L"4.0.950", L"5.0;x", L"4.0.950;5.0;x"},  // split at the first ";" only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TWinVersionParts p = SplitWinVersion(c.value);
    EXPECT_EQ(p.Win9x, c.win9x);
    EXPECT_EQ(p.WinNT, c.winNT);
    EXPECT_EQ(JoinWinVersion(p), c.joined);
    // The installer reads the joined value as it read the parts.
    EXPECT_EQ(PlatformPart(JoinWinVersion(p), false), PlatformPart(c.value, false));
    EXPECT_EQ(PlatformPart(JoinWinVersion(p), true), PlatformPart(c.value, true));
  }
}

// Every value a menu offers, put into its family's part, is a version the
// installer's filter can read; the service pack counts.
TEST(CheckOsRules, EveryMenuValueParsesWithTheInstallersParser) {
  auto check = [](const TWinVersionMenuLine* menu, int count, bool nt) {
    int values = 0;
    for (int i = 0; i < count; ++i) {
      // A line with a null Value offers no version, so it is neither parsed nor counted; an empty
      // Value is still checked.
      if (!menu[i].Value) continue;
      SCOPED_TRACE(menu[i].Caption);
      ++values;
      // The other family's part stays empty, so the value can only be found on the side it was put
      // into.
      TWinVersionParts parts;
      (nt ? parts.WinNT : parts.Win9x) = menu[i].Value;
      std::wstring part = PlatformPart(JoinWinVersion(parts), nt);
      EXPECT_EQ(part.empty(), *menu[i].Value == 0);
      bool readable = false;
      TWinVersion v = ParseVersionLimit(part, nt, readable);
      EXPECT_TRUE(readable);
      std::wstring text(menu[i].Value);
      size_t sp = text.find(L"sp");
      if (sp != std::wstring::npos) {
        // The digits after "sp" are the expected pack: "5.1.2600sp3" must give 3.
        EXPECT_EQ(v.ServicePack, (DWORD)std::stoi(text.substr(sp + 2)));
      }
      // A one-character value such as "0" has no real major version to compare.
      if (text.size() > 1) {
        EXPECT_GE(v.Major, 4u);
      }
    }
    return values;
  };
  // The exact counts show that the loop did meet values; adding or removing a menu value means
  // changing them here.
  EXPECT_EQ(check(Win9xMenu, Win9xMenuCount, false), 8);
  EXPECT_EQ(check(WinNTMenu, WinNTMenuCount, true), 35);

  // Both are version 6.1 and differ in build and service pack: 7601 with pack 1 against 7600 with
  // none. Below, the second argument is the minimum and the third the maximum. Both limits are
  // inclusive, an empty part sets no limit, and a minimum of "0" does not let Windows 7 in.
  TWinVersion win7sp1{false, 6, 1, 7601, 1}, win7{false, 6, 1, 7600, 0};
  EXPECT_TRUE(WinVersionFits(win7sp1, L";6.1.7601sp1", L";"));
  EXPECT_FALSE(WinVersionFits(win7, L";6.1.7601sp1", L";"));
  EXPECT_FALSE(WinVersionFits(win7, L";0", L";"));
  EXPECT_TRUE(WinVersionFits(win7, L";5.1.2600sp3", L";6.1.7600"));
}

TEST(CheckOsRules, WinBitsKeepsAValueTheListDoesNotOffer) {
  struct Case {
    const wchar_t* value;
    int shown;
    int chosen;  // the entry OK finds chosen
    const wchar_t* stored;
  };
  // Entries 0, 1 and 2 stand for "ALL", "X86" and "x64". A value that matches none shows as -1,
  // and OK with -1 still chosen stores the old text untouched; choosing an entry replaces it, as 0
  // turns the empty value into "ALL".
  const Case cases[] = {
      {L"ALL", 0, 0, L"ALL"},
      {L"x64", 2, 2, L"x64"},
      {L"x64", 2, 1, L"X86"},
      {L"X86", 1, 1, L"X86"},
      {L"ALLX86X64", -1, -1, L"ALLX86X64"},
      {L"", -1, -1, L""},
      {L"", -1, 0, L"ALL"},
      {L"Amd64", -1, -1, L"Amd64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(WinBitsEntryIndex(c.value), c.shown);
    EXPECT_EQ(StoredWinBits(c.value, c.chosen), c.stored);
  }
}

// A new program passes the installer's load-time bitness and version
// filters on whatever Windows it meets.
TEST(CheckOsRules, ANewProgramIsNotBlocked) {
  ResetEngineState();
  TInstallItem item;
  SetNewItemConditions(item);
  EXPECT_EQ(item.WinBits, L"ALL");
  EXPECT_EQ(item.WinMinVer, L";");
  EXPECT_EQ(item.WinMaxVer, L";");
  EXPECT_TRUE(CheckItemWinBits(item));
  EXPECT_TRUE(CheckItemWinVersion(item));
  EXPECT_FALSE(item.Blocked);
  ResetEngineState();
}

TEST(IconPicker, EntriesAreInTextOrder) {
  // Sorted as text, "10" and "11" come before "2", so an entry's position is not its icon number.
  std::vector<std::wstring> want = {L"0", L"1", L"10", L"11", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"};
  EXPECT_EQ(IconEntryTexts(12), want);
  EXPECT_TRUE(IconEntryTexts(0).empty());
  struct Case {
    int count, number, position;
  };
  // With 12 icons, number 10 stands at position 2 and number 2 at position 4. A number outside 0
  // to count - 1 gives -1, and so does 0 when there are no icons.
  const Case cases[] = {{12, 10, 2},  {12, 2, 4},   {12, 0, 0}, {12, 9, 11},
                        {12, 12, -1}, {12, -1, -1}, {0, 0, -1}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " icons, number " << c.number);
    int at = IconEntryPosition(c.count, c.number);
    EXPECT_EQ(at, c.position);
    if (at >= 0) {
      EXPECT_EQ(IconEntryTexts(c.count)[at], std::to_wstring(c.number));
    }
  }
}

TEST(IconPicker, ChosenFile) {
  const std::wstring lib = L"D:\\Dist\\Icons\\lib.dll";
  struct Case {
    const char* name;
    TIconChoice choice;
    const wchar_t* want;
  };
  // The fields are the library option, the chosen file, the library, the file as the program
  // stores it, and that file's full path. An empty result stands for the library, whose path is
  // compared without regard to letter case. A chosen file equal to the full path gives back the
  // stored text, so "app.ico" stays relative; another file is returned as chosen.
  const Case cases[] = {
      {"library option", {true, L"C:\\x.dll", lib, L"", L""}, L""},
      {"the library chosen as a file", {false, L"d:\\dist\\ICONS\\lib.dll", lib, L"", L""}, L""},
      {"another file", {false, L"C:\\x.dll", lib, L"", L""}, L"C:\\x.dll"},
      {"no library",
       {false, L"C:\\WINDOWS\\system32\\SHELL32.DLL", L"", L"", L""},
       L"C:\\WINDOWS\\system32\\SHELL32.DLL"},
      {"the program's relative file kept as written",
       {false, L"D:\\Dist\\Apps\\Foo\\app.ico", lib, L"app.ico", L"D:\\Dist\\Apps\\Foo\\app.ico"},
       L"app.ico"},
      {"the program's file replaced",
       {false, L"C:\\x.dll", lib, L"app.ico", L"D:\\Dist\\Apps\\Foo\\app.ico"},
       L"C:\\x.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IconChoiceFile(c.choice), c.want);
  }
}

}  // namespace
