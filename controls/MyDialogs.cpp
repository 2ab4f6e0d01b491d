/*
 * Builds and shows message boxes in the skin's colours. The text is split at its first separator
 * into heading and body, and every size is then measured into a TDialogLayout before a control is
 * made, because the window, texts and buttons all depend on one another. The Add functions only
 * place controls from those finished numbers. The form owns its controls, and ShowMyMessageDialog
 * takes over the form, sets help and position and runs it modally. The engine's own messages
 * arrive through a hook and take the same path.
 */
#include "controls/MyDialogs.h"

#include <algorithm>

#include "base/GdiHandle.h"
#include "engine/Skinsets.h"
#include "ui/Application.h"
#include "ui/Font.h"

namespace controls {

// Indexed by button kind, so the order must match TMsgDlgBtn. The last entry, 0, gives its button
// no modal result.
const std::array<int, ButtonKindCount> ButtonModalResults = {
    ui::mrYes,     ui::mrNo,       ui::mrOk, ui::mrCancel, ui::mrAbort, ui::mrRetry, ui::mrIgnore, ui::mrAll,
    ui::mrNoToAll, ui::mrYesToAll, 0};
// Indexed by dialog type. 0 means a dialog without an icon, which also takes no space in the
// layout.
const std::array<int, DialogTypeCount> DialogIconIDs = {32515, 32513, 32516, 32514, 0};
// Caption widths kept between dialogs, 0 meaning not measured yet. Once filled, an entry is not
// measured again, so a later change of caption or font shows only after it is set back to 0.
std::array<int, ButtonKindCount> ButtonWidths = {};

namespace {

constexpr const wchar_t* kSeparator = L"##";

// The engine's messages (the skin check at start-up) come here.
int EngineMessage(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                  TMsgDlgButtons buttons) {
  return MyMessageDlg(text, caption, type, buttons, 0, -1, -1);
}
// The comma expression sets the hook while this unit's statics are initialised; the constant
// exists only to give it a place to run.
[[maybe_unused]] const bool kHookInstalled = (SkinMessageProc = EngineMessage, true);

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration, as one match is enough.
  return 0;
}

bool FontInstalled(const wchar_t* name) {
  LOGFONTW lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  // At most LF_FACESIZE - 1 characters are copied into a zeroed structure, so the name always ends
  // in a null.
  wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
  bool found = false;
  base::TWindowDC screen;
  EnumFontFamiliesExW(screen.get(), &lf, FontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// A screen context with a font selected, for measuring.
class TMeasureDC {
 public:
  explicit TMeasureDC(HFONT font) : screen_(), dc_(screen_.get()), font_(dc_, font) {}
  HDC Handle() const { return dc_; }
  void Select(HFONT font) { SelectObject(dc_, font); }
  // Width and height of the text wrapped to maxWidth, tabs expanded, a word
  // longer than a line (a path) broken at its edge as the label breaks it.
  SIZE Wrapped(const std::wstring& text, int maxWidth) {
    RECT r{0, 0, maxWidth, 0};
    // DT_CALCRECT draws nothing and writes the size needed back into r.
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    return SIZE{r.right, r.bottom};
  }
  int LineWidth(const std::wstring& text) {
    RECT r{0, 0, 0, 0};
    // DT_NOPREFIX is left out here, so an ampersand in a caption counts as a mnemonic mark and not
    // as a character with a width.
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right;
  }

 private:
  // The order of these members matters: each one is built from the one before, and font_ is
  // destroyed first, while the context is still there to take its old font back.
  base::TTextMeasureDC screen_;
  HDC dc_;
  base::TSelectObject font_;  // puts the screen's own font back, whatever Select chose since
};

// Sizes of the dialog in dialog units of its font.
struct TDialogMetrics {
  int margin, vmargin, hspacing, vspacing, buttonWidth, buttonHeight, buttonSpacing;
};

// Horizontal units are quarters of the average character width and vertical ones eighths of its
// height. With 7 x 15 pixels the margins are 11 and 11, the spacings 18 and 19, and a button is 88
// x 26 with 7 between buttons.
TDialogMetrics MetricsOf(SIZE avg) {
  return {MulDiv(6, avg.cx, 4),  MulDiv(6, avg.cy, 8),  MulDiv(10, avg.cx, 4), MulDiv(10, avg.cy, 8),
          MulDiv(50, avg.cx, 4), MulDiv(14, avg.cy, 8), MulDiv(4, avg.cx, 4)};
}

RECT WorkArea() {
  RECT r;
  // The work area leaves out the taskbar; if the query fails, the whole primary screen is used.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
    r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return r;
}

// An edit control breaks lines only at CR LF.
std::wstring EditLineBreaks(const std::wstring& s) {
  std::wstring r;
  r.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a line feed without a carriage return before it gets one, so existing CR LF pairs are
    // not doubled.
    if (s[i] == L'\n' && (i == 0 || s[i - 1] != L'\r')) r += L'\r';
    r += s[i];
  }
  return r;
}

// The button that Escape stands for: Cancel, else No, else OK. If the set lacks OK too, AddButtons
// finds no match and marks none.
TMsgDlgBtn CancelKind(TMsgDlgButtons buttons) {
  if (HasMsgDlgBtn(buttons, mbCancel)) return mbCancel;
  if (HasMsgDlgBtn(buttons, mbNo)) return mbNo;
  return mbOK;
}

}  // namespace

std::wstring MessageHeading(std::wstring_view text) {
  size_t at = text.find(kSeparator);
  // Text without a separator is all body and has no heading. "A##B" gives heading "A" and body
  // "B".
  return at == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(0, at));
}

