#include "ui/WinControl.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <set>

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {
namespace {

// Registers each class name once, so the style and procedure of the first control using a name
// hold for all later ones. A failed registration is not remembered, and the next window of that
// class tries again.
void RegisterOwnClass(const TCreateParams& p, WNDPROC proc) {
  static std::set<std::wstring> registered;
  if (registered.count(p.className)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = p.classStyle;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = p.className.c_str();
  if (RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) registered.insert(p.className);
}

TMouseButton ButtonOf(UINT msg) {
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return TMouseButton::mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return TMouseButton::mbMiddle;
    default:
      return TMouseButton::mbLeft;
  }
}

// A control leaving its form (destroyed, or moved to another parent) must not
// stay the form's active control, nor may one of its children: activation
// would hand the focus to it.
void LeaveForm(TWinControl* leaving) {
  // The form is looked up through the parent, so this has to run while the parent link still
  // stands. A control without a parent has nothing to leave.
  TWinControl* parent = leaving->Parent();
  TForm* form = parent ? parent->ParentForm() : nullptr;
  if (!form) return;
  for (TControl* c = form->ActiveControl(); c; c = c->Parent()) {
    if (c == leaving) {
      form->FocusChanged(nullptr);
      return;
    }
  }
}

// The messages being handled, innermost first. A control that one of its own
// handlers destroys marks its frames, so that the code after the handler
// returns without touching the freed object. A plain pointer: no static
// destructor can run before it.
struct TDispatchFrame {
  // Compared by address only: once destroyed is set, the pointer must not be followed.
  const TWinControl* control;
  bool destroyed;
  TDispatchFrame* outer;
};
TDispatchFrame* innermostFrame = nullptr;

// The standard control whose window is being created: an owner-drawn list
// asks its parent to measure its items before it is subclassed.
TWinControl* creatingSystemControl = nullptr;

// Pushes a frame for the length of one dispatch and pops it on every way out, exceptions included.
// The list links to the frame's own address on the stack, which is why copying is ruled out.
class TDispatchScope {
 public:
  explicit TDispatchScope(const TWinControl* c) : frame_{c, false, innermostFrame} {
    innermostFrame = &frame_;
  }
  TDispatchScope(const TDispatchScope&) = delete;
  TDispatchScope& operator=(const TDispatchScope&) = delete;
  ~TDispatchScope() { innermostFrame = frame_.outer; }

 private:
  TDispatchFrame frame_;
};

}  // namespace

// Never follows c, so it may be called with the address of a freed control. The destructor marks
// all frames of the control, so the innermost one is enough here and the outer dispatches find
// their own mark later. Outside any dispatch of c the answer is false.
bool TWinControl::DestroyedInHandler(const TWinControl* c) {
  for (TDispatchFrame* f = innermostFrame; f; f = f->outer)
    if (f->control == c) return f->destroyed;
  return false;
}

TWinControl::TWinControl() { SetOpaque(true); }

TWinControl::~TWinControl() {
  // Set first: DestroyHandle below makes the system send more messages, and SafeWndProc then
  // passes them straight to DefaultHandler instead of the virtual WndProc, whose derived part is
  // already gone.
  destroying_ = true;
  for (TDispatchFrame* f = innermostFrame; f; f = f->outer)
    if (f->control == this) f->destroyed = true;
  LeaveForm(this);
  // Children outliving us lose their parent; their windows go with ours.
  for (TControl* c : controls_) c->parent_ = nullptr;
  controls_.clear();
  mouseControl_ = captureControl_ = nullptr;
  DestroyHandle();
}

TWinControl* TWinControl::FromHandle(HWND wnd) {
  if (!wnd) return nullptr;
  // A window of our own class stays ours when a subclass (the main window's
  // application hook) has replaced its procedure.
  const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC));
  // The user data is read as an object only when the window's procedure, or its class's procedure,
  // is one of ours. Other windows may keep anything in that slot.
  if (proc == SystemClassProc || proc == StaticWndProc ||
      reinterpret_cast<WNDPROC>(GetClassLongPtrW(wnd, GCLP_WNDPROC)) == StaticWndProc)
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  return nullptr;
}

// Climbs until one of our controls is met, so a window that a system control made inside itself
// resolves to the control around it.
TWinControl* TWinControl::FindControl(HWND wnd) {
  while (wnd) {
    if (TWinControl* c = FromHandle(wnd)) return c;
    wnd = GetParent(wnd);
  }
  return nullptr;
}

