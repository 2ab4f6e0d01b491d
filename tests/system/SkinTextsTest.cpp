// The localised text tables: every key of the four sections in reading order
// with its built-in text, and the reading rule on real skin files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SystemTestUtil.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/EngineState.h"
#include "engine/SkinTexts.h"

namespace {

struct TKeyText {
  const wchar_t* Key;
  const wchar_t* Text;
};

// LogConst, in the order of its table, with the built-in texts given there
// (nullptr: the text is the implementer's choice).
const TKeyText LogConstTexts[] = {
    {L"LogStartedAtMsg", L"Log started at:"},
    {L"LogReStartedAtMsg", L"Log restarted at:"},
    {L"LogEndAtMsg", L"Log end at:"},
    {L"CommonInformationLMsg", L"Common information:"},
    {L"EndCommonInformationLMsg", L"End Common information:"},
    {L"FullProgramVersionLMsg", L" Full Program version:"},
    {L"LogFileNameLMsg", L"Log file name:"},
    {L"EnvironmentLMsg", L"Environment:"},
    {L"OsEnvironmentLMsg", L"Operating System:"},
    {L"ArchEnvironmentLMsg", L"PC Architecture:"},
    {L"CommonEnvironmentLMsg", L"Global variables:"},
    {L"CommandLineLMsg", L"Command-line:"},
    {L"CurrentSkinsetLMsg", L"Current Skinset:"},
    {L"CurrentConfigLMsg", L"Current Config:"},
    {L"ConfigFileLMsg", L"Config file:"},
    {L"SkinFileLMsg", L"Skin file:"},
    {L"AuthorLMsg", L"Author:"},
    {L"CommentLMsg", L"Comment:"},
    {L"BuildDateLMsg", L"Date:"},
    {L"UserEnvironmentVariableLMsg", L"User Environment Variable:"},
    {L"RootInstallDirNdLMsg", L"RootInstallDir not defined!"},
    {L"TestMode1LMsg", L"Warning! Test mode."},
    {L"TestMode2LMsg", L"Not really install! Simulated only!"},
    {L"WaitTimerStoppedLMsg", L"Wait timer stopped. Use manually select mode."},
    {L"StartWaitTimeIsOutLMsg", L"Wait time is out. Start install to default settings"},
    {L"StartsInstallProcessAtLMsg", L"Starts install process at:"},
    {L"ReStartsInstallProcessAtLMsg", L"Installation process restarting at:"},
    {L"SelectedPresetLMsg", L"Selected Preset:"},
    {L"EndInstallProcessAtLMsg", L"Install process end at:"},
    {L"TotalInstallTimeAtLMsg", L"Total time:"},
    {L"PreInstallTaskLMsg", L"Pre-install task"},
    {L"EndPreInstallTaskLMsg", L"End Pre-install task"},
    {L"ExecutingPreInstallCommandsLMsg", L"Executing pre-install commands:"},
    {L"PostInstallTaskLMsg", nullptr},
    {L"EndPostInstallTaskLMsg", nullptr},
    {L"ExecutingPostInstallCommandsLMsg", L"Executing post-install commands:"},
    {L"AddingPreRegFileLMsg", L"Adding Pre Reg File:"},
    {L"AddingPostRegFileLMsg", L"Adding Post Reg File:"},
    {L"SelectedProgramLMsg", L"Selected Program"},
    {L"NopreinstCmdSwitchFoundLMsg", L"Nopreinst cmd switch found. Pre-install task scipped"},
    {L"NopostinstCmdSwitchFoundLMsg", L"Nopostinst cmd switch found. Post-install task scipped"},
    {L"PrevievInstallLogLoadetFromLMsg", L"Previev InstallLog loadet from:"},
    {L"LoadUnattendetFileFromLMsg", L"Load unattendet file from:"},
    {L"ShotFileNameLMsg", L"Shot file name"},
    {L"ShotFileNotFoundLMsg", L" Shot file %S not found."},
    {L"ShotFileIsBadLMsg", L" Shot file %S is bad image."},
    {L"IconFileNameLMsg", L"Icon file name"},
    {L"IconNumerLMsg", L"Icon numer"},
    {L"ImageIdInSmallListLMsg", L"ImageId in small list"},
    {L"ImageIdInBigListLMsg", L"ImageId in big list"},
    {L"CommandLMsg", L"Command:"},
    {L"RegFileLMsg", L"Reg File:"},
    {L"WorkDirLMsg", L"Work Dir:"},
    {L"CmdLineLMsg", L"Cmd Line:"},
    {L"CmdParamLMsg", L"Cmd Param:"},
    {L"KillAllLMsg", L"Kill all instance programm:"},
    {L"KillOneLMsg", L"Kill programm:"},
    {L"WaitPauseLMsg", L"Wait sec.:"},
    {L"ProcessKilledManuallyLMsg", L"Process killed manually!!!"},
    {L"WaitTimeIsOutLMsg", L"Wait time is out. Process killed!!!"},
    {L"UserTerminatedInstallationLMsg", L"Installation is terminated manually!!!"},
    {L"UserCancelledInstallationLMsg", L"Installation is cancelled manually!!!"},
    {L"UserTerminatedShutdownProcessLMsg", L"Shutdown process terminated manually"},
    {L"ErrorLMsg", L"Error:"},
    {L"FatalErrorLMsg", L"Fatal Error:"},
    {L"WarningLMsg", L"Warning:"},
    {L"RebootSheduledLMsg", L"Reboot sheduled:"},
    {L"ItemsSheduledRebootLMsg", L"Items sheduled reboot!"},
    {L"MissingAnserverFileLMsg", L"Missing or invalid anserver file!"},
    {L"ProgramTermnnatedLMsg", L"Program termnnated."},
    {L"AdminRightsRequiredLMsg", L"Admin Rights Required!"},
    {L"ProcessRunNotAdminLMsg", L"Process run under not Admin Rights!"},
    {L"RootInstallDirNotSpecifedLMsg", L"RootInstallDir not specifed!"},
    {L"RootFolderNotFoundLMsg", L"RootFolder not found!"},
    {L"EulaNotAsseptedLMsg", L"EULA not assepted."},
    {L"RebootSupressedLMsg", L"Reboot supressed!"},
    {L"RebootPlannedLMsg", L"Reboot planned:"},
    {L"PowerOffPlannedLMsg", L"Power Off planned:"},
    {L"TotalErrorsLMsg", L"Total Errors:"},
    {L"TotalWarningsLMsg", nullptr},
    {L"TotalProgCountLMsg", L"Total Programs installed:"},
    {L"InstalledProgCountLMsg", L"Total Programs Succesfullu installed:"},
};

// CommonConst in reading order; the built-in text of each is "[this str
// absent]" except those in CommonConstTexts.
const wchar_t* const CommonConstKeys[] = {
    L"HelpMbCaption",
    L"ConfigHelpMbCaption",
    L"ConfigErrorCaption",
    L"MultipleRunErrorMsg",
    L"NoAdminRightsCaption",
    L"NoAdminRightsMsg",
    L"FatalErrorCaption",
    L"SkinLocalizeErrorCaption",
    L"SkinLocalizeErrorMsg",
    L"HalvikNotFoundErrorMsg",
    L"NoTempCreataAndUseMsg",
    L"BadRootInstallDirMsg",
    L"BadRootFolderMsg",
    L"NoAttdMsg",
    L"NoConfigMsg",
    L"NoCloseDlgMsg",
    L"HintNoChangeSelect",
    L"HintNeedReboot",
    L"HintDependsItems",
    L"HintDependsOrItems",
    L"HintDependsOr",
    L"HintDependsAnd",
    L"HintExcludeItems",
    L"HintClickToSelectItem",
    L"HintClickToSelectGroup",
    L"HintClickToViewShot",
    L"HintClickNoViewShot",
    L"HintClickToViewNfo",
    L"HintClickNoViewNfo",
    L"HintClickToExpandGroup",
    L"NoDescriptionTitle",
    L"SelectLogGroupName",
    L"SelectLogCommon",
    L"SelectLogRebootCount",
    L"SelectLogNoSelPrgMsg",
    L"RunOnceTitle",
    L"RunOnceItemTitle",
    L"ConfirmRestartInstallCaption",
    L"ConfirmRestartInstallMsg",
    L"CloseViewImgHint",
    L"CloseViewRtfHint",
    L"CloseViewBtCaption",
    L"CopyRightLabelCaption",
    L"CustomCopyRightLabelCaption",
    L"AboutMsg",
    L"CustomAboutMsg",
    L"AboutMoreMsg",
    L"AboutCloseCaption",
    L"CurrentSkinsetMsg",
    L"CurrentConfigMsg",
    L"AuthorMsg",
    L"Description",
    L"DateMsg",
    L"Warning",
    L"Error",
    L"Information",
    L"Confirm",
    L"Custom",
    L"Yes",
    L"No",
    L"OK",
    L"Cancel",
    L"Abort",
    L"Retry",
    L"Ignore",
    L"All",
    L"NoToAll",
    L"YesToAll",
    L"Help",
    L"YesMsg",
    L"NoMsg",
};
const TKeyText CommonConstTexts[] = {
    {L"FatalErrorCaption", L"Fatal error!"},
    {L"SkinLocalizeErrorCaption", L"Skin localization error!"},
    {L"SkinLocalizeErrorMsg", L"This localized string not found:"},
    {L"HalvikNotFoundErrorMsg", L"Halvik.exe not found in programm dir.\r\n\r\nProgram terminated!"},
    {L"SelectLogCommon", L"??? %d  %d"},
    {L"SelectLogRebootCount", L"??? %d"},
    {L"AboutCloseCaption", L"Ok"},
    {L"CurrentSkinsetMsg", L"Current Skinset"},
    {L"CurrentConfigMsg", L"Current Config"},
    {L"AuthorMsg", L"Author"},
    {L"Description", L"Description"},
    {L"DateMsg", L"Date"},
    {L"Warning", L"Warning"},
    {L"Error", L"Error"},
    {L"Information", L"Information"},
    {L"Confirm", L"Confirm"},
    {L"Custom", L""},
    {L"Yes", L"&Yes"},
    {L"No", L"&No"},
    {L"OK", L"OK"},
    {L"Cancel", L"Cancel"},
    {L"Abort", L"&Abort"},
    {L"Retry", L"&Retry"},
    {L"Ignore", L"&Ignore"},
    {L"All", L"&All"},
    {L"NoToAll", L"N&o to All"},
    {L"YesToAll", L"Yes to &All"},
    {L"Help", L"&Help"},
    {L"YesMsg", L"Yes"},
    {L"NoMsg", L"No"},
};
// Texts whose built-in form is fixed only at their beginning.
// The rest is ours.
const TKeyText CommonConstStarts[] = {
    {L"CopyRightLabelCaption", L"%ProgramAuthor% %ProgramAge%"},
    {L"CustomCopyRightLabelCaption", L""},
    {L"AboutMoreMsg", L""},
    {L"AboutMsg", L"%ProgramName% v.%S \r\n%ProgramAuthor% %ProgramAge%"},
    {L"CustomAboutMsg", L"Based on %ProgramName% v.%S \r\n%ProgramAuthor% %ProgramAge%"},
};

// ProcessForm after LabelCaptions1..7 and HelpTexts1..14.
const wchar_t* const ProcessFormKeys[] = {
    L"RestoreMiCaptionUp",
    L"RestoreMiCaptionDown",
    L"SkipProgramMiCaption",
    L"AboutMiCaption",
    L"HelpMiCaption",
    L"ExitMiCaption",
    L"GrpLabelCaption",
    L"AllLabelCaption",
    L"CollapseBtHint",
    L"ExpandBtHint",
    L"PrevBtCaption",
    L"PrevBtHint",
    L"NextBtCaption",
    L"NextBtHint",
    L"CloseBtHint",
    L"HelpBtHint",
    L"TrayBtHint",
    L"CheckAllBtCaption",
    L"CheckAllBtHint",
    L"CheckNoneBtCaption",
    L"CheckNoneBtHint",
    L"CheckDefBtCaption",
    L"CheckDefBtHint",
    L"CheckRebootBtCaption",
    L"CheckRebootBtHint",
    L"CheckPoweroffBtCaption",
    L"CheckPoweroffBtHint",
    L"CheckCloseBtCaption",
    L"CheckCloseBtHint",
    L"RebotModeCaption",
    L"FastSelectCaption",
    L"NoRebootBtCaption",
    L"NoRebootBtHint",
    L"NoPowerOffBtCaption",
    L"NoPowerOffBtHint",
    L"ScipBtCaption",
    L"ScipBtHint",
    L"TestLabelCaption",
    L"LoadingLabelCaption",
    L"StartupCaptionLabelCaption",
    L"StartupDeskriptionLabelCaption",
    L"StartupDeskriptionLabelShortNoWatCaption",
    L"StartupDeskriptionLabelShortWatCaption",
    L"StartupDeskriptionLabelNoWatCaption",
    L"StartupDeskriptionLabelWatCaption",
    L"StartupSystemInfoLabelCaption",
    L"StartupTimerCaptionCaption",
    L"StartupTimerCaptionHint",
    L"LicenseCaptionLabelCaption",
    L"LicenseDeskriptionLabelCaption",
    L"CheckLicenseConfirmBtCaption",
    L"CheckLicenseConfirmBtHint",
    L"CheckLicenseCancelBtCaption",
    L"CheckLicenseCancelBtHint",
    L"CheckLicenseLicenseDlgMsg",
    L"PresetsCheckBtHint",
    L"PresetsCaptionLabelCaption",
    L"PresetsDeskriptionLabelCaption",
    L"SelectorNextBtCaption",
    L"SelectorNextBtHint",
    L"SelectorCaptionLabelCaption",
    L"SelectorDeskriptionLabelCaption",
    L"ConfirmNextBtCaption",
    L"ConfirmNextBtHint",
    L"ConfirmCaptionLabelCaption",
    L"ConfirmDeskriptionLabelCaption",
    L"PostInstallCaptionLabelCaption",
    L"PostInstallDeskriptionLabelCaption",
    L"ShowProgressCaptionLabelRestartCaption",
    L"ShowProgressCaptionLabelCaption",
    L"PreInstallDeskriptionLabelCaption",
    L"PreInstallCaptionLabelCaption",
    L"MemoLabel1Caption",
    L"MemoLabel2Caption",
    L"InstallProcDeskriptionLabelCaption",
    L"RebootCaptionLabelCaptionReboot",
    L"RebootCaptionLabelCaptionPowerOff",
    L"RebootCaptionLabelCaptionEnd",
    L"RebootDeskriptionLabelContinueCaption",
    L"RebootDeskriptionLabelFinalCaption",
    L"RebootMsgLabelRebootCaption",
    L"RebootMsgLabelPowerOffCaption",
    L"RebootDeskriptionLabelCaption",
    L"FinishCaptionLabelCaption",
    L"FinishDeskriptionLabelCaption",
    L"FinishNoCloseDeskriptionLabelCaption",
    L"FinishLogDeskriptionLabelCaption",
    L"FinishBtCaption",
    L"FinishBtHint",
    L"SelectProgMemoHint",
    L"LogMemoHint",
};

// ConfigForm in reading order; FinishLabelCaptionAdm is read twice, for the
// copy page and for the finish page.
const wchar_t* const ConfigFormHead[] = {L"ConfigFormCaption", L"ConfigFormCaptionAdm"};
const wchar_t* const ConfigFormTail[] = {
    L"HelpMemoHint",
    L"WelcomeLabelCaption",
    L"CopyLabelCaption",
    L"FinishLabelCaption",
    L"WelcomeLabelCaptionAdm",
    L"FinishLabelCaptionAdm",
    L"FinishLabelCaptionAdm",
    L"HelpBtCaption",
    L"HelpBtHint",
    L"PowerOffCbCaption",
    L"PowerOffCbHint",
    L"FinishBtCaption",
    L"FinishBtHint",
    L"NextBtCaption",
    L"NextBtHint",
    L"PrevBtCaption",
    L"PrevBtHint",
    L"CancelBtCaption",
    L"CancelBtHint",
    L"FastSelectCaption",
    L"FastSelectItems",
    L"FastSelectHint",
    L"SaveBtCaption",
    L"SaveBtHint",
    L"AllSelectCaption",
    L"GroupSelectCaption",
};

void AddList(std::vector<std::wstring>& keys, const wchar_t* name, int first, int last) {
  for (int i = first; i <= last; ++i) keys.push_back(name + base::IntToStr(i));
}

std::vector<std::wstring> ExpectedKeys(const std::wstring& section) {
  std::vector<std::wstring> k;
  if (section == L"LogConst") {
    for (const TKeyText& t : LogConstTexts) k.push_back(t.Key);
  } else if (section == L"CommonConst") {
    k.assign(std::begin(CommonConstKeys), std::end(CommonConstKeys));
  } else if (section == L"ProcessForm") {
    AddList(k, L"LabelCaptions", 1, 7);
    AddList(k, L"HelpTexts", 1, 14);
    k.insert(k.end(), std::begin(ProcessFormKeys), std::end(ProcessFormKeys));
  } else {
    k.assign(std::begin(ConfigFormHead), std::end(ConfigFormHead));
    AddList(k, L"ConfigHelpTextsAdm", 0, 5);
    AddList(k, L"ConfigHelpTextsNorm", 0, 5);
    AddList(k, L"ConfigHelpTextsPe", 0, 5);
    k.insert(k.end(), std::begin(ConfigFormTail), std::end(ConfigFormTail));
  }
  return k;
}

const wchar_t* const Sections[] = {L"LogConst", L"CommonConst", L"ProcessForm", L"ConfigForm"};

std::vector<std::wstring> TableKeys(const std::wstring& section) {
  std::vector<std::wstring> k;
  for (const TSkinTextEntry& e : SkinTextEntries())
    if (section == e.Section) k.push_back(e.Key);
  return k;
}

// The value of the first entry of the section with this key.
std::wstring Value(const std::wstring& section, const std::wstring& key) {
  for (const TSkinTextEntry& e : SkinTextEntries())
    if (section == e.Section && key == e.Key) return *e.Value;
  ADD_FAILURE() << "no entry " << base::WideToUtf8(section) << "/" << base::WideToUtf8(key);
  return {};
}

// A skin file (UTF-16LE with a byte-order mark) holding every key of the four
// sections as "section.key", less the keys in `drop`, plus the `extra` lines.
class SkinFile {
 public:
  explicit SkinFile(const TTempDir& dir) : path_(dir.Path() + L"skin.ini") {}
  const std::wstring& Path() const { return path_; }

