#pragma once
// The rich edit control (the newest the system has), for plain text or RTF.
#include <windows.h>
// After windows.h, which it needs.
#include <richedit.h>

#include <string>

#include "ui/Color.h"
#include "ui/Memo.h"

namespace ui {

class TRichEdit : public TMemo {
 public:
  TRichEdit();
  bool HideSelection = true;

  // Plain-text mode takes effect on an empty control; the text is cleared first.
  void SetPlainText(bool plain);
  bool PlainText() const { return plain_; }
  // Font of the default character format, size in points; a plain text takes
  // it whole, a rich text only where it has no format of its own.
  void SetDefaultFormat(const std::wstring& fontName, TColor color, int sizePoints, bool fixedPitch);
  void SetAutoUrlDetect(bool on);
  // Replaces the contents: UTF-16 text, or RTF bytes when rtf.
  bool LoadFromBytes(const std::string& bytes, bool rtf);
  bool LoadFromText(const std::wstring& text);
  void SetSelection(int start, int length);
  // Scrolls by lines (negative: up).
  void LineScroll(int lines);
  int FirstVisibleLine() const;

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;

 private:
  bool plain_ = false;
};

}  // namespace ui