std::wstring MessageBody(std::wstring_view text) {
  size_t at = text.find(kSeparator);
  // Skips the two characters of kSeparator, so this must follow its length. A second separator
  // stays in the body as text.
  return std::wstring(at == std::wstring_view::npos ? text : text.substr(at + 2));
}

TDialogText::TDialogText(bool scrolling) : scrolling_(scrolling) { TabStop = false; }

void TDialogText::CreateParams(ui::TCreateParams& p) {
  ui::TWinControl::CreateParams(p);
  p.systemClass = true;
  if (scrolling_) {
    p.className = L"EDIT";
    p.style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
  } else {
    p.className = L"STATIC";
    // Drawn with the flags it was measured with (word break, tabs, no prefix,
    // long words broken: without that the rest of a long path is never drawn).
    p.style |= SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL;
  }
}

void TDialogText::HandleCreated() {
  ui::TWinControl::HandleCreated();
  // The text was measured to the pixel: no inner margins.
  if (scrolling_) SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

TMyMessageForm::TMyMessageForm() {
  // The system's message-box font.
  NONCLIENTMETRICSW ncm;
  // If the metrics can't be read, the form keeps the font it has.
  if (ui::GetNonClientMetrics(ncm)) Font().AssignLogFont(ncm.lfMessageFont);
}

void TMyMessageForm::HelpButtonClick() {
  // The help fields are read at the time of the click, so they may be set after the buttons are
  // built, as ShowMyMessageDialog does.
  if (!HelpFile.empty() && HandleAllocated())
    WinHelpW(Handle(), HelpFile.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(HelpContext));
}

bool IsVistaOrLater() {
  OSVERSIONINFOW vi = {};
  vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // A failed query counts as an older system, which leaves the font alone.
  if (!GetVersionExW(&vi)) return false;
#pragma GCC diagnostic pop
  return vi.dwMajorVersion >= 6;
}

void SetVistaDialogFont(ui::TForm& form) {
  // Only the face name changes; the size from the message-box font stays.
  if (IsVistaOrLater() && FontInstalled(L"Segoe UI")) form.Font().SetName(L"Segoe UI");
}

SIZE GetAverageCharSize(HDC dc) {
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE s = {0, 0};
  GetTextExtentPoint32W(dc, kLetters, 52, &s);
  // Only the width is averaged over the 52 letters, rounded down: 370 pixels give 7. The height is
  // already that of one line.
  s.cx /= 52;
  return s;
}

std::unique_ptr<TMyMessageForm> CreateMyMessageDialogDef(const std::wstring& text,
                                                         const std::wstring& caption, TMsgDlgType type,
                                                         TMsgDlgButtons buttons) {
  // OK is preferred, then Yes, then Retry. If the set has none of them, no button becomes the
  // default or gets the first focus.
  TMsgDlgBtn def = HasMsgDlgBtn(buttons, mbOK) ? mbOK : HasMsgDlgBtn(buttons, mbYes) ? mbYes : mbRetry;
  return CreateMyMessageDialog(text, caption, type, buttons, def);
}

namespace {

// The sizes of a dialog, worked out before any of its controls is made.
struct TDialogLayout {
  SIZE avg{0, 0};  // average character size of the form's font
  TDialogMetrics m{};
  int iconSpace = 0;  // the icon and the space beside it, 0 without an icon
  int buttonWidth = 0, buttonCount = 0, groupWidth = 0;
  // Both boxes stay 0 x 0 until measured, so a missing heading adds nothing to the sums.
  SIZE headBox{0, 0}, bodyBox{0, 0};
  int textWidth = 0, clientWidth = 0, clientHeight = 0;
  bool scrolling = false;  // the body is cut and scrolls
};

// Must run before the layout: the font set here is the one measured, and the border style decides
// how much the window frame adds.
void SetUpDialogForm(TMyMessageForm& f) {
  SetVistaDialogFont(f);
  f.SetBorderStyle(ui::bsDialog);
  f.MinimizeBox = false;
  f.MaximizeBox = false;
  f.SetColor(DialogColor);
  f.SetStayOnTop(true);
  f.Position = ui::poDesigned;
  f.Font().SetCharset(DialogCharset);
  // One rule for translucency: the dialog's own level, which the main window
  // sets from the skin when it blends itself.
  if (DialogAlphaLevel < 255) f.SetAlphaBlend(true, static_cast<BYTE>(DialogAlphaLevel));
}

// Every button has the width of the widest caption, at least the standard width.
void MeasureButtons(TMeasureDC& dc, TMsgDlgButtons buttons, TDialogLayout& L) {
  L.buttonWidth = L.m.buttonWidth;
  for (int k = 0; k < ButtonKindCount; ++k) {
    if (!HasMsgDlgBtn(buttons, static_cast<TMsgDlgBtn>(k))) continue;
    if (ButtonWidths[k] == 0) ButtonWidths[k] = dc.LineWidth(ButtonCaptions[k]) + 8;
    L.buttonWidth = std::max(L.buttonWidth, ButtonWidths[k]);
    ++L.buttonCount;
  }
  // Gaps lie only between buttons: three of 103 pixels with 7 between take 323. Without buttons
  // the width is 0, not a negative gap.
  L.groupWidth = L.buttonCount ? L.buttonWidth * L.buttonCount + L.m.buttonSpacing * (L.buttonCount - 1) : 0;
}

// The largest client area whose window fits into the work area.
SIZE MaxClientSize(ui::TForm& f) {
  // A trial size shows what the frame adds. If the window becomes 116 x 139, a work area of 1920 x
  // 1040 leaves 1904 x 1001 for the client.
  f.SetClientSize(100, 100);
  const RECT work = WorkArea();
  return SIZE{(work.right - work.left) - (f.Width() - 100), (work.bottom - work.top) - (f.Height() - 100)};
}

void MeasureTexts(TMeasureDC& dc, const ui::TFont& font, const ui::TFont& headingFont,
                  const std::wstring& heading, const std::wstring& body, int wrapWidth, TDialogLayout& L) {
  if (!heading.empty()) {
    dc.Select(headingFont.Handle());
    L.headBox = dc.Wrapped(heading, wrapWidth);
    // The form's font goes back in, as the body is measured with it.
    dc.Select(font.Handle());
  }
  L.bodyBox = dc.Wrapped(body, wrapWidth);
}

void SizeClientToTexts(bool withHeading, bool withIcon, TDialogLayout& L) {
  L.textWidth = std::max(L.headBox.cx, L.bodyBox.cx);
  const int textHeight = L.bodyBox.cy + L.headBox.cy + (withHeading ? L.m.vspacing : 0);
  // The wider of text and button row decides. With the 7 x 15 font, a 300 x 40 body with an icon
  // and two 88-pixel buttons needs 350 against 183, so the client is 372 wide.
  L.clientWidth = std::max(L.textWidth + L.iconSpace, L.groupWidth) + 2 * L.m.margin;
  // Two of the four margins lie above and below the text, the other two around the buttons in
  // their pane. The text part is at least as high as the 32-pixel icon.
  L.clientHeight = (withIcon ? std::max(textHeight, 32) : textHeight) + L.m.buttonHeight + 4 * L.m.vmargin;
}

// A message taller than the work area (a long list of missing keys) would
// push the buttons off the screen: cut the body and let it scroll. A button
// row wider than the work area is cut at its edge.
void FitIntoWorkArea(SIZE maxClient, bool withHeading, bool withIcon, TDialogLayout& L) {
  if (L.clientHeight > maxClient.cy) {
    L.scrolling = true;
    // The body gives up exactly what is too much: a client of 1300 against 1001 takes 299 off it.
    // It keeps at least the height of a button, so something can still be read.
    L.bodyBox.cy = std::max<int>(L.bodyBox.cy - (L.clientHeight - maxClient.cy), L.m.buttonHeight);
    // Room for the scroll bar, and slack for the edit control's own wrapping.
    L.bodyBox.cx += GetSystemMetrics(SM_CXVSCROLL) + 2 * L.avg.cx;
    // The body box has changed in both directions, so the totals are worked out again; the width
    // test below then sees the added scroll bar.
    SizeClientToTexts(withHeading, withIcon, L);
  }
  if (L.clientWidth > maxClient.cx) {
    L.clientWidth = maxClient.cx;
    L.textWidth = std::max<int>(L.clientWidth - 2 * L.m.margin - L.iconSpace, 0);
  }
}

TDialogLayout LayOutDialog(TMyMessageForm& f, const ui::TFont& headingFont, const std::wstring& heading,
                           const std::wstring& body, bool withIcon, TMsgDlgButtons buttons) {
  TDialogLayout L;
  TMeasureDC dc(f.Font().Handle());
  // The steps build on each other: the character size gives the metrics, these give the icon space
  // and button widths, and the wrap width needs them all.
  L.avg = GetAverageCharSize(dc.Handle());
  L.m = MetricsOf(L.avg);
  L.iconSpace = withIcon ? L.m.hspacing + 32 : 0;
  MeasureButtons(dc, buttons, L);
  // This leaves the form at its trial size; CreateMyMessageDialog sets the real one afterwards.
  const SIZE maxClient = MaxClientSize(f);
  // Wrapped at half the screen, or narrower where the work area is: the
  // text is measured at the width it gets.
  const int wrapWidth = std::max<int>(
      std::min<int>(GetSystemMetrics(SM_CXSCREEN) / 2, maxClient.cx - 2 * L.m.margin - L.iconSpace),
      L.avg.cx);
  MeasureTexts(dc, f.Font(), headingFont, heading, body, wrapWidth, L);
  SizeClientToTexts(!heading.empty(), withIcon, L);
  FitIntoWorkArea(maxClient, !heading.empty(), withIcon, L);
  return L;
}

void SetDialogCaption(TMyMessageForm& f, const std::wstring& caption, TMsgDlgType type) {
  // A given caption wins. A custom dialog without one shows the application's title, and the other
  // types take theirs from the table.
  if (!caption.empty())
    f.SetCaption(caption);
  else if (type == mtCustom)
    f.SetCaption(ui::Application.Title);
  else
    f.SetCaption(DialogCaptions[type]);
}

void AddIcon(TMyMessageForm& f, TMsgDlgType type, const TDialogLayout& L) {
  f.Image = std::make_unique<ui::TImage>();
  f.Image->Name = L"Image";
  f.Image->SetParent(&f);
  f.Image->SetBounds(L.m.margin, L.m.vmargin, 32, 32);
  // With a null instance LoadIconW returns a shared system icon, which must not be destroyed.
  f.Image->SetIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(DialogIconIDs[type])));
}

