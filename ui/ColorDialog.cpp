/*
 * Runs the system colour chooser between ModalStarted and ModalFinished, starting from Color and
 * the stored custom colours; cancelling leaves Color unchanged.
 */
#include "ui/ColorDialog.h"

#include <commdlg.h>

#include "base/Str.h"
#include "ui/Application.h"

namespace ui {

bool TColorDialog::Execute(HWND owner) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) {
    // For i = 2 the name is "ColorC"; an absent entry gives white. The "$" added below marks the
    // text as hexadecimal.
    std::wstring v = CustomColors.Value(std::wstring(L"Color") + static_cast<wchar_t>(L'A' + i));
    long long n = 0xFFFFFF;
    if (!v.empty()) base::TryStrToInt64(L"$" + v, n);
    custom[i] = static_cast<COLORREF>(n) & 0xFFFFFF;
  }
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = ColorToRGB(Color);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  Application.ModalStarted();
  BOOL ok = ChooseColorW(&cc);
  Application.ModalFinished();
  if (!ok) return false;
  Color = static_cast<TColor>(cc.rgbResult & 0xFFFFFF);
  return true;
}

}  // namespace ui
