#pragma once
// The standard list box. The items live in the object too, so they survive
// the window's recreation; an owner-drawn list draws its items in DrawItem.
#include <string>
#include <vector>

#include "ui/WinControl.h"

namespace ui {

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed };

class TListBox : public TWinControl {
 public:
  TListBox();
  TListBoxStyle Style = lbStandard;

  int Count() const { return static_cast<int>(items_.size()); }
  int Add(const std::wstring& text, LPARAM data = 0);
  // A list keeping state per item follows every change of the items.
  virtual void Insert(int index, const std::wstring& text, LPARAM data = 0);
  virtual void Delete(int index);
  virtual void Clear();
  const std::wstring& Item(int index) const { return items_.at(static_cast<size_t>(index)).text; }
  void SetItem(int index, const std::wstring& text);
  LPARAM ItemData(int index) const { return items_.at(static_cast<size_t>(index)).data; }
  void SetItemData(int index, LPARAM data) { items_.at(static_cast<size_t>(index)).data = data; }

  // The current item, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  int TopIndex() const;
  void SetTopIndex(int index);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);
  RECT ItemRect(int index) const;
  // The item at a client point, -1 outside the items.
  int ItemAtPos(POINT p) const;

  TNotifyEvent OnChange;  // the current item moved

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  // Owner drawing: the canvas is attached to the item's context.
  virtual void DrawItem(int index, const RECT& rect, UINT state);
  virtual void MeasureItem(int index, int& height) {}
  TCanvas& ItemCanvas() { return itemCanvas_; }

 private:
  struct TItem {
    std::wstring text;
    LPARAM data = 0;
  };
  std::vector<TItem> items_;
  int itemHeight_ = 16;
  int itemIndex_ = -1;  // kept while there is no window
  TCanvas itemCanvas_;
};

}  // namespace ui
