/*
 * Builds a form on the stack for each showing, gives it a size and a window, fills it with a text
 * or a picture and runs it until it closes. The text viewer runs through ShowModal, the two popups
 * through RunPopup, which also keeps the shared PreviewShowing flag. Size and window have to come
 * before the content, since the views are fitted to the form's client area. Button, timer, Escape
 * and a click on the picture all end in CloseView, while losing activation has its own path.
 */
#include "controls/RichViewFm.h"

#include <algorithm>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "controls/FlatFrame.h"
#include "controls/RoundToEven.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"
#include "ui/Application.h"

namespace controls {

bool PreviewShowing = false;

namespace {

constexpr BYTE CyrillicCharset = 204;

// The control's rectangle on the screen: the popups are centred over it
// whatever frames its parents have.
RECT ScreenBoundsOf(ui::TControl* control) {
  // A control with a window is asked for its real rectangle; one without is placed by its parent's
  // client coordinates.
  if (auto* w = dynamic_cast<ui::TWinControl*>(control); w && w->HandleAllocated()) {
    RECT r;
    GetWindowRect(w->Handle(), &r);
    return r;
  }
  POINT p{control->Left(), control->Top()};
  if (control->Parent()) p = control->Parent()->ClientToScreen(p);
  return RECT{p.x, p.y, p.x + control->Width(), p.y + control->Height()};
}

// A form 300 wide over a control 600 wide that starts at 100 gets its left edge at 100 + (600 -
// 300) / 2 = 250.
void CenterOver(ui::TForm& form, ui::TControl* control) {
  RECT r = ScreenBoundsOf(control);
  form.SetBounds(r.left + ((r.right - r.left) - form.Width()) / 2,
                 r.top + ((r.bottom - r.top) - form.Height()) / 2, form.Width(), form.Height());
}

void TakeMainFormAlpha(ui::TForm& form) {
  if (ui::TForm* main = ui::Application.MainForm())
    form.SetAlphaBlend(main->AlphaBlend(), main->AlphaBlendValue());
}

HWND OwnerWindowOf(ui::TControl* control) {
  ui::TForm* form = control ? control->ParentForm() : nullptr;
  // The control may itself be the form; a null control passes through the cast as null.
  if (!form) form = dynamic_cast<ui::TForm*>(control);
  return form && form->HandleAllocated() ? form->Handle() : nullptr;
}

bool IsBitmapFile(const std::wstring& fileName) {
  base::THandle h(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
  if (!h) return false;
  char sig[2] = {};
  DWORD n = 0;
  // A file shorter than two bytes reads successfully but with a smaller count, hence the test of
  // n.
  return ReadFile(h.get(), sig, 2, &n, nullptr) && n == 2 && sig[0] == 'B' && sig[1] == 'M';
}

// The loop of both popups: the form runs like a modal one, the other windows
// stay enabled; the control's hints are off meanwhile.
void RunPopup(TRichViewFm& form, ui::TControl* control) {
  bool showHint = control->ShowHint;
  control->ShowHint = false;
  form.Animate = true;
  PreviewShowing = true;
  form.ShowPopup();
  control->ShowHint = showHint;
  // The flag outlives the popup by this delay, so a click that closed it by deactivation can still
  // be recognised.
  InstallDelay(150);
  PreviewShowing = false;
}

}  // namespace

void FitPictureSize(int& Width, int& Height, int ClientWidth, int ClientHeight) {
  if (Width < 1 || Height < 1) {
    Width = ClientWidth;
    Height = ClientHeight;
    return;
  }
  // The aspect stays a ratio of integers: a half is then exact and rounds
  // to even, where a floating quotient may fall either side of it.
  const long long w = Width, h = Height;
  auto heightFor = [&](long long width) { return static_cast<int>(RoundDivToEven(width * h, w)); };
  auto widthFor = [&](long long height) { return static_cast<int>(RoundDivToEven(height * w, h)); };
  // The longer side is fitted first and the other side checked after. 800 x 600 into 500 x 300
  // gives 500 x 375, which is too high, so it becomes 400 x 300. The size is also scaled up when
  // it is smaller than the box; callers that want reduction alone must test first.
  if (Width <= Height) {
    Height = ClientHeight;
    Width = widthFor(ClientHeight);
    if (Width > ClientWidth) {
      Width = ClientWidth;
      Height = heightFor(ClientWidth);
    }
  } else {
    Width = ClientWidth;
    Height = heightFor(ClientWidth);
    if (Height > ClientHeight) {
      Height = ClientHeight;
      Width = widthFor(ClientHeight);
    }
  }
}

UINT PopupPauseInterval(int Seconds) {
  // Seconds from the skin in milliseconds, below the longest timer there is.
  const int longest = static_cast<int>(USER_TIMER_MAXIMUM / 1000);
  // Clamping before multiplying keeps the product in range: the largest value, 2147483 seconds,
  // gives 2147483000, just under the limit. 5 gives 5000, and -3 gives 0.
  return static_cast<UINT>(std::clamp(Seconds, 0, longest)) * 1000;
}

TRichViewFm::TRichViewFm() : EndTimer(std::make_unique<ui::TTimer>()), OkBt(std::make_unique<ui::TButton>()) {
  WindowClassName = L"TRichViewFm";
  MinimizeBox = false;
  MaximizeBox = false;
  SetColor(ui::clBtnFace);
  KeyPreview = true;
  Position = ui::poDesigned;
  EndTimer->SetInterval(5000);
  EndTimer->OnTimer = [this] { EndTimerTimer(); };
  OkBt->SetCaption(L"OK");
  OkBt->Cancel = true;
  OkBt->SetBounds(60, 79, 63, 25);
  OkBt->OnClick = [this] { OkBtClick(); };
  OkBt->SetParent(this);
  OnDeactivate = [this] { FormDeactivate(); };
  OnKeyPress = [this](wchar_t& key) { FormKeyPress(key); };
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  // The button ends at 123 by 104, inside this area. With the default band of 5 the client size
  // asked for is 136 by 115.
  SetInnerClientSize(126, 105);
}

// The timer is stopped and the window destroyed while the child controls and this class's WndProc
// override still exist; in the base destructor both would be gone.
TRichViewFm::~TRichViewFm() {
  destroying_ = true;
  EndTimer->SetEnabled(false);
  DestroyHandle();
}

void TRichViewFm::SetBorderWidth(int v) {
  borderWidth_ = std::max(0, v);
  // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, which is where the new width takes
  // effect. Without a window yet, storing the width is enough.
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TRichViewFm::SetInnerClientSize(int width, int height) {
  SetClientSize(width + 2 * borderWidth_, height + 2 * borderWidth_);
}

void TRichViewFm::CloseView() {
  SetModalResult(ui::mrCancel);
  PreviewShowing = false;
  Close();
}

void TRichViewFm::OkBtClick() { CloseView(); }

void TRichViewFm::EndTimerTimer() {
  // A timer repeats, so it is stopped before the form closes.
  EndTimer->SetEnabled(false);
  CloseView();
}

// Unlike CloseView this leaves PreviewShowing set, so that the flag lasts until RunPopup's delay
// is over.
void TRichViewFm::FormDeactivate() {
  SetModalResult(ui::mrCancel);
  Close();
}

void TRichViewFm::FormKeyPress(wchar_t& Key) {
  // VK_ESCAPE has the same value as the Escape character, 27, so it can be compared with a
  // character.
  if (Key != VK_ESCAPE) return;
  Key = 0;
  CloseView();
}

void TRichViewFm::CreateTextView(const std::wstring& FileName) {
  RichViev = std::make_unique<TSmartMemo>();
  RichViev->SetParent(this);
  OkBt->BringToFront();  // the text comes first in the tab order
  RichViev->SetAlign(ui::alTop);
  RichViev->LoadText(FileName);
  // Clicking or scrolling the text keeps a popup open.
  RichViev->OnMouseDown = [this](ui::TMouseButton, ui::TShiftState, int, int) {
    // Nothing restarts the pause afterwards: the popup then stays until closed in another way,
    // such as Escape or loss of activation.
    EndTimer->SetEnabled(false);
  };
  RichViev->OnMouseWheel = [this] { EndTimer->SetEnabled(false); };
  SetActiveControl(RichViev.get());
}

void TRichViewFm::LayoutModal() {
  RECT c = ClientRect();
  OkBt->SetBounds(c.right - OkBt->Width(), c.bottom - OkBt->Height(), OkBt->Width(), OkBt->Height());
  // With a client height of 300 and a button 25 high the text gets 300 - 25 - 8 = 267; a window
  // too low for both gives it 0 instead of a negative height.
  if (RichViev) RichViev->SetBounds(0, 0, c.right, std::max(0, OkBt->Top() - 8));
}

void TRichViewFm::PaintBackground(HDC dc) {
  if (!FTransparent) TForm::PaintBackground(dc);
}

void TRichViewFm::PaintBorderBand() {
  if (borderWidth_ <= 0 || !HandleAllocated()) return;
  base::TWindowDC dc(handle_, true);
  if (!dc.get()) return;
  RECT wr, client;
  GetWindowRect(handle_, &wr);
  GetClientRect(handle_, &client);
  // The client rectangle goes to screen coordinates and then to ones counted from the window's
  // corner. For a window at 100, 100 whose client starts at 108, 130 that is 8, 30, and a band of
  // 5 starts at 3, 25.
  MapWindowPoints(handle_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -wr.left, -wr.top);
  RECT band = client;
  InflateRect(&band, borderWidth_, borderWidth_);
  base::TSaveDC save(dc.get());
  // Without this the fill would cover the client area too.
  ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
  FillRect(dc.get(), &band, BackgroundBrush());
}

LRESULT TRichViewFm::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The default handling first works out the client area inside the frame; the band is then
      // taken off that result.
      LRESULT r = DefaultHandler(msg, w, l);
      ShrinkClientByBorder(w, l, borderWidth_);
      return r;
    }
    case WM_NCPAINT: {
      LRESULT r = TForm::WndProc(msg, w, l);
      // The band lies outside the client area, so ordinary painting does not reach it. It is drawn
      // after the base has handled the frame, here and on activation changes.
      PaintBorderBand();
      return r;
    }
    case WM_NCACTIVATE: {
      LRESULT r = TForm::WndProc(msg, w, l);
      PaintBorderBand();
      return r;
    }
    default:
      return TForm::WndProc(msg, w, l);
  }
}