  void Write(const std::vector<std::wstring>& drop, const std::map<std::wstring, std::wstring>& extra = {}) {
    std::wstring text = L"[Common_Info]\r\nVer=2.2\r\n";
    for (const wchar_t* s : Sections) {
      text += L"[" + std::wstring(s) + L"]\r\n";
      std::vector<std::wstring> keys = ExpectedKeys(s);
      for (const auto& x : extra)
        if (base::StartsText(std::wstring(s) + L".", x.first)) keys.push_back(x.first.substr(wcslen(s) + 1));
      std::set<std::wstring> written;
      for (const std::wstring& k : keys) {
        std::wstring full = std::wstring(s) + L"." + k;
        if (!written.insert(k).second || std::find(drop.begin(), drop.end(), full) != drop.end()) continue;
        auto x = extra.find(full);
        text += k + L"=" + (x != extra.end() ? x->second : full) + L"\r\n";
      }
    }
    ASSERT_TRUE(base::WriteTextFile(path_, text, base::TTextEncoding::Utf16LE));
  }

 private:
  std::wstring path_;
};

// The start-up's reading order.
void ReadAllSections(const std::wstring& file) {
  ReadProcessFormConst(file);
  ReadCommonConst(file);
  ReadConfigFormConst(file);
  ReadLogConst(file);
}

class SkinTexts : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override { ResetEngineState(); }
  TTempDir dir_{L"texts"};
};

}  // namespace