void AddTexts(TMyMessageForm& f, const ui::TFont& headingFont, const std::wstring& heading,
              const std::wstring& body, const TDialogLayout& L) {
  const int textLeft = L.m.margin + L.iconSpace;
  int bodyTop = L.m.vmargin;
  if (!heading.empty()) {
    f.MessageCaption = std::make_unique<TDialogText>(false);
    TDialogText& h = *f.MessageCaption;
    h.Name = L"MessageCaption";
    h.SetParent(&f);
    h.SetParentFont(false);
    h.Font().Assign(headingFont);
    h.SetColor(DialogColor);
    h.SetCaption(heading);
    h.SetBounds(textLeft, L.m.vmargin, L.textWidth, L.headBox.cy);
    // Must match the height that SizeClientToTexts adds up: heading, one spacing, then the body.
    bodyTop = L.m.vmargin + L.headBox.cy + L.m.vspacing;
  }
  f.Message = std::make_unique<TDialogText>(L.scrolling);
  TDialogText& b = *f.Message;
  b.Name = L"Message";
  b.SetParent(&f);
  b.SetParentFont(false);
  b.Font().Assign(f.Font());
  b.Font().SetColor(DialogFontColor);
  b.SetColor(DialogColor);
  // Only the scrolling body is an edit control; the static one breaks at a bare line feed.
  b.SetCaption(L.scrolling ? EditLineBreaks(body) : body);
  b.SetBounds(textLeft, bodyTop, L.textWidth, L.bodyBox.cy);
  if (ui::Application.RightToLeft) {
    // The heading may be null here, so each pointer is tested.
    for (ui::TControl* label :
         {static_cast<ui::TControl*>(f.MessageCaption.get()), static_cast<ui::TControl*>(&b)})
      if (label) label->SetLeft(L.clientWidth - label->Left() - label->Width());
  }
}

