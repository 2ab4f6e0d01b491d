#pragma once
// A progress bar or marquee drawn from a two-part glyph: for the horizontal
// kinds two rows (filled bar or moving pattern above, empty track or overlay
// below), for the vertical kinds two columns.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/GraphicControl.h"
#include "ui/Timer.h"

namespace controls {

enum TProgressKind { pkHorizontalBar, pkVerticalBar, pkHorizontalMarcue, pkVerticalMarcue };

// Share x 100 / Whole rounded halves to even; 0 when Whole is 0.
int PercentOf(long long Share, long long Whole);
// Size x Percent / 100 rounded the same way.
int PercentToPixels(int Percent, int Size);

// One stretched copy of a glyph rectangle (left, top, width, height).
struct TGlyphDraw {
  int SrcX, SrcY, SrcW, SrcH;
  int X, Y, W, H;
  bool operator==(const TGlyphDraw&) const = default;
};
// The copies that paint a W x H control with cells of CellW x CellH. A
// marquee past its end starts over: ShiftPos is reset then. Copies of no
// size are left out; an empty control draws nothing.
std::vector<TGlyphDraw> ProgressDraws(TProgressKind Kind, int W, int H, int CellW, int CellH, int Percent,
                                      int& ShiftPos);

class TMyProgress : public ui::TGraphicControl {
 public:
  TMyProgress();
  ~TMyProgress() override;

  // Copies the glyph, splits it into two cells by the Kind in force and sizes
  // the control to one cell while AutoSize is on; its bottom-left colour is
  // left out when drawn. An empty bitmap only repaints.
  void SetGlyph(const ui::TBitmap& Value);
  // A missing file or an empty bitmap changes nothing.
  void LoadGlyphFromFile(const std::wstring& FileName);
  void LoadGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName);
  int GlyphCellWidth() const { return cellW_; }
  int GlyphCellHeight() const { return cellH_; }

  TProgressKind Kind() const { return kind_; }
  void SetKind(TProgressKind v);
  // Runs the marquee; ignored for the bar kinds.
  bool Active() const { return timer_.Enabled(); }
  void SetActive(bool v);
  int MinValue() const { return minValue_; }
  void SetMinValue(int v);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int v);
  int Progress() const { return curValue_; }
  // Clamped to the range; repaints only when the drawn percentage changes.
  void SetProgress(int v);
  void AddProgress(int Delta);
  int Percent() const;
  ui::TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle v) { borderStyle_ = v; }
  bool AutoSize = true;
  int ShiftPos() const { return shiftPos_; }
  // What the marquee timer does (tests call it directly).
  void TimerTick();

 protected:
  void Paint() override;

 private:
  std::unique_ptr<ui::TBitmap> glyph_;
  int cellW_ = 0, cellH_ = 0;
  int minValue_ = 0, maxValue_ = 100, curValue_ = 0;
  TProgressKind kind_ = pkHorizontalBar;
  ui::TBorderStyle borderStyle_ = ui::bsSingle;
  int shiftPos_ = 0;
  ui::TTimer timer_;
};

}  // namespace controls
