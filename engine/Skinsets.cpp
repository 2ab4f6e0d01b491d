/*
 * Loads one skinset into global variables. ApplySkinset follows the alias chain to the section
 * that really holds the keys, and ReadSkinset then fills the pictures, colours and fonts by
 * walking three tables that pair each key with the address of its variable. A picture or colour
 * key the section lacks gets its default, so those values do not linger from the skinset read
 * before. The message dialog's colours are copies, taken at the end of the colour step.
 */
#include "engine/Skinsets.h"

#include <set>

#include "base/Files.h"
#include "base/Str.h"

const wchar_t* const DefaultSkinsetSection = L"Skinset_DEFxDEF";

std::wstring CANCEL_BT, CHECKALL_BT, CHECKNONE_BT, CHECKDEF_BT, CHECKTG_BT, LICCHECK_BT, CLOSE_BT,
    COLLAPSE_BT, EXPAND_BT, HELP_BT, LEFT_BT, RIGHT_BT, TRAY_BT, FINISH_BT, GROUP_BIG, GROUP_SMALL,
    LOADING_PICT, REBOOT_PICT, PROGRESSALL_PICT, PROGRESSGRP_PICT, PRCHECK_PICT, BULB_PICT, HINT_TIP,
    TREESEL_BIG, TREESEL_SMALL, TOP_LOGO, TOPWIZ_LOGO, LEFTWIZ_LOGO, BIG_LOGO;
std::wstring USER_BT[3];
std::wstring WALLPAPERS;
std::wstring WallMargins = L"L:0 T:0 R:0 B:0";

// These starting values repeat the defaults in SkinColorKeys; keep the two in step, or the state
// before the first read differs from the state after a reset.
TColor ReadMeMemoColor = clNone, LicenseMemoColor = clNone, SelectProgMemoColor = clNone,
       FinishLogMemoColor = clNone, TreeColor = clNone, CheckListColor = clNone;
TColor DialogBoxColor = clWindow, DialogBoxBottompaneColor = clBtnFace, DialogBoxFontColor = clWindowText,
       DialogBoxHeaderFontColor = clNavy;
TColor DialogColor = clWindow, DialogPaneColor = clBtnFace, DialogFontColor = clWindowText,
       DialogHeaderFontColor = clNavy;
unsigned DialogAlphaLevel = 255;

TFontParam TestModeLabelFont, StageLabelFont, LeftLabelFont, LeftButtonFont, TimerLabelFont, MemoLabel1Font,
    MemoLabel2Font, LabelFont, SmallLabelFont, ButtonFont, UrlLabelFont, BigLabelFont, ReadMeMemoFont,
    LicenseMemoFont, SelectProgMemoFont, FinishLogMemoFont, CheckListCaptionFont, CheckListInfoFont,
    TreeGroupFont, TreeItemFont, HintFont, CommonFont;

// ReadSkinset reaches the picture variables only through this table, so a new picture needs a row
// here as well as a variable. The size must equal the number of rows: a spare slot would be
// zero-filled, and its null pointer would be dereferenced in the loop.
const TSkinPictureKey SkinPictureKeys[33] = {
    {L"CANCEL_BT", &CANCEL_BT},
    {L"CHECKALL_BT", &CHECKALL_BT},
    {L"CHECKNONE_BT", &CHECKNONE_BT},
    {L"CHECKDEF_BT", &CHECKDEF_BT},
    {L"CHECKTG_BT", &CHECKTG_BT},
    {L"LICCHECK_BT", &LICCHECK_BT},
    {L"CLOSE_BT", &CLOSE_BT},
    {L"COLLAPSE_BT", &COLLAPSE_BT},
    {L"EXPAND_BT", &EXPAND_BT},
    {L"HELP_BT", &HELP_BT},
    {L"LEFT_BT", &LEFT_BT},
    {L"RIGHT_BT", &RIGHT_BT},
    {L"TRAY_BT", &TRAY_BT},
    {L"FINISH_BT", &FINISH_BT},
    {L"GROUP_BIG", &GROUP_BIG},
    {L"GROUP_SMALL", &GROUP_SMALL},
    {L"LOADING_PICT", &LOADING_PICT},
    {L"REBOOT_PICT", &REBOOT_PICT},
    {L"PROGRESSALL_PICT", &PROGRESSALL_PICT},
    {L"PROGRESSGRP_PICT", &PROGRESSGRP_PICT},
    {L"PRCHECK_PICT", &PRCHECK_PICT},
    {L"BULB_PICT", &BULB_PICT},
    {L"HINT_TIP", &HINT_TIP},
    {L"TREESEL_BIG", &TREESEL_BIG},
    {L"TREESEL_SMALL", &TREESEL_SMALL},
    {L"TOP_LOGO", &TOP_LOGO},
    {L"TOPWIZ_LOGO", &TOPWIZ_LOGO},
    {L"LEFTWIZ_LOGO", &LEFTWIZ_LOGO},
    {L"BIG_LOGO", &BIG_LOGO},
    {L"USER1_BT", &USER_BT[0]},
    {L"USER2_BT", &USER_BT[1]},
    {L"USER3_BT", &USER_BT[2]},
    {L"WALLPAPERS", &WALLPAPERS},
};

