#include "ui/UpDown.h"

#include <commctrl.h>

namespace ui {

TUpDown::TUpDown() { SetBounds(0, 0, 17, 21); }

void TUpDown::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = UPDOWN_CLASSW;
  p.systemClass = true;
  // Placed by its owner, not glued to the buddy: the buddy keeps its bounds.
  p.style = (p.style & ~WS_CLIPCHILDREN) | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
}

void TUpDown::HandleCreated() {
  TWinControl::HandleCreated();
  SendMessageW(handle_, UDM_SETRANGE32, static_cast<WPARAM>(Min), static_cast<LPARAM>(Max));
  if (Associate) SendMessageW(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Associate->Handle()), 0);
}

}  // namespace ui
