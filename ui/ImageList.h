#pragma once
// An image list over HIMAGELIST (32-bit colour with masks).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <vector>

#include "base/GdiHandle.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"

namespace ui {

class TImageList;

// Tells a user of an image list that the list changed or is going away, so
// that it never draws from a freed list. Registered with RegisterChanges.
class TChangeLink {
 public:
  TChangeLink() = default;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;
  ~TChangeLink();                                 // leaves its list
  TImageList* Sender() const { return sender_; }  // not owned
  std::function<void()> OnChange;
  // The list is being destroyed; Sender() is already none.
  std::function<void()> OnFree;

 private:
  friend class TImageList;
  TImageList* sender_ = nullptr;
};

class TImageList {
 public:
  TImageList() = default;
  TImageList(int width, int height) { SetSize(width, height); }
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;
  ~TImageList();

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

  // A link joins one list at a time; it leaves the list it was on.
  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);

 private:
  void Changed();

  std::vector<TChangeLink*> links_;  // not owned
  base::TImageListHandle list_;
  int width_ = 16, height_ = 16;
};

}  // namespace ui
