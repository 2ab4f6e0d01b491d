/*
 * Wraps the system tree view, whose window holds the items, their texts and their check states.
 * Option fields become window styles at creation, and colours and image lists are sent once the
 * window exists. Queries give an empty answer while there is no window. Notifications arrive in
 * WndProc as CN_NOTIFY and are passed on to the events.
 */
#include "ui/TreeView.h"

namespace ui {

TTreeView::TTreeView() {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 97);
}

void TTreeView::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = WC_TREEVIEWW;
  p.systemClass = true;
  p.style &= ~WS_CLIPCHILDREN;
  // The option fields are read only while the window is being created, so changing one later does
  // not alter an existing window.
  if (ShowLines) p.style |= TVS_HASLINES;
  if (ShowButtons) p.style |= TVS_HASBUTTONS;
  if (ShowRoot) p.style |= TVS_LINESATROOT;
  if (!HideSelection) p.style |= TVS_SHOWSELALWAYS;
  if (!ReadOnly) p.style |= TVS_EDITLABELS;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TTreeView::HandleCreated() {
  TWinControl::HandleCreated();
  // Check boxes set after creation: the style at creation time is unreliable.
  if (CheckBoxes) SetWindowLongW(handle_, GWL_STYLE, GetWindowLongW(handle_, GWL_STYLE) | TVS_CHECKBOXES);
  TreeView_SetBkColor(handle_, ColorToRGB(Color()));
  TreeView_SetTextColor(handle_, ColorToRGB(Font().Color()));
  if (images_) TreeView_SetImageList(handle_, images_->Handle(), TVSIL_NORMAL);
  // Comes after the check box style, which makes the tree build state images of its own; a list
  // set by the caller has to replace those.
  if (stateImages_) TreeView_SetImageList(handle_, stateImages_->Handle(), TVSIL_STATE);
}

HTREEITEM TTreeView::AddChild(HTREEITEM parent, const std::wstring& text, LPARAM data, int image) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent ? parent : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM;
  // The structure also serves for reading, hence the non-const pointer; an insertion only reads
  // the text.
  ins.item.pszText = const_cast<wchar_t*>(text.c_str());
  ins.item.lParam = data;
  if (image >= 0) {
    ins.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // Without the second index the item would switch to image 0 while selected.
    ins.item.iImage = ins.item.iSelectedImage = image;
  }
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

void TTreeView::Clear() {
  if (HandleAllocated()) TreeView_DeleteAllItems(handle_);
}

int TTreeView::Count() const { return handle_ ? static_cast<int>(TreeView_GetCount(handle_)) : 0; }

// The buffer holds 1023 characters and the terminator, so a longer text comes back cut. A failed
// query gives an empty string.
std::wstring TTreeView::ItemText(HTREEITEM item) const {
  wchar_t buf[1024] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = 1024;
  if (!handle_ || !SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return {};
  return buf;
}

// 0 also stands for a failed query, so a caller that stores 0 cannot tell the two apart.
LPARAM TTreeView::ItemData(HTREEITEM item) const {
  TVITEMW it{};
  it.mask = TVIF_PARAM;
  it.hItem = item;
  if (!handle_ || !SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return 0;
  return it.lParam;
}

void TTreeView::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = item;
  it.iImage = image;
  it.iSelectedImage = selectedImage;
  if (handle_) SendMessageW(handle_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

bool TTreeView::Checked(HTREEITEM item) const {
  // The state image index sits in bits 12 to 15, where 1 is the empty box and 2 the ticked one:
  // 0x2000 >> 12 is 2.
  return handle_ && ((TreeView_GetItemState(handle_, item, TVIS_STATEIMAGEMASK) >> 12) == 2);
}

void TTreeView::SetChecked(HTREEITEM item, bool v) {
  // Unchecked is index 1, not 0, because 0 would take the box away.
  if (handle_) TreeView_SetItemState(handle_, item, INDEXTOSTATEIMAGEMASK(v ? 2 : 1), TVIS_STATEIMAGEMASK);
}

void TTreeView::Expand(HTREEITEM item, bool expand) {
  if (handle_) TreeView_Expand(handle_, item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

HTREEITEM TTreeView::Selected() const { return handle_ ? TreeView_GetSelection(handle_) : nullptr; }

void TTreeView::Select(HTREEITEM item) {
  if (handle_) TreeView_SelectItem(handle_, item);
}

HTREEITEM TTreeView::FirstChild(HTREEITEM item) const {
  if (!handle_) return nullptr;
  return item ? TreeView_GetChild(handle_, item) : TreeView_GetRoot(handle_);
}

HTREEITEM TTreeView::NextSibling(HTREEITEM item) const {
  return handle_ ? TreeView_GetNextSibling(handle_, item) : nullptr;
}

void TTreeView::SetImages(TImageList* images) {
  // Remembered as well as sent, so that HandleCreated can apply it to a window created later. The
  // list must stay alive as long as it is set here.
  images_ = images;
  if (handle_) TreeView_SetImageList(handle_, images ? images->Handle() : nullptr, TVSIL_NORMAL);
}

void TTreeView::SetStateImages(TImageList* images) {
  stateImages_ = images;
  if (handle_) TreeView_SetImageList(handle_, images ? images->Handle() : nullptr, TVSIL_STATE);
}

// Takes client coordinates. The flags tell which part was hit, such as the button or the icon;
// without a window they are not written.
HTREEITEM TTreeView::ItemAt(int x, int y, UINT* hitFlags) const {
  if (!handle_) return nullptr;
  TVHITTESTINFO hit{};
  hit.pt = POINT{x, y};
  HTREEITEM item = TreeView_HitTest(handle_, &hit);
  if (hitFlags) *hitFlags = hit.flags;
  return item;
}

// A custom draw with a handler returns at once and does not reach OnNotify, while a selection
// change goes to OnChange first and then to OnNotify as well.
LRESULT TTreeView::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == CN_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr->code == NM_CUSTOMDRAW && OnCustomDraw)
      return OnCustomDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(l));
    if (hdr->code == TVN_SELCHANGEDW && OnChange) {
      OnChange(reinterpret_cast<NMTREEVIEWW*>(l)->itemNew.hItem);
      // The handler may have destroyed this control, and OnNotify is a member that could then no
      // longer be read.
      if (DestroyedInHandler(this)) return 0;
    }
    if (OnNotify) {
      bool handled = false;
      LRESULT r = OnNotify(*hdr, handled);
      if (handled) return r;
    }
    return 0;
  }
  return TWinControl::WndProc(msg, w, l);
}

}  // namespace ui
