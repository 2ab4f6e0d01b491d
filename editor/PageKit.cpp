/*
 * Lays out the labels, edits and side buttons of a page and runs the file and folder dialogs
 * behind them. A pick starts from the field's text resolved to a full path, and a result below the
 * root can be shortened again before it goes back into the field. Callers reach the dialogs
 * through the shared table of PagePickers, whose entries can be replaced. A cancelled dialog
 * leaves the text untouched.
 */
#include "editor/PageKit.h"

#include <windows.h>
// commdlg.h and shlobj.h need the types of windows.h.
#include <commdlg.h>
#include <shlobj.h>

#include "base/Files.h"
#include "base/Str.h"
#include "editor/SpecDlg.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"

ui::TLabel& TPageLabels::Add(ui::TWinControl* parent, const std::wstring& caption, int x, int y) {
  auto l = std::make_unique<ui::TLabel>();
  l->SetCaption(caption);
  l->SetBounds(x, y, 10, 13);
  l->SetAutoSize(true);
  l->SetParent(parent);
  labels_.push_back(std::move(l));
  // The label lives on the heap, so this reference stays valid when the vector grows.
  return *labels_.back();
}

void PlaceSideButton(ui::TButton& bt, ui::TWinControl* parent, const wchar_t* caption, int x, int y) {
  bt.SetCaption(caption);
  bt.SetBounds(x, y, 23, 21);
  bt.SetParent(parent);
}

int PlaceEditRow(TPageLabels& labels, TPageBox& box, const std::wstring& label, ui::TEdit& edit, int x, int y,
                 int width, ui::TButton* browse, ui::TButton* view, int rightMargin) {
  const int kSide = 25;  // a side button and its gap
  labels.Add(&box, label, x, y);
  edit.SetBounds(x, y + 15, width, 21);
  edit.SetParent(&box);
  // With a margin of 8 and both buttons, the view button keeps 8 from the edge, the browse button
  // 33 and the edit 60. The buttons' left of 0 is provisional until the box aligns its controls.
  int right = rightMargin;
  if (view) {
    PlaceSideButton(*view, &box, L"?", 0, y + 15);
    box.KeepRight(view, right);
    right += kSide;
  }
  if (browse) {
    PlaceSideButton(*browse, &box, L"...", 0, y + 15);
    box.KeepRight(browse, right);
    right += kSide;
  }
  box.Stretch(&edit, right + 2);
  return y + 42;
}

namespace {

std::wstring WithSlash(std::wstring dir) {
  // An empty folder stays empty, so that joining it to a name adds no leading backslash.
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  return dir;
}

}  // namespace

std::wstring ResolvePagePath(const std::wstring& root, const std::wstring& folder, const std::wstring& text) {
  std::wstring file = ExpandEnvStr(text);
  if (file.empty() || IsAbsolutePath(file)) return file;
  std::wstring dir = ExpandEnvStr(folder);
  // Root C:\P, folder App and text a.ico give C:\P\App\a.ico.
  if (!IsAbsolutePath(dir)) dir = WithSlash(root) + dir;
  return WithSlash(dir) + file;
}

std::wstring PathBelowRoot(const std::wstring& root, const std::wstring& path) {
  std::wstring r = WithSlash(root);
  // The closing backslash in r keeps the root C:\Proj from matching C:\Project\a.txt.
  if (r.size() > 1 && path.size() >= r.size() && base::SameText(path.substr(0, r.size()), r))
    return path.substr(r.size());
  return path;
}

