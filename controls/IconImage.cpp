/*
 * Shows one image of a list that belongs to someone else. A change link keeps the control in step
 * with the list: a change takes over the new image size and repaints, and the freeing of the list
 * drops the pointer before it can dangle. Paint draws nothing without a valid index.
 */
#include "controls/IconImage.h"

#include "controls/CommonCtrl.h"

namespace controls {

TIconImage::TIconImage() {
  SetOpaque(true);
  SetBounds(0, 0, 32, 32);
  imageChangeLink_.OnChange = [this] { ImageListChange(); };
  imageChangeLink_.OnFree = [this] { ImageListFreed(); };
}

TIconImage::~TIconImage() {
  imageChangeLink_.OnChange = nullptr;
  imageChangeLink_.OnFree = nullptr;
}

void TIconImage::SetImages(ui::TImageList* List) {
  // The link leaves the old list before joining the new one, so the old one no longer notifies
  // this control.
  if (images_) images_->UnRegisterChanges(&imageChangeLink_);
  images_ = List;
  if (images_) {
    images_->RegisterChanges(&imageChangeLink_);
    SetBounds(Left(), Top(), images_->Width(), images_->Height());
  }
  SetImageIndex(0);
}

void TIconImage::SetImageIndex(int i) {
  if (!images_) {
    imageIndex_ = -1;
    return;
  }
  // The index is stored unchecked; Paint skips one outside the list, so it can become valid again
  // when the list grows.
  imageIndex_ = i;
  if (!drawing_) Invalidate();
}

void TIconImage::ImageListChange() {
  if (!images_) return;
  SetBounds(Left(), Top(), images_->Width(), images_->Height());
  SetImageIndex(imageIndex_);
}

void TIconImage::ImageListFreed() {
  // The list is going away, so the pointer is dropped without unregistering.
  images_ = nullptr;
  imageIndex_ = -1;
  Invalidate();
}

void TIconImage::SetClickable(bool v) {
  if (v == clickable_) return;
  clickable_ = v;
  // No cursor of its own: the parent's shows.
  SetCursor(v ? LoadCursorW(nullptr, IDC_HAND) : nullptr);
}

void TIconImage::Click() {
  if (clickable_) PlaySkinSound(ClickSnd, false);
  ui::TGraphicControl::Click();
}

void TIconImage::Paint() {
  drawing_ = true;
  ui::TCanvas& c = Canvas();
  if (images_ && images_->Handle() && imageIndex_ >= 0 && imageIndex_ < images_->Count()) {
    ImageList_DrawEx(images_->Handle(), imageIndex_, c.Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  }
  DrawDesignerFrame(c, ClientRect(), this);
  drawing_ = false;
  ui::TGraphicControl::Paint();
}

}  // namespace controls
