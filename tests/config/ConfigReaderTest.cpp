// The program items reader and the load-time filters that need no other
// Windows version than the test's own.
#include <chrono>

#include "ConfigTestUtil.h"
#include "engine/ChkSumm.h"
#include "engine/ConfigReader.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"

namespace {

class ItemsReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfgtest::ResetEngine();
    InitProgramEnvironment();
  }
  // Reads a set made of the given groups and program sections.
  bool Load(const std::wstring& groups, const std::wstring& items, bool keepOrphans = false) {
    // RootInstallDir points at the scratch folder, so a relative Folder such as "p" in a program
    // section resolves to a folder the test can fill with tag files.
    file_ = dir_.Write(L"set.ini", L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=" + dir_.Dir() +
                                       L"\r\n[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\n" + groups +
                                       items);
    // The program tree is read after the common part has been accepted, so false can come from
    // either step. Tests that need to know which one failed call LoadSoftwareTree directly.
    return ReadCommonConfig(file_, true) && LoadSoftwareTree(file_, keepOrphans);
  }
  // Load with a log running; the text it logged.
  std::wstring LoggedLoad(const std::wstring& groups, const std::wstring& items, bool keepOrphans = false) {
    std::wstring log = dir_.Path(L"log.txt");
    LogStart(log, L"Test", true);
    EXPECT_TRUE(Load(groups, items, keepOrphans));
    // The log is closed before it is read back, so the returned text is complete. Its bytes are
    // UTF-16, hence the division by sizeof(wchar_t) below.
    LogStop(false);
    std::string b;
    base::ReadFileBytes(log, b);
    return std::wstring((const wchar_t*)b.data(), b.size() / sizeof(wchar_t));
  }
  PInstallItem Item(int n) { return FindItemByNumber(n); }
  // The numbers come in list order, so comparing them checks both which programs a group holds and
  // how they are ordered.
  std::vector<int> Numbers(PInstallGroup g) {
    std::vector<int> r;
    for (auto& it : g->ItemList) r.push_back(it->Number);
    return r;
  }
  cfgtest::TScratch dir_{L"items"};
  std::wstring file_;
};

std::wstring Section(int n, const std::wstring& keys, const wchar_t* group = L"G") {
  wchar_t name[32];
  // %05d pads to five digits but does not cut longer numbers: 5 gives Installitem_00005 and 123456
  // gives Installitem_123456. The buffer of 32 holds the prefix, the longest int and the line end.
  swprintf(name, 32, L"[Installitem_%05d]\r\n", n);
  return name + std::wstring(L"Group=") + group + L"\r\n" + keys;
}

}  // namespace

TEST(ItemNumber, TakesEveryDigitAfterThePrefix) {
  struct {
    const wchar_t* section;
    // Digits are read up to the first other character, so "00012abc" gives 12. The prefix is
    // matched in any letter case and may stand inside the name, as in "My installitem_7". A name
    // without the prefix or digits, or with a number too large for an int, gives 0.
    int number;
  } cases[] = {
      {L"installitem_00012", 12},
      {L"Installitem_00012", 12},
      {L"INSTALLITEM_12345", 12345},
      {L"Installitem_123456", 123456},
      {L"Installitem_00012abc", 12},
      {L"Installitem_abc", 0},
      {L"Installitem_", 0},
      {L"My installitem_7", 7},
      {L"Installitem_99999999999", 0},
      {L"Setup", 0},
  };
  for (auto& c : cases) EXPECT_EQ(ItemNumberFromSection(c.section), c.number) << base::WideToUtf8(c.section);
}

