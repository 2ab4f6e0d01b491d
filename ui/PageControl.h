#pragma once
// The standard tab control with one sheet per tab: the tabs wrap into as
// many rows as the width needs, and only the chosen tab's sheet shows.
#include <vector>

#include "ui/WinControl.h"

namespace ui {

// One page: a container of our own class, filled with Color; its tab shows its Caption.
class TTabSheet : public TWinControl {
 public:
  TTabSheet();
};

class TPageControl : public TWinControl {
 public:
  TPageControl();
  // The sheet's tab follows the others; the sheet is not owned.
  void AddPage(TTabSheet* sheet);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  int ActivePageIndex() const { return active_; }
  void SetActivePageIndex(int index);
  TTabSheet* ActivePage() const { return active_ >= 0 ? Page(active_) : nullptr; }
  // The tab's rectangle in the control's client area (empty before the window exists).
  RECT TabRect(int index) const;
  // Where the sheets stand: the client area without the tabs and the frame.
  RECT DisplayRect() const;
  // The user chose another tab.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void AlignControls() override;

 private:
  void InsertTab(int index);
  void DrawTab(const DRAWITEMSTRUCT& d);
  void ShowActive();
  std::vector<TTabSheet*> pages_;  // not owned
  int active_ = -1;
};

}  // namespace ui
