#include "controls/MyProgress.h"

#include <algorithm>

#include "base/Files.h"
#include "controls/CommonCtrl.h"
#include "controls/RoundToEven.h"

namespace controls {

int PercentOf(long long Share, long long Whole) {
  if (Whole == 0) return 0;
  // Exact integer arithmetic: 0.01 has no exact binary value, and a half
  // computed through it lands just above or below.
  return static_cast<int>(RoundDivToEven(Share * 100, Whole));
}

int PercentToPixels(int Percent, int Size) {
  return static_cast<int>(RoundDivToEven(static_cast<long long>(Size) * Percent, 100));
}

namespace {

bool IsMarquee(TProgressKind k) { return k == pkHorizontalMarcue || k == pkVerticalMarcue; }

// Drops copies with nothing to take or to cover, such as the empty part at 100 % or the wrapped
// part of a marquee at shift 0.
void Add(std::vector<TGlyphDraw>& out, const TGlyphDraw& d) {
  if (d.SrcW > 0 && d.SrcH > 0 && d.W > 0 && d.H > 0) out.push_back(d);
}

}  // namespace

std::vector<TGlyphDraw> ProgressDraws(TProgressKind Kind, int W, int H, int CellW, int CellH, int Percent,
                                      int& ShiftPos) {
  std::vector<TGlyphDraw> out;
  if (W <= 0 || H <= 0 || CellW <= 0 || CellH <= 0) return out;
  const int cw = CellW, ch = CellH;
  switch (Kind) {
    case pkHorizontalBar: {
      // With W = 200, a cell 50 wide and 25 %, filled is 50 and sf is 12 (12.5 goes to the even
      // side): 12 columns of the upper row stretch over the left 50 pixels, the other 38 of the
      // lower row over the remaining 150.
      int filled = std::min(PercentToPixels(Percent, W), W);
      int sf = std::min(PercentToPixels(Percent, cw), cw);
      if (filled > 0) Add(out, {0, 0, sf, ch, 0, 0, filled, H});
      Add(out, {sf, ch, cw - sf, ch, filled, 0, W - filled, H});
      break;
    }
    case pkVerticalBar: {
      int filled = std::min(PercentToPixels(Percent, H), H);
      int sf = std::min(PercentToPixels(Percent, ch), ch);
      // The bar grows upwards, so both the source strip and its target are measured from the
      // bottom edge.
      if (filled > 0) Add(out, {0, ch - sf, cw, sf, 0, H - filled, W, filled});
      Add(out, {cw, 0, cw, ch - sf, 0, 0, W, H - filled});
      break;
    }
    case pkHorizontalMarcue: {
      if (ShiftPos > W) ShiftPos = 0;
      // The shift scaled to glyph columns: with W = 100, cw = 40 and ShiftPos = 25, s is 10. The
      // first 30 columns go to pixels 25 to 99 and the last 10 wrap round to pixels 0 to 24.
      int s = static_cast<int>(RoundDivToEven(1LL * ShiftPos * cw, W));
      Add(out, {0, 0, cw - s, ch, ShiftPos, 0, W - ShiftPos, H});
      Add(out, {cw - s, 0, s, ch, 0, 0, ShiftPos, H});
      // Drawn last, so that the overlay lies on top of the moving pattern.
      Add(out, {0, ch, cw, ch, 0, 0, W, H});
      break;
    }
    case pkVerticalMarcue: {
      if (ShiftPos > H) ShiftPos = 0;
      int s = static_cast<int>(RoundDivToEven(1LL * ShiftPos * ch, H));
      Add(out, {0, 0, cw, ch - s, 0, ShiftPos, W, H - ShiftPos});
      Add(out, {0, ch - s, cw, s, 0, 0, W, ShiftPos});
      Add(out, {cw, 0, cw, ch, 0, 0, W, H});
      break;
    }
  }
  return out;
}

TMyProgress::TMyProgress() : glyph_(std::make_unique<ui::TBitmap>()) {
  SetOpaque(true);
  SetBounds(0, 0, 100, 100);
  timer_.OnTimer = [this] { TimerTick(); };
  timer_.SetInterval(50);
}

TMyProgress::~TMyProgress() {
  timer_.SetEnabled(false);
  timer_.OnTimer = nullptr;
}

void TMyProgress::SetGlyph(const ui::TBitmap& Value) {
  if (Value.Empty()) {
    Invalidate();
    return;
  }
  glyph_->Assign(Value);
  if (kind_ == pkHorizontalBar || kind_ == pkHorizontalMarcue) {
    cellW_ = glyph_->Width();
    cellH_ = glyph_->Height() / 2;
  } else {
    cellW_ = glyph_->Width() / 2;
    cellH_ = glyph_->Height();
  }
  glyph_->SetTransparentMode(ui::tmAuto);
  glyph_->SetTransparent(true);
  if (AutoSize) SetBounds(Left(), Top(), cellW_, cellH_);
  Invalidate();
}

void TMyProgress::LoadGlyphFromFile(const std::wstring& FileName) {
  ui::TBitmap bmp;
  if (base::FileExists(FileName) && bmp.LoadFromFile(FileName) && !bmp.Empty()) SetGlyph(bmp);
}

void TMyProgress::LoadGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap bmp;
  if (bmp.LoadFromResourceName(Instance, ResourceName)) SetGlyph(bmp);
}

void TMyProgress::SetKind(TProgressKind v) {
  if (v == kind_) return;
  kind_ = v;
  if (!IsMarquee(v)) timer_.SetEnabled(false);
  Invalidate();
}

void TMyProgress::SetActive(bool v) {
  if (IsMarquee(kind_)) timer_.SetEnabled(v);
}

void TMyProgress::SetMinValue(int v) {
  if (v == minValue_) return;
  // A minimum above the maximum becomes 0, so to move the range from 0..100 to 200..300 the
  // maximum has to be set first.
  minValue_ = v <= maxValue_ ? v : 0;
  if (curValue_ < minValue_) curValue_ = minValue_;
  Invalidate();
}

void TMyProgress::SetMaxValue(int v) {
  if (v == maxValue_) return;
  if (v > minValue_) maxValue_ = v;
  if (curValue_ > maxValue_) curValue_ = maxValue_;
  Invalidate();
}

int TMyProgress::Percent() const {
  return PercentOf(static_cast<long long>(curValue_) - minValue_,
                   static_cast<long long>(maxValue_) - minValue_);
}

void TMyProgress::SetProgress(int v) {
  v = std::clamp(v, minValue_, maxValue_);
  if (v == curValue_) return;
  int before = Percent();
  curValue_ = v;
  if (Percent() != before) Invalidate();
}

void TMyProgress::AddProgress(int Delta) {
  // Added in 64 bits, so that a large Delta is clamped instead of overflowing.
  long long v = static_cast<long long>(curValue_) + Delta;
  curValue_ = static_cast<int>(std::clamp<long long>(v, minValue_, maxValue_));
  Invalidate();
}

void TMyProgress::TimerTick() {
  shiftPos_ += 4;
  if (Showing()) Repaint();
}

void TMyProgress::Paint() {
  ui::TCanvas& c = Canvas();
  RECT client = ClientRect();
  for (const TGlyphDraw& d :
       ProgressDraws(kind_, client.right, client.bottom, cellW_, cellH_, Percent(), shiftPos_)) {
    DrawBitmapBlended(c, d.X, d.Y, d.W, d.H, *glyph_, d.SrcX, d.SrcY, d.SrcW, d.SrcH);
  }
  DrawDesignerFrame(c, client, this);
  TGraphicControl::Paint();
}

}  // namespace controls
