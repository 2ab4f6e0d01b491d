#pragma once
// The common part of a configuration set: one process-wide setting per key of
// [Common_Info], [Setup], [Preinstall] and [Postinstall], all listed in
// ConfigSettings.def (RootInstallDir lives in GlobalConst.h), and the reader
// that fills them and the model's non-program lists.
#include <memory>
#include <string>

#include "base/IniFile.h"

// The C++ type of each kind of setting in ConfigSettings.def.
using TConfigText = std::wstring;
using TConfigFlag = bool;
using TConfigNumber = int;
using TConfigPreset = int;  // 1 to 99; 0 names no preset

#define CONFIG_SETTING(section, variable, key, type, def, omit) extern TConfig##type variable;
#include "engine/ConfigSettings.def"

// A configured folder or file made absolute: as it is (expanded, without
// its marker) when absolute, else below RootInstallDir with exactly one
// backslash between them; empty for an empty value.
std::wstring ResolveCommonPath(const std::wstring& value);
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

std::shared_ptr<const base::TMemIniFile> OpenConfigForRead(const std::wstring& fileName);
std::unique_ptr<base::TMemIniFile> OpenConfigForWrite(const std::wstring& fileName);

bool IsValidConfig(const std::wstring& fileName);
bool ReadCommonConfig(const std::wstring& fileName, bool checkVersion);

// Decimal only, as the set's integers are; the default when not a number.
int ReadConfigInteger(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                      int def);
bool ReadConfigBool(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key, bool def);
// True when the text is an optional sign and decimal digits that fit an int.
bool TryDecimal(std::wstring_view text, int& value);
// The same, saturated far beyond the int range (at 2^40), so that negating
// or adding to the value never overflows.
bool TryWideDecimal(std::wstring_view text, long long& value);
