#pragma once
// The standard font dialog: face, size, style and colour of Font.
#include <windows.h>

#include "ui/Font.h"

namespace ui {

class TFontDialog {
 public:
  TFontDialog();
  TFont Font;  // the start font and, when confirmed, the chosen one
  // True when the user confirmed a font.
  bool Execute(HWND owner);
};

}  // namespace ui
