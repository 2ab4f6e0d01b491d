#pragma once
// Position strings: where each control of the main window stands, read from
// the skinset section of the window's size, and written back as a template
// ("/writepos") or after the live designer.
#include <string>
#include <string_view>

namespace base {
class TMemIniFile;
}
namespace ui {
class TControl;
}

namespace installer {

class TInstallFm;

// The value text of a one-letter key such as "L:" (any case, first
// occurrence), or empty.
std::wstring GetPosField(std::wstring_view S, std::wstring_view Key);
// A decimal integer; after a leading '-' the negated rest (0 when the rest is
// not a number); otherwise Def when not a number.
int ParsePosValue(int Def, std::wstring_view Value);
// The bounds a position string gives a control at Bounds in a window of
// FormWidth x FormHeight: left, top, width, height.
struct TPosRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TPosRect&) const = default;
};
TPosRect PlaceByPosString(const TPosRect& Bounds, std::wstring_view S, int FormWidth, int FormHeight);
// The "/writepos" value of a control at Bounds.
std::wstring FullPosString(const TPosRect& Bounds, int FormWidth, int FormHeight);
// The write-back after the live designer: the old value's kinds of token
// with the control's new place; the full string when the old one is empty.
// A negative width or height is written as 0.
std::wstring DesignerPosString(const std::wstring& Old, const TPosRect& Bounds, int FormWidth,
                               int FormHeight);

void ApplyPosString(TInstallFm& form, ui::TControl* C, std::wstring_view S);
void ApplySkinPositions(TInstallFm& form, const std::wstring& SkinFile, const std::wstring& Section);
void WriteSkinHeader(TInstallFm& form, base::TMemIniFile& Ini, const std::wstring& Section);
void WriteSkinPositions(TInstallFm& form, const std::wstring& SkinFile, const std::wstring& Section);
void WriteDesignerPositions(TInstallFm& form, const std::wstring& SkinFile, const std::wstring& Section);

}  // namespace installer
