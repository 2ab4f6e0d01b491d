#pragma once
// A number field: a standard edit with small up and down arrows at its right
// edge; the arrows and the Up and Down keys step the number. MinValue and
// MaxValue both 0 means no limits.
#include "ui/Edit.h"

namespace ui {

class TSpinEdit : public TEdit {
 public:
  TSpinEdit();
  int MinValue = 0;
  int MaxValue = 0;
  int Increment = 1;
  // At most this many characters may be typed (0: no limit).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  // The text read as a number within the limits; MinValue when it is none.
  int Value() const;
  void SetValue(int v);
  void Step(int delta);

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  int Clamp(int v) const;
  void PlaceArrows();
  HWND arrows_ = nullptr;  // a child of the edit; the system destroys it with the edit
  int maxLength_ = 0;
};

}  // namespace ui
