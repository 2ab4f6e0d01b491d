/*
 * Holds one decoded image and the format it came from. bitmap_ is set from the constructor on, so
 * the other methods use it without a null check; a load, assignment or clear that takes effect
 * ends in Changed.
 */
#include "ui/Picture.h"

#include <vector>

#include "ui/ImageCodecs.h"

namespace ui {

TPicture::TPicture() : bitmap_(std::make_unique<TBitmap>()) {}

bool TPicture::LoadFromFile(const std::wstring& fileName) {
  TDecodedImage img;
  TImageFormat format;
  if (!DecodeImageFile(fileName, false, img, format)) return false;
  // Filled apart and moved in only after both steps succeed, so a failed load leaves bitmap_ and
  // format_ alone.
  auto bmp = std::make_unique<TBitmap>();
  if (!bmp->LoadFromDecoded(img)) return false;
  bitmap_ = std::move(bmp);
  format_ = format;
  Changed();
  return true;
}

void TPicture::Assign(const TPicture& src) {
  if (&src == this) return;
  bitmap_->Assign(*src.bitmap_);
  format_ = src.format_;
  Changed();
}

void TPicture::AssignBitmap(const TBitmap& src) {
  bitmap_->Assign(src);
  format_ = src.Empty() ? TImageFormat::Unknown : TImageFormat::Bmp;
  Changed();
}

void TPicture::Clear() {
  bitmap_ = std::make_unique<TBitmap>();
  format_ = TImageFormat::Unknown;
  Changed();
}

void TPicture::Draw(TCanvas& canvas, int x, int y) const {
  if (!Empty()) canvas.Draw(x, y, *bitmap_);
}

void TPicture::Changed() {
  if (OnChange) OnChange();
}

}  // namespace ui
