#include "editor/SpecDlg.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "editor/PathPickers.h"
#include "editor/SpecDlgShared.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"

namespace editor {

namespace {

// Ids of the open dialog's own controls.
constexpr int HelpButtonId = 1038;     // pshHelp
constexpr int ReadOnlyBoxId = 1040;    // chx1
constexpr int FileTypeLabelId = 1089;  // stc2
constexpr int FileNameComboId = 1148;  // cmb13
constexpr int FileNameEditId = 1152;   // edt1
// Our panels in the dialog: an id the dialog does not use.
constexpr int ExtPanelId = 0x5A01;

HWND FileNameBox(HWND dialog) {
  HWND box = GetDlgItem(dialog, FileNameComboId);
  return box ? box : GetDlgItem(dialog, FileNameEditId);
}

}  // namespace

namespace dialog_kit {

// Gives the child's rectangle in the parent's client coordinates. A missing child gives an empty
// rectangle at 0,0.
RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  if (!child) return r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The dialog's font for the panels we add, so they look like its own rows.
void TakeDialogFont(HWND dialog, ui::TControl& panel) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW lf = {};
  if (font && GetObjectW(font, sizeof(lf), &lf)) panel.Font().AssignLogFont(lf);
}

bool RunOpenDialog(HWND owner, TOpenDialogSettings& s, const wchar_t* templ, LPOFNHOOKPROC hook, void* self) {
  std::wstring filter = ui::DialogFilter(s.Filter);
  std::vector<wchar_t> file(32768, L'\0');
  std::copy_n(s.FileName.begin(), std::min(s.FileName.size(), file.size() - 1), file.begin());
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.hInstance = GetModuleHandleW(nullptr);
  ofn.lpstrFilter = s.Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = s.InitialDir.empty() ? nullptr : s.InitialDir.c_str();
  ofn.lpstrTitle = s.Title.empty() ? nullptr : s.Title.c_str();
  // The current folder is the editor's: relative names typed later resolve
  // against it, not against the last folder browsed.
  ofn.Flags =
      OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | (templ ? OFN_ENABLEHOOK | OFN_ENABLETEMPLATE : 0);
  if (s.HideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (s.ShowHelp) ofn.Flags |= OFN_SHOWHELP;
  if (s.NoValidate) ofn.Flags |= OFN_NOVALIDATE;
  ofn.lpfnHook = hook;
  ofn.lpTemplateName = templ;
  if (!hook) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = ui::CentringOpenDialogHook;
  }
  ofn.lCustData = reinterpret_cast<LPARAM>(self);
  s.Kept = false;
  BOOL ok = GetOpenFileNameW(&ofn);
  if (!ok && s.Kept) return true;  // the name as it was given
  if (!ok && templ && CommDlgExtendedError() != 0) {
    // A program built without the templates still gets a plain dialog.
    ofn.Flags &= ~OFN_ENABLETEMPLATE;
    ofn.lpfnHook = ui::CentringOpenDialogHook;
    ok = GetOpenFileNameW(&ofn);
  }
  if (!ok) return false;
  s.FileName = file.data();
  return true;
}

// Where the relative-path panel goes: below the system's controls, from the
// file-type label to the right edge of the file-type list; with the
// read-only box shown, in its place, the box moving below the panel. The
// dialog is not visible yet, so the box's own style tells whether it shows.
RECT ExtPanelRect(HWND templ, HWND dialog, bool showHelp, int contentHeight) {
  RECT r;
  GetClientRect(templ, &r);
  MapWindowPoints(templ, dialog, reinterpret_cast<POINT*>(&r), 2);
  RECT placeholder = ChildRect(dialog, GetDlgItem(templ, PlaceholderId));
  // The panel starts at the lower edge of the placeholder, one pixel up. With the template at 0
  // and a placeholder 300 high, the top is 299.
  r.top += RectHeight(placeholder) - 1;
  r.left = ChildRect(dialog, GetDlgItem(dialog, FileTypeLabelId)).left;
  HWND readOnly = GetDlgItem(dialog, ReadOnlyBoxId);
  bool readOnlyShown = readOnly && (GetWindowLongW(readOnly, GWL_STYLE) & WS_VISIBLE);
  // The row of the help button and the read-only box gives its place to the panel. With a button
  // 23 high, the top goes from 299 to 270, and content 21 high then puts the bottom at 299.
  if (showHelp || readOnlyShown) r.top -= WindowHeight(GetDlgItem(dialog, HelpButtonId)) + 6;
  r.right = ChildRect(dialog, GetDlgItem(dialog, FileTypeComboId)).right;
  r.bottom = r.top + contentHeight + 8;
  if (readOnlyShown) {
    // Moved by the panel's content, and never under the panel itself.
    RECT ro = ChildRect(dialog, readOnly);
    // With the panel's bottom at 299 and content of 21, a box at 275 goes to 304. A box at 265
    // would reach just 294, so the second limit puts it at 301.
    int top = std::max<int>(ro.top + contentHeight + 8, r.bottom + 2);
    SetWindowPos(readOnly, nullptr, ro.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return r;
}

}  // namespace dialog_kit

void TKeptNameWatch::Start(HWND dialog, TOpenDialogSettings& settings, bool startRelative) {
  dialog_ = dialog;
  settings_ = &settings;
  startRelative_ = startRelative;
  // The value as written: the dialog itself shows only the name part of a
  // path, and nothing of a folder it cannot find.
  if (HWND box = FileNameBox(dialog); box && !settings.FileName.empty())
    SetWindowTextW(box, settings.FileName.c_str());
  SetWindowSubclass(dialog, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

bool TKeptNameWatch::OkPressed() {
  HWND box = FileNameBox(dialog_);
  if (!box || !settings_) return false;
  std::wstring typed(static_cast<size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  typed.resize(GetWindowTextW(box, typed.data(), static_cast<int>(typed.size())));
  bool relative = RelativeNow ? RelativeNow() : startRelative_;
  if (!KeptAsWritten(settings_->FileName, typed, startRelative_, relative)) return false;
  if (OnKept) OnKept();
  settings_->Kept = true;
  PostMessageW(dialog_, WM_COMMAND, IDCANCEL, 0);
  return true;
}

LRESULT CALLBACK TKeptNameWatch::Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<TKeptNameWatch*>(data);
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(wnd, Proc, id);
  if (msg == WM_COMMAND && LOWORD(w) == IDOK && HIWORD(w) == BN_CLICKED && !self->settings_->Kept) {
    try {
      if (self->OkPressed()) return 0;
    } catch (...) {
      ui::Application.HandleException();
    }
  }
  return DefSubclassProc(wnd, msg, w, l);
}

bool ExecuteOpenDialog(HWND owner, TOpenDialogSettings& settings) {
  return dialog_kit::RunOpenDialog(owner, settings, nullptr, nullptr, nullptr);
}

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

int WindowWidth(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return RectWidth(r);
}

// A null handle gives 0, because the rectangle stays zeroed when the call fails.
int WindowHeight(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return RectHeight(r);
}

// Size and activation are left alone. An owner 800 wide at 100 and a window 300 wide give a left
// edge of 350; a window wider than its owner sticks out evenly on both sides.
void CenterWindowOver(HWND owner, HWND window) {
  RECT o{}, w{};
  GetWindowRect(owner, &o);
  GetWindowRect(window, &w);
  int left = o.left + (RectWidth(o) - RectWidth(w)) / 2;
  int top = o.top + (RectHeight(o) - RectHeight(w)) / 2;
  SetWindowPos(window, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// The host has to be stored first: creating the handle calls CreateParams, which reads it as the
// parent window.
void THostedPanel::AttachTo(HWND host) {
  HostWindow = host;
  HandleNeeded();
  // Above the dialog's child template, which covers the whole dialog.
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void THostedPanel::CreateParams(ui::TCreateParams& p) {
  ui::TPanel::CreateParams(p);
  p.parent = HostWindow;
  p.id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ExtPanelId));
  // Lets the dialog's Tab handling go into the panel and reach the controls inside it.
  p.exStyle |= WS_EX_CONTROLPARENT;
}

}  // namespace editor
