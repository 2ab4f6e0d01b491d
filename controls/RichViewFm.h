#pragma once
// One small form for three ways of showing a file: a modal, resizable viewer
// of a text or RTF file with an OK button; a borderless text popup over a
// control that closes by itself after the skin's pause; and a picture popup
// sized to the picture. The popups run a loop of their own like a modal
// window but leave the other windows enabled.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/CoolImage.h"
#include "controls/SmartMemo.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Timer.h"

namespace controls {

// True while a popup is open (until 150 ms after it was hidden), so that the
// program tree can swallow the click that closed it.
extern bool PreviewShowing;

class TRichViewFm : public ui::TForm {
 public:
  TRichViewFm();
  ~TRichViewFm() override;

  std::unique_ptr<ui::TTimer> EndTimer;
  std::unique_ptr<ui::TButton> OkBt;
  std::unique_ptr<TSmartMemo> RichViev;  // the text of a text view
  std::unique_ptr<TCoolImage> ShotView;  // the picture of a picture view
  bool Animate = false;                  // set for the popups
  bool FTransparent = false;             // the background is not erased

  // The band between the window's frame and its client area.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  // The client size, the band left aside.
  void SetInnerClientSize(int width, int height);

  void OkBtClick();
  void EndTimerTimer();
  void FormDeactivate();
  void FormKeyPress(wchar_t& Key);
  void FormHide() {}
  void FormShow() {}

  // The text view: a memo on the form, first in the tab order, with the file loaded.
  void CreateTextView(const std::wstring& FileName);
  // The picture view: the form's client fitted to the loaded picture (reduced
  // to the form's size, its aspect kept), the picture filling it; a click on
  // it closes the view. Call after the form has its size and window.
  void CreatePictureView(std::unique_ptr<TCoolImage> shot);
  // Places the OK button at the bottom right and the text above it.
  void LayoutModal();

 protected:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void PaintBackground(HDC dc) override;

 private:
  void CloseView();
  void PaintBorderBand();
  int borderWidth_ = 5;
};

// A modal viewer of a text or RTF file over Owner (or the main form, or the
// screen); nothing when the file does not exist.
void ShowTextFileModal(ui::TForm* Owner, const std::wstring& FileName, const std::wstring& Caption);
// A text popup centred over Control; nothing when the file does not exist.
void ShowNfoPreview(ui::TControl* Control, const std::wstring& FileName, const std::wstring& Caption);
// A picture popup centred over Control; nothing when the file does not exist
// or is not a picture.
void ShowShotPreview(ui::TControl* Control, const std::wstring& FileName, const std::wstring& Caption);
// Scales a picture size into the box, keeping the aspect ratio (rounding
// halves to even); an empty size takes the box's.
void FitPictureSize(int& Width, int& Height, int ClientWidth, int ClientHeight);
// A popup's pause of the skin (seconds) as its timer's interval: 0 (no timer)
// for none or less, at most the longest interval a timer takes.
UINT PopupPauseInterval(int Seconds);
// The engine's user buttons show their text files in the modal viewer.
void ConnectTextViewer();

}  // namespace controls
