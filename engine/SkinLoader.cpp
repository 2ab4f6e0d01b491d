/*
 * Finds the skin file, checks it and loads its settings into global variables. LoadSkinAndStrings
 * runs the sequence: it sets the paths, has IsValidSkinFile accept or refuse the file, then reads
 * the interface values here and the texts through the readers of other modules. The interface and
 * sound settings are driven by tables that tie each key to its variable and, except for sounds, a
 * default. The same tables fill the variables at process start and again in ResetSkinState, both
 * times from an empty ini object.
 */
#include "engine/SkinLoader.h"

#include "base/Files.h"
#include "base/IniFile.h"
#include "engine/CommonProc.h"
#include "engine/ProgramEnv.h"
#include "engine/SkinMessage.h"
#include "engine/SkinTexts.h"

std::wstring SkinFileName;
std::wstring SkinDir;
// These three are filled by IsValidSkinFile as a side effect of the check.
std::wstring SkinAuthor;
std::wstring SkinDescription;
std::wstring SkinDate;

// Shown before any skin text has been read, so the wording is built in, in English and in Russian.
const wchar_t* const InvalidSkinMsg =
    L"Skin configuration file not found,\r\n"
    L"wrong (mismatch) version or structure corrupt.\r\n"
    L"Please, check skin.ini file.\r\n"
    L"\r\n"
    L"Program terminated!\r\n"
    L"\r\n"
    L"Файл конфигурации обложки не найден,\r\n"
    L"ошибочной (другой) версии или с поврежденной структурой.\r\n"
    L"Пожалуйста, проверьте skin.ini file.\r\n"
    L"\r\n"
    L"Программа прерванна!";

int InterfaceTop, InterfaceLeft, InterfaceWidth, InterfaceHeight;
bool StayOnTop, MultiMonitors, ShowHint, BallonHintStyle, NeloHintStyle, InterfacePlaySound, ExtendInfo,
    NoCollapseNode, ShortConfigMode, Movable, ShowScreenShots, UseTranspShots;
unsigned char StretchScreenShots;
bool MakeShotsEnable;
unsigned char AlphaBlendLevel;
int DemoWaitTime, HintHidePause, NfoPreviewHidePause, ShotPreviewHidePause, MaxHintChars;
bool ShowLogoOnWelcome, ShowLogoOnPreInstall, ShowLogoOnInstall, ShowLogoOnPostInstall, ShowLogoOnBye,
    NoNfoPreview, NoShotPreview;

// These strings must stay defined above kDefaultsSet, which assigns them during start-up:
// variables in one source file are initialised in the order of their definition.
std::wstring ClickSound, OverSound, DoneSound, BreakSound, BackSound;

namespace {

struct IntKey {
  const wchar_t* key;
  int* value;
  int def;
};
struct BoolKey {
  const wchar_t* key;
  bool* value;
  bool def;
};
// The value is read as an int and narrowed when stored: 256 ends up as 0 and -1 as 255.
struct ByteKey {
  const wchar_t* key;
  unsigned char* value;
  int def;
};
// There is no default column, since a missing sound key gives an empty string.
struct TextKey {
  const wchar_t* key;
  std::wstring* value;
};

// One table per type; read order within Interface does not change any
// result, since every key is independent.
const IntKey kIntKeys[] = {
    {L"Top", &InterfaceTop, -1},
    {L"Left", &InterfaceLeft, -1},
    {L"Width", &InterfaceWidth, -1},
    {L"Height", &InterfaceHeight, -1},
    {L"DemoWaitTime", &DemoWaitTime, 1},
    {L"HintHidePause", &HintHidePause, 5},
    {L"NfoPreviewHidePause", &NfoPreviewHidePause, 10},
    {L"ShotPreviewHidePause", &ShotPreviewHidePause, 5},
    {L"MaxHintChars", &MaxHintChars, 80},
};
const BoolKey kBoolKeys[] = {
    {L"StayOnTop", &StayOnTop, true},
    {L"MultiMonitors", &MultiMonitors, false},
    {L"ShowHint", &ShowHint, true},
    {L"BallonHintStyle", &BallonHintStyle, true},
    {L"NeloHintStyle", &NeloHintStyle, false},
    {L"PlaySound", &InterfacePlaySound, true},
    {L"ExtendInfo", &ExtendInfo, true},
    {L"NoCollapseNode", &NoCollapseNode, true},
    {L"ShortConfigMode", &ShortConfigMode, true},
    {L"Movable", &Movable, false},
    {L"ShowScreenShots", &ShowScreenShots, false},
    {L"UseTranspShots", &UseTranspShots, false},
    {L"MakeShotsEnable", &MakeShotsEnable, false},
    {L"ShowLogoOnWelcome", &ShowLogoOnWelcome, true},
    {L"ShowLogoOnPreInstall", &ShowLogoOnPreInstall, true},
    {L"ShowLogoOnInstall", &ShowLogoOnInstall, true},
    {L"ShowLogoOnPostInstall", &ShowLogoOnPostInstall, true},
    {L"ShowLogoOnBye", &ShowLogoOnBye, true},
    {L"NoNfoPreview", &NoNfoPreview, false},
    {L"NoShotPreview", &NoShotPreview, false},
};
const ByteKey kByteKeys[] = {
    {L"StretchScreenShots", &StretchScreenShots, 1},
    {L"AlphaBlendLevel", &AlphaBlendLevel, 255},
};
const TextKey kSoundKeys[] = {
    {L"CLICK", &ClickSound}, {L"OVER", &OverSound},      {L"DONE", &DoneSound},
    {L"BREAK", &BreakSound}, {L"BACKSOUND", &BackSound},
};

// IsValidSkinFile refuses a file that lacks even one of these sections; their contents are not
// looked at there.
const wchar_t* const kRequiredSections[] = {L"Interface",  L"Skinset_DEFxDEF", L"Sound",   L"ProcessForm",
                                            L"ConfigForm", L"CommonConst",     L"LogConst"};

// Assigns every variable in the tables on each call, with the default where the key is missing, so
// nothing from an earlier skin remains. A new setting needs only its variable and a table row.
void ReadInterfaceValues(const base::TMemIniFile& ini) {
  for (const auto& k : kIntKeys) *k.value = ini.ReadInteger(L"Interface", k.key, k.def);
  for (const auto& k : kBoolKeys) *k.value = ini.ReadBool(L"Interface", k.key, k.def);
  // Stored in a byte: only the low 8 bits of the number count.
  for (const auto& k : kByteKeys)
    *k.value = static_cast<unsigned char>(ini.ReadInteger(L"Interface", k.key, k.def));
  for (const auto& k : kSoundKeys) {
    *k.value = ini.ReadString(L"Sound", k.key, L"");
    if (k.value->size() > 2047) k.value->resize(2047);
  }
}

// The built-in values from the start of the process.
[[maybe_unused]] const bool kDefaultsSet = (ReadInterfaceValues(base::TMemIniFile()), true);

}  // namespace

