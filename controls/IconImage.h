#pragma once
// One image of an image list, drawn at the control's top-left corner.
#include <windows.h>

#include <string>

#include "ui/GraphicControl.h"
#include "ui/ImageList.h"

namespace controls {

class TIconImage : public ui::TGraphicControl {
 public:
  TIconImage();
  ~TIconImage() override;

  ui::TImageList* Images() const { return images_; }  // not owned
  // Takes the list's image size and shows its first image; a list freed
  // before the control is forgotten.
  void SetImages(ui::TImageList* List);
  int ImageIndex() const { return imageIndex_; }
  // -1 without a list.
  void SetImageIndex(int i);
  bool Clickable() const { return clickable_; }
  // The hand cursor while clickable.
  void SetClickable(bool v);
  std::wstring ClickSnd;

  void Click() override;

 protected:
  void Paint() override;

 private:
  void ImageListChange();
  void ImageListFreed();

  ui::TImageList* images_ = nullptr;  // not owned
  ui::TChangeLink imageChangeLink_;
  int imageIndex_ = -1;
  bool drawing_ = false;
  bool clickable_ = false;
};

}  // namespace controls