TControl* TWinControl::FindControlAtPos(POINT screen, bool allowDisabled) {
  HWND wnd = WindowFromPoint(screen);
  if (!wnd) return nullptr;
  // WindowFromPoint stops at a disabled child's parent: look further down.
  UINT skip = CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT | (allowDisabled ? 0 : CWP_SKIPDISABLED);
  // Each turn goes one level deeper, with the point converted anew for that window. It ends when
  // no child lies there or the window itself comes back.
  for (;;) {
    POINT p = screen;
    ::ScreenToClient(wnd, &p);
    HWND child = ChildWindowFromPointEx(wnd, p, skip);
    if (!child || child == wnd) break;
    wnd = child;
  }
  TWinControl* w = FindControl(wnd);
  if (!w || !w->handle_) return nullptr;
  // The skip flags filter only the children searched on the way down; the control finally found is
  // tested by itself.
  if (!allowDisabled && !IsWindowEnabled(w->handle_)) return nullptr;
  POINT p = screen;
  ::ScreenToClient(w->handle_, &p);
  if (TControl* c = w->ControlAtPos(p, allowDisabled)) return c;
  return w;
}

void TWinControl::CreateParams(TCreateParams& p) {
  p.className = L"ZelvarControl";
  p.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (Visible()) p.style |= WS_VISIBLE;
  if (!Enabled()) p.style |= WS_DISABLED;
  if (TabStop) p.style |= WS_TABSTOP;
  p.x = left_;
  p.y = top_;
  p.width = width_;
  p.height = height_;
  p.caption = Caption();
  if (parent_) p.parent = parent_->Handle();
  // Distinct child ids: WM_MEASUREITEM names its control by id only.
  static UINT_PTR nextId = 1000;
  p.id = reinterpret_cast<HMENU>(nextId++);
  // Ids run from 1000 to 65535 and then start over, because WM_COMMAND carries a control id in 16
  // bits.
  if (nextId > 0xFFFF) nextId = 1000;
}

// Creates the window on first use. The result can still be null: when creation failed, when a
// child has no parent window yet, or when a system control is asked during its own creation.
HWND TWinControl::Handle() {
  if (!handle_ && !creating_) CreateWindowHandle();
  return handle_;
}

void TWinControl::CreateWindowHandle() {
  TCreateParams p;
  // Asking for the parent's window may create it, and with it the windows of
  // all its children, this one among them: that nested request must not make
  // a second window for this control.
  creating_ = true;
  CreateParams(p);
  // A child window needs its parent's window first.
  if (handle_ || ((p.style & WS_CHILD) && !p.parent)) {
    creating_ = false;
    return;
  }
  if (!p.systemClass) RegisterOwnClass(p, StaticWndProc);
  TWinControl* outerCreating = creatingSystemControl;
  if (p.systemClass) creatingSystemControl = this;
  HWND h =
      CreateWindowExW(p.exStyle, p.className.c_str(), p.caption.c_str(), p.style, p.x, p.y, p.width, p.height,
                      p.parent, p.id, GetModuleHandleW(nullptr), p.systemClass ? nullptr : this);
  creatingSystemControl = outerCreating;
  creating_ = false;
  if (!h) return;
  if (p.systemClass) {
    handle_ = h;
    // The control's procedure is replaced, not chained through the common
    // controls' subclass list: under Wine that list costs several window
    // property look-ups on every message, a tree of thousands of rows pays
    // them on every row it is given or draws.
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    systemProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SystemClassProc)));
    subclassed_ = systemProc_ != nullptr;
  }
  if (parent_ && (parent_->buildingChildren_ || parent_->lazyHiddenChildren_)) PlaceAmongSiblings();
  HandleCreated();
}

void TWinControl::HandleCreated() {
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (auto* w = dynamic_cast<TWinControl*>(c); w && ChildWindowWanted(w)) w->HandleNeeded();
  }
  AlignControls();
}

bool TWinControl::ChildWindowWanted(const TControl* c) const {
  return !buildingChildren_ && (!lazyHiddenChildren_ || c->Visible());
}

void TWinControl::EndChildBuild() {
  buildingChildren_ = false;
  lazyHiddenChildren_ = true;
  if (!handle_) return;
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (auto* w = dynamic_cast<TWinControl*>(c); w && HasChild(w) && w->Visible()) w->HandleNeeded();
  }
}