void AddButtons(TMyMessageForm& f, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, const TDialogLayout& L) {
  f.ButtonPane = std::make_unique<ui::TPanel>();
  ui::TPanel& pane = *f.ButtonPane;
  pane.Name = L"ButtonPane";
  pane.TopBevel = true;
  pane.SetParent(&f);
  pane.SetColor(DialogPaneColor);
  pane.SetAlign(ui::alBottom);
  const int paneHeight = 2 * L.m.vmargin + L.m.buttonHeight;
  pane.SetBounds(0, L.clientHeight - paneHeight, L.clientWidth, paneHeight);

  const TMsgDlgBtn cancelKind = CancelKind(buttons);
  // The row ends one margin before the right edge: with a client of 372, a row of 183 and a margin
  // of 11 the first button starts at 178, and the second, at 273, ends at 361.
  int x = L.clientWidth - L.groupWidth - L.m.margin;
  for (int k = 0; k < ButtonKindCount; ++k) {
    if (!HasMsgDlgBtn(buttons, static_cast<TMsgDlgBtn>(k))) continue;
    auto button = std::make_unique<ui::TButton>();
    ui::TButton& bt = *button;
    bt.Name = ButtonNames[k];
    bt.SetParent(&pane);
    bt.SetCaption(ButtonCaptions[k]);
    bt.ModalResult = ButtonModalResults[k];
    bt.SetDefault(k == defaultButton);
    bt.Cancel = k == cancelKind;
    bt.SetBounds(x, pane.Height() - L.m.vmargin - L.m.buttonHeight, L.buttonWidth, L.m.buttonHeight);
    // The reference to the form stays valid because the form owns the button.
    if (k == mbHelp) bt.OnClick = [&f] { f.HelpButtonClick(); };
    if (k == defaultButton) f.SetActiveControl(&bt);
    x += L.buttonWidth + L.m.buttonSpacing;
    // Moving the pointer does not move the button, so the pane and the active control keep
    // pointing at the same object.
    f.Buttons[k] = std::move(button);
  }
}

}  // namespace