void ShowTextFileModal(ui::TForm* Owner, const std::wstring& FileName, const std::wstring& Caption) {
  if (!base::FileExists(FileName)) return;
  // Without an owner the main form serves, and if there is no window to sit over, the work area
  // does.
  if (!Owner) Owner = ui::Application.MainForm();
  RECT over;
  if (Owner && Owner->HandleAllocated()) {
    GetWindowRect(Owner->Handle(), &over);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  }
  int ow = over.right - over.left, oh = over.bottom - over.top;
  TRichViewFm form;
  if (Owner && Owner->HandleAllocated()) form.PopupParent = Owner->Handle();
  // Dividing first rounds down: an owner 1000 wide gives 333 * 2 = 666.
  form.SetBounds(0, 0, (ow / 3) * 2, (oh / 3) * 2);
  TakeMainFormAlpha(form);
  form.FTransparent = false;
  form.OkBt->SetCaption(CloseViewBtCaption);
  form.OkBt->Font().SetCharset(CyrillicCharset);
  form.SetCaption(Caption);
  form.HandleNeeded();
  form.CreateTextView(FileName);
  form.LayoutModal();
  // Attached after the text view exists and has been laid out once; from then on resizing keeps
  // the button in its corner.
  form.OnResize = [&form] { form.LayoutModal(); };
  form.SetBounds(over.left + (ow - form.Width()) / 2, over.top + (oh - form.Height()) / 2, form.Width(),
                 form.Height());
  form.Animate = false;
  form.ShowModal();
}

