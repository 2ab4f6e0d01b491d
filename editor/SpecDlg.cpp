#include "editor/SpecDlg.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "controls/RichViewFm.h"
#include "editor/CommandLineEdit.h"
#include "editor/PathPickers.h"
#include "editor/PreviewPaths.h"
#include "engine/WaitPump.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Form.h"

namespace {

// Ids of the open dialog's own controls.
constexpr int HelpButtonId = 1038;     // pshHelp
constexpr int ReadOnlyBoxId = 1040;    // chx1
constexpr int FileTypeLabelId = 1089;  // stc2
constexpr int PlaceholderId = 1119;    // stc32
constexpr int FileTypeComboId = 1136;  // cmb1
constexpr int FileNameComboId = 1148;  // cmb13
constexpr int FileNameEditId = 1152;   // edt1
// Our panels in the dialog: an id the dialog does not use.
constexpr int ExtPanelId = 0x5A01;

const wchar_t* const NoPrefixEntry = L"Без префикса";
const wchar_t* const PictureNone = L"(нет)";
const wchar_t* const PictureInvalid = L"Неверное изображение";
const wchar_t* const PreviewCaption = L"Просмотр";

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  if (!child) return r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

HWND DialogOwner() {
  if (ui::TForm* f = ui::Application.MainForm(); f && f->HandleAllocated()) return f->Handle();
  return GetActiveWindow();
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

template <class T>
T* DialogObject(HWND dlg, UINT msg, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEW*>(l);
    SetWindowLongPtrW(dlg, DWLP_USER, ofn->lCustData);
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(dlg, DWLP_USER));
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
  r.top += RectHeight(placeholder) - 1;
  r.left = ChildRect(dialog, GetDlgItem(dialog, FileTypeLabelId)).left;
  HWND readOnly = GetDlgItem(dialog, ReadOnlyBoxId);
  bool readOnlyShown = readOnly && (GetWindowLongW(readOnly, GWL_STYLE) & WS_VISIBLE);
  if (showHelp || readOnlyShown) r.top -= WindowHeight(GetDlgItem(dialog, HelpButtonId)) + 6;
  r.right = ChildRect(dialog, GetDlgItem(dialog, FileTypeComboId)).right;
  r.bottom = r.top + contentHeight + 8;
  if (readOnlyShown) {
    // Moved by the panel's content, and never under the panel itself.
    RECT ro = ChildRect(dialog, readOnly);
    int top = std::max<int>(ro.top + contentHeight + 8, r.bottom + 2);
    SetWindowPos(readOnly, nullptr, ro.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return r;
}

HWND FileNameBox(HWND dialog) {
  HWND box = GetDlgItem(dialog, FileNameComboId);
  return box ? box : GetDlgItem(dialog, FileNameEditId);
}

}  // namespace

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
  return RunOpenDialog(owner, settings, nullptr, nullptr, nullptr);
}

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

int WindowWidth(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return RectWidth(r);
}

int WindowHeight(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return RectHeight(r);
}

void CenterWindowOver(HWND owner, HWND window) {
  RECT o{}, w{};
  GetWindowRect(owner, &o);
  GetWindowRect(window, &w);
  int left = o.left + (RectWidth(o) - RectWidth(w)) / 2;
  int top = o.top + (RectHeight(o) - RectHeight(w)) / 2;
  SetWindowPos(window, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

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
  p.exStyle |= WS_EX_CONTROLPARENT;
}

// ---- command dialog

TMyCmdDialog::TMyCmdDialog() {
  FPanel.Name = L"CmdPanel";
  FPanel.TabStop = true;
  struct TPart {
    ui::TControl& control;
    const wchar_t* name;
    RECT bounds;  // left, top, width, height
    const wchar_t* text;
  } parts[] = {
      {PachLabel, L"PachLabel", {0, 2, 90, 21}, L"Путь к файлу:"},
      {FCheckBox, L"AbcCb", {73, 0, 246, 21}, L"Преобразовать пути в относительные"},
      {FLabel2, L"CmdLabel", {0, 28, 90, 21}, L"Параметры:"},
      {FEdit, L"CmdEdit", {73, 26, 246, 21}, L""},
      {FLabel3, L"PrefixLabel", {0, 54, 90, 21}, L"Префикс:"},
      {FComboBox, L"PrefixComboBox", {73, 52, 246, 21}, L""},
  };
  for (TPart& part : parts) {
    part.control.Name = part.name;
    part.control.SetBounds(part.bounds.left, part.bounds.top, part.bounds.right, part.bounds.bottom);
    part.control.SetCaption(part.text);
    part.control.SetParent(&FPanel);
  }
  for (ui::TLabel* l : {&PachLabel, &FLabel2, &FLabel3}) l->SetAutoSize(false);
  FCheckBox.SetChecked(true);
  FComboBox.Add(NoPrefixEntry);
  for (const wchar_t* prefix : CommandPrefixes) FComboBox.Add(prefix);
  FComboBox.SetItemIndex(0);
}

TMyCmdDialog::~TMyCmdDialog() = default;

bool TMyCmdDialog::Execute(HWND owner) {
  return RunOpenDialog(owner, Settings, ShowParamBox ? L"CMDDLG" : L"CMDDLGSMALL", HookProc, this);
}

UINT_PTR CALLBACK TMyCmdDialog::HookProc(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  auto* self = DialogObject<TMyCmdDialog>(dlg, msg, l);
  if (!self) return 0;
  try {
    if (msg == WM_NOTIFY) {
      auto* n = reinterpret_cast<OFNOTIFYW*>(l);
      if (n->hdr.code == CDN_INITDONE) self->DoShow(dlg);
      if (n->hdr.code == CDN_FILEOK) self->DoClose();
    } else if (msg == WM_SIZE && self->templ_) {
      self->DoResize();
    }
  } catch (...) {
    ui::Application.HandleException();
  }
  return 0;
}

void TMyCmdDialog::DoShow(HWND templ) {
  templ_ = templ;
  dialog_ = GetParent(templ);
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{&FLabel2, &FEdit, &FLabel3, &FComboBox})
    c->SetVisible(ShowParamBox);
  FEdit.SetText(CmdParam);
  FCheckBox.SetChecked(IsRelFilePath);
  TakeDialogFont(dialog_, FPanel);
  FPanel.AttachTo(dialog_);
  int check = FCheckBox.Height(), edit = FEdit.Height(), combo = WindowHeight(FComboBox.Handle());
  int content = ShowParamBox ? edit + 6 + check + 6 + combo : check;
  RECT r = ExtPanelRect(templ, dialog_, Settings.ShowHelp, content);
  RECT types = ChildRect(dialog_, GetDlgItem(dialog_, FileTypeComboId));
  int left = types.left - r.left, width = RectWidth(types);
  FCheckBox.SetBounds(left, 0, width, check);
  FEdit.SetBounds(left, check + 6 - 1, width, edit);
  FComboBox.SetBounds(left, check + 6 + edit + 6 - 1, width, combo);
  FLabel2.SetTop(FEdit.Top() + 2);
  FLabel3.SetTop(FComboBox.Top() + 2);
  FPanel.SetBounds(r.left, r.top, RectWidth(r), RectHeight(r));
  int prefix = 0;
  for (int i = 0; i < static_cast<int>(std::size(CommandPrefixes)); ++i)
    if (CmdPrefix == CommandPrefixes[i]) prefix = i + 1;
  FComboBox.SetItemIndex(prefix);
  ui::CentreOverOwner(dialog_);
  kept_.RelativeNow = [this] { return FCheckBox.Checked(); };
  kept_.OnKept = [this] { DoClose(); };
  kept_.Start(dialog_, Settings, IsRelFilePath);
}

void TMyCmdDialog::DoResize() {
  if (!FPanel.HandleAllocated()) return;
  RECT types = ChildRect(dialog_, GetDlgItem(dialog_, FileTypeComboId));
  int width = RectWidth(types);
  FEdit.SetWidth(width);
  FComboBox.SetWidth(width);
  FCheckBox.SetWidth(width);
  FPanel.SetWidth(FEdit.Left() + FEdit.Width());
}

void TMyCmdDialog::DoClose() {
  CmdParam = FEdit.Text();
  IsRelFilePath = FCheckBox.Checked();
  int i = FComboBox.ItemIndex();
  FPrefix = i > 0 ? FComboBox.Item(i) : std::wstring();
  CmdPrefix = FPrefix;
}

// ---- picture dialog

void TSilentPaintPanel::Paint() {
  ui::TPanel::Paint();
  if (!Invalid && Caption().empty()) return;
  ui::TCanvas& c = Canvas();
  c.Font.Assign(Font());
  c.Brush.SetStyle(ui::bsClear);
  RECT r = ClientRect();
  c.DrawText(Invalid ? PictureInvalid : Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TMyOpenPictureDialog::TMyOpenPictureDialog() {
  Settings.Filter =
      L"Все изображения (*.bmp;*.jpg;*.jpeg;*.png;*.ico)|*.bmp;*.jpg;*.jpeg;*.png;*.ico|"
      L"Точечные рисунки (*.bmp)|*.bmp|Изображения JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
      L"Изображения PNG (*.png)|*.png|Значки (*.ico)|*.ico";
  FPicturePanel.Name = L"PicturePanel";
  FPictureLabel.Name = L"PictureLabel";
  FPreviewButton.Name = L"PreviewButton";
  FPaintPanel.Name = L"PaintPanel";
  FImageCtrl.Name = L"PaintBox";
  FPanel.Name = L"CmdPanel";
  FLabel.Name = L"PachLabel";
  FCheckBox.Name = L"AbcCb";
  FPictureLabel.SetParent(&FPicturePanel);
  FPictureLabel.SetAutoSize(false);
  FPreviewButton.SetParent(&FPicturePanel);
  FPreviewButton.SetBounds(0, 0, 23, 22);
  FPreviewButton.Hint = PreviewCaption;
  FPreviewButton.ShowHint = true;
  FPreviewButton.SetEnabled(false);
  FPreviewButton.OnClick = [this] { PreviewClick(); };
  FPaintPanel.SetParent(&FPicturePanel);
  FPaintPanel.SetCaption(PictureNone);
  FImageCtrl.SetParent(&FPaintPanel);
  FImageCtrl.SetAlign(ui::alClient);
  FImageCtrl.SetProportional(true);
  FImageCtrl.SetStretch(stReduce);
  FImageCtrl.SetCenter(true);
  FImageCtrl.OnDblClick = [this] { PreviewClick(); };
  FLabel.SetParent(&FPanel);
  FLabel.SetAutoSize(false);
  FLabel.SetBounds(0, 2, 90, 21);
  FLabel.SetCaption(L"Путь к файлу:");
  FCheckBox.SetParent(&FPanel);
  FCheckBox.SetBounds(73, 0, 246, 21);
  FCheckBox.SetCaption(L"Преобразовать пути в относительные");
  FCheckBox.SetChecked(true);
}

TMyOpenPictureDialog::~TMyOpenPictureDialog() = default;

bool TMyOpenPictureDialog::Execute(HWND owner) {
  FSavedFilename.clear();
  return RunOpenDialog(owner, Settings, L"MYDLGTEMPLATE", HookProc, this);
}

UINT_PTR CALLBACK TMyOpenPictureDialog::HookProc(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  auto* self = DialogObject<TMyOpenPictureDialog>(dlg, msg, l);
  if (!self || msg != WM_NOTIFY) return 0;
  try {
    auto* n = reinterpret_cast<OFNOTIFYW*>(l);
    if (n->hdr.code == CDN_INITDONE) self->DoShow(dlg);
    if (n->hdr.code == CDN_FILEOK) self->DoClose();
    if (n->hdr.code == CDN_SELCHANGE) {
      wchar_t path[MAX_PATH * 4] = {};
      LRESULT len =
          SendMessageW(GetParent(dlg), CDM_GETFILEPATH, std::size(path), reinterpret_cast<LPARAM>(path));
      self->SelectionChanged(len > 0 ? path : L"");
    }
  } catch (...) {
    ui::Application.HandleException();
  }
  return 0;
}

void TMyOpenPictureDialog::DoShow(HWND templ) {
  templ_ = templ;
  dialog_ = GetParent(templ);
  TakeDialogFont(dialog_, FPicturePanel);
  TakeDialogFont(dialog_, FPanel);
  FCheckBox.SetChecked(IsRelFilePath);
  if (!glyph_)
    glyph_.reset(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), L"PREVIEWGLYPH", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  FPicturePanel.AttachTo(templ);
  if (glyph_) {
    SetWindowLongW(FPreviewButton.Handle(), GWL_STYLE,
                   GetWindowLongW(FPreviewButton.Handle(), GWL_STYLE) | BS_BITMAP);
    SendMessageW(FPreviewButton.Handle(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph_.get()));
  } else {
    FPreviewButton.SetCaption(L"...");
  }
  // The pane takes the room right of the system's controls.
  RECT client;
  GetClientRect(templ, &client);
  RECT placeholder = ChildRect(templ, GetDlgItem(templ, PlaceholderId));
  RECT pane{placeholder.right, placeholder.top + 4, client.right - 6, placeholder.bottom};
  const int border = 6;
  int width = RectWidth(pane), height = RectHeight(pane);
  FPicturePanel.SetBounds(pane.left, pane.top, width, height);
  FPictureLabel.SetBounds(border, border + 4, width - 2 * border - 25, 18);
  FPaintPanel.SetBounds(border, border + 24, width - 2 * border, height - 2 * border - 24);
  FPreviewButton.SetBounds(FPaintPanel.Left() + FPaintPanel.Width() - FPreviewButton.Width(), border, 23, 22);
  FPictureLabel.SetCaption(L"Изображение: " + std::wstring(PictureNone));
  FPanel.AttachTo(dialog_);
  int check = FCheckBox.Height();
  RECT r = ExtPanelRect(templ, dialog_, Settings.ShowHelp, check);
  RECT types = ChildRect(dialog_, GetDlgItem(dialog_, FileTypeComboId));
  FCheckBox.SetBounds(types.left - r.left, 0, RectWidth(types), check);
  FPanel.SetBounds(r.left, r.top, RectWidth(r), RectHeight(r));
  ui::CentreOverOwner(dialog_);
  kept_.RelativeNow = [this] { return FCheckBox.Checked(); };
  kept_.OnKept = [this] { DoClose(); };
  kept_.Start(dialog_, Settings, IsRelFilePath);
}

void TMyOpenPictureDialog::DoClose() { IsRelFilePath = FCheckBox.Checked(); }

void TMyOpenPictureDialog::SelectionChanged(const std::wstring& fileName) {
  if (fileName == FSavedFilename) return;
  FSavedFilename = fileName;
  bool exists = !fileName.empty() && base::FileExists(fileName) &&
                GetFileAttributesW(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
  FImageCtrl.Picture().Clear();
  bool loaded = exists && FImageCtrl.Picture().LoadFromFile(fileName);
  FPaintPanel.Invalid = exists && !loaded;
  FPaintPanel.SetCaption(loaded ? L"" : PictureNone);
  FPictureLabel.SetCaption(loaded ? L"Изображение: (" + base::IntToStr(FImageCtrl.Picture().Width()) + L"x" +
                                        base::IntToStr(FImageCtrl.Picture().Height()) + L")"
                                  : L"Изображение: " + std::wstring(PictureNone));
  FPreviewButton.SetEnabled(loaded);
  FPaintPanel.Invalidate();
  FImageCtrl.Invalidate();
}

void TMyOpenPictureDialog::PreviewClick() {
  if (FImageCtrl.Picture().Empty()) return;
  ui::TForm form;
  form.Name = L"PreviewForm";
  form.SetBorderStyle(ui::bsSizeToolWin);
  form.Position = ui::poScreenCenter;
  form.SetCaption(PreviewCaption);
  form.PopupParent = dialog_;
  ui::TPanel panel;
  panel.SetParent(&form);
  panel.SetColor(ui::clWindow);
  panel.SetAlign(ui::alClient);
  TCoolImage image;
  image.SetParent(&panel);
  image.SetProportional(true);
  image.SetCenter(true);
  image.SetStretch(stAlwas);
  image.SetPicture(FImageCtrl.Picture());
  const int frame = 5;
  panel.OnResize = [&] {
    image.SetBounds(frame, frame, panel.ClientWidth() - 2 * frame, panel.ClientHeight() - 2 * frame);
  };
  HMONITOR monitor = MonitorFromWindow(dialog_, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi{sizeof(mi)};
  GetMonitorInfoW(monitor, &mi);
  int width = std::min(image.Picture().Width() + 2 * frame + 10, RectWidth(mi.rcMonitor) * 3 / 4);
  int height = std::min(image.Picture().Height() + 2 * frame + 10, RectHeight(mi.rcMonitor) * 3 / 4);
  form.SetClientSize(width, height);
  form.KeyPreview = true;
  form.OnKeyPress = [&form](wchar_t& key) {
    if (key == VK_ESCAPE) form.Close();
  };
  form.ShowModal();
  ui::Application.CancelHint();
}

// ---- folder browser

namespace {

struct TFolderBrowserState {
  HWND Owner = nullptr;
  HWND Browser = nullptr;
  HWND Tree = nullptr;
  HWND Title = nullptr;
  HWND Check = nullptr;
  WNDPROC PrevProc = nullptr;
  bool Relative = false;
  bool RelativeDisabled = false;
  std::wstring Preselect;
  PIDLIST_ABSOLUTE PreselectList = nullptr;  // below the tree's root, when it has one
  int PreselectTry = 0;
  std::wstring PreselectBelowRoot;  // its folder names below the tree's root
};
TFolderBrowserState FolderBrowser;

// Selects the preselected folder: by its item list below the tree's root
// when there is one, else by its path.
void AskPreselect(HWND wnd, bool post) {
  TFolderBrowserState& s = FolderBrowser;
  bool byPath = s.PreselectList == nullptr;
  auto what =
      byPath ? reinterpret_cast<LPARAM>(s.Preselect.c_str()) : reinterpret_cast<LPARAM>(s.PreselectList);
  if (post)
    PostMessageW(wnd, BFFM_SETSELECTIONW, byPath, what);
  else
    SendMessageW(wnd, BFFM_SETSELECTIONW, byPath, what);
}

constexpr UINT_PTR PreselectTimerId = 0x5A02;
constexpr int PreselectTries = 40;  // every 50 ms: two seconds

// The child of the item whose text is the name, the item expanded first
// (the browser fills a branch when it expands).
HTREEITEM ChildNamed(HWND tree, HTREEITEM item, const std::wstring& name) {
  TreeView_Expand(tree, item, TVE_EXPAND);
  for (HTREEITEM c = TreeView_GetChild(tree, item); c; c = TreeView_GetNextSibling(tree, c)) {
    wchar_t text[MAX_PATH] = {};
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = c;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    if (TreeView_GetItem(tree, &tv) && base::SameText(text, name)) return c;
  }
  return nullptr;
}

// Selects the preselected folder by walking the tree from its root, one
// folder name at a time.
void WalkToPreselect(HWND tree) {
  TFolderBrowserState& s = FolderBrowser;
  HTREEITEM item = TreeView_GetRoot(tree);
  std::wstring rest = s.PreselectBelowRoot;
  while (item && !rest.empty()) {
    size_t slash = rest.find(L'\\');
    item = ChildNamed(tree, item, rest.substr(0, slash));
    rest = slash == std::wstring::npos ? L"" : rest.substr(slash + 1);
  }
  if (item) TreeView_SelectItem(tree, item);
}

// Asks again while the tree has no selection: Wine fills the branches of
// its first browser of a process later than the first requests, and at
// times finds no branch for them at all; then walks the tree by name.
void RetryPreselect(HWND wnd) {
  TFolderBrowserState& s = FolderBrowser;
  if (s.Tree && TreeView_GetSelection(s.Tree) == nullptr && ++s.PreselectTry <= PreselectTries) {
    AskPreselect(wnd, false);
    if (TreeView_GetSelection(s.Tree) == nullptr && !s.PreselectBelowRoot.empty()) WalkToPreselect(s.Tree);
  } else {
    KillTimer(wnd, PreselectTimerId);
    // Wine draws a selection without focus in a tint hardly seen.
    if (s.Tree && TreeView_GetSelection(s.Tree)) SetFocus(s.Tree);
  }
}

LRESULT CALLBACK FolderBrowserProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_COMMAND && LOWORD(w) == FolderRelativeCheckId && HIWORD(w) == BN_CLICKED) {
    FolderBrowser.Relative = IsDlgButtonChecked(wnd, FolderRelativeCheckId) == BST_CHECKED;
    return 0;
  }
  if (msg == WM_TIMER && w == PreselectTimerId) {
    try {
      RetryPreselect(wnd);
    } catch (...) {
      ui::Application.HandleException();
    }
    return 0;
  }
  return CallWindowProcW(FolderBrowser.PrevProc, wnd, msg, w, l);
}

void AddRelativeCheckBox(HWND browser) {
  TFolderBrowserState& s = FolderBrowser;
  s.Tree = FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
  s.Title = FindWindowExW(browser, nullptr, L"Static", nullptr);
  if (!s.Tree || !s.Title) return;
  SetWindowLongW(s.Tree, GWL_STYLE, GetWindowLongW(s.Tree, GWL_STYLE) | TVS_SHOWSELALWAYS);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(s.Tree, WM_GETFONT, 0, 0));
  SetWindowLongW(s.Title, GWL_STYLE, (GetWindowLongW(s.Title, GWL_STYLE) & ~SS_TYPEMASK) | SS_LEFTNOWORDWRAP);
  RECT tree = ChildRect(browser, s.Tree), title = ChildRect(browser, s.Title);
  int d = tree.top - title.top - 20;
  SetWindowPos(s.Tree, nullptr, tree.left, tree.top - d, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(s.Title, nullptr, title.left, title.top, RectWidth(tree), 20, SWP_NOZORDER | SWP_NOACTIVATE);
  s.Check = CreateWindowExW(0, L"BUTTON", L"Преобразовать путь к папке в относительный",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, tree.left,
                            tree.bottom - d + 4, RectWidth(tree), 21, browser,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FolderRelativeCheckId)),
                            GetModuleHandleW(nullptr), nullptr);
  SendMessageW(s.Check, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (s.RelativeDisabled) {
    EnableWindow(s.Check, FALSE);
  } else {
    CheckDlgButton(browser, FolderRelativeCheckId, s.Relative ? BST_CHECKED : BST_UNCHECKED);
  }
}

void FolderBrowserInitialized(HWND wnd) {
  TFolderBrowserState& s = FolderBrowser;
  s.Browser = wnd;
  AddRelativeCheckBox(wnd);
  if (s.Owner) CenterWindowOver(s.Owner, wnd);
  s.PrevProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FolderBrowserProc)));
  if (!s.Preselect.empty()) {
    AskPreselect(wnd, false);
    // Wine's first browser of a process fills its tree only once its loop
    // runs, and drops a selection asked for before: ask again then, and
    // while it has none.
    AskPreselect(wnd, true);
    SetTimer(wnd, PreselectTimerId, 50, nullptr);
  }
}