TEST_F(SkinTexts, EverySectionHoldsItsKeysInReadingOrder) {
  for (const wchar_t* s : Sections) EXPECT_EQ(TableKeys(s), ExpectedKeys(s)) << base::WideToUtf8(s);
}

TEST_F(SkinTexts, BuiltInTextsAreTheSystemTexts) {
  for (const TKeyText& t : LogConstTexts) {
    if (t.Text) {
      EXPECT_EQ(Value(L"LogConst", t.Key), t.Text) << base::WideToUtf8(t.Key);
    }
    EXPECT_FALSE(Value(L"LogConst", t.Key).empty());
  }
  std::map<std::wstring, const wchar_t*> given;  // nullptr: only its beginning is given
  for (const TKeyText& t : CommonConstTexts) given[t.Key] = t.Text;
  for (const TKeyText& t : CommonConstStarts) given[t.Key] = nullptr;
  for (const wchar_t* k : CommonConstKeys) {
    auto g = given.find(k);
    const wchar_t* want = g == given.end() ? SkinAbsent : g->second;
    if (want) {
      EXPECT_EQ(Value(L"CommonConst", k), want) << base::WideToUtf8(k);
    }
  }
  for (const TKeyText& t : CommonConstStarts) {
    std::wstring v = Value(L"CommonConst", t.Key);
    EXPECT_TRUE(base::StartsText(t.Text, v)) << base::WideToUtf8(t.Key);
    EXPECT_TRUE(!v.empty() && v != SkinAbsent) << base::WideToUtf8(t.Key);
  }
  std::wstring custom = CustomCopyRightLabelCaption;
  EXPECT_NE(custom.find(L"%ShortProgramName%"), std::wstring::npos);
  EXPECT_NE(custom.find(L"%ProgramAge%"), std::wstring::npos);
  EXPECT_NE(custom.find(L"\r\n"), std::wstring::npos) << "two lines";
  for (const wchar_t* s : {L"ProcessForm", L"ConfigForm"})
    for (const std::wstring& k : ExpectedKeys(s)) EXPECT_EQ(Value(s, k), SkinAbsent) << base::WideToUtf8(k);

  // The variables and tables themselves, as the other units use them.
  EXPECT_EQ(ErrorLMsg, L"Error:");
  EXPECT_EQ(ShotFileNotFoundLMsg, L" Shot file %S not found.");
  EXPECT_EQ(LabelCaptions[7], SkinAbsent);
  EXPECT_EQ(ConfigHelpTextsPe[0], SkinAbsent);
  EXPECT_EQ(DialogCaptions[3], L"Confirm");
  EXPECT_EQ(ButtonCaptions[8], L"N&o to All");
  EXPECT_STREQ(ButtonNames[9], L"YesToAll");
  EXPECT_STREQ(RussianButtonCaptions[6], L"П&ропустить");
}