// The same rule holds as for the pictures: one row per font variable, and the size matches the
// rows.
const TSkinFontKey SkinFontKeys[22] = {
    {L"TestModeLabelFont", &TestModeLabelFont},
    {L"StageLabelFont", &StageLabelFont},
    {L"LeftLabelFont", &LeftLabelFont},
    {L"LeftButtonFont", &LeftButtonFont},
    {L"TimerLabelFont", &TimerLabelFont},
    {L"MemoLabel1Font", &MemoLabel1Font},
    {L"MemoLabel2Font", &MemoLabel2Font},
    {L"LabelFont", &LabelFont},
    {L"SmallLabelFont", &SmallLabelFont},
    {L"ButtonFont", &ButtonFont},
    {L"UrlLabelFont", &UrlLabelFont},
    {L"BigLabelFont", &BigLabelFont},
    {L"ReadMeMemoFont", &ReadMeMemoFont},
    {L"LicenseMemoFont", &LicenseMemoFont},
    {L"SelectProgMemoFont", &SelectProgMemoFont},
    {L"FinishLogMemoFont", &FinishLogMemoFont},
    {L"CheckListCaptionFont", &CheckListCaptionFont},
    {L"CheckListInfoFont", &CheckListInfoFont},
    {L"TreeGroupFont", &TreeGroupFont},
    {L"TreeItemFont", &TreeItemFont},
    {L"HintFont", &HintFont},
    {L"CommonFont", &CommonFont},
};

// The third column is used both when the key is absent and when its text is not a colour. The
// memo, tree and check list colours default to clNone, the dialog colours to concrete ones.
const TSkinColorKey SkinColorKeys[10] = {
    {L"ReadMeMemoColor", &ReadMeMemoColor, clNone},
    {L"LicenseMemoColor", &LicenseMemoColor, clNone},
    {L"SelectProgMemoColor", &SelectProgMemoColor, clNone},
    {L"FinishLogMemoColor", &FinishLogMemoColor, clNone},
    {L"TreeColor", &TreeColor, clNone},
    {L"CheckListColor", &CheckListColor, clNone},
    {L"DialogBoxColor", &DialogBoxColor, clWindow},
    {L"DialogBoxBottompaneColor", &DialogBoxBottompaneColor, clBtnFace},
    {L"DialogBoxFontColor", &DialogBoxFontColor, clWindowText},
    {L"DialogBoxHeaderFontColor", &DialogBoxHeaderFontColor, clNavy},
};

namespace {

// Gives def when the key is absent, and cuts long values to 2047 characters, the limit
// SkinTexts.cpp applies to texts.
std::wstring ReadValue(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                       std::wstring_view def) {
  std::wstring v = ini.ReadString(section, key, def);
  if (v.size() > 2047) v.resize(2047);
  return v;
}

}  // namespace

std::wstring ResolveSkinsetSection(const base::TMemIniFile& ini, std::wstring_view section) {
  // An alias chain that meets a section twice has no end: such a skin is
  // broken, and the size-independent skinset is the safe choice.
  std::set<std::wstring> seen;
  std::wstring s(section);
  for (;;) {
    // Also reached when an alias names a section that does not exist. The default section itself
    // is not checked for existence; reading from it when it is absent yields the defaults.
    if (!ini.SectionExists(s)) return DefaultSkinsetSection;
    // Compared in upper case, so two spellings of one name count as one section. A section that
    // names itself as its alias fails here on the second turn. Since each turn must add a new
    // existing section, the loop ends.
    if (!seen.insert(base::UpperCase(s)).second) return DefaultSkinsetSection;
    if (!ini.ValueExists(s, L"AliasSection")) return s;
    std::wstring alias = base::Trim(ReadValue(ini, s, L"AliasSection", s));
    // A blank alias means the section stands for itself. With A naming B and B having no
    // AliasSection, the result is B.
    if (alias.empty()) return s;
    s = alias;
  }
}

// Does not follow AliasSection; the caller passes a section already resolved.
void ReadSkinset(const base::TMemIniFile& ini, std::wstring_view section) {
  for (const auto& p : SkinPictureKeys) *p.value = ReadValue(ini, section, p.key, L"");
  WallMargins = ReadValue(ini, section, L"WallMargins", L"L:0 T:0 R:0 B:0");
  // An absent key arrives as an empty string, which StrToColorDef answers with the row's default.
  for (const auto& c : SkinColorKeys) *c.value = StrToColorDef(ReadValue(ini, section, c.key, L""), c.def);
  // Must come after the colour loop, or the dialog would keep the colours of the previous skinset.
  // DialogAlphaLevel is left alone because it is not a skin value.
  DialogColor = DialogBoxColor;
  DialogPaneColor = DialogBoxBottompaneColor;
  DialogFontColor = DialogBoxFontColor;
  DialogHeaderFontColor = DialogBoxHeaderFontColor;
  for (const auto& f : SkinFontKeys) ReadSkinFont(ini, section, f.key, *f.value);
}

// Finds the section ApplySkinset would read, without changing any skinset variable.
std::wstring GetSkinsetSection(const std::wstring& skinFile, std::wstring_view section) {
  if (!base::FileExists(skinFile)) return {};
  return ResolveSkinsetSection(*base::ReadIniFileShared(skinFile), section);
}

void ApplySkinset(const std::wstring& skinFile, std::wstring_view section) {
  if (!base::FileExists(skinFile)) return;
  const auto ini = base::ReadIniFileShared(skinFile);
  // The resolved name is a temporary that ReadSkinset sees as a view; it lives until the call
  // returns.
  ReadSkinset(*ini, ResolveSkinsetSection(*ini, section));
}

// Reads from an ini without sections, so each lookup falls back to its default and no second list
// of defaults is needed. The opacity is not part of a skinset and is reset separately.
void ResetSkinsetState() {
  base::TMemIniFile empty;
  ReadSkinset(empty, DefaultSkinsetSection);
  DialogAlphaLevel = 255;
}
