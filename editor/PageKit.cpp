#include "editor/PageKit.h"

#include <windows.h>

#include "base/Files.h"
#include "base/Str.h"
#include "editor/PathPickers.h"
#include "editor/SpecDlg.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"

namespace editor {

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

std::wstring ResolvePagePath(const std::wstring& root, const std::wstring& folder, const std::wstring& text) {
  std::wstring file = ExpandEnvStr(text);
  if (file.empty() || IsAbsolutePath(file)) return file;
  std::wstring dir = ExpandEnvStr(folder);
  if (!IsAbsolutePath(dir)) dir = base::WithSlash(root) + dir;
  return base::WithSlash(dir) + file;
}

namespace {

bool SelectPageFile(ui::TWinControl*, const TFilePick& pick, std::wstring& text) {
  switch (pick.Kind) {
    case TFilePickKind::Registry:
      return SelectRegFile(pick.Root, pick.Folder, text);
    case TFilePickKind::Picture:
      return SelectPictureFile(pick.Root, pick.Folder, text);
    case TFilePickKind::File:
      break;
  }
  return SelectFile(pick.Root, pick.Folder, text, pick.Parameters, pick.Title, pick.Filter);
}

bool EditPageCommand(ui::TWinControl*, const TFilePick& pick, std::wstring& text) {
  return EditCommandLine(pick.Root, pick.Folder, text);
}

HWND PickerOwner(ui::TWinControl* owner) {
  return owner && owner->HandleAllocated() ? GetAncestor(owner->Handle(), GA_ROOT) : GetActiveWindow();
}

bool SelectPageFolder(ui::TWinControl* owner, const TFolderPick& pick, std::wstring& text) {
  std::wstring value = ExpandEnvStr(text);
  bool startRelative = !pick.AbsoluteResult && !IsAbsolutePath(value);
  std::wstring start = IsAbsolutePath(value) || pick.AbsoluteResult ? StripPathPrefix(value)
                                                                    : base::WithSlash(pick.Base) + value;
  bool relative = startRelative;
  std::wstring chosen = start;
  std::wstring tree = pick.RootedAtProject ? ExpandEnvStr(SourceOverrideFolder) : L"";
  if (!editor::SelectFolder(PickerOwner(owner), pick.Caption, tree, true, relative, chosen)) return false;
  if (pick.AbsoluteResult) relative = false;
  // Confirmed where it started: the value as written, variables and all.
  if (!text.empty() && KeepsWrittenValue(text, SamePath(start, chosen), startRelative, relative)) return true;
  std::wstring r = relative ? RelativeFilePath(base::WithSlash(pick.Base), chosen) : chosen;
  if (!relative || r == chosen) {
    text = chosen;
  } else {
    // The base itself: "." keeps a value that an empty one would not mean.
    text = (r.empty() ? L"." : r) + L"\\";
  }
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
  static TPagePickers pickers{SelectPageFile, SelectPageFolder, EditPageCommand, ShowFile};
  return pickers;
}

bool PickFolderField(ui::TWinControl* owner, const std::wstring& caption, bool rootedAtProject,
                     std::wstring& text, const std::wstring& base) {
  TFolderPick pick{caption, rootedAtProject, false, base};
  return PagePickers().SelectFolder && PagePickers().SelectFolder(owner, pick, text);
}

std::wstring FolderFieldBase() {
  return base::ExcludeTrailingPathDelimiter(PickerBaseFolder(SourceOverrideFolder, L""));
}

std::wstring ShotPickFolder(const std::wstring& shotFolder, const std::wstring& folder) {
  return shotFolder.empty() ? folder : ResolveCommonPath(shotFolder);
}

}  // namespace editor