TEST_F(SkinTexts, SkinValuesReplaceBuiltInTextsAndEachSectionFillsItsOwn) {
  SkinFile skin(dir_);
  skin.Write({}, {{L"ProcessForm.NextBtCaption", L"Next >"},
                  {L"ConfigForm.NextBtCaption", L"Onward"},
                  {L"CommonConst.Yes", L"&Ja"},
                  {L"CommonConst.Custom", L"Own"},
                  {L"ConfigForm.FinishLabelCaptionAdm", L"Copied."}});
  ReadAllSections(skin.Path());
  EXPECT_EQ(MissingSkinKeys, L"");
  EXPECT_EQ(NextBtCaption, L"Next >");
  EXPECT_EQ(CfgNextBtCaption, L"Onward");
  EXPECT_EQ(ButtonCaptions[0], L"&Ja");
  EXPECT_EQ(DialogCaptions[4], L"Own");
  EXPECT_EQ(LabelCaptions[3], L"ProcessForm.LabelCaptions3");
  EXPECT_EQ(ConfigHelpTextsNorm[0], L"ConfigForm.ConfigHelpTextsNorm0");
  EXPECT_EQ(CommentLMsg, L"LogConst.CommentLMsg");
  // The copy page and the finish page both show the one key's text.
  EXPECT_EQ(CopyLabelCaptionAdm, L"Copied.");
  EXPECT_EQ(FinishLabelCaptionAdm, L"Copied.");
}

