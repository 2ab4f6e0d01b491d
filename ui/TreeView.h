#pragma once
// The standard tree view: items with text, data and images, optional check
// boxes, and its notifications raised as events.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

#include "ui/ImageList.h"
#include "ui/WinControl.h"

namespace ui {

class TTreeView : public TWinControl {
 public:
  TTreeView();
  bool CheckBoxes = false;
  bool ShowLines = true;
  bool ShowButtons = true;
  bool ShowRoot = true;
  bool HideSelection = false;
  bool ReadOnly = true;

  HTREEITEM AddChild(HTREEITEM parent, const std::wstring& text, LPARAM data = 0, int image = -1);
  void Clear();
  int Count() const;
  std::wstring ItemText(HTREEITEM item) const;
  LPARAM ItemData(HTREEITEM item) const;
  void SetItemImage(HTREEITEM item, int image, int selectedImage);
  bool Checked(HTREEITEM item) const;
  void SetChecked(HTREEITEM item, bool v);
  void Expand(HTREEITEM item, bool expand);
  HTREEITEM Selected() const;
  void Select(HTREEITEM item);
  HTREEITEM FirstChild(HTREEITEM item) const;  // nullptr: the first root item
  HTREEITEM NextSibling(HTREEITEM item) const;
  // The images shown beside the items; not owned.
  void SetImages(TImageList* images);
  void SetStateImages(TImageList* images);
  HTREEITEM ItemAt(int x, int y, UINT* hitFlags = nullptr) const;

  std::function<void(HTREEITEM)> OnChange;  // selection moved
  // NM_CUSTOMDRAW, for colours per item; returns the CDRF_ answer.
  std::function<LRESULT(NMTVCUSTOMDRAW&)> OnCustomDraw;
  // Any other notification of the tree; set handled to keep the default away.
  std::function<LRESULT(NMHDR&, bool& handled)> OnNotify;

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  TImageList* images_ = nullptr;
  TImageList* stateImages_ = nullptr;
};

}  // namespace ui
