#pragma once
// The configuration set writer: the whole model back into a set file, in
// the format the reader reads, in the encoding ConfigIsUnicode names.
#include <array>
#include <string>
#include <string_view>

#include "base/IniFile.h"
#include "engine/InstallProc.h"

// Replaces the file with the model. workOnly keeps only the groups and
// programs with work; nonDefaultOnly leaves out keys at the reader's default;
// keepEmptyGroups writes the lines of groups without programs too (the
// editor's projects keep them; the reader accepts them and the installer
// shows no empty group).
// The new set is written beside the target and then replaces it, so on false
// the old file is left as it was; SaveConfigFault says why. A model that
// would not read back as itself is refused: two programs with one number,
// two groups or two user variables whose names differ only in letter case,
// a value holding a line break, more than 99 commands in a list, a preset
// number outside 1 to 99 or used twice, or text that the ANSI code page
// cannot hold. ConfigCrc becomes the
// checksum of the bytes written.
bool SaveConfig(const std::wstring& fileName, bool workOnly, bool nonDefaultOnly,
                bool keepEmptyGroups = false);

// Why the last SaveConfig returned false, as a kind and its parameters, so
// that each program words it in its own language.
enum class TSaveFaultKind {
  None,
  NoFileName,
  ValueLineBreak,          // key, section
  GroupName,               // group name
  GroupNamedTwice,         // group name
  ProgramNumber,           // program caption
  ProgramsShareNumber,     // first caption, second caption, number
  SectionTooManyCommands,  // section
  ProgramTooManyCommands,  // program caption
  PresetNumberRange,       // number
  PresetsShareNumber,      // number
  VariableName,            // variable name
  VariableNamedTwice,      // variable name
  AnsiLoss,
  FileNotWritten,  // file name, system error code
  Count
};
struct TSaveFault {
  TSaveFaultKind Kind = TSaveFaultKind::None;
  std::array<std::wstring, 3> Params;
};
const TSaveFault& SaveConfigFault();

// One wording per kind, a format text whose "%0:s", "%1:s", "%2:s" take the
// parameters in the order listed above.
using TSaveFaultTexts = std::array<const wchar_t*, (size_t)TSaveFaultKind::Count>;
extern const TSaveFaultTexts EnglishSaveFaultTexts;
std::wstring SaveFaultText(const TSaveFault& fault, const TSaveFaultTexts& texts);
// The last fault in English: what the installer's side and the logs show.
std::wstring SaveConfigError();

// Writes one program's section; false, writing nothing, when the INI object
// or the item is missing or a value holds a line break. Appends the closing
// ";" to the item's Presets and VisibleInPresets.
bool WriteInstallItem(base::TMemIniFile* ini, TInstallItem* item, bool nonDefaultOnly);

// "Installitem_" and the number with at least five digits.
std::wstring ItemSectionName(int number);
std::wstring DependsListValue(const TInstallItem& item);
std::wstring DependsOrListValue(const TInstallItem& item);
std::wstring ExcludeListValue(const TInstallItem& item);

// A blank line before every non-empty line holding "[".
std::wstring SpaceIniText(std::wstring_view text);
// The same on a file, written back in the encoding it was read in.
bool SpaceIniSections(const std::wstring& fileName);
