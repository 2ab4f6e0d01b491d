// The gallery program. "/shots <folder>" shows the window, saves gallery.bmp
// there and exits with the number of controls that paint nothing (their
// rectangle on the screen is one colour); without it the window stays open.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "Gallery.h"
#include "base/Files.h"
#include "base/Params.h"
#include "base/Str.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Panel.h"

namespace {

const int kColumnWidth = 400;
const int kColumnHeight = 760;

// The window's pixels as they are on the screen (Wine's PrintWindow leaves
// out the child windows), top-down 32-bit.
struct TScreenShot {
  // Size of the whole window, frame included. Pixels holds Width * Height values without row
  // padding, so a pixel is at y * Width + x.
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  // Copies the window's rectangle from the screen, so anything lying over the window is captured
  // too. Returns false for an empty window or when the bitmap cannot be created.
  bool Take(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    Width = r.right - r.left;
    Height = r.bottom - r.top;
    if (Width <= 0 || Height <= 0) return false;
    Pixels.assign(static_cast<size_t>(Width) * Height, 0);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = Width;
    // A negative height makes the bitmap top-down, which gives its rows the same order as Pixels
    // and lets one memcpy move them all.
    bi.bmiHeader.biHeight = -Height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bmp != nullptr;
    if (ok) {
      HGDIOBJ old = SelectObject(mem, bmp);
      BitBlt(mem, 0, 0, Width, Height, screen, r.left, r.top, SRCCOPY);
      // GDI may queue the copy; it must be finished before the bitmap's memory is read directly.
      GdiFlush();
      memcpy(Pixels.data(), bits, Pixels.size() * 4);
      // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
      // back first.
      SelectObject(mem, old);
      DeleteObject(bmp);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ok;
  }
  // Clips the rectangle to the window first. If nothing is left, as for a control of zero size or
  // outside the window, it counts as uniform and so as blank. The top byte of a pixel is masked
  // out because it carries no colour.
  bool Uniform(RECT r) const {
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > Width) r.right = Width;
    if (r.bottom > Height) r.bottom = Height;
    if (r.left >= r.right || r.top >= r.bottom) return true;
    uint32_t first = Pixels[static_cast<size_t>(r.top) * Width + r.left] & 0xFFFFFF;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((Pixels[static_cast<size_t>(y) * Width + x] & 0xFFFFFF) != first) return false;
    return true;
  }
  bool SaveBmp(const std::wstring& file) const {
    // Rows in a BMP file are padded to a multiple of 4 bytes: a width of 101 gives 303 + 1 = 304.
    // The outer % 4 keeps the padding at 0 when the row already fits.
    int stride = Width * 3 + (4 - Width * 3 % 4) % 4;
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * Height, 0);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        uint32_t p = Pixels[static_cast<size_t>(y) * Width + x];
        // The file stores the bottom row first, so row 0 of the shot goes to the last row here.
        // The bytes are in blue, green, red order.
        uint8_t* d = &rows[static_cast<size_t>(Height - 1 - y) * stride + x * 3];
        d[0] = p & 0xFF;
        d[1] = (p >> 8) & 0xFF;
        d[2] = (p >> 16) & 0xFF;
      }
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = Width;
    ih.biHeight = Height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(rows.size());
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n;
    bool ok = WriteFile(h, &fh, sizeof(fh), &n, nullptr) && WriteFile(h, &ih, sizeof(ih), &n, nullptr) &&
              WriteFile(h, rows.data(), static_cast<DWORD>(rows.size()), &n, nullptr);
    CloseHandle(h);
    return ok;
  }
};

// The control's rectangle in window coordinates of the form.
RECT RectInForm(ui::TControl* c, HWND form) {
  // The shot begins at the window's outer corner, not its client area. A control's position is
  // therefore taken to the screen through its parent and then made relative to that corner.
  RECT wr;
  GetWindowRect(form, &wr);
  POINT tl =
      c->Parent() ? c->Parent()->ClientToScreen(POINT{c->Left(), c->Top()}) : POINT{c->Left(), c->Top()};
  return RECT{tl.x - wr.left, tl.y - wr.top, tl.x - wr.left + c->Width(), tl.y - wr.top + c->Height()};
}

