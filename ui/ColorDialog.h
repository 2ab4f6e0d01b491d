#pragma once
// The standard colour dialog, opened in full with any colour allowed. Its
// sixteen custom colours are kept as name=value lines, "ColorA" to "ColorP",
// each value the colour in hexadecimal.
#include <windows.h>

#include "base/StringList.h"
#include "ui/Color.h"

namespace ui {

class TColorDialog {
 public:
  TColor Color = clBlack;  // the start colour and, when confirmed, the chosen one
  base::TStringList CustomColors;
  // True when the user confirmed a colour.
  bool Execute(HWND owner);
};

}  // namespace ui