// A window made after its siblings takes the place in the z-order that it
// would have had if all had been made in order: each new window goes below
// those made before it. The system puts it below all: right when none of
// those after it has a window yet.
void TWinControl::PlaceAmongSiblings() {
  HWND above = HWND_TOP;
  bool seen = false, laterHasWindow = false;
  for (TControl* c : parent_->controls_) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (c == this) {
      seen = true;
    } else if (w && w->handle_) {
      if (seen) {
        laterHasWindow = true;
        break;
      }
      above = w->handle_;
    }
  }
  if (laterHasWindow) SetWindowPos(handle_, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The system destroys the child windows along with this one, and each child's WM_NCDESTROY clears
// its own handle_. The control objects stay and can be given new windows later.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  HWND h = handle_;
  DestroyWindow(h);  // WM_NCDESTROY clears handle_
  handle_ = nullptr;
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  LeaveForm(this);
  DestroyHandle();
  TControl::SetParent(parent);
  if (parent_ && parent_->HandleAllocated() && parent_->ChildWindowWanted(this)) HandleNeeded();
}

void TWinControl::InsertControl(TControl* c) {
  // The end of the list is the front: PaintControls draws from first to last, ControlAtPos
  // searches from last to first.
  controls_.push_back(c);
  if (c->Align() != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* c) {
  if (mouseControl_ == c) mouseControl_ = nullptr;
  if (captureControl_ == c) {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED before it returns.
    captureControl_ = nullptr;
    if (handle_ && GetCapture() == handle_) ReleaseCapture();
  }
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

// Keeps two orders in step: the list, which decides painting and hit tests of windowless children,
// and the system's z-order for a child that has a window.
void TWinControl::MoveControl(TControl* c, bool toFront) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (toFront) {
    controls_.push_back(c);
  } else {
    controls_.insert(controls_.begin(), c);
  }
  if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated()) {
    SetWindowPos(w->handle_, toFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  c->Invalidate();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Unchanged bounds end here, so AlignControls may set the same bounds again and again without
  // causing more messages or Resize calls.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  bool sized = width != width_ || height != height_;
  // Stored before SetWindowPos, because WM_SIZE and WM_MOVE arrive inside that call and
  // UpdateBoundsFromWindow compares the window with these fields.
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (handle_) {
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  BoundsChanged();
  // The window's own size message finds the new size already taken: a size
  // set here, by a program or by the parent's alignment, is announced here.
  if (sized) Resize();
}

void TWinControl::BoundsChanged() { AlignControls(); }

void TWinControl::UpdateBoundsFromWindow() {
  if (!handle_) return;
  RECT r;
  GetWindowRect(handle_, &r);
  // A child's position is kept relative to the parent's client area, a top-level window's in
  // screen coordinates. With the parent's client corner at screen (100, 200), a child at screen
  // (110, 220) gets left 10 and top 20.
  HWND parent = GetParent(handle_);
  if (parent && (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  bool sized = (r.right - r.left) != width_ || (r.bottom - r.top) != height_;
  left_ = r.left;
  top_ = r.top;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
  if (sized) {
    AlignControls();
    Resize();
  }
}

// Before the window exists the full bounds stand in for the client area, so alignment can already
// work.
RECT TWinControl::ClientRect() const {
  RECT r{0, 0, width_, height_};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

POINT TWinControl::ClientOrigin() const {
  POINT p{0, 0};
  if (handle_) {
    ::ClientToScreen(handle_, &p);
    return p;
  }
  return TControl::ClientOrigin();
}

void TWinControl::SetVisible(bool v) {
  if (v == Visible()) return;
  TControl::SetVisible(v);
  if (handle_) {
    ShowWindow(handle_, v ? SW_SHOWNA : SW_HIDE);
  } else if (v && parent_ && parent_->HandleAllocated() && parent_->ChildWindowWanted(this)) {
    HandleNeeded();
  }
}

// IsWindowVisible takes the ancestors into account as well. Without a window the same question
// goes up the parent chain by hand.
bool TWinControl::Showing() const {
  if (!Visible()) return false;
  if (handle_) return IsWindowVisible(handle_) != FALSE;
  return parent_ && parent_->Showing();
}

void TWinControl::SetEnabled(bool v) {
  if (v == Enabled()) return;
  if (handle_) EnableWindow(handle_, v);  // WM_ENABLE runs EnabledChanged
  // Needed for a control without a window, which gets no WM_ENABLE to set the state.
  TControl::SetEnabled(v);
}

void TWinControl::EnabledChanged() { Invalidate(); }

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, Opaque() ? FALSE : TRUE);
}

void TWinControl::Repaint() {
  if (!handle_) return;
  InvalidateRect(handle_, nullptr, Opaque() ? FALSE : TRUE);
  UpdateWindow(handle_);
}

void TWinControl::TextChanged() {
  if (handle_) SetWindowTextW(handle_, Caption().c_str());
  Invalidate();
}

void TWinControl::FontChanged() {
  if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
  for (TControl* c : controls_) c->ParentFontChanged();
  Invalidate();
}

void TWinControl::ColorChanged() {
  for (TControl* c : controls_) c->ParentColorChanged();
  Invalidate();
}

void TWinControl::ParentFontChanged() { TControl::ParentFontChanged(); }
void TWinControl::ParentColorChanged() { TControl::ParentColorChanged(); }

void TWinControl::BiDiModeChanged() {
  for (TControl* c : std::vector<TControl*>(controls_)) c->ParentBiDiModeChanged();
  Invalidate();
}

// The brush belongs to the control and is replaced when the colour changes: callers must neither
// delete it nor keep it. It is also the answer to the colour notifications of system controls.
HBRUSH TWinControl::BackgroundBrush() {
  if (!bgBrush_ || bgBrushColor_ != Color()) {
    bgBrush_.reset(CreateSolidBrush(ColorToRGB(Color())));
    bgBrushColor_ = Color();
  }
  return bgBrush_.get();
}

// Finds the frontmost windowless child at a client point; windowed children get their mouse
// messages from the system. HitTest takes the child's own coordinates: for the point (30, 12) a
// child at (20, 10) is asked about (10, 2).
TControl* TWinControl::ControlAtPos(POINT p, bool allowDisabled) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->IsWindowed() || !c->Visible() || (!c->Enabled() && !allowDisabled)) continue;
    RECT r = c->BoundsRect();
    if (PtInRect(&r, p) && c->HitTest(p.x - c->Left(), p.y - c->Top())) return c;
  }
  return nullptr;
}

void TWinControl::PaintBackground(HDC dc) {
  RECT r = ClientRect();
  FillRect(dc, &r, BackgroundBrush());
}

void TWinControl::PaintControls(HDC dc) {
  RECT clip;
  int clipType = GetClipBox(dc, &clip);
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (c->IsWindowed() || !c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
    RECT r = c->BoundsRect(), tmp;
    // Children outside the area to be painted are skipped. When GetClipBox gives no usable box
    // there is nothing to compare with, and the child is painted.
    if (clipType != NULLREGION && clipType != ERROR && !IntersectRect(&tmp, &r, &clip)) continue;
    base::TSaveDC save(dc);
    POINT org;
    GetWindowOrgEx(dc, &org);
    // Shifts the origin so that the child draws from its own (0, 0). With origin (0, 0) and a
    // child at (20, 10) the new origin is (-20, -10), which puts the child's corner at (20, 10).
    SetWindowOrgEx(dc, org.x - c->Left(), org.y - c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->PaintTo(dc);
  }
}

void TWinControl::Paint() {
  if (OnPaint) OnPaint();
}

// Paints in layers: background, the control's own Paint, then windowless children on top. canvas_
// is bound to the context only while Paint runs.
void TWinControl::PaintWindow(HDC dc) {
  PaintBackground(dc);
  {
    TPaintScope scope(canvas_, dc, Font(), Color());
    Paint();
  }
  PaintControls(dc);
}

// Draws the control and its child windows into any context, with the window's outer corner at (x,
// y). A control that is not visible on the screen draws nothing, and neither do its children.
void TWinControl::PaintTo(HDC dc, int x, int y) {
  if (!handle_ || !IsWindowVisible(handle_)) return;
  RECT wr;
  GetWindowRect(handle_, &wr);
  POINT client{0, 0};
  ::ClientToScreen(handle_, &client);
  // Adds the width of the frame to the target point. For a window at screen (100, 100) whose
  // client area begins at (104, 123), drawing at (10, 20) puts the client corner at (14, 43).
  int cx = x + client.x - wr.left, cy = y + client.y - wr.top;  // the client area's corner in dc
  {
    base::TSaveDC save(dc);
    POINT org;
    GetWindowOrgEx(dc, &org);
    if (subclassed_) {
      // Standard controls do not all answer WM_PRINT (Wine's buttons draw
      // nothing): take what the control shows on the screen.
      base::TWindowDC wdc(handle_, true);
      if (wdc.get()) BitBlt(dc, x, y, wr.right - wr.left, wr.bottom - wr.top, wdc.get(), 0, 0, SRCCOPY);
    } else {
      SetWindowOrgEx(dc, org.x - cx, org.y - cy, nullptr);
      RECT r = ClientRect();
      IntersectClipRect(dc, 0, 0, r.right, r.bottom);
      PaintWindow(dc);
    }
  }
  // Child windows in z-order, bottom first, clipped to this client area as
  // the screen clips them (a scrolled-off child stays out of the picture).
  base::TSaveDC save(dc);
  RECT area = ClientRect();
  IntersectClipRect(dc, cx, cy, cx + area.right, cy + area.bottom);
  for (TControl* c : std::vector<TControl*>(controls_)) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->handle_) continue;
    RECT cr;
    GetWindowRect(w->handle_, &cr);
    w->PaintTo(dc, cx + cr.left - client.x, cy + cr.top - client.y);
  }
}

