#pragma once
// A picture loaded from a BMP, JPEG, PNG or ICO file, held as a bitmap
// (32-bit with alpha where the file has transparency).
#include <functional>
#include <memory>
#include <string>

#include "ui/Bitmap.h"
#include "ui/ImageCodecs.h"

namespace ui {

class TPicture {
 public:
  TPicture();

  // False, and the picture unchanged, when the file is missing, of another
  // format, truncated or corrupt; the format comes from the contents.
  bool LoadFromFile(const std::wstring& fileName);
  void Assign(const TPicture& src);
  void AssignBitmap(const TBitmap& src);
  void Clear();

  bool Empty() const { return bitmap_->Empty(); }
  // The format of the file loaded; Bmp after AssignBitmap, Unknown when empty.
  TImageFormat Format() const { return format_; }
  int Width() const { return bitmap_->Width(); }
  int Height() const { return bitmap_->Height(); }
  TBitmap& Bitmap() { return *bitmap_; }
  const TBitmap& Bitmap() const { return *bitmap_; }
  // Unscaled at (x, y), alpha or transparency honoured.
  void Draw(TCanvas& canvas, int x, int y) const;

  std::function<void()> OnChange;

 private:
  void Changed();
  std::unique_ptr<TBitmap> bitmap_;
  TImageFormat format_ = TImageFormat::Unknown;
};

}  // namespace ui