TEST_F(SkinTexts, MissingKeysAreListedOnceInReadingOrder) {
  SkinFile skin(dir_);
  skin.Write({L"LogConst.CommentLMsg", L"ProcessForm.HelpTexts3"});
  ReadAllSections(skin.Path());
  EXPECT_EQ(MissingSkinKeys,
            L"\tSection: ProcessForm Ident: HelpTexts3\r\n"
            L"\tSection: LogConst Ident: CommentLMsg\r\n");
  EXPECT_EQ(HelpTexts[3], SkinAbsent);
  EXPECT_EQ(CommentLMsg, L"Comment:");

  // Read twice, the key is still listed once; so is a skin lacking the
  // never-shown Custom caption.
  ResetSkinTexts();
  skin.Write({L"ConfigForm.FinishLabelCaptionAdm", L"CommonConst.Custom"});
  ReadAllSections(skin.Path());
  EXPECT_EQ(MissingSkinKeys,
            L"\tSection: CommonConst Ident: Custom\r\n"
            L"\tSection: ConfigForm Ident: FinishLabelCaptionAdm\r\n");
  EXPECT_EQ(CopyLabelCaptionAdm, SkinAbsent);
}

TEST_F(SkinTexts, ReadingRule) {
  SetEnvironmentVariableW(L"ZELVAR_TEXT_NAME", L"Zelvar Installer");
  SetEnvironmentVariableW(L"ZELVAR_TEXT_BAR", L"a|b");
  SetEnvironmentVariableW(L"ZELVAR_TEXT_NONE", nullptr);
  struct {
    const wchar_t* Raw;
    std::wstring Want;
  } cases[] = {
      {L"", L""},
      {L"two|lines", L"two\r\nlines"},
      {L"%ZELVAR_TEXT_NAME% v.%S", L"Zelvar Installer v.%S"},
      {L"%ZELVAR_TEXT_NONE% stays, so do %d and %S", L"%ZELVAR_TEXT_NONE% stays, so do %d and %S"},
      // A bar that comes out of a variable is not a line break.
      {L"x|%ZELVAR_TEXT_BAR%", L"x\r\na|b"},
  };
  base::TMemIniFile ini;
  for (auto& c : cases) {
    ini.SetText(std::wstring(L"[LogConst]\r\nErrorLMsg=") + c.Raw + L"\r\n");
    std::wstring v = L"old";
    ReadSkinString(ini, L"LogConst", L"ErrorLMsg", v, L"Error:");
    EXPECT_EQ(v, c.Want) << base::WideToUtf8(c.Raw);
  }
  EXPECT_EQ(MissingSkinKeys, L"");

  // The built-in text passes through the same rule.
  std::wstring v;
  ReadSkinString(ini, L"LogConst", L"NoSuchLMsg", v, L"a|%ZELVAR_TEXT_NAME%");
  EXPECT_EQ(v, L"a\r\nZelvar Installer");
  EXPECT_EQ(MissingSkinKeys, L"\tSection: LogConst Ident: NoSuchLMsg\r\n");

  // A value holds at most 2047 characters of its line.
  ini.SetText(L"[LogConst]\r\nErrorLMsg=" + std::wstring(3000, L'x') + L"\r\n");
  ReadSkinString(ini, L"LogConst", L"ErrorLMsg", v, L"Error:");
  EXPECT_EQ(v, std::wstring(2047, L'x'));
}