std::unique_ptr<TMyMessageForm> CreateMyMessageDialog(const std::wstring& text, const std::wstring& caption,
                                                      TMsgDlgType type, TMsgDlgButtons buttons,
                                                      TMsgDlgBtn defaultButton) {
  const std::wstring heading = MessageHeading(text);
  const std::wstring body = MessageBody(text);
  const bool withIcon = DialogIconIDs[type] != 0;

  auto form = std::make_unique<TMyMessageForm>();
  TMyMessageForm& f = *form;
  SetUpDialogForm(f);
  // A copy of the form's font, taken after its setup, so the heading keeps the face and character
  // set and is only two sizes larger.
  ui::TFont headingFont(f.Font());
  headingFont.SetSize(f.Font().Size() + 2);
  headingFont.SetColor(DialogHeaderFontColor);

  const TDialogLayout L = LayOutDialog(f, headingFont, heading, body, withIcon, buttons);
  f.SetClientSize(L.clientWidth, L.clientHeight);
  // Centres the whole window, not just its client area. This place still counts when the caller
  // gives only one coordinate.
  f.SetBounds(GetSystemMetrics(SM_CXSCREEN) / 2 - f.Width() / 2,
              GetSystemMetrics(SM_CYSCREEN) / 2 - f.Height() / 2, f.Width(), f.Height());
  SetDialogCaption(f, caption, type);
  if (withIcon) AddIcon(f, type, L);
  AddTexts(f, headingFont, heading, body, L);
  AddButtons(f, buttons, defaultButton, L);
  return form;
}

