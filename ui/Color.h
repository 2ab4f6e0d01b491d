/*
 * Holds plain and system colours in one signed integer and tells them apart by the sign. SysColor
 * makes a value negative by setting the high bit, and ColorToRGB looks such values up and masks
 * the rest to 24 bits.
 */
#pragma once
// Colours as the skin and the controls give them: an RGB value, or a system
// colour index with the high bit set, resolved only when drawn.
#include <windows.h>

#include <cstdint>

namespace ui {

using TColor = int32_t;

constexpr TColor SysColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}

// Blue is the high byte and red the low one, as in COLORREF.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clFuchsia = 0xFF00FF;
// These two lie above the 24 colour bits, so no RGB value equals them. Test for them before
// ColorToRGB, which would turn clNone into white and clDefault into black.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);

inline COLORREF ColorToRGB(TColor c) {
  // clBtnFace is 0x8000000F, so it is negative and looks up index 15.
  if (c < 0) return GetSysColor(static_cast<int>(c & 0xFF));
  return static_cast<COLORREF>(c) & 0xFFFFFF;
}

}  // namespace ui
