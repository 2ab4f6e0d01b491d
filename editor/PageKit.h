#pragma once
// What the editor's pages are built from: group boxes whose controls follow
// the box's width, captions kept by the page, and the pickers behind the
// pages' browse and view buttons.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"

namespace editor {

// Controls of a box that keep their distance to its right edge: stretched
// ones grow with the box, the others move with it.
template <class TBase>
class TStretchBox : public TBase {
 public:
  void Stretch(ui::TControl* c, int rightMargin) { rules_.push_back({c, rightMargin, true}); }
  void KeepRight(ui::TControl* c, int rightMargin) { rules_.push_back({c, rightMargin, false}); }

 protected:
  void AlignControls() override {
    TBase::AlignControls();
    int w = this->Width();
    for (const TRule& r : rules_) {
      if (r.Stretch)
        r.Control->SetWidth(std::max(20, w - r.Margin - r.Control->Left()));
      else
        r.Control->SetLeft(w - r.Margin - r.Control->Width());
    }
  }

 private:
  struct TRule {
    ui::TControl* Control;  // not owned: a child of the box
    int Margin;
    bool Stretch;
  };
  std::vector<TRule> rules_;
};

using TPageBox = TStretchBox<ui::TCollapsibleGroupBox>;
using TPlainPageBox = TStretchBox<ui::TGroupBox>;

// The captions of a page, which nothing else refers to.
class TPageLabels {
 public:
  ui::TLabel& Add(ui::TWinControl* parent, const std::wstring& caption, int x, int y);

 private:
  std::vector<std::unique_ptr<ui::TLabel>> labels_;
};

// A small button beside an edit: "..." picks, "?" views.
void PlaceSideButton(ui::TButton& bt, ui::TWinControl* parent, const wchar_t* caption, int x, int y);

// A caption with an edit below it at x, y, the edit stretched to the box's
// right edge less rightMargin and its side buttons (view "?" outermost, then
// browse "..."); answers the next row's top.
int PlaceEditRow(TPageLabels& labels, TPageBox& box, const std::wstring& label, ui::TEdit& edit, int x, int y,
                 int width, ui::TButton* browse, ui::TButton* view, int rightMargin);

// A file as the installer finds it: an absolute path (after the variables
// are expanded) as it is, a relative one below the program folder (when one
// is given, itself relative to the root unless absolute) below the root.
std::wstring ResolvePagePath(const std::wstring& root, const std::wstring& folder, const std::wstring& text);

// Which picker a file field uses.
enum class TFilePickKind { File, Registry, Picture };
struct TFilePick {
  std::wstring Root, Folder, Title, Filter;
  bool Parameters = false;  // the text may carry parameters after the file
  TFilePickKind Kind = TFilePickKind::File;
};
struct TFolderPick {
  std::wstring Caption;
  bool RootedAtProject = false;  // the tree shows only the project root's folders
  bool AbsoluteResult = false;   // the result is always a full path
  // The folder a relative value is read from and a relative result made
  // against: where the installer resolves this field.
  std::wstring Base;
};

// The pickers behind the pages' buttons. Each returns true with the new
// text when the author chose something; the pages start with the editor's
// pickers and previews, and a test may put its own in place.
struct TPagePickers {
  std::function<bool(ui::TWinControl* owner, const TFilePick& pick, std::wstring& text)> SelectFile;
  std::function<bool(ui::TWinControl* owner, const TFolderPick& pick, std::wstring& text)> SelectFolder;
  // A command line: its prefix, the file picked and its parameters.
  std::function<bool(ui::TWinControl* owner, const TFilePick& pick, std::wstring& text)> EditCommand;
  // Shows a text file or a picture over the control.
  std::function<void(ui::TWinControl* over, const std::wstring& file, bool picture)> ViewFile;
};
TPagePickers& PagePickers();

// The folder rule of the folder fields: a relative text is read below the
// base, and the chosen folder is made relative to it again while the
// browser's check box stays on. The base is the installer's root for the
// folders it resolves below it.
bool PickFolderField(ui::TWinControl* owner, const std::wstring& caption, bool rootedAtProject,
                     std::wstring& text, const std::wstring& base);
// The folder relative values of the folder fields are resolved against: the
// installer's root as the editor sees it (RootInstallDir, or the project
// root while that is empty).
std::wstring FolderFieldBase();

// The folder a screenshot picker resolves against, as the installer does:
// the common screenshot folder when one is set, else the program's folder.
std::wstring ShotPickFolder(const std::wstring& shotFolder, const std::wstring& folder);

}  // namespace editor
