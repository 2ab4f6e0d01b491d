#pragma once
// The label of one installation stage: a caption beside a bulb taken from an
// image strip. The bulb, the caption's weight and its colour follow the
// stage's state; a stage that becomes done plays the strip's animation.
#include <windows.h>

#include <memory>
#include <string>

#include "ui/Bitmap.h"
#include "ui/GraphicControl.h"

namespace controls {

enum TCheckState { csBefore, csCurrent, csAfter };

// Cells of a bulb strip: side by side, width div height of them but at least 3.
struct TBulbCells {
  int Count = 0, Width = 0, Height = 0;
};
TBulbCells BulbCellsOf(int stripWidth, int stripHeight);
// The animation offset after Frame on a strip of CellCount cells; 0 ends it.
int NextCompletionFrame(int Frame, int CellCount);

// Where the caption and the bulb go in the client rectangle.
struct TCheckLabelLayout {
  RECT Text;  // before the vertical placement by Layout
  int BulbX;  // meaningful with a bulb only
};
TCheckLabelLayout CheckLabelLayout(const RECT& Client, ui::TAlignment Alignment, bool HasBulb,
                                   int BulbCellWidth, int ImageSpacing);
// The bounds an auto-sized label takes for a measured caption of TextWidth x
// TextHeight (its 1-pixel margins included): the bulb's room added, the left
// edge kept, or the right edge with taRightJustify.
RECT CheckLabelBounds(const RECT& Bounds, ui::TAlignment Alignment, int TextWidth, int TextHeight,
                      bool HasBulb, int BulbCellWidth, int BulbCellHeight, int ImageSpacing);

class TCheckLabel : public ui::TGraphicControl {
 public:
  TCheckLabel();
  ~TCheckLabel() override;

  const ui::TBitmap& BulbImg() const { return *bulbImg_; }
  // Copies the strip and derives its cells; an empty bitmap is ignored.
  void SetBulbImg(const ui::TBitmap& Value);
  // A missing file or resource, or an empty bitmap, changes nothing.
  void LoadBulbImgFromFile(const std::wstring& FileName);
  void LoadBulbImgFromRes(HINSTANCE Instance, const std::wstring& ResourceName);

  ui::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(ui::TAlignment v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  ui::TTextLayout Layout() const { return layout_; }
  void SetLayout(ui::TTextLayout v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  int ImageSpacing() const { return imageSpacing_; }
  void SetImageSpacing(int v);
  TCheckState CheckState() const { return checkState_; }
  // csAfter on a strip of 4 cells or more plays the completion animation
  // before returning, 50 ms a frame, while messages are processed.
  void SetCheckState(TCheckState v);
  ui::TColor ActiveColor() const { return activeColor_; }
  void SetActiveColor(ui::TColor v);
  ui::TColor NormalColor() const { return normalColor_; }
  void SetNormalColor(ui::TColor v);

  int BulbCellCount() const { return cells_.Count; }
  int BulbCellWidth() const { return cells_.Width; }
  int BulbCellHeight() const { return cells_.Height; }
  // The animation offset added to the state's cell (0 at rest).
  int Frame() const { return frame_; }
  // The strip cell the bulb shows now.
  int BulbCell() const { return static_cast<int>(checkState_) + frame_; }

  void AdjustBounds();
  virtual ui::TColor GetTextColor() const { return Font().Color(); }
  virtual std::wstring GetLabelText() const { return Caption(); }

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  bool HasBulb() const { return cells_.Count > 0; }
  UINT TextFlags() const;
  // Measures (DT_CALCRECT) or draws the caption in the state's weight and colour.
  void DrawLabelText(RECT& r, UINT flags);

  std::unique_ptr<ui::TBitmap> bulbImg_;
  ui::TAlignment alignment_ = ui::taLeftJustify;
  bool autoSize_ = true;
  ui::TTextLayout layout_ = ui::tlTop;
  bool wordWrap_ = false;
  int imageSpacing_ = 5;
  TCheckState checkState_ = csBefore;
  ui::TColor normalColor_ = ui::clWhite;
  ui::TColor activeColor_ = 0x000080FF;  // orange: red 255, green 128, blue 0
  TBulbCells cells_;
  int frame_ = 0;
  bool transparent_ = true;
  // Cleared by the destructor: the animation's message processing may free the label.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace controls