// The folder's path below the root ("Apps\Foo"); empty when it is not
// below it.
std::wstring FolderBelow(const std::wstring& root, const std::wstring& folder) {
  std::wstring r = base::IncludeTrailingPathDelimiter(root);
  if (folder.size() <= r.size() || !base::SameText(folder.substr(0, r.size()), r)) return {};
  return base::ExcludeTrailingPathDelimiter(folder.substr(r.size()));
}

// The folder as an item list that begins with the root's own: Wine's first
// rooted browser of a process finds a folder parsed apart from its root in
// no branch of the tree.
PIDLIST_ABSOLUTE ListBelowRoot(PIDLIST_ABSOLUTE rootList, const std::wstring& rest) {
  if (rest.empty()) return nullptr;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  IShellFolder* rootFolder = nullptr;
  HRESULT hr =
      desktop->BindToObject(rootList, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&rootFolder));
  desktop->Release();
  if (FAILED(hr)) return nullptr;
  PIDLIST_RELATIVE below = nullptr;
  std::wstring name = rest;
  hr = rootFolder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &below, nullptr);
  rootFolder->Release();
  if (FAILED(hr)) return nullptr;
  PIDLIST_ABSOLUTE list = ILCombine(rootList, below);
  CoTaskMemFree(below);
  return list;
}

