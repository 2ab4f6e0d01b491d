#pragma once
// An image list over HIMAGELIST (32-bit colour with masks).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "base/GdiHandle.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"

namespace ui {

class TImageList {
 public:
  TImageList() = default;
  TImageList(int width, int height) { SetSize(width, height); }
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  // Creates an empty list of that cell size (existing images are dropped).
  bool SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const;
  HIMAGELIST Handle() const { return list_.get(); }

  // Appends the bitmap's cells (its width divided by the cell width): 32-bit
  // with their alpha, others with the transparent colour when set. Returns the
  // index of the first added image or -1.
  int Add(const TBitmap& bmp);
  int AddMasked(const TBitmap& bmp, TColor maskColor);
  int AddIcon(HICON icon);
  void Clear();
  bool Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

 private:
  base::TImageListHandle list_;
  int width_ = 16, height_ = 16;
};

}  // namespace ui
