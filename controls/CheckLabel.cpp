#include "controls/CheckLabel.h"

#include <algorithm>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"

namespace controls {

TBulbCells BulbCellsOf(int stripWidth, int stripHeight) {
  if (stripWidth <= 0 || stripHeight <= 0) return {};
  TBulbCells c;
  // Cells are taken to be square, with at least three to a strip: 64 by 16 gives 4 cells of width
  // 16, while 30 by 16 gives 3 of width 10.
  c.Count = std::max(stripWidth / stripHeight, 3);
  c.Width = stripWidth / c.Count;
  c.Height = stripHeight;
  return c;
}

// Steps through the frames and returns 0 after the last. With 6 cells, 1 leads to 2, 2 to 3, and 3
// to 0, because 4 + 3 exceeds 6.
int NextCompletionFrame(int Frame, int CellCount) {
  ++Frame;
  return Frame + 3 > CellCount ? 0 : Frame;
}

// The text keeps a margin of one pixel at each side. With a client width of 100, a cell of 16 and
// a spacing of 4, right-justified text spans 1 to 79 with the bulb at 83; otherwise the text spans
// 21 to 99 with the bulb at 1.
TCheckLabelLayout CheckLabelLayout(const RECT& Client, ui::TAlignment Alignment, bool HasBulb,
                                   int BulbCellWidth, int ImageSpacing) {
  TCheckLabelLayout l{Client, 0};
  InflateRect(&l.Text, -1, 0);
  if (!HasBulb) return l;
  int d = BulbCellWidth + ImageSpacing;
  if (Alignment == ui::taRightJustify) {
    l.Text.right -= d;
    l.BulbX = l.Text.right + ImageSpacing;
  } else {
    l.Text.left += d;
    l.BulbX = l.Text.left - d;
  }
  return l;
}

RECT CheckLabelBounds(const RECT& Bounds, ui::TAlignment Alignment, int TextWidth, int TextHeight,
                      bool HasBulb, int BulbCellWidth, int BulbCellHeight, int ImageSpacing) {
  int w = TextWidth, h = TextHeight;
  if (HasBulb) {
    w += BulbCellWidth + ImageSpacing;
    h = std::max(h, BulbCellHeight);
  }
  // Right-justified labels keep their right edge and grow to the left: bounds from 10 to 110 with
  // a new width of 60 become 50 to 110.
  int left = Alignment == ui::taRightJustify ? Bounds.right - w : Bounds.left;
  return RECT{left, Bounds.top, left + w, Bounds.top + h};
}

TCheckLabel::TCheckLabel() : bulbImg_(std::make_unique<ui::TBitmap>()) {
  SetBounds(0, 0, 65, 17);
  SetOpaque(false);
  // A font of its own, not the parent's.
  SetParentFont(false);
  Font().SetName(DefaultFontName);
  Font().SetColor(normalColor_);
  AdjustBounds();
}

// Tells a SetCheckState still running further up the stack that the label is gone.
TCheckLabel::~TCheckLabel() { *alive_ = false; }

void TCheckLabel::SetBulbImg(const ui::TBitmap& Value) {
  if (Value.Empty()) return;
  bulbImg_->Assign(Value);
  // The cells must be known before AdjustBounds, which adds their size to that of the text.
  cells_ = BulbCellsOf(bulbImg_->Width(), bulbImg_->Height());
  AdjustBounds();
  Invalidate();
}

void TCheckLabel::LoadBulbImgFromFile(const std::wstring& FileName) {
  ui::TBitmap bmp;
  // A file that is missing, unreadable or empty leaves the present picture in place.
  if (base::FileExists(FileName) && bmp.LoadFromFile(FileName) && !bmp.Empty()) SetBulbImg(bmp);
}

void TCheckLabel::LoadBulbImgFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap bmp;
  if (bmp.LoadFromResourceName(Instance, ResourceName) && !bmp.Empty()) SetBulbImg(bmp);
}

void TCheckLabel::SetAlignment(ui::TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Invalidate();
}

void TCheckLabel::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  AdjustBounds();
}

void TCheckLabel::SetLayout(ui::TTextLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}

void TCheckLabel::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  SetOpaque(!v);
  Invalidate();
}

void TCheckLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  AdjustBounds();
}

void TCheckLabel::SetImageSpacing(int v) {
  if (v == imageSpacing_) return;
  imageSpacing_ = v;
  AdjustBounds();
}

void TCheckLabel::SetActiveColor(ui::TColor v) {
  if (v == activeColor_) return;
  activeColor_ = v;
  Invalidate();
}