void TWinControl::DoPaint(HDC dc, const RECT& clip) {
  if (!DoubleBuffered) {
    PaintWindow(dc);
    return;
  }
  int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w <= 0 || h <= 0) return;
  base::TMemoryDC mem(dc);
  base::TBitmapHandle bmp(CreateCompatibleBitmap(dc, w, h));
  // When memory runs short the control is still painted, only directly and without the buffer.
  if (!mem || !bmp) {
    PaintWindow(dc);
    return;
  }
  {
    base::TSelectObject sel(mem.get(), bmp.get());
    // The bitmap is only as large as the area to repaint, while painting goes on in client
    // coordinates. With a clip corner of (40, 30), client point (40, 30) falls on bitmap pixel (0,
    // 0). The origin is set back before BitBlt, whose source corner is (0, 0).
    SetWindowOrgEx(mem.get(), clip.left, clip.top, nullptr);
    PaintWindow(mem.get());
    SetWindowOrgEx(mem.get(), 0, 0, nullptr);
    BitBlt(dc, clip.left, clip.top, w, h, mem.get(), 0, 0, SRCCOPY);
  }
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus() const {
  if (!Visible() || !Enabled()) return false;
  const TWinControl* child = this;
  for (TWinControl* p = parent_; p; child = p, p = p->parent_) {
    if (!p->Visible() || !p->Enabled() || !p->ChildFocusable(child)) return false;
  }
  return true;
}