bool IsValidSkinFile(const std::wstring& fileName) {
  if (fileName.empty() || !base::FileExists(fileName)) return false;
  // With this switch an existing file is enough. The return comes before the file is read, so
  // author, description and date keep their earlier values.
  if (HasSwitch(L"nocrc")) return true;
  // The shared pointer has to live as long as the reference taken from it on the next line.
  const auto shared = base::ReadIniFileShared(fileName);
  const base::TMemIniFile& ini = *shared;
  // The result is held back until the three descriptive texts are read, so they are filled even
  // for a file with another version.
  bool versionOk = ini.ReadString(L"Common_Info", L"Ver", L"") == L"2.2";
  SkinAuthor = ini.ReadString(L"Common_Info", L"Author", L"NoName");
  SkinDescription = ini.ReadString(L"Common_Info", L"Description", L"No Description");
  SkinDate = ini.ReadString(L"Common_Info", L"Date", L"XX.XX.XX");
  if (!versionOk) return false;
  for (const wchar_t* section : kRequiredSections)
    if (!ini.SectionExists(section)) return false;
  return true;
}

void ReadSkinInterface(const std::wstring& fileName) {
  // Without a file the current values stay as they are; they do not go back to the defaults.
  if (fileName.empty() || !base::FileExists(fileName)) return;
  ReadInterfaceValues(*base::ReadIniFileShared(fileName));
}

// Returns false only when the skin file is refused. Missing text keys are reported in a message,
// but loading still counts as successful.
bool LoadSkinAndStrings() {
  InitProgramEnvironment();
  SkinFileName = GetSkinFileName();
  SkinDir = GetSkinDir();
  if (!IsValidSkinFile(SkinFileName)) {
    SkinMessage(InvalidSkinMsg, FatalErrorCaption, mtError, MsgDlgBtn(mbOK));
    return false;
  }
  // Emptied before the readers run, so the test at the end reflects this load and not a previous
  // one.
  MissingSkinKeys.clear();
  // CommonConst comes before any message that can follow, so that message
  // already has the skin's captions and button texts.
  ReadProcessFormConst(SkinFileName);
  ReadCommonConst(SkinFileName);
  ReadSkinInterface(SkinFileName);
  ReadConfigFormConst(SkinFileName);
  ReadLogConst(SkinFileName);
  if (!MissingSkinKeys.empty())
    SkinMessage(SkinLocalizeErrorMsg + L"\r\n\r\n" + MissingSkinKeys, SkinLocalizeErrorCaption, mtError,
                MsgDlgBtn(mbOK));
  return true;
}

void ResetSkinState() {
  SkinFileName.clear();
  SkinDir.clear();
  SkinAuthor.clear();
  SkinDescription.clear();
  SkinDate.clear();
  // An empty ini object has none of the keys, so each variable takes its table default, as at
  // process start.
  base::TMemIniFile empty;
  ReadInterfaceValues(empty);
}
