#pragma once
// The common part of a configuration set: one process-wide setting per key of
// [Common_Info], [Setup], [Preinstall] and [Postinstall] (RootInstallDir lives
// in GlobalConst.h), and the reader that fills them and the model's
// non-program lists.
#include <cstdint>
#include <memory>
#include <string>

#include "base/IniFile.h"

// [Common_Info]
extern std::wstring ConfigVer;
extern std::wstring ConfigAuthor;
extern std::wstring ConfigDate;
extern std::wstring CustomAboutCaption;
extern std::wstring CustomAboutString;
extern std::wstring CustomAboutLogo;
extern std::wstring ConfigDescription;

// [Setup]
extern std::wstring TempDir;
extern std::wstring CommonIconLib;
extern std::wstring CommonShotFolder;
extern std::wstring CommonScreenShotImage;
extern std::wstring LogFile;
extern bool LogInstall;
extern bool DetaliseLog;
extern bool EnableUserInput;
extern bool EnableCloseMsg;
extern bool EnableWelcomeDlg;
extern bool EnablePresetsPage;
extern bool EnableScipProgramButton;
extern bool AdminRightsRequired;
extern bool CheckFDD;
extern bool CheckCd;
extern bool CheckFlash;
extern bool CheckHDD;
extern bool CheckNet;
extern std::wstring SourceTagFile;
extern int DefaultTimer;
extern std::wstring ReadMeText;
extern std::wstring LicenseText;
extern std::wstring RunOnceKey;
extern std::wstring RunValyeName;
extern bool UseRunKey;
extern bool ShowLog;
extern bool AutoClose;
extern bool BeepOnStart;
extern bool SupressReboot;
extern uint8_t DefaultPreset;  // a preset number; the file's value wraps at one byte

// [Preinstall]
extern std::wstring PreInstallFolder;
extern std::wstring PreInstallScreenShot;
extern bool PreInstallMinToTray;
extern bool PreInstallRunAs64;
extern std::wstring PreInstallPreRegFile;
extern std::wstring PreInstallPostRegFile;

// [Postinstall]
extern std::wstring PostInstallFolder;
extern std::wstring PostInstallScreenShot;
extern bool PostInstallMinToTray;
extern bool PostInstallRunAs64;
extern std::wstring PostInstallPreRegFile;
extern std::wstring PostInstallPostRegFile;
extern bool RebootFlag;
extern bool PowerOffFlag;

// CommonShotFolder and CommonIconLib made absolute; empty when not set.
extern std::wstring CommonShotDir;
extern std::wstring CommonIconLibPath;

// The set was read in a multi-byte encoding; the writer then writes UTF-16LE.
extern bool ConfigIsUnicode;

// Set by the editor: no load-time filters, programs of missing groups kept,
// and SELF, ROOT and CDROM taken from SourceOverrideFolder.
extern bool SourceOverride;
extern std::wstring SourceOverrideFolder;

// The settings' values before any set is read (tests call it between cases).
void ResetConfigSettings();

std::unique_ptr<base::TMemIniFile> OpenConfigForRead(const std::wstring& fileName);
std::unique_ptr<base::TMemIniFile> OpenConfigForWrite(const std::wstring& fileName);

bool IsValidConfig(const std::wstring& fileName);
bool ReadCommonConfig(const std::wstring& fileName, bool checkVersion);

// Decimal only, as the set's integers are; the default when not a number.
int ReadConfigInteger(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                      int def);
bool ReadConfigBool(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key, bool def);
// True when the text is an optional sign and decimal digits that fit an int.
bool TryDecimal(std::wstring_view text, int& value);
