#include "editor/SpecDlg.h"

#include <commctrl.h>
#include <shlobj.h>

#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "editor/SpecDlgShared.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"

namespace editor {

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
  RECT tree = dialog_kit::ChildRect(browser, s.Tree), title = dialog_kit::ChildRect(browser, s.Title);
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

}  // namespace editor