BOOL CALLBACK CollectEnabledWindow(HWND wnd, LPARAM l) {
  try {
    if (IsWindowVisible(wnd) && IsWindowEnabled(wnd)) reinterpret_cast<std::vector<HWND>*>(l)->push_back(wnd);
  } catch (...) {
    ui::Application.HandleException();
    return FALSE;
  }
  return TRUE;
}

// The program's windows stay disabled while the browser is open, and come
// back enabled whatever happens.
class TDisabledThreadWindows {
 public:
  TDisabledThreadWindows() {
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&windows_));
    for (HWND w : windows_) EnableWindow(w, FALSE);
  }
  ~TDisabledThreadWindows() {
    for (HWND w : windows_)
      if (IsWindow(w)) EnableWindow(w, TRUE);
  }

 private:
  std::vector<HWND> windows_;
};

}  // namespace

bool SelectFolder(HWND owner, const std::wstring& caption, const std::wstring& root, bool relativeAllowed,
                  bool& relative, std::wstring& folder) {
  FolderBrowser = TFolderBrowserState{};
  FolderBrowser.Owner = owner;
  FolderBrowser.Relative = relative;
  FolderBrowser.RelativeDisabled = !relativeAllowed;
  FolderBrowser.Preselect = base::DirectoryExists(folder) ? folder : std::wstring();
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  PIDLIST_ABSOLUTE rootList = nullptr;
  if (!root.empty()) SHParseDisplayName(root.c_str(), nullptr, &rootList, 0, nullptr);
  if (rootList) {
    FolderBrowser.PreselectBelowRoot = FolderBelow(root, FolderBrowser.Preselect);
    FolderBrowser.PreselectList = ListBelowRoot(rootList, FolderBrowser.PreselectBelowRoot);
  }
  ui::TFolderBrowseParams params;
  params.Owner = owner;
  params.Caption = caption;
  params.Root = rootList;
  params.OnInitialized = FolderBrowserInitialized;
  params.OnSelChanged = [](HWND browser) {
    if (FolderBrowser.Owner) CenterWindowOver(FolderBrowser.Owner, browser);
  };
  std::wstring path;
  bool ok = false;
  {
    TDisabledThreadWindows disabled;
    UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    ok = ui::BrowseForFolder(params, path);
    SetErrorMode(errorMode);
  }
  if (rootList) CoTaskMemFree(rootList);
  if (FolderBrowser.PreselectList) CoTaskMemFree(FolderBrowser.PreselectList);
  if (SUCCEEDED(com)) CoUninitialize();
  bool rel = FolderBrowser.Relative;
  FolderBrowser = TFolderBrowserState{};
  if (!ok) return false;
  folder = path;
  relative = rel;
  return true;
}