// The controls whose rectangle on the screen is one colour.
std::vector<std::wstring> BlankControls(const TScreenShot& shot, const std::vector<TGalleryControl>& made,
                                        HWND form) {
  std::vector<std::wstring> blank;
  for (const auto& m : made)
    if (shot.Uniform(RectInForm(m.Control, form))) blank.push_back(m.Name);
  return blank;
}

// The result becomes the exit code: the number of blank controls, or 100 when no shot could be
// taken. Each of up to five attempts waits at least 20 * 25 + 200 = 700 ms.
int CheckAndShoot(ui::TForm& form, const std::vector<TGalleryControl>& made, const std::wstring& folder) {
  // Windows of other test programs share the desktop: keep the gallery on
  // top, and look again when something still covered part of it.
  SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TScreenShot shot;
  std::vector<std::wstring> blank;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Let timers and deferred paints of the controls run.
    for (int i = 0; i < 20; ++i) {
      ui::Application.ProcessMessages();
      Sleep(25);
    }
    // Repaints the window and all its children at once, so the shot does not depend on paints
    // still pending.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui::Application.ProcessMessages();
    Sleep(200);
    if (!shot.Take(form.Handle())) {
      fwprintf(stderr, L"gallery: no screenshot\n");
      return 100;
    }
    blank = BlankControls(shot, made, form.Handle());
    // When all attempts find blanks, the last shot and its list are kept, so the saved picture
    // matches the printed names.
    if (blank.empty()) break;
  }
  base::ForceDirectories(folder);
  std::wstring file = base::IncludeTrailingPathDelimiter(folder) + L"gallery.bmp";
  // A failed save is only reported and does not change the exit code; GalleryTest checks for the
  // file separately.
  if (!shot.SaveBmp(file)) fwprintf(stderr, L"gallery: cannot write %ls\n", file.c_str());
  for (const auto& name : blank) fwprintf(stdout, L"blank: %ls\n", name.c_str());
  fwprintf(stdout, L"controls: %d, blank: %d\n", static_cast<int>(made.size()),
           static_cast<int>(blank.size()));
  fflush(stdout);
  return static_cast<int>(blank.size());
}

}  // namespace

std::wstring GallerySkinFile(const std::wstring& name) {
  return L"Z:" + base::Utf8ToWide(ZELVAR_SOURCE_DIR "/skin/") + name;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ui::Application.Initialize();
  ui::Application.Title = L"Control gallery";
  std::wstring shots;
  for (int i = 1; i < base::ParamCount(); ++i)  // the folder follows the switch
    if (base::SameText(base::ParamStr(i), L"/shots")) shots = base::ParamStr(i + 1);

  ui::TForm form;
  form.SetCaption(L"Control gallery");
  form.Position = ui::poScreenCenter;
  // Three columns and four gaps of 8 pixels: 1232 wide and 776 high.
  form.SetClientSize(3 * kColumnWidth + 4 * 8, kColumnHeight + 16);
  std::vector<TGalleryControl> made;
  using TBuilder = void (*)(ui::TWinControl*, std::vector<TGalleryControl>&);
  // The order here is the order of the columns from left to right.
  const TBuilder builders[] = {BuildButtonSection, BuildPictureSection, BuildListSection};
  // Declared after the form, so the panels are destroyed before it.
  std::unique_ptr<ui::TPanel> columns[3];
  for (int i = 0; i < 3; ++i) {
    columns[i] = std::make_unique<ui::TPanel>();
    // The columns start at x = 8, 416 and 824.
    columns[i]->SetBounds(8 + i * (kColumnWidth + 8), 8, kColumnWidth, kColumnHeight);
    columns[i]->SetParent(&form);
    builders[i](columns[i].get(), made);
  }
  ui::Application.SetMainForm(&form);
  form.Show();
  // This path never enters Run; CheckAndShoot handles the messages itself.
  if (!shots.empty()) return CheckAndShoot(form, made, shots);
  ui::Application.Run();
  return 0;
}
