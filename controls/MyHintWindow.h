#pragma once
// The skinned tool tip of every window of the installer: a hint icon at the
// top left, an optional bold heading ("heading##body") and the wrapped body,
// in a rectangle, rounded rectangle or ellipse with a drop shadow, optionally
// with a balloon tip pointing at the cursor and semi-transparent.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/Bitmap.h"
#include "ui/Color.h"
#include "ui/HintWindow.h"

namespace controls {

enum THintPos { hpTopRight, hpTopLeft, hpBottomRight, hpBottomLeft };

// Options every hint reads, set by SetupHintWindow.
extern BYTE HintWindowShape;  // 0 rectangle, 1 rounded rectangle, 2 ellipse
extern BYTE HintShadowSize;
extern bool HintWithTip;
extern BYTE HintTextAlignment;  // a ui::TAlignment
extern BYTE HintAlphaLevel;     // 255: opaque
// Heading band colour (clNone: none) and heading text colour.
extern ui::TColor HintBackColor;
extern ui::TColor HintTextColor;
// The hint icon: the bitmap resource "HINT_TIP" of the program or, without
// one, a picture of our own; transparent by its bottom-left pixel. The main
// window may load the skin's picture into it.
ui::TBitmap& HintTipBitmap();

// Stores the options and makes TMyHintWindow the application's hint window.
void SetupHintWindow(BYTE Shape, BYTE ShadowSize, bool WithTip, BYTE TextAlignment, BYTE AlphaLevel);

struct THintOptions {
  BYTE Shape = 0;
  BYTE ShadowSize = 0;
  bool WithTip = false;
  BYTE TextAlignment = 0;
};
THintOptions CurrentHintOptions();

// DrawTextW with DT_CALCRECT added: the rectangle the text takes from r.
using THintMeasureFunc = std::function<RECT(const std::wstring& text, RECT r, UINT flags, bool bold)>;

struct THintLayout {
  RECT Result{};    // the window's size (its origin is of no use)
  RECT Rect{};      // the body in window coordinates
  RECT TextRect{};  // the text area in window coordinates
  int RoundFactor = 0;
  POINT TileSize{0, 0};  // the tip band: x to the side, y above or below
};
THintLayout CalcHintLayout(const std::wstring& text, int maxWidth, SIZE icon, const THintOptions& options,
                           const THintMeasureFunc& measure);

// Where the window of the size stands for the cursor at p on a screen of the
// size; cursorHeight is the visible part of the cursor below its hot spot.
POINT PlaceHint(SIZE window, POINT p, SIZE screen, bool withTip, int cursorHeight);
// The window's corner relative to the cursor.
THintPos HintPosFor(const RECT& window, POINT p);
// Rows of the current cursor's picture from its hot spot down to its last visible row.
int VisibleCursorHeight();

class TMyHintWindow : public ui::THintWindow {
 public:
  TMyHintWindow();
  ~TMyHintWindow() override;

  RECT CalcHintRect(int maxWidth, const std::wstring& text) override;
  void ActivateHint(const RECT& rect, const std::wstring& text) override;
  // ActivateHint with the cursor, screen and cursor height given.
  void ActivateHintAt(const std::wstring& text, POINT cursor, SIZE screen, int cursorHeight);

  THintPos Pos() const { return FPos; }
  const RECT& BodyRect() const { return FRect; }
  const RECT& TextRect() const { return FTextRect; }
  POINT TileSize() const { return FTileSize; }
  int RoundFactor() const { return FRoundFactor; }
  bool Shaped() const;

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void Paint() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  HRGN CreateHintRegion(bool isShadow) const;
  void PaintHintRegion(ui::TCanvas& c, HRGN region, bool isShadow) const;
  void DrawHintText(ui::TCanvas& c, const std::wstring& heading, const std::wstring& body) const;
  void ApplyRegionAndAlpha();
  THintMeasureFunc CanvasMeasure() const;

  ui::TBitmap FSrcImage;
  ui::TBitmap FImage;
  THintPos FPos = hpBottomRight;
  RECT FRect{};
  RECT FTextRect{};
  POINT FTileSize{0, 0};
  int FRoundFactor = 6;
};

}  // namespace controls