void TWinControl::SetFocus() {
  if (Handle()) ::SetFocus(handle_);
}

bool TWinControl::DialogChar(wchar_t ch) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (c->Visible() && ChildFocusable(c) && c->DialogChar(ch)) return true;
  }
  return false;
}

bool TWinControl::DialogKey(WORD key, TShiftState shift) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (c->Visible() && c->DialogKey(key, shift)) return true;
  }
  return false;
}

void TWinControl::FocusChanged(TWinControl* focused) {
  // A handler may free controls: only those still here hear of it.
  for (TControl* c : std::vector<TControl*>(controls_)) {
    // An earlier handler may have freed c, so its address is looked up in the live list before the
    // call.
    if (HasChild(c)) c->FocusChanged(focused);
    if (DestroyedInHandler(this)) return;
  }
}

void TWinControl::Resize() {
  if (OnResize) OnResize();
}

// Each edge-aligned child, in list order, cuts its strip off the remaining rectangle. In a 200 by
// 100 area an alTop child 20 high takes the full width, an alLeft child 50 wide after it gets
// height 80, and alClient is left with 150 by 80 at (50, 20).
void TWinControl::AlignControls() {
  RECT r = ClientRect();
  for (TControl* c : controls_) {
    if (!c->Visible() || c->Align() == alNone) continue;
    int h = c->Height(), w = c->Width();
    switch (c->Align()) {
      case alTop:
        c->SetBounds(r.left, r.top, r.right - r.left, h), r.top += h;
        break;
      case alBottom:
        c->SetBounds(r.left, r.bottom - h, r.right - r.left, h), r.bottom -= h;
        break;
      case alLeft:
        c->SetBounds(r.left, r.top, w, r.bottom - r.top), r.left += w;
        break;
      case alRight:
        c->SetBounds(r.right - w, r.top, w, r.bottom - r.top), r.right -= w;
        break;
      default:
        break;
    }
  }
  // A second pass, so an alClient child gets what is left wherever it stands in the list. Several
  // of them share the same rectangle.
  for (TControl* c : controls_) {
    if (c->Visible() && c->Align() == alClient)
      c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(key, shift);
}

void TWinControl::KeyPress(wchar_t& key) {
  if (OnKeyPress) OnKeyPress(key);
}

void TWinControl::SetMouseControl(TControl* c) {
  if (c == mouseControl_) return;
  TControl* old = mouseControl_;
  // Changed before the leave handler runs: if that handler removes c, RemoveControl clears this
  // field, and the test below then fails.
  mouseControl_ = c;
  if (old) old->MouseLeave();
  // The leave handler may have destroyed c (which then is no longer the mouse control).
  if (c && mouseControl_ == c) c->MouseEnter();
}

// Compares addresses only, so a pointer to a control that may already be freed can be passed.
bool TWinControl::HasChild(const TControl* c) const {
  return std::find(controls_.begin(), controls_.end(), c) != controls_.end();
}

// Routes a mouse message to the windowless child it concerns, or to this control. True means that
// it is used up or that the control is gone; false lets the window's default handling go on.
bool TWinControl::DispatchMouse(UINT msg, WPARAM w, LPARAM l) {
  POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  TShiftState shift = MouseShiftState(w);
  if (msg == WM_MOUSEMOVE) {
    if (!trackingLeave_) {
      // The system's leave tracking ends with each WM_MOUSELEAVE, so it is asked for again on the
      // next move after one.
      TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, handle_, 0};
      trackingLeave_ = TrackMouseEvent(&tme) != FALSE;
    }
    // Also after a leave the control itself declared (a hover check that
    // found the mouse elsewhere) while the system's tracking went on. A
    // captured mouse outside the window has not entered it.
    RECT client = ClientRect();
    if (!mouseIn_ && PtInRect(&client, p)) {
      MouseEnter();
      if (DestroyedInHandler(this)) return true;
    }
    TControl* under = ControlAtPos(p, false);
    // While a child holds the capture only that child can count as entered; the others stay
    // untouched until the buttons are released.
    SetMouseControl(captureControl_ ? (under == captureControl_ ? under : nullptr) : under);
    if (DestroyedInHandler(this)) return true;
    if (under && !HasChild(under)) under = nullptr;  // destroyed by its enter handler
    POINT screen = p;
    ::ClientToScreen(handle_, &screen);
    Application.HintMouseMove(under ? under : this, screen);
    TControl* target = captureControl_ ? captureControl_ : under;
    if (target) {
      target->MouseMove(shift, p.x - target->Left(), p.y - target->Top());
    } else {
      MouseMove(shift, p.x, p.y);
    }
    return true;
  }
  bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
              msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
  bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
  TMouseButton button = ButtonOf(msg);
  if (dbl) shift |= ssDouble;
  if (down) {
    TControl* target = captureControl_ ? captureControl_ : ControlAtPos(p, false);
    if (!target) {
      if (dbl && button == TMouseButton::mbLeft) {
        DblClick();
        if (DestroyedInHandler(this)) return true;
      }
      MouseDown(button, shift, p.x, p.y);
      return false;  // the window's own handling (focus, caption drag) goes on
    }
    // The first button pressed on a child fixes the target. Moves and further buttons go to it,
    // even outside its bounds, until the last button is up.
    if (!captureControl_) {
      captureControl_ = target;
      SetCapture(handle_);
    }
    if (dbl && button == TMouseButton::mbLeft) {
      target->DblClick();
      if (DestroyedInHandler(this) || !HasChild(target)) return true;  // the handler destroyed it
    }
    target->MouseDown(button, shift, p.x - target->Left(), p.y - target->Top());
    return true;
  }
  // A button went up.
  TControl* target = captureControl_;
  if (!target) {
    MouseUp(button, shift, p.x, p.y);
    if (DestroyedInHandler(this)) return true;
    // A standard control reports its own clicks (BN_CLICKED and the like).
    if (button == TMouseButton::mbLeft && !subclassed_) {
      RECT r = ClientRect();
      if (PtInRect(&r, p)) Click();
    }
    return false;
  }
  // On a button-up message w names the buttons still held. With left and right pressed, releasing
  // the left one keeps the capture and releasing the right one ends it.
  bool anyDown = (w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
  if (!anyDown) {
    captureControl_ = nullptr;
    if (GetCapture() == handle_) ReleaseCapture();
  }
  int x = p.x - target->Left(), y = p.y - target->Top();
  target->MouseUp(button, shift, x, y);
  // The handler may have destroyed the control (or this one): look it up before touching it.
  if (DestroyedInHandler(this)) return true;
  // A click needs the release to fall inside the child: for one at left 20 and 80 wide, a release
  // at 105 gives x = 85 and no click. HasChild comes before any use of target, which the handler
  // may have freed.
  if (button == TMouseButton::mbLeft && HasChild(target) && x >= 0 && y >= 0 && x < target->Width() &&
      y < target->Height() && target->Enabled()) {
    target->Click();
  }
  return true;
}

// Sends a notification that the system gave to the parent back to the child it is about, its
// number raised by CN_BASE. handled tells only that a child was found, not that the child acted on
// it.
LRESULT TWinControl::ReflectToChild(HWND child, UINT msg, WPARAM w, LPARAM l, bool& handled) {
  handled = false;
  TWinControl* c = child && child != handle_ ? FromHandle(child) : nullptr;
  if (!c && msg == WM_MEASUREITEM && creatingSystemControl && creatingSystemControl->parent_ == this)
    c = creatingSystemControl;
  if (!c) return 0;
  handled = true;
  return c->Perform(CN_BASE + msg, w, l);
}

// Runs WndProc directly, with its own frame so that destruction is noticed. Exceptions are not
// caught here but pass to the caller.
LRESULT TWinControl::Perform(UINT msg, WPARAM w, LPARAM l) {
  TDispatchScope scope(this);
  return WndProc(msg, w, l);
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM w, LPARAM l) {
  if (msg >= CN_BASE && msg < CN_BASE + 0x400) {
    // Not reflected by anyone: the standard control's default for its notification.
    if (msg >= CN_BASE + WM_CTLCOLORMSGBOX && msg <= CN_BASE + WM_CTLCOLORSTATIC)
      return DefWindowProcW(handle_, msg - CN_BASE, w, l);
    // Other reflected notifications end here, since their raised numbers mean nothing to a window
    // procedure.
    return 0;
  }
  if (!handle_) return 0;
  // Called through CallWindowProcW because the value SetWindowLongPtrW returned may be a handle
  // that only this function understands, not a plain address.
  if (subclassed_) return CallWindowProcW(systemProc_, handle_, msg, w, l);
  return DefWindowProcW(handle_, msg, w, l);
}

bool TWinControl::HandleNotification(UINT msg, WPARAM w, LPARAM l, LRESULT& r) {
  bool handled = false;
  switch (msg) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Menu commands and the window's own scroll bars come with l = 0. No child is found then,
      // and the message goes on to the later steps.
      r = ReflectToChild(reinterpret_cast<HWND>(l), msg, w, l, handled);
      return handled;
    case WM_NOTIFY:
      r = ReflectToChild(reinterpret_cast<NMHDR*>(l)->hwndFrom, msg, w, l, handled);
      return handled;
    case WM_DRAWITEM:
      if (reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlType == ODT_MENU) return false;
      ReflectToChild(reinterpret_cast<DRAWITEMSTRUCT*>(l)->hwndItem, msg, w, l, handled);
      r = TRUE;
      return handled;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      if (mis->CtlType == ODT_MENU) return false;
      ReflectToChild(GetDlgItem(handle_, static_cast<int>(mis->CtlID)), msg, w, l, handled);
      r = TRUE;
      return handled;
    }
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, ColorToRGB(Font().Color()));
      SetBkColor(dc, ColorToRGB(Color()));
      r = reinterpret_cast<LRESULT>(BackgroundBrush());
      return true;
    }
    default:
      return false;
  }
}

