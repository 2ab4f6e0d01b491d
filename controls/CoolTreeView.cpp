/*
 * Sets up a plain tree and replaces its non-client drawing with the shared flat frame.
 * FocusChanged records the focus and asks for a frame repaint; WM_NCPAINT then picks the colour
 * from that flag.
 */
#include "controls/CoolTreeView.h"

#include "controls/FlatFrame.h"

namespace controls {

namespace {
constexpr int TreeBorderWidth = 1;
}

TCoolTreeView::TCoolTreeView() {
  HideSelection = false;
  ReadOnly = true;
  ShowButtons = false;
  ShowLines = false;
  ShowRoot = false;
  DoubleBuffered = true;
}

void TCoolTreeView::CreateParams(ui::TCreateParams& p) {
  TTreeView::CreateParams(p);
  p.style |= TVS_FULLROWSELECT | TVS_NOTOOLTIPS;
}

void TCoolTreeView::HandleCreated() {
  TTreeView::HandleCreated();
  // Makes the window measure its frame again, now through the WM_NCCALCSIZE case below.
  RecalcFrame(handle_);
  if (DoubleBuffered) SendMessageW(handle_, TVM_SETEXTENDEDSTYLE, TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
}

void TCoolTreeView::FocusChanged(ui::TWinControl* focused) {
  bool active = focused == this;
  if (active == fActive) return;
  fActive = active;
  RedrawFrame(handle_);
}

LRESULT TCoolTreeView::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The default handler must run first: it takes off the system edge and scroll bars, and the
      // border comes off what remains.
      LRESULT r = DefaultHandler(msg, w, l);
      ShrinkClientByBorder(w, l, TreeBorderWidth);
      return r;
    }
    case WM_NCPAINT:
      // The system paints the scroll bars and its edge, then the flat frame goes over that edge.
      DefaultHandler(msg, w, l);
      PaintFlatFrame(handle_, FlatFrameColor(this, fActive), false, Color(), TreeBorderWidth);
      return 0;
    default:
      return TTreeView::WndProc(msg, w, l);
  }
}

}  // namespace controls
