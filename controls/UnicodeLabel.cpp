/*
 * Draws a label's caption through DrawUnicodeText, for measuring as well as painting, and adds the
 * designer's frame after the base class has painted. DoDrawText settles the flags and the text
 * first, shortening wrapped text through CutForEllipsis, then draws it once if enabled or twice if
 * disabled.
 */
#include "controls/UnicodeLabel.h"

#include "controls/CommonCtrl.h"

namespace controls {

void TUnicodeLabel::Paint() {
  ui::TLabel::Paint();
  DrawDesignerFrame(Canvas(), ClientRect(), this);
}

void TUnicodeLabel::DoDrawText(RECT& r, UINT flags) {
  ui::TCanvas& c = Canvas();
  std::wstring text = Caption();
  // Text without a visible character, such as a lone accelerator mark, would measure as nothing;
  // the added blank gives it a line's height.
  if ((flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar && text == L"&"))) text += L' ';
  if (!ShowAccelChar) flags |= DT_NOPREFIX;
  if (RightToLeftReading) flags |= DT_RTLREADING;
  c.Font.Assign(Font());
  // The text goes to the context directly: font, colour and background mode first.
  c.RealizeFont();
  c.RealizeBrush();
  HDC dc = c.Handle();
  if (EllipsisPosition != epNone && !AutoSize()) {
    flags &= ~DT_EXPANDTABS;
    static const UINT ellipsisFlags[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
    // Indexed by TEllipsisPosition, so the table must keep the order of that enum.
    flags |= ellipsisFlags[EllipsisPosition];
    if (WordWrap() && (EllipsisPosition == epEndEllipsis || EllipsisPosition == epWordEllipsis)) {
      const int dotsWidth = c.TextWidth(L"...");
      text = CutForEllipsis(text, [&](const std::wstring& shown) {
        RECT m = r;
        m.right -= dotsWidth;
        DrawUnicodeText(dc, shown, m, flags | DT_CALCRECT);
        int height = m.bottom - m.top;
        // Cutting goes on only while the text is higher than both limits: with a client height of
        // 30 and a font height of 13, 39 is cut and 26 stays.
        return !(height > ClientHeight() && height > Font().Height());
      });
    }
  }
  if (Enabled()) {
    DrawUnicodeText(dc, text, r, flags);
    return;
  }
  OffsetRect(&r, 1, 1);
  SetTextColor(dc, ui::ColorToRGB(ui::clBtnHighlight));
  DrawUnicodeText(dc, text, r, flags);
  OffsetRect(&r, -1, -1);
  SetTextColor(dc, ui::ColorToRGB(ui::clBtnShadow));
  DrawUnicodeText(dc, text, r, flags);
}

}  // namespace controls
