/*
 * Runs the system font dialog on a copy of Font's attributes and writes them back only on
 * confirmation.
 */
#include "ui/FontDialog.h"

#include <commdlg.h>

#include "ui/Application.h"

namespace ui {

TFontDialog::TFontDialog() { Font.SetName(L"Tahoma"); }

bool TFontDialog::Execute(HWND owner) {
  LOGFONTW lf = Font.LogFont();
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  cf.rgbColors = ColorToRGB(Font.Color());
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  Application.ModalStarted();
  BOOL ok = ChooseFontW(&cf);
  Application.ModalFinished();
  if (!ok) return false;
  // Copied before AssignLogFont, which raises OnChange; colour travels separately because LOGFONT
  // has no field for it.
  TColor color = static_cast<TColor>(cf.rgbColors & 0xFFFFFF);
  Font.AssignLogFont(lf);
  Font.SetColor(color);
  return true;
}

}  // namespace ui
