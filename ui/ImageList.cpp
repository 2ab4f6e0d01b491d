/*
 * Wraps a Windows image list and tells registered links when it changes or goes away. The Add
 * methods create the native list on first use, give it a separate copy of a bitmap and call
 * Changed on success. List and link point at each other without owning, and each destructor clears
 * the other's pointer.
 */
#include "ui/ImageList.h"

#include <algorithm>

namespace ui {

TChangeLink::~TChangeLink() {
  if (sender_) sender_->UnRegisterChanges(this);
}

TImageList::~TImageList() {
  // A handler may unregister other links: work on a copy.
  std::vector<TChangeLink*> links;
  links.swap(links_);
  // All links are detached before the first handler runs, so a handler that moves its link to
  // another list does not reach back into this one.
  for (TChangeLink* l : links) l->sender_ = nullptr;
  for (TChangeLink* l : links) {
    if (l->OnFree) l->OnFree();
  }
}

void TImageList::RegisterChanges(TChangeLink* link) {
  if (!link || link->sender_ == this) return;
  if (link->sender_) link->sender_->UnRegisterChanges(link);
  link->sender_ = this;
  links_.push_back(link);
}

void TImageList::UnRegisterChanges(TChangeLink* link) {
  if (!link) return;
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  if (link->sender_ == this) link->sender_ = nullptr;
}

void TImageList::Changed() {
  // Handlers may add or remove links, so the loop runs over a copy, and the search skips a link
  // that has left meanwhile and may no longer exist.
  for (TChangeLink* l : std::vector<TChangeLink*>(links_)) {
    if (std::find(links_.begin(), links_.end(), l) != links_.end() && l->OnChange) l->OnChange();
  }
}

bool TImageList::SetSize(int width, int height) {
  list_.reset();
  if (width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  list_.reset(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, 4));
  Changed();
  return bool(list_);
}

int TImageList::Count() const { return list_ ? ImageList_GetImageCount(list_.get()) : 0; }

int TImageList::Add(const TBitmap& bmp) {
  if (bmp.Empty()) return -1;
  // Without alpha bits of its own, such a bitmap gets its transparency from a mask.
  if (bmp.PixelFormat() != pf32bit && bmp.Transparent()) return AddMasked(bmp, bmp.TransparentColor());
  if (!list_ && !SetSize(width_, height_)) return -1;
  // The list keeps its own copy of the bits; a 24-bit source gets full alpha.
  TBitmap copy;
  copy.Assign(bmp);
  copy.SetPixelFormat(pf32bit);
  // Completes batched drawing before the bits are copied.
  GdiFlush();
  // The list wants bitmaps that no context holds selected.
  base::TBitmapHandle h(
      static_cast<HBITMAP>(CopyImage(copy.Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  int index = h ? ImageList_Add(list_.get(), h.get(), nullptr) : -1;
  if (index >= 0) Changed();
  return index;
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
  int index = h ? ImageList_AddMasked(list_.get(), h.get(), ColorToRGB(maskColor)) : -1;
  if (index >= 0) Changed();
  return index;
}

int TImageList::AddIcon(HICON icon) {
  if (!list_ && !SetSize(width_, height_)) return -1;
  int index = ImageList_AddIcon(list_.get(), icon);
  if (index >= 0) Changed();
  return index;
}

void TImageList::Clear() {
  if (list_) ImageList_RemoveAll(list_.get());
  Changed();
}

bool TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  if (!list_ || index < 0 || index >= Count()) return false;
  // A disabled image is drawn half blended with another colour.
  UINT style = ILD_TRANSPARENT | (enabled ? 0 : ILD_BLEND50);
  return ImageList_Draw(list_.get(), index, canvas.Handle(), x, y, style) != FALSE;
}

}  // namespace ui
