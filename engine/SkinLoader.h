#pragma once
// The skin file as a whole: where it lies, what makes it acceptable, the
// start-up load, and the values of its Common_Info, Interface and Sound
// sections. Each value lives in a variable named after its key.
#include <string>

extern std::wstring SkinFileName;  // full path of the skin in use, empty when none
extern std::wstring SkinDir;       // its folder, with a trailing backslash
extern std::wstring SkinAuthor;
extern std::wstring SkinDescription;
extern std::wstring SkinDate;

// The built-in text of the invalid-skin message (the skin's own texts are
// not read when the skin is refused).
extern const wchar_t* const InvalidSkinMsg;

// [Interface]
extern int InterfaceTop;
extern int InterfaceLeft;
extern int InterfaceWidth;
extern int InterfaceHeight;
extern bool StayOnTop;
extern bool MultiMonitors;
extern bool ShowHint;
extern bool BallonHintStyle;
extern bool NeloHintStyle;
// The key PlaySound; the Windows headers take that name for a macro.
extern bool InterfacePlaySound;
extern bool ExtendInfo;
extern bool NoCollapseNode;
extern bool ShortConfigMode;
extern bool Movable;
extern bool ShowScreenShots;
extern bool UseTranspShots;
extern unsigned char StretchScreenShots;
extern bool MakeShotsEnable;
extern unsigned char AlphaBlendLevel;
extern int DemoWaitTime;
extern int HintHidePause;
extern int NfoPreviewHidePause;
extern int ShotPreviewHidePause;
extern int MaxHintChars;
extern bool ShowLogoOnWelcome;
extern bool ShowLogoOnPreInstall;
extern bool ShowLogoOnInstall;
extern bool ShowLogoOnPostInstall;
extern bool ShowLogoOnBye;
extern bool NoNfoPreview;
extern bool NoShotPreview;

// [Sound], file names relative to SkinDir.
extern std::wstring ClickSound;
extern std::wstring OverSound;
extern std::wstring DoneSound;
extern std::wstring BreakSound;
extern std::wstring BackSound;

// Version "2.2" and the seven sections; with a bare "nocrc" parameter any
// existing file. Sets SkinAuthor, SkinDescription and SkinDate.
bool IsValidSkinFile(const std::wstring& fileName);
// Interface and Sound; nothing happens when the file does not exist.
void ReadSkinInterface(const std::wstring& fileName);
// The start-up load: environment, skin check, the four text tables and the
// Interface and Sound settings. False (after the fatal message) when the
// skin is not acceptable; the start-up then ends the program.
bool LoadSkinAndStrings();

// Everything above back to its built-in state (tests).
void ResetSkinState();