void ShowNfoPreview(ui::TControl* Control, const std::wstring& FileName, const std::wstring& Caption) {
  if (!Control || !base::FileExists(FileName)) return;
  TRichViewFm form;
  form.PopupParent = OwnerWindowOf(Control);
  form.SetBorderStyle(ui::bsNone);
  form.SetBorderWidth(1);
  form.SetBounds(0, 0, (Control->Width() / 6) * 3, (Control->Height() / 6) * 3);
  TakeMainFormAlpha(form);
  form.FTransparent = false;
  form.SetCaption(Caption);
  form.HandleNeeded();
  form.OkBt->Hide();
  form.CreateTextView(FileName);
  form.RichViev->ShowHint = true;
  form.RichViev->Hint = CloseViewRtfHint;
  // The button is hidden, so the text may take the whole client height.
  form.RichViev->SetHeight(form.ClientHeight());
  form.EndTimer->SetInterval(PopupPauseInterval(NfoPreviewHidePause));
  form.EndTimer->SetEnabled(true);
  CenterOver(form, Control);
  RunPopup(form, Control);
}

void TRichViewFm::CreatePictureView(std::unique_ptr<TCoolImage> shot) {
  int w = shot->Picture().Width(), h = shot->Picture().Height();
  // Pictures are reduced, not enlarged: 1000 x 500 in a client of 600 x 400 becomes 600 x 300,
  // while 200 x 100 stays as it is.
  if (w > ClientWidth() || h > ClientHeight()) FitPictureSize(w, h, ClientWidth(), ClientHeight());
  SetInnerClientSize(w, h);
  ShotView = std::move(shot);
  ShotView->SetParent(this);
  ShotView->SetAlign(ui::alClient);
  ShotView->OnClick = [this] { OkBtClick(); };
}