int ShowMyMessageDialog(std::unique_ptr<TMyMessageForm> form, int helpContext, int x, int y,
                        const std::wstring& helpFile) {
  // Without a form the result is 0 and nothing is shown. Otherwise the form is destroyed when this
  // function returns.
  if (!form) return 0;
  form->HelpContext = helpContext;
  form->HelpFile = helpFile;
  // A negative coordinate means not given. With x = 200 and y = -1 the dialog moves to 200 and
  // keeps its centred top; with both negative it is centred on the main form, or on the screen if
  // there is none.
  if (x >= 0) form->SetLeft(x);
  if (y >= 0) form->SetTop(y);
  if (x < 0 && y < 0) form->Position = ui::Application.MainForm() ? ui::poMainFormCenter : ui::poScreenCenter;
  return form->ShowModal();
}

int MyMessageDlgPos(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                    TMsgDlgButtons buttons, int helpContext, int x, int y, const std::wstring& helpFile) {
  return ShowMyMessageDialog(CreateMyMessageDialogDef(text, caption, type, buttons), helpContext, x, y,
                             helpFile);
}

int MyMessageDlg(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                 TMsgDlgButtons buttons, int helpContext, int x, int y) {
  return MyMessageDlgPos(text, caption, type, buttons, helpContext, x, y, L"");
}

}  // namespace controls