bool TWinControl::HandlePaintMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& r) {
  if (subclassed_) return false;  // a standard control paints itself
  r = 0;
  switch (msg) {
    case WM_PAINT: {
      base::TPaintDC paint(handle_);
      if (paint.get()) DoPaint(paint.get(), paint.PaintRect());
      return true;
    }
    case WM_PRINTCLIENT:
      PaintWindow(reinterpret_cast<HDC>(w));
      return true;
    case WM_ERASEBKGND:
      r = 1;
      // Our paint fills everything: the system's own erase would only flicker.
      // DrawParentBackground asks for a real erase by passing the context twice.
      if (DoubleBuffered && static_cast<WPARAM>(l) != w) return true;
      PaintBackground(reinterpret_cast<HDC>(w));
      return true;
    default:
      return false;
  }
}

bool TWinControl::HandleSetCursor(WPARAM w, LPARAM l) {
  // Frames, scroll bars and child windows are left to the default handling.
  if (reinterpret_cast<HWND>(w) != handle_ || LOWORD(l) != HTCLIENT) return false;
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(handle_, &p);
  // Disabled children count too, so they still show their own cursor. The child's cursor comes
  // first, then this control's, and with neither the default handling chooses.
  TControl* c = ControlAtPos(p, true);
  HCURSOR cur = c && c->Cursor() ? c->Cursor() : Cursor();
  if (!cur) return false;
  ::SetCursor(cur);
  return true;
}