TEST_F(ItemsReaderTest, ReadsKeysWithTheirDefaults) {
  // The first character of a group line sets its state: "+" opens the group, "#" opens and blocks
  // it, and a plain name leaves it closed. The marker is not part of the name, so the programs
  // refer to "Tools" and "Old".
  ASSERT_TRUE(
      Load(L"+Tools=Hint of tools\r\n#Old=\r\nPlain=x\r\n",
           Section(1,
                   L"Caption=One\r\nSkreenShotImage=old.png\r\nPresets=1;2\r\nVisibleInPresets=3\r\n"
                   L"Command2= two \r\nCommand1=one\r\nCommand100=no\r\nKillWait=x\r\n"
                   L"Depends=Installitem_00002;installitem_00099; Installitem_00003 \r\n",
                   L"Tools") +
               Section(2,
                       L"ScreenShotImage=new.png\r\nSkreenShotImage=old.png\r\nIconNumber=4\r\nDefault=1\r\n"
                       L"KillWait=30\r\nVisible=0\r\nFixed=1\r\n",
                       L"Tools") +
               Section(3, L"Description=Three\r\nPresets=5;\r\n", L"Old")));
  ASSERT_EQ(GroupCount(), 3);
  EXPECT_EQ(GetGroup(0)->Group, L"Tools");
  EXPECT_EQ(GetGroup(0)->Description, L"Hint of tools");
  EXPECT_TRUE(GetGroup(0)->Expandet);
  EXPECT_FALSE(GetGroup(0)->Blocked);
  EXPECT_TRUE(GetGroup(1)->Expandet && GetGroup(1)->Blocked);
  EXPECT_FALSE(GetGroup(2)->Expandet);
  EXPECT_EQ(GetGroup(3), nullptr);

  PInstallItem one = Item(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Parent, GetGroup(0));
  EXPECT_EQ(one->Caption, L"One");
  EXPECT_EQ(one->Description, L"[this str absent]");
  // Program 1 has just the key spelled SkreenShotImage, which is accepted as a fallback. Program 2
  // has both spellings, and there ScreenShotImage wins although both are present.
  EXPECT_EQ(one->ScreenShotImage, L"old.png");
  EXPECT_EQ(one->IconNumber, -1);
  EXPECT_EQ(one->WinBits, L"ALL");
  EXPECT_EQ(one->KillWait, 0);
  // Preset lists are stored with a closing ";": "1;2" becomes "1;2;", while the "5;" of program 3
  // is kept and gets no second one.
  EXPECT_EQ(one->Presets, L"1;2;");
  EXPECT_EQ(one->VisibleInPresets, L"3;");
  // Commands are ordered by their number and not by their place in the file, so Command1 comes
  // before Command2 although it is written later. Values are trimmed, and Command100 is not taken.
  ASSERT_EQ(one->Commands.Count(), 2);
  EXPECT_EQ(one->Commands[0], L"one");
  EXPECT_EQ(one->Commands[1], L"two");
  EXPECT_EQ(one->DependsList, (std::vector<int>{2, 3}));  // 99 has no section

  PInstallItem two = Item(2);
  EXPECT_EQ(two->ScreenShotImage, L"new.png");
  EXPECT_EQ(two->IconNumber, 4);
  EXPECT_EQ(two->KillWait, 30);
  // Default=1 sets the current selection as well as the default, so a freshly loaded set starts
  // out with its default programs selected.
  EXPECT_TRUE(two->SelectDefault && two->Selected && two->Fixed);
  EXPECT_FALSE(two->Visible);
  EXPECT_EQ(Item(3)->Presets, L"5;");
  EXPECT_EQ(ConfigCrc, FileCrc32(file_));
}

TEST_F(ItemsReaderTest, ReadInstallItemRefusesMissingInput) {
  base::TMemIniFile ini;
  ini.SetText(L"[Installitem_00004]\r\nCaption=Four\r\n");
  EXPECT_EQ(ReadInstallItem(nullptr, L"Installitem_00004"), nullptr);
  EXPECT_EQ(ReadInstallItem(&ini, L"Installitem_00005"), nullptr);
  // The section is found although the letter case differs from the file. Parent stays null because
  // reading a section does not attach the program to a group.
  auto it = ReadInstallItem(&ini, L"installitem_00004");
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->Number, 4);
  EXPECT_EQ(it->Parent, nullptr);
}