namespace {

// "description|pattern|..." as the dialog wants it: pairs ended by NULs.
std::wstring DialogFilter(const std::wstring& bars) {
  std::wstring out = bars;
  for (wchar_t& ch : out)
    if (ch == L'|') ch = L'\0';
  // The first NUL ends the last pattern, the second ends the whole list.
  out += L'\0';
  out += L'\0';
  return out;
}

bool CommonFileDialog(ui::TWinControl* owner, const TFilePick& pick, std::wstring& text) {
  std::wstring current = text;
  std::wstring params;
  if (pick.Parameters) {
    // A command line: the file is the first token, the rest its parameters.
    std::wstring t = base::Trim(text);
    // A quoted file ends at its closing quote, any other at the first space. "C:\My App\a.exe" /s
    // splits into C:\My App\a.exe and the parameters with their leading space, which is why they
    // are later joined without a separator.
    size_t end = t.starts_with(L'"') ? t.find(L'"', 1) : t.find(L' ');
    if (end != std::wstring::npos) {
      params = t.substr(end + (t.starts_with(L'"') ? 1 : 0));
      current = t.substr(t.starts_with(L'"') ? 1 : 0, end - (t.starts_with(L'"') ? 1 : 0));
    }
  }
  std::wstring start = ResolvePagePath(pick.Root, pick.Folder, current);
  std::vector<wchar_t> buf(MAX_PATH * 4, L'\0');
  std::wstring name = base::ExtractFileName(start);
  // The dialog reads its initial name from this buffer and writes the chosen path into it; the
  // last element stays NUL.
  std::copy(name.begin(), name.begin() + std::min(name.size(), buf.size() - 1), buf.begin());
  std::wstring dir = start.empty() ? ExpandEnvStr(pick.Root) : base::ExtractFileDir(start);
  std::wstring filter = DialogFilter(pick.Filter);
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner ? owner->Handle() : nullptr;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buf.data();
  ofn.nMaxFile = static_cast<DWORD>(buf.size());
  ofn.lpstrInitialDir = dir.c_str();
  ofn.lpstrTitle = pick.Title.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return false;
  std::wstring chosen = PathBelowRoot(pick.Root, buf.data());
  // The quotes let a later pick find where a file name with spaces ends.
  if (chosen.find(L' ') != std::wstring::npos && pick.Parameters) chosen = L"\"" + chosen + L"\"";
  text = chosen + params;
  return true;
}

int CALLBACK BrowseStart(HWND wnd, UINT msg, LPARAM, LPARAM data) {
  // The selection can be set only once the dialog exists; TRUE says that data is a path string,
  // not an item list.
  if (msg == BFFM_INITIALIZED && data) SendMessageW(wnd, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

bool CommonFolderDialog(ui::TWinControl* owner, const TFolderPick& pick, std::wstring& text) {
  std::wstring start = ExpandEnvStr(text);
  // Decided before start is completed below, since afterwards the field's own form can no longer
  // be told.
  bool relative = !pick.AbsoluteResult && !IsAbsolutePath(start);
  if (!IsAbsolutePath(start)) start = WithSlash(SourceOverrideFolder) + start;
  BROWSEINFOW bi = {};
  bi.hwndOwner = owner ? owner->Handle() : nullptr;
  bi.lpszTitle = pick.Caption.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  bi.lpfn = BrowseStart;
  bi.lParam = reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
  if (!chosen) return false;
  wchar_t path[MAX_PATH] = {};
  bool ok = SHGetPathFromIDListW(chosen, path) != FALSE;
  // The item list belongs to the caller, so it is freed before the failure return.
  CoTaskMemFree(chosen);
  if (!ok) return false;
  std::wstring below = PathBelowRoot(SourceOverrideFolder, path);
  // An unchanged path was not below the root and is stored in full; a shortened one gets a closing
  // backslash.
  text = relative && below != path ? WithSlash(below) : std::wstring(path);
  return true;
}

// The editor's own previews: the installer's viewer takes its button and
// hints from a skin, which the editor has not got.
void ShowFile(ui::TWinControl* over, const std::wstring& file, bool picture) {
  HWND owner = GetAncestor(over->Handle(), GA_ROOT);
  if (picture)
    quenby::ShowShotPreview(owner, file, base::ExtractFileName(file));
  else
    quenby::ShowNfoPreview(owner, file, base::ExtractFileName(file));
}

}  // namespace

TPagePickers& PagePickers() {
  // SelectFile and EditCommand share one function, where pick.Parameters decides whether the text
  // is split as a command line.
  static TPagePickers pickers{CommonFileDialog, CommonFolderDialog, CommonFileDialog, ShowFile};
  return pickers;
}

bool PickFolderField(ui::TWinControl* owner, const std::wstring& caption, bool rootedAtProject,
                     std::wstring& text) {
  TFolderPick pick{caption, rootedAtProject, false};
  // An emptied entry answers false here, where calling it would throw.
  return PagePickers().SelectFolder && PagePickers().SelectFolder(owner, pick, text);
}