bool TWinControl::HandleMouseMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& r) {
  r = 0;
  switch (msg) {
    case WM_SETCURSOR:
      if (!HandleSetCursor(w, l)) return false;
      r = TRUE;
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: {
      // The control may be gone after this call, so DestroyedInHandler is asked before subclassed_
      // is read.
      bool used = DispatchMouse(msg, w, l);
      // A standard control still sees what our windowless children did not use.
      return DestroyedInHandler(this) || (used && !subclassed_);
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      Application.HintMouseMove(nullptr, POINT{0, 0});
      SetMouseControl(nullptr);
      if (mouseIn_) MouseLeave();
      return false;
    case WM_CAPTURECHANGED:
      // Another window took the mouse or the capture was given up, so the child held as target
      // gets no more of the drag.
      if (reinterpret_cast<HWND>(l) != handle_) captureControl_ = nullptr;
      return false;
    default:
      return false;
  }
}

bool TWinControl::HandleKeyMessage(UINT msg, WPARAM& w, LRESULT& r) {
  r = 0;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD key = static_cast<WORD>(w);
      KeyDown(key, KeyboardShiftState());
      // A handler that sets the key to 0 swallows the message. Only the local copy is read here,
      // so this holds even if the handler destroyed the control.
      return key == 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(w);
      KeyUp(key, KeyboardShiftState());
      return key == 0;
    }
    case WM_CHAR: {
      wchar_t ch = static_cast<wchar_t>(w);
      KeyPress(ch);
      w = ch;  // the handler may have changed the character
      return ch == 0;
    }
    default:
      return false;
  }
}

