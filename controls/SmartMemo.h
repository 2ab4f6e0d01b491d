#pragma once
// A read-only rich-edit viewer for plain text or RTF with a font of its own
// that survives loading, automatic link detection and the flat frame that
// turns to the highlight colour while it has the focus.
#include <windows.h>

#include <string>

#include "ui/RichEdit.h"

namespace controls {

class TSmartMemo : public ui::TRichEdit {
 public:
  TSmartMemo();

  const std::wstring& FontName() const { return aFontName; }
  void SetFontName(const std::wstring& Value);
  ui::TColor FontColor() const { return aFontColor; }
  void SetFontColor(ui::TColor Value);
  int FontSize() const { return aFontSize; }
  void SetFontSize(int Value);

  // Plain-text or rich mode with the memo's font; the text scrolls to its top.
  void UpdateText(bool Rich);
  // A ".rtf" file (any letter case) is streamed as RTF; any other file is
  // shown as plain text, decoded by its byte-order mark (UTF-16LE, UTF-16BE,
  // UTF-8), as UTF-16LE without one (the install log), or else in the ANSI
  // code page. False when the file cannot be read.
  bool LoadText(const std::wstring& FileName);
  // Scrolls by N lines (negative: up).
  void ScrollToLine(int N);

  void FocusChanged(ui::TWinControl* focused) override;
  bool Active() const { return fActive; }
  // The wheel turned over the text.
  ui::TNotifyEvent OnMouseWheel;

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void HandleCreated() override;
  void ColorChanged() override;
  void FontChanged() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  void ApplyFont();
  void CaretToStart();

  std::wstring aFontName;
  bool fActive = false;
  ui::TColor aFontColor;
  int aFontSize;
};

}  // namespace controls
