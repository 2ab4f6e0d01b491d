// The least a window program does before its first page shows: start_bench
// times it the way it times Zelvar.exe, as the part of every figure that is
// Wine's own. A borderless window of the installer's class and size with a
// "Next" button; nothing read, no library beyond the window system's.
// With "/tree:N" the window holds a tree with check boxes of N rows, groups
// of a hundred programs each, filled the plain way: what the tree control
// itself costs for a set's rows.
#include <windows.h>
// commctrl.h needs the Windows types first.
#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

LRESULT CALLBACK BareWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(wnd, msg, w, l);
}

HTREEITEM AddRow(HWND tree, HTREEITEM parent, const std::wstring& text) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT;
  ins.item.pszText = const_cast<wchar_t*>(text.c_str());
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Loaded only for the tree, so that the bare window stays bare.
bool MakeTree(HWND main, HINSTANCE instance, int rows) {
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  using TInit = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto init =
      comctl
          ? reinterpret_cast<TInit>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")))
          : nullptr;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES};
  if (!init || !init(&icc)) return false;
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_CHECKBOXES | TVS_HASBUTTONS |
                                  TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              10, 10, 480, 540, main, nullptr, instance, nullptr);
  if (!tree) return false;
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  const int groupCount = rows / 101 > 10 ? rows / 101 : 10;
  std::vector<HTREEITEM> groups;
  for (int g = 1; g <= groupCount; ++g)
    groups.push_back(AddRow(tree, TVI_ROOT, L"Group " + std::to_wstring(g)));
  // Program n belongs to group n modulo the groups, as the set lists them.
  for (int n = 1; n <= rows - groupCount; ++n)
    AddRow(tree, groups[(n - 1) % groupCount], L"Program " + std::to_wstring(n) + L" 1.0");
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  return true;
}

int TreeRows(PWSTR args) {
  const wchar_t* at = args ? std::wcsstr(args, L"/tree:") : nullptr;
  return at ? _wtoi(at + 6) : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"ZelvarForm";
  if (!RegisterClassW(&wc)) return 1;
  HWND main = CreateWindowExW(0, wc.lpszClassName, L"Bare window", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                              instance, nullptr);
  if (!main) return 1;
  CreateWindowExW(0, L"BUTTON", L"Next >", WS_CHILD | WS_VISIBLE, 700, 560, 90, 28, main, nullptr, instance,
                  nullptr);
  if (int rows = TreeRows(args); rows > 0 && !MakeTree(main, instance, rows)) return 1;
  ShowWindow(main, SW_SHOW);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}