// ---- pickers

namespace {

template <class TDialog>
std::wstring PickedFile(const std::wstring& root, const std::wstring& folder, const TDialog& dialog) {
  return PickedFilePath(root, folder, dialog.Settings.FileName, dialog.IsRelFilePath);
}

}  // namespace

bool EditCommandLine(const std::wstring& root, const std::wstring& folder, std::wstring& commandLine) {
  TEditedCommand command = SplitEditedCommand(commandLine);
  TMyCmdDialog dialog;
  dialog.Settings.Title = L"Открыть файл программы";
  dialog.Settings.Filter =
      L"Исполняемые файлы (*.exe; *.com)|*.exe;*.com|Коммандные файлы (*.cmd; *.bat)|*.cmd;*.bat|"
      L"Все файлы (*.*)|*.*";
  dialog.Settings.NoValidate = true;
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, command.StartValue);
  dialog.Settings.FileName = command.Program;
  dialog.CmdParam = command.Params;
  dialog.CmdPrefix = command.Prefix;
  dialog.IsRelFilePath = PickerStartsRelative(command.StartValue);
  dialog.ShowParamBox = true;
  if (!dialog.Execute(DialogOwner())) return false;
  std::wstring file = dialog.Settings.Kept ? command.Program : PickedFile(root, folder, dialog);
  commandLine = RebuildCommandLine(dialog.CmdPrefix, file, dialog.CmdParam);
  return true;
}