TEST_F(ItemsReaderTest, BadProgramPartsFailOrAreSkipped) {
  // Here [SoftwareGroup] exists but lists nothing, while the next file lacks the section
  // altogether. Both must fail and leave no groups, even though the first set does contain a
  // program.
  EXPECT_FALSE(Load(L"", Section(1, L"")));  // empty [SoftwareGroup]
  EXPECT_EQ(GroupCount(), 0);
  file_ = dir_.Write(L"nogroups.ini", L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\n");
  EXPECT_FALSE(LoadSoftwareTree(file_, false));
  // Asking to keep orphans must not turn a missing file into a success with just a rescue group in
  // it.
  EXPECT_FALSE(LoadSoftwareTree(dir_.Path(L"missing.ini"), true));
  EXPECT_EQ(GroupCount(), 0);

  // Lines without "=", odd section names and malformed numbers.
  ASSERT_TRUE(Load(L"G\r\n=no name\r\nG=\r\n",
                   L"[Installitem_]\r\nGroup=G\r\n[Installitem_x1]\r\nGroup=G\r\n"
                   L"[Installitem_00007]\r\nGroup=G\r\njunk line\r\nIconNumber=--3\r\nKillWait=1e3\r\n"
                   L"Default=yes\r\nVisible=\r\nDepends=;;;Installitem_00007;\r\n[broken\r\n"));
  // Malformed values fall back to the defaults instead of being half read: "--3" gives -1, "1e3"
  // gives 0 and not 1, "yes" is not true, and an empty Visible stays true. Empty parts of Depends
  // are skipped, but a program naming itself is kept.
  PInstallItem seven = Item(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->IconNumber, -1);
  EXPECT_EQ(seven->KillWait, 0);
  EXPECT_FALSE(seven->SelectDefault);
  EXPECT_TRUE(seven->Visible);
  EXPECT_EQ(seven->DependsList, std::vector<int>{7});
  // "Installitem_" and "Installitem_x1" both load with number 0, so the lookup returns the first
  // of them.
  EXPECT_EQ(Item(0)->Group, L"G");  // the two sections without a number
}

TEST_F(ItemsReaderTest, ASectionRepeatedInAnyLetterCaseIsReadOnce) {
  for (bool editor : {false, true}) {
    // The reset runs inside the loop so that WarningCount starts afresh for each mode.
    // SourceOverride is set after it, because the reset puts back the engine state.
    cfgtest::ResetEngine();
    SourceOverride = editor;
    std::wstring log = LoggedLoad(L"G=\r\n",
                                  Section(5, L"Caption=First\r\n") + Section(6, L"Caption=Six\r\n") +
                                      L"[INSTALLITEM_00005]\r\nGroup=G\r\nCaption=Second\r\n"
                                      L"[installitem_00005]\r\nGroup=G\r\nCaption=Third\r\n",
                                  editor);
    ASSERT_EQ(Numbers(GetGroup(0)), (std::vector<int>{5, 6})) << editor;
    EXPECT_EQ(Item(5)->Caption, L"First");
    // Section 5 appears three times in different letter cases. The first is kept, and each of the
    // other two gives one warning that quotes the name as the file spells it.
    EXPECT_EQ(WarningCount, 2);
    EXPECT_NE(log.find(L"[INSTALLITEM_00005]"), std::wstring::npos) << base::WideToUtf8(log);
    EXPECT_NE(log.find(L"[installitem_00005]"), std::wstring::npos);
  }
}

TEST_F(ItemsReaderTest, InstallerDropsProgramsOfMissingGroups) {
  // Group names are compared with their letter case, so "tools" does not match "Tools". Program 2
  // is dropped just like program 3, whose group does not exist at all.
  ASSERT_TRUE(
      Load(L"Tools=\r\n", Section(1, L"", L"Tools") + Section(2, L"", L"tools") + Section(3, L"", L"Gone")));
  ASSERT_EQ(GroupCount(), 1);
  EXPECT_EQ(Numbers(GetGroup(0)), std::vector<int>{1});
  EXPECT_EQ(Item(2), nullptr);
}

TEST_F(ItemsReaderTest, EditorKeepsOrphansAndAuthorsValues) {
  SourceOverride = true;
  SourceOverrideFolder = dir_.Dir();
  ASSERT_TRUE(Load(
      L"Tools=\r\n",
      Section(1, L"WinBits=x86\r\nWinMinVer=6.1\r\nWinMaxVer=\r\nCheckTagFile=missing.tag\r\n", L"Tools") +
          Section(2, L"WinBits=amd64\r\nWinMinVer=5.0;6.1\r\n", L"tools") +
          Section(3, L"WinBits=\r\n", L"Gone") + Section(123456, L"Depends=Installitem_00001\r\n", L"Tools"),
      true));
  // The orphans go into an extra group placed after the declared ones. It takes program 2, whose
  // "tools" differs in letter case, and program 3, whose group is missing, in file order.
  ASSERT_EQ(GroupCount(), 2);
  EXPECT_EQ(GetGroup(1)->Group, L"Мусор");
  EXPECT_TRUE(GetGroup(1)->Expandet);
  EXPECT_EQ(Numbers(GetGroup(0)), (std::vector<int>{1, 123456}));
  EXPECT_EQ(Numbers(GetGroup(1)), (std::vector<int>{2, 3}));
  PInstallItem one = Item(1);
  EXPECT_FALSE(one->Blocked);  // no filters in the editor
  EXPECT_EQ(one->WinBits, L"x86");
  // A limit has two parts around ";", and the part after it is for NT. The author's "6.1" has no
  // separator, so it is stored as ";6.1" to keep its meaning, and an empty limit becomes ";".
  EXPECT_EQ(one->WinMinVer, L";6.1");  // stays an NT condition
  EXPECT_EQ(one->WinMaxVer, L";");
  EXPECT_EQ(one->Description, L"");  // no placeholder into an author's file
  // Both the unknown "amd64" and an empty value become "ALL" here. In the installer an empty
  // WinBits blocks the program instead, as WinBitsComparesWithBits shows.
  EXPECT_EQ(Item(2)->WinBits, L"ALL");
  EXPECT_EQ(Item(2)->WinMinVer, L"5.0;6.1");
  EXPECT_EQ(Item(3)->WinBits, L"ALL");
  EXPECT_EQ(Item(123456)->DependsList, std::vector<int>{1});

  // Without orphans the rescue group is not left behind.
  cfgtest::ResetEngine();
  SourceOverride = true;
  ASSERT_TRUE(Load(L"Tools=\r\n", Section(1, L"", L"Tools"), true));
  EXPECT_EQ(GroupCount(), 1);
}

TEST_F(ItemsReaderTest, MissingTagFileBlocksTheChainInAnyOrder) {
  dir_.Write(L"p\\here.tag", L"");
  // The sections stand in the order 1, 3, 2 while the chain runs 1 to 2 to 3. When program 1 is
  // read, neither of the others is known to be blocked, so a single pass in file order would miss
  // it.
  ASSERT_TRUE(Load(L"G=\r\nH=\r\n",
                   Section(1, L"Depends=Installitem_00002\r\nDefault=1\r\n") +                    // A needs B
                       Section(3, L"Folder=p\r\nCheckTagFile=gone.tag\r\nDefault=1\r\n", L"H") +  // C
                       Section(2, L"Depends=Installitem_00003\r\nPresets=1\r\n") +                // B needs C
                       Section(4, L"Folder=p\r\nCheckTagFile=here.tag\r\nDefault=1\r\n") +
                       Section(5, L"CheckTagFile=|" + dir_.Dir() + L"\\p\\here.tag\r\n") +
                       Section(6, L"Depends=Installitem_00004\r\n")));
  // Blocking does more than set a flag: it clears the selection and the default, hides and fixes
  // the program, and empties Presets so that no preset lists it as a default any more.
  for (int n : {1, 2, 3}) {
    PInstallItem p = Item(n);
    EXPECT_TRUE(p->Blocked) << n;
    EXPECT_FALSE(p->Selected || p->SelectDefault || p->Visible) << n;
    EXPECT_TRUE(p->Fixed) << n;
    EXPECT_EQ(p->Presets, L"") << n;
  }
  // Program 4 finds its tag file below Folder, and program 5 gives a full path after a leading
  // "|". Program 6 depends on a program that passed, so it stays free as well.
  for (int n : {4, 5, 6}) EXPECT_FALSE(Item(n)->Blocked) << n;
  EXPECT_TRUE(Item(4)->Selected);
  EXPECT_FALSE(GetGroup(1)->Visible);  // H holds only the blocked C
  EXPECT_TRUE(GetGroup(0)->Visible);
}

TEST_F(ItemsReaderTest, DependsOrBlocksOnlyWhenNoAlternativeIsUsable) {
  ASSERT_TRUE(Load(
      L"G=\r\n", Section(1, L"WinBits=x86\r\n") +                                        // blocked on x64
                     Section(2, L"WinBits=x86\r\n") + Section(3, L"") +                  //
                     Section(4, L"DependsOr=Installitem_00001;Installitem_00002\r\n") +  // all blocked
                     Section(5, L"DependsOr=Installitem_00001;Installitem_00003\r\n") +  // one usable
                     Section(6, L"DependsOr=Installitem_00009\r\n", L"Gone") +           // dropped later
                     Section(7, L"DependsOr=Installitem_00006\r\n") +                    // names no program
                     Section(8, L"DependsOr=Installitem_00004;Installitem_00006\r\n") +  // blocked + none
                     Section(9, L"Depends=Installitem_00006\r\n") +  // a missing Depends alone does not block
                     Section(10, L"DependsOr=Installitem_00011\r\n") +  // a cycle of two
                     Section(11, L"DependsOr=Installitem_00010\r\n")));
  // Blocks spread through DependsOr too: 1 and 2 are blocked by WinBits, which blocks 4. Program 8
  // is then left with a blocked alternative and one that was dropped from the set.
  for (int n : {1, 2, 4, 7, 8}) EXPECT_TRUE(Item(n)->Blocked) << n;
  // Programs 10 and 11 name just each other. Neither is blocked for a reason of its own, so the
  // cycle must neither block them nor keep the loader running.
  for (int n : {3, 5, 9, 10, 11}) EXPECT_FALSE(Item(n)->Blocked) << n;
}

TEST_F(ItemsReaderTest, ExclusionRulesFixAndMarkBothSides) {
  // A program that is both default and fixed wins over what it is linked to by Exclude, from
  // either side. Program 1 fixes the one it excludes. Program 4 stands in the list of 3, so 3
  // itself and its other entry, 5, are fixed.
  ASSERT_TRUE(Load(L"G=\r\n", Section(1, L"Default=1\r\nFixed=1\r\nExclude=Installitem_00002\r\n") +
                                  Section(2, L"Default=1\r\n") +
                                  Section(3, L"Exclude=Installitem_00004;Installitem_00005\r\n") +
                                  Section(4, L"Default=1\r\nFixed=1\r\n") + Section(5, L"") +
                                  Section(6, L"Exclude=Installitem_00007\r\n") + Section(7, L"")));
  EXPECT_TRUE(Item(2)->Fixed);
  EXPECT_FALSE(Item(2)->SelectDefault || Item(2)->Selected);
  EXPECT_TRUE(Item(1)->DefaultInExcludeList && Item(2)->DefaultInExcludeList);
  EXPECT_TRUE(Item(3)->Fixed && Item(5)->Fixed);
  EXPECT_TRUE(Item(3)->DefaultInExcludeList && Item(5)->DefaultInExcludeList);
  // Neither 6 nor 7 is a fixed default, so their exclusion stays a matter of the user's clicks and
  // leaves no marks at load time.
  EXPECT_FALSE(Item(6)->Fixed || Item(6)->DefaultInExcludeList || Item(7)->DefaultInExcludeList);
}

TEST_F(ItemsReaderTest, WinBitsComparesWithBits) {
  // The expected results hold on 64-bit Windows, where "x64" passes and "X86" is blocked. The
  // value is compared without regard to letter case, and one that is present but empty matches
  // nothing.
  ASSERT_TRUE(Load(L"G=\r\n", Section(1, L"WinBits=x64\r\n") + Section(2, L"WinBits=X86\r\n") +
                                  Section(3, L"WinBits=all\r\n") + Section(4, L"WinBits=\r\n")));
  EXPECT_FALSE(Item(1)->Blocked);
  EXPECT_TRUE(Item(2)->Blocked);
  EXPECT_FALSE(Item(3)->Blocked);
  EXPECT_TRUE(Item(4)->Blocked);
  EXPECT_FALSE(CheckItemWinBits(*Item(2)));  // already blocked
}

TEST_F(ItemsReaderTest, AVersionLimitThatIsNoVersionIsLogged) {
  std::wstring log =
      LoggedLoad(L"G=\r\n", Section(1, L"Caption=Huge\r\nWinMinVer=;99999999999.9999\r\n") +
                                Section(2, L"Caption=Letters\r\nWinMaxVer=6.x\r\n") +
                                Section(3, L"Caption=Good\r\nWinMinVer=;5.1.2600sp2\r\n") +
                                Section(4, L"Caption=Short\r\nWinMinVer=5.1\r\nWinMaxVer=;\r\n") +
                                Section(5, L"Caption=Old\r\nWinMinVer=4.x;5.0\r\n"));
  // The two warnings belong to programs 1 and 2. A service pack suffix, a limit without ";", a
  // lone ";" and bad text in the part for the other platform must all stay silent.
  EXPECT_EQ(WarningCount, 2) << base::WideToUtf8(log);
  for (const wchar_t* text : {L"Huge", L"99999999999.9999", L"Letters", L"6.x"})
    EXPECT_NE(log.find(text), std::wstring::npos) << base::WideToUtf8(text) << "\n" << base::WideToUtf8(log);
  EXPECT_EQ(log.find(L"Good"), std::wstring::npos);
  EXPECT_EQ(log.find(L"4.x"), std::wstring::npos);  // the other platform's part
  EXPECT_FALSE(Item(1)->Blocked);                   // the unreadable part counts as 0
  // An unreadable lower limit lets the program through, but the same fault in an upper limit shuts
  // the running Windows out.
  EXPECT_TRUE(Item(2)->Blocked);
}

TEST(WinVersion, LimitsCompareMajorMinorBuildAndServicePack) {
  // The first field is true for the Windows 9x line and false for NT. It decides which side of ";"
  // in a limit applies to that version.
  const TWinVersion xpSp3{false, 5, 1, 2600, 3}, xpSp1{false, 5, 1, 2600, 1}, w7{false, 6, 1, 7601, 1},
      w98{true, 4, 10, 2222, 0};
  struct {
    TWinVersion v;
    const wchar_t *min, *max;
    // Parts left out count as 0, so the upper limit 6.1 shuts out 6.1.7601, and 6.1.7601 without a
    // service pack shuts out SP1. An empty part sets no limit, while a plain "0" as lower limit
    // rules that platform out: "0;" rejects Windows 98 but not XP.
    bool fits;
  } cases[] = {
      {xpSp3, L";5.1.2600sp2", L"", true},
      {xpSp1, L";5.1.2600sp2", L"", false},
      {w98, L";5.1.2600sp2", L"", true},
      {w98, L"0;", L"", false},
      {xpSp3, L"0;", L"", true},
      {w7, L";6.1", L"", true},
      {w7, L"", L";6.1", false},
      {w7, L"", L";6.1.7601", false},  // SP1 is above it
      {w7, L"", L";6.1.7601sp1", true},
      {w7, L"6.1", L"", true},  // no ";": the NT part
      {xpSp3, L"6.1", L"", false},
      {w7, L";0", L"", false},
      {w7, L" ; 6.1.7600 ", L"", true},
      {w7, L";six", L"", true},  // not a number: 0
      {w7, L";6.1.7601s", L"", true},
      {w7, L";6.1.7601SP", L"", true},
      {w7, L"", L"", true},
      {w98, L"4.10;", L"4.10.2222;", true},
      {w98, L"4.90;", L"", false},
  };
  for (auto& c : cases)
    EXPECT_EQ(WinVersionFits(c.v, c.min, c.max), c.fits)
        << base::WideToUtf8(c.min) << " / " << base::WideToUtf8(c.max) << " on " << c.v.Major << "."
        << c.v.Minor << "." << c.v.Build << " sp" << c.v.ServicePack;
}

TEST_F(ItemsReaderTest, LongChainsAndLargeSetsLoadWithoutQuadraticSteps) {
  // 10,000 programs in 100 groups; each depends on the one before, and the
  // first one's tag file is missing, so the whole chain is blocked.
  std::wstring groups, items;
  for (int g = 0; g < 100; ++g) groups += L"Group" + std::to_wstring(g) + L"=\r\n";
  for (int n = 1; n <= 10000; ++n) {
    std::wstring keys = L"Caption=Program " + std::to_wstring(n) + L"\r\nCommand1=setup.exe /s\r\n";
    if (n == 1)
      keys += L"CheckTagFile=missing.tag\r\n";
    else {
      wchar_t dep[64];
      // Besides the chain, each program excludes one far away in the set, so exclusions are
      // resolved across groups too. For n = 2 that is 2 * 7 % 10000 + 1 = 15, and the result stays
      // within 1 to 10000.
      swprintf(dep, 64, L"Depends=Installitem_%05d\r\nExclude=Installitem_%05d\r\n", n - 1,
               (n * 7) % 10000 + 1);
      keys += dep;
    }
    // Numbers are dealt out by n % 100, so neighbours in the chain sit in different groups and the
    // block must cross a group border at each step.
    items += Section(n, keys, (L"Group" + std::to_wstring(n % 100)).c_str());
  }
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Load(groups, items));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int blocked = 0;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) blocked += it->Blocked;
  EXPECT_EQ(blocked, 10000);
  // The time is recorded and printed but not checked, so a slow machine does not fail the test.
  // The only firm demands are that the set loads and that the block reaches the whole chain.
  RecordProperty("load_seconds", std::to_string(seconds));
  std::printf("10000 programs loaded in %.3f s\n", seconds);
}