void ShowShotPreview(ui::TControl* Control, const std::wstring& FileName, const std::wstring& Caption) {
  if (!Control || !base::FileExists(FileName)) return;
  auto shot = std::make_unique<TCoolImage>();
  shot->SetCenter(true);
  shot->SetProportional(true);
  shot->SetStretch(stReduce);
  shot->IncrementalDisplay = true;
  shot->SetTransparent(UseTranspShots);
  // Loading comes before the form is built, so a file that is not a picture leaves without showing
  // a window.
  if (!shot->Picture().LoadFromFile(FileName)) return;
  TRichViewFm form;
  form.PopupParent = OwnerWindowOf(Control);
  form.SetBorderStyle(ui::bsNone);
  form.SetBorderWidth(0);
  form.SetBounds(0, 0, (Control->Width() / 6) * 5, (Control->Height() / 6) * 5);
  form.SetCaption(Caption);
  form.OkBt->Hide();
  form.HandleNeeded();
  form.CreatePictureView(std::move(shot));
  TakeMainFormAlpha(form);
  form.FTransparent = true;
  // The transparent colour needs both the skin's setting and a file that starts with BM, whatever
  // its extension.
  form.SetTransparentColor(UseTranspShots && IsBitmapFile(FileName), form.Color());
  form.ShotView->ShowHint = true;
  form.ShotView->Hint = CloseViewImgHint;
  // Centred after CreatePictureView, which changes the form's size.
  CenterOver(form, Control);
  form.EndTimer->SetInterval(PopupPauseInterval(ShotPreviewHidePause));
  form.EndTimer->SetEnabled(true);
  RunPopup(form, Control);
}

void ConnectTextViewer() {
  ShowTextFileProc = [](HWND owner, const std::wstring& fileName, const std::wstring& caption) {
    // The window handle is turned back into its form; when that fails, null is passed on and
    // ShowTextFileModal falls back to the main form.
    ui::TWinControl* c = ui::TWinControl::FindControl(owner);
    ui::TForm* form = c ? c->ParentForm() : nullptr;
    if (!form) form = dynamic_cast<ui::TForm*>(c);
    ShowTextFileModal(form, fileName, caption);
  };
}

}  // namespace controls
