#pragma once
// A logical font built on demand; every change drops the handle and raises OnChange.
#include <windows.h>

#include <functional>
#include <string>

#include "base/GdiHandle.h"
#include "ui/Color.h"

namespace ui {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

class TFont {
 public:
  TFont();
  TFont(const TFont& o);
  TFont& operator=(const TFont& o);

  // Copies name, height, style, colour and character set (not OnChange).
  void Assign(const TFont& o);
  // Takes the attributes of a system font.
  void AssignLogFont(const LOGFONTW& lf);

  const std::wstring& Name() const { return name_; }
  void SetName(const std::wstring& v);
  // Size in points, derived from Height at the screen's resolution.
  int Size() const;
  void SetSize(int points);
  // Height in pixels: negative for the character height, as LOGFONT has it.
  int Height() const { return height_; }
  void SetHeight(int v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles v);
  BYTE Charset() const { return charset_; }
  void SetCharset(BYTE v);

  HFONT Handle() const;
  LOGFONTW LogFont() const;

  std::function<void()> OnChange;

 private:
  void Changed();

  std::wstring name_ = L"Tahoma";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
  BYTE charset_ = DEFAULT_CHARSET;
  mutable base::TFontHandle handle_;
};

int ScreenPixelsPerInch();

// The system's non-client metrics (its menu, message and status fonts).
// Windows XP refuses the size that Vista and later know, one field longer:
// there the shorter size is asked for.
bool GetNonClientMetrics(NONCLIENTMETRICSW& ncm);

}  // namespace ui