TEST_F(SkinTexts, IndexedKeysHaveNoLeadingZeros) {
  SkinFile skin(dir_);
  skin.Write({L"ProcessForm.HelpTexts1", L"ProcessForm.LabelCaptions6", L"ProcessForm.LabelCaptions7"},
             {{L"ProcessForm.HelpTexts01", L"not the first"}});
  ReadProcessFormConst(skin.Path());
  EXPECT_EQ(MissingSkinKeys,
            L"\tSection: ProcessForm Ident: LabelCaptions6\r\n"
            L"\tSection: ProcessForm Ident: LabelCaptions7\r\n"
            L"\tSection: ProcessForm Ident: HelpTexts1\r\n");
  EXPECT_EQ(HelpTexts[1], SkinAbsent);
  EXPECT_EQ(LabelCaptions[5], L"ProcessForm.LabelCaptions5");
  EXPECT_EQ(LabelCaptions[6], SkinAbsent);
}

TEST_F(SkinTexts, MissingSkinFileChangesNothing) {
  ErrorLMsg = L"kept";
  for (const wchar_t* f : {L"", L"Z:\\no\\such\\skin.ini"}) {
    ReadAllSections(f);
    EXPECT_EQ(ErrorLMsg, L"kept");
    EXPECT_EQ(MissingSkinKeys, L"");
  }
}