void TCheckLabel::SetNormalColor(ui::TColor v) {
  if (v == normalColor_) return;
  normalColor_ = v;
  Invalidate();
}

// On entering csAfter with at least 4 cells this returns only once the frames have run through.
void TCheckLabel::SetCheckState(TCheckState v) {
  if (v == checkState_) return;
  // The caption is bold except ahead of the stage: its size changes with it.
  bool boldChanged = (v == csBefore) != (checkState_ == csBefore);
  checkState_ = v;
  if (boldChanged) AdjustBounds();
  if (v == csAfter && cells_.Count >= 4) {
    // The copy keeps the flag itself in existence after the label is freed, so it can be tested
    // without touching a member.
    std::shared_ptr<bool> alive = alive_;
    frame_ = 1;
    // Handlers run by the delay may change the state again. That inner call leaves frame_ at 0,
    // which ends this loop as well.
    while (frame_ != 0) {
      frame_ = NextCompletionFrame(frame_, cells_.Count);
      ProcessDelay(50);
      if (!*alive) return;  // a handler run by the delay freed the label
      Repaint();
    }
  }
  frame_ = 0;
  Repaint();
}

UINT TCheckLabel::TextFlags() const {
  UINT f = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0);
  return f | ui::AlignmentTextFlags(alignment_);
}

void TCheckLabel::DrawLabelText(RECT& r, UINT flags) {
  ui::TCanvas& c = Canvas();
  HDC dc = c.Handle();
  int oldMode = SetStretchBltMode(dc, HALFTONE);
  std::wstring text = GetLabelText();
  // An empty caption is measured as a blank, so that the label keeps the height of a line.
  if ((flags & DT_CALCRECT) && text.empty()) text = L" ";
  c.Font.Assign(Font());
  ui::TFontStyles style = c.Font.Style();
  c.Font.SetStyle(checkState_ == csBefore ? (style & ~ui::fsBold) : (style | ui::fsBold));
  c.Font.SetColor(checkState_ == csCurrent ? activeColor_ : normalColor_);
  c.RealizeFont();
  // Ampersands are shown as they are, not taken as accelerator marks.
  DrawUnicodeText(dc, text, r, flags | DT_NOPREFIX);
  SetStretchBltMode(dc, oldMode);
}

void TCheckLabel::AdjustBounds() {
  if (!autoSize_) return;
  RECT r = ClientRect();
  InflateRect(&r, -1, 0);
  base::TTextMeasureDC screen;
  if (!screen.get()) return;
  HDC old = Canvas().Handle();
  Canvas().SetHandle(screen.get());
  DrawLabelText(r, TextFlags() | DT_CALCRECT);
  Canvas().SetHandle(old);
  InflateRect(&r, 1, 0);
  RECT b = CheckLabelBounds(BoundsRect(), alignment_, r.right - r.left, r.bottom - r.top, HasBulb(),
                            cells_.Width, cells_.Height, imageSpacing_);
  SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

void TCheckLabel::TextChanged() {
  Invalidate();
  AdjustBounds();
}

void TCheckLabel::FontChanged() {
  Invalidate();
  AdjustBounds();
}

void TCheckLabel::Paint() {
  ui::TCanvas& c = Canvas();
  RECT client = ClientRect();
  if (!transparent_) {
    c.Brush.SetColor(Color());
    c.FillRect(client);
  }
  c.Brush.SetStyle(ui::bsClear);
  c.RealizeBrush();
  TCheckLabelLayout l = CheckLabelLayout(client, alignment_, HasBulb(), cells_.Width, imageSpacing_);
  RECT r = l.Text;
  if (layout_ != ui::tlTop) {
    // Measured on a copy, because DT_CALCRECT overwrites the rectangle. With a height of 40 and
    // text ending at 16, dy is 24: bottom layout moves the text down by 24, centre layout by 12.
    RECT m = r;
    DrawLabelText(m, TextFlags() | DT_CALCRECT);
    int dy = Height() - m.bottom;
    OffsetRect(&r, 0, layout_ == ui::tlBottom ? dy : dy / 2);
  }
  DrawLabelText(r, TextFlags());
  if (HasBulb()) {
    int cell = BulbCell();
    // The bulb starts at the top of the shifted text rectangle and so follows the vertical layout;
    // the cell number times the cell width gives its place in the strip.
    DrawBitmapBlended(c, l.BulbX, r.top, cells_.Width, cells_.Height, *bulbImg_, cell * cells_.Width, 0,
                      cells_.Width, cells_.Height);
  }
  DrawDesignerFrame(c, client, this);
  TGraphicControl::Paint();
}

}  // namespace controls