void TWinControl::HandleStateMessage(UINT msg, WPARAM w) {
  switch (msg) {
    case WM_SIZE:
    case WM_MOVE:
      UpdateBoundsFromWindow();
      break;
    case WM_ENABLE:
      // Calls the base version, as the window already has its new state and must not be given it a
      // second time.
      TControl::SetEnabled(w != FALSE);
      break;
    case WM_SETFOCUS:
      if (TForm* f = ParentForm(); f && f != this) f->FocusChanged(this);
      if (OnEnter) OnEnter();
      break;
    case WM_KILLFOCUS:
      if (OnExit) OnExit();
      break;
    default:
      break;
  }
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM w, LPARAM l) {
  LRESULT r = 0;
  if (HandleNotification(msg, w, l, r) || HandlePaintMessage(msg, w, l, r) ||
      HandleMouseMessage(msg, w, l, r) || HandleKeyMessage(msg, w, r))
    return r;
  HandleStateMessage(msg, w);              // the window's own handling follows
  if (DestroyedInHandler(this)) return 0;  // a handler above destroyed the control and its window
  return DefaultHandler(msg, w, l);
}

// The barrier between Windows and the handlers: an exception must not unwind through the system's
// calling code, so it is reported and the message answered with 0.
LRESULT TWinControl::SafeWndProc(TWinControl* self, UINT msg, WPARAM w, LPARAM l) {
  TDispatchScope scope(self);
  try {
    if (self->destroying_) return self->DefaultHandler(msg, w, l);
    return self->WndProc(msg, w, l);
  } catch (...) {
    Application.HandleException();
    return 0;
  }
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    // The object arrives with WM_NCCREATE, and handle_ is set at once so that the other messages
    // sent during creation find it. Messages before this one have no object and get the default
    // handling.
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self) self->handle_ = wnd;
  }
  if (!self) return DefWindowProcW(wnd, msg, w, l);
  LRESULT r = SafeWndProc(self, msg, w, l);
  // WM_NCDESTROY is the last message, so the link is cut on both sides after it is handled. For
  // other messages self is not touched after SafeWndProc, since a handler may have freed it.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    self->trackingLeave_ = false;
  }
  return r;
}

LRESULT CALLBACK TWinControl::SystemClassProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!self || !self->systemProc_)
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(wnd, GCLP_WNDPROC)), wnd, msg, w, l);
  if (msg == WM_NCDESTROY) {
    WNDPROC proc = self->systemProc_;
    // The old procedure is put back only if ours is still the current one; otherwise someone else
    // has subclassed the window since, and their procedure stays.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) == SystemClassProc)
      SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    self->systemProc_ = nullptr;
    self->subclassed_ = false;
    self->handle_ = nullptr;
    // Uses the local copy, because the fields are cleared first and the object no longer counts as
    // having a window while the system control cleans up.
    return CallWindowProcW(proc, wnd, msg, w, l);
  }
  return SafeWndProc(self, msg, w, l);
}

}  // namespace ui
