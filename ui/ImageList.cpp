#include "ui/ImageList.h"

namespace ui {

bool TImageList::SetSize(int width, int height) {
  list_.reset();
  if (width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  list_.reset(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, 4));
  return bool(list_);
}

int TImageList::Count() const { return list_ ? ImageList_GetImageCount(list_.get()) : 0; }

int TImageList::Add(const TBitmap& bmp) {
  if (bmp.Empty()) return -1;
  if (bmp.PixelFormat() != pf32bit && bmp.Transparent()) return AddMasked(bmp, bmp.TransparentColor());
  if (!list_ && !SetSize(width_, height_)) return -1;
  // The list keeps its own copy of the bits; a 24-bit source gets full alpha.
  TBitmap copy;
  copy.Assign(bmp);
  copy.SetPixelFormat(pf32bit);
  GdiFlush();
  // The list wants bitmaps that no context holds selected.
  base::TBitmapHandle h(
      static_cast<HBITMAP>(CopyImage(copy.Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  return h ? ImageList_Add(list_.get(), h.get(), nullptr) : -1;
}

int TImageList::AddMasked(const TBitmap& bmp, TColor maskColor) {
  if (bmp.Empty()) return -1;
  if (!list_ && !SetSize(width_, height_)) return -1;
  TBitmap copy;
  copy.Assign(bmp);
  copy.SetPixelFormat(pf24bit);
  GdiFlush();
  base::TBitmapHandle h(
      static_cast<HBITMAP>(CopyImage(copy.Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  return h ? ImageList_AddMasked(list_.get(), h.get(), ColorToRGB(maskColor)) : -1;
}

int TImageList::AddIcon(HICON icon) {
  if (!list_ && !SetSize(width_, height_)) return -1;
  return ImageList_AddIcon(list_.get(), icon);
}

void TImageList::Clear() {
  if (list_) ImageList_RemoveAll(list_.get());
}

bool TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  if (!list_ || index < 0 || index >= Count()) return false;
  UINT style = ILD_TRANSPARENT | (enabled ? 0 : ILD_BLEND50);
  return ImageList_Draw(list_.get(), index, canvas.Handle(), x, y, style) != FALSE;
}

}  // namespace ui