bool SelectRegFile(const std::wstring& root, const std::wstring& folder, std::wstring& file) {
  TMyCmdDialog dialog;
  dialog.Settings.Title = L"Открыть файл реестра";
  dialog.Settings.Filter = L"Файлы реестра (*.reg)|*.reg|Все файлы (*.*)|*.*";
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, file);
  dialog.Settings.FileName = file;
  dialog.IsRelFilePath = PickerStartsRelative(file);
  dialog.ShowParamBox = false;
  if (!dialog.Execute(DialogOwner())) return false;
  if (!dialog.Settings.Kept) file = PickedFile(root, folder, dialog);
  return true;
}

bool SelectFile(const std::wstring& root, const std::wstring& folder, std::wstring& value, bool showParams,
                const std::wstring& title, const std::wstring& filter) {
  std::wstring file, params;
  SplitFileValue(value, file, params);
  TMyCmdDialog dialog;
  dialog.Settings.Title = title;
  dialog.Settings.Filter = filter;
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, file);
  dialog.Settings.FileName = file;
  dialog.CmdParam = params;
  dialog.IsRelFilePath = PickerStartsRelative(file);
  dialog.ShowParamBox = showParams;
  if (!dialog.Execute(DialogOwner())) return false;
  if (dialog.Settings.Kept && !showParams) return true;
  std::wstring chosen = dialog.Settings.Kept ? file : PickedFile(root, folder, dialog);
  value = showParams ? JoinFileValue(chosen, dialog.CmdParam) : chosen;
  return true;
}

