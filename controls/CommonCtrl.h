#pragma once
// Drawing and sound routines shared by the skinned controls, and the
// process-wide settings they read.
#include <windows.h>

#include <memory>
#include <string>

#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/Color.h"
#include "ui/Control.h"

namespace controls {

extern std::wstring DefaultFontName;  // "Tahoma"
// Constant opacity of 32-bit bitmaps drawn by DrawBitmapBlended.
extern BYTE ControlAlphaLevel;
// Designer outlines: every control when DesignerBorders, else only the selected one.
extern bool DesignerBorders;
extern ui::TControl* DesignerSelControl;  // not owned
extern ui::TColor DesignerFrameColor;
extern ui::TColor DesignerSelFrameColor;

// Whether a wave output device exists and the wave mapper's capabilities can
// be read. Replaceable, since a test display has no sound device.
using TWaveOutputPresentFunc = bool (*)();
extern TWaveOutputPresentFunc WaveOutputPresent;
bool SystemWaveOutputPresent();
// The system sound call (PlaySoundW by file name); replaceable for the same reason.
using TSoundPlayerFunc = bool (*)(const wchar_t* fileName, DWORD flags);
extern TSoundPlayerFunc SoundPlayer;
// File name, no default sound, no stop, no wait, application sound.
constexpr DWORD SkinSoundFlags = 0x22092;

// Empty when the file is no RIFF wave or its format block is sound; else
// what is wrong with it. The system's sound driver divides by the channels,
// bits, block alignment and rate the block declares.
std::wstring WaveFormatFault(const std::wstring& FileName);
// Plays a sound file when sounds are on, a wave device exists and the file
// exists; asynchronously unless Wait. A sound still playing is not cut off.
// A wave whose format block is malformed is never played: the first attempt
// logs a warning.
void PlaySkinSound(const std::wstring& FileName, bool Wait);
// Waits while the application's messages are processed; ends early when the
// application terminates or the tick counter wraps.
void ProcessDelay(int Milliseconds);
// The engine's hooks into the windows: every wait then keeps the windows
// alive through the application's loop and ends when the application
// terminates, and a user button's text file opens in the modal viewer.
void ConnectEngineWaits();
// Key is the caption's accelerator (after its last single "&"), ignoring case.
bool IsAccelKey(wchar_t Key, const std::wstring& Caption);

// The source rectangle stretched into the destination: a 32-bit bitmap with
// halftone by its per-pixel alpha times ControlAlphaLevel, any other pixel
// by pixel without its transparent colour. False when the blit failed.
bool DrawBitmapBlended(ui::TCanvas& Canvas, int X, int Y, int W, int H, const ui::TBitmap& Bitmap, int SrcX,
                       int SrcY, int SrcW, int SrcH);
// The same as an opaque copy.
bool DrawBitmapStretched(ui::TCanvas& Canvas, int X, int Y, int W, int H, const ui::TBitmap& Bitmap, int SrcX,
                         int SrcY, int SrcW, int SrcH);
// Nine-slice scaling of an image file (BMP, JPEG, PNG, ICO) to Width x Height:
// corners keep their size, edges stretch along their length, the centre both
// ways. Margins are clamped to the picture and the result. None when the file
// is missing or cannot be read as a picture.
std::unique_ptr<ui::TBitmap> DrawSkinImageSliced(const std::wstring& FileName, int Width, int Height,
                                                 int LeftMargin, int TopMargin, int RightMargin,
                                                 int BottomMargin);
// DrawTextW of the whole text; answers the text height.
int DrawUnicodeText(HDC DC, const std::wstring& Text, RECT& Rect, UINT Flags);
// Paints what lies under the control (its parent's background and windowless
// children) into DC, whose origin is the control's top-left corner.
void DrawParentBackground(const ui::TControl* Control, HDC DC);
void DrawParentBackgroundRect(const ui::TControl* Control, HDC DC, const RECT& Rect);
// Outlines Rect for the skin designer when it wants this control outlined.
// Whether the control's top-level window hides focus cues (its UI state,
// asked of the top-level window: Wine keeps no UI state for the children).
bool FocusCuesHidden(HWND Control);
void DrawDesignerFrame(ui::TCanvas& Canvas, const RECT& Rect, const ui::TControl* Control);

}  // namespace controls
