#pragma once
// Skinsets: the pictures, colours and fonts of one window size, read from the
// section "Skinset_" + width + "x" + height, or Skinset_DEFxDEF for any size
// without a section of its own. One section may stand for another through
// AliasSection.
#include <string>
#include <string_view>

#include "base/IniFile.h"
#include "engine/SkinFonts.h"

extern const wchar_t* const DefaultSkinsetSection;  // "Skinset_DEFxDEF"

// Picture file names, relative to SkinDir; empty for none.
extern std::wstring CANCEL_BT, CHECKALL_BT, CHECKNONE_BT, CHECKDEF_BT, CHECKTG_BT, LICCHECK_BT, CLOSE_BT,
    COLLAPSE_BT, EXPAND_BT, HELP_BT, LEFT_BT, RIGHT_BT, TRAY_BT, FINISH_BT, GROUP_BIG, GROUP_SMALL,
    LOADING_PICT, REBOOT_PICT, PROGRESSALL_PICT, PROGRESSGRP_PICT, PRCHECK_PICT, BULB_PICT, HINT_TIP,
    TREESEL_BIG, TREESEL_SMALL, TOP_LOGO, TOPWIZ_LOGO, LEFTWIZ_LOGO, BIG_LOGO;
// USER1_BT .. USER3_BT at indices 0 .. 2.
extern std::wstring USER_BT[3];
extern std::wstring WALLPAPERS;
extern std::wstring WallMargins;

extern TColor ReadMeMemoColor, LicenseMemoColor, SelectProgMemoColor, FinishLogMemoColor, TreeColor,
    CheckListColor;
extern TColor DialogBoxColor, DialogBoxBottompaneColor, DialogBoxFontColor, DialogBoxHeaderFontColor;

// The message dialog's own copies, set when a skinset is read; the dialog
// opacity is set by the main window (see AlphaBlendLevel).
extern TColor DialogColor, DialogPaneColor, DialogFontColor, DialogHeaderFontColor;
extern unsigned DialogAlphaLevel;

extern TFontParam TestModeLabelFont, StageLabelFont, LeftLabelFont, LeftButtonFont, TimerLabelFont,
    MemoLabel1Font, MemoLabel2Font, LabelFont, SmallLabelFont, ButtonFont, UrlLabelFont, BigLabelFont,
    ReadMeMemoFont, LicenseMemoFont, SelectProgMemoFont, FinishLogMemoFont, CheckListCaptionFont,
    CheckListInfoFont, TreeGroupFont, TreeItemFont, HintFont, CommonFont;

// The picture keys in reading order, with their variables (USERn_BT and
// WALLPAPERS included), for the writers and the skin checks.
struct TSkinPictureKey {
  const wchar_t* key;
  std::wstring* value;
};
extern const TSkinPictureKey SkinPictureKeys[33];

struct TSkinFontKey {
  const wchar_t* key;
  TFontParam* value;
};
extern const TSkinFontKey SkinFontKeys[22];

struct TSkinColorKey {
  const wchar_t* key;
  TColor* value;
  TColor def;  // of a missing or malformed value
};
extern const TSkinColorKey SkinColorKeys[10];

// The section whose keys stand for the named one; DefaultSkinsetSection when
// it does not exist or when its alias chain meets a section twice.
std::wstring ResolveSkinsetSection(const base::TMemIniFile& ini, std::wstring_view section);
void ReadSkinset(const base::TMemIniFile& ini, std::wstring_view section);

// Empty when the skin file does not exist.
std::wstring GetSkinsetSection(const std::wstring& skinFile, std::wstring_view section);
// Resolves the section and reads it; nothing changes when the file is missing.
void ApplySkinset(const std::wstring& skinFile, std::wstring_view section);

// Every skinset value back to its default (tests).
void ResetSkinsetState();