bool SelectPictureFile(const std::wstring& root, const std::wstring& folder, std::wstring& file) {
  TMyOpenPictureDialog dialog;
  dialog.Settings.Title = L"Открыть файл изображения";
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, file);
  dialog.Settings.FileName = file;
  dialog.IsRelFilePath = PickerStartsRelative(file);
  if (!dialog.Execute(DialogOwner())) return false;
  if (!dialog.Settings.Kept) file = PickedFile(root, folder, dialog);
  return true;
}

// ---- previews

namespace {

RECT OwnerRect(HWND owner) {
  RECT r{};
  if (owner && GetWindowRect(owner, &r)) return r;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

void CenterFormOver(ui::TForm& form, const RECT& owner) {
  form.SetBounds(owner.left + (RectWidth(owner) - form.Width()) / 2,
                 owner.top + (RectHeight(owner) - form.Height()) / 2, form.Width(), form.Height());
}

void RunEditorPreview(TRichViewFm& form) {
  form.Animate = true;
  PreviewShowing = true;
  form.ShowPopup();
  InstallDelay(150);
  PreviewShowing = false;
}

}  // namespace

namespace quenby {

void ShowShotPreview(HWND owner, const std::wstring& fileName, const std::wstring& caption) {
  if (!base::FileExists(fileName)) return;
  auto shot = std::make_unique<TCoolImage>();
  shot->SetCenter(true);
  shot->SetProportional(true);
  shot->SetStretch(stReduce);
  shot->SetTransparent(true);
  if (!shot->Picture().LoadFromFile(fileName)) return;
  RECT area = OwnerRect(owner);
  TRichViewFm form;
  form.PopupParent = owner;
  form.SetBorderStyle(ui::bsToolWindow);
  form.SetBorderWidth(0);
  form.SetBounds(0, 0, RectWidth(area) / 6 * 4, RectHeight(area) / 6 * 4);
  form.SetCaption(caption);
  form.OkBt->Hide();
  form.HandleNeeded();
  int w = shot->Picture().Width(), h = shot->Picture().Height();
  if (w > form.ClientWidth() || h > form.ClientHeight())
    FitPictureSize(w, h, form.ClientWidth(), form.ClientHeight());
  form.SetInnerClientSize(w, h);
  form.ShotView = std::move(shot);
  form.ShotView->SetParent(&form);
  form.ShotView->SetAlign(ui::alClient);
  form.ShotView->OnClick = [&form] { form.OkBtClick(); };
  form.FTransparent = true;
  CenterFormOver(form, area);
  RunEditorPreview(form);
}

void ShowNfoPreview(HWND owner, const std::wstring& fileName, const std::wstring& caption) {
  if (!base::FileExists(fileName)) return;
  RECT area = OwnerRect(owner);
  TRichViewFm form;
  form.PopupParent = owner;
  form.SetBorderStyle(ui::bsToolWindow);
  form.SetBorderWidth(0);
  form.SetBounds(0, 0, RectWidth(area) / 6 * 4, RectHeight(area) / 6 * 4);
  form.SetCaption(caption);
  form.HandleNeeded();
  form.OkBt->Hide();
  form.CreateTextView(fileName);
  form.RichViev->SetAlign(ui::alClient);
  form.FTransparent = false;
  CenterFormOver(form, area);
  RunEditorPreview(form);
}

}  // namespace quenby

void PreviewPictureFile(HWND owner, const std::wstring&, const std::wstring& folder,
                        const std::wstring& value) {
  if (value.empty()) return;
  std::wstring path = PreviewPicturePath(folder, value);
  if (!path.empty()) quenby::ShowShotPreview(owner, path, value);
}

void ViewTextFile(HWND owner, const std::wstring&, const std::wstring& folder, const std::wstring& value) {
  std::wstring path = PreviewTextPath(folder, value);
  if (!path.empty()) quenby::ShowNfoPreview(owner, path, value);
}