TEST_F(ItemsReaderTest, ArbitraryBytesGiveAClearAnswer) {
  // Fragments of the format mixed with NULs, stray bytes and broken lines.
  const char* pieces[] = {"[",
                          "]",
                          "=",
                          ";",
                          "\r\n",
                          "\n",
                          "\r",
                          "[SoftwareGroup]\r\n",
                          "[Setup]\r\n",
                          "Installitem_",
                          "[Installitem_0000",
                          "Group=",
                          "G=\r\n",
                          "Depends=",
                          "0",
                          "9",
                          "99999999999",
                          "\xFF\xFE",
                          "\xEF\xBB\xBF",
                          std::string(1, '\0').c_str(),
                          "\x80\x81",
                          "WinMinVer=;",
                          "sp",
                          ".",
                          "Command1=",
                          "#",
                          "+",
                          " "};
  // A fixed seed makes the same 40 files on every run, so a failing round can be repeated. The
  // generator relies on uint32_t wrapping around, which is well defined.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    int count = 20 + next() % 400;
    for (int i = 0; i < count; ++i) {
      const char* p = pieces[next() % (sizeof pieces / sizeof *pieces)];
      bytes += *p ? std::string(p) : std::string(1, '\0');
    }
    std::wstring file = dir_.Path(L"noise.ini");
    ASSERT_TRUE(base::WriteFileBytesAtomic(file, bytes));
    cfgtest::ResetEngine();
    InitProgramEnvironment();
    // Odd rounds run as the editor and even rounds as the installer. The results of the two calls
    // below are ignored, since noise may or may not pass them; the tree must be read cleanly
    // either way.
    SourceOverride = round % 2 == 1;
    IsValidConfig(file);
    ReadCommonConfig(file, false);
    if (LoadSoftwareTree(file, SourceOverride)) {
      EXPECT_GT(GroupCount(), 0) << round;
    } else {
      EXPECT_EQ(GroupCount(), 0) << round;  // a failed read leaves no groups behind
    }
    std::string after;
    base::ReadFileBytes(file, after);
    EXPECT_EQ(after, bytes) << "the reader never writes";
  }
}

TEST_F(ItemsReaderTest, AnsiSetInTheRussianCodePage) {
  // With no buffer the call returns the size needed, which is 0 when the variable is not set. The
  // test then skips itself, because the process code page cannot be switched from here.
  if (GetEnvironmentVariableA("ZELVAR_EXPECT_LANG", nullptr, 0) == 0) GTEST_SKIP() << "needs LANG=ru_RU";
  ASSERT_EQ(GetACP(), 1251u);
  // "Офис" and "Редактор" in code page 1251, without a byte-order mark.
  std::string bytes =
      "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\n[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\n"
      "\xCE\xF4\xE8\xF1=\r\n[Installitem_00001]\r\nGroup=\xCE\xF4\xE8\xF1\r\nCaption="
      "\xD0\xE5\xE4\xE0\xEA\xF2\xEE\xF0\r\n";
  std::wstring file = dir_.Path(L"ansi.ini");
  // The bytes are written as they are, since the scratch folder's Write takes wide text and
  // encodes it itself. The reader then has to decode them through the system code page.
  ASSERT_TRUE(base::WriteFileBytesAtomic(file, bytes));
  ASSERT_TRUE(ReadCommonConfig(file, true));
  EXPECT_FALSE(ConfigIsUnicode);  // a single-byte code page
  ASSERT_TRUE(LoadSoftwareTree(file, false));
  ASSERT_EQ(GroupCount(), 1);
  EXPECT_EQ(GetGroup(0)->Group, L"Офис");
  ASSERT_NE(Item(1), nullptr);
  EXPECT_EQ(Item(1)->Caption, L"Редактор");
}
