#pragma once
// The program tree and the preset list as the installer's windows show them:
// rows drawn by us, a row split into zones that react differently to the
// mouse (check picture, group folder or program icon, information marker,
// caption), the hints per zone, and the buttons that select all, none or the
// defaults. The main window and the configuration wizard each hold one.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/CoolCheckListBox.h"
#include "controls/CoolTreeView.h"
#include "engine/InstallProc.h"
#include "engine/SkinFonts.h"
#include "engine/SoftwareTree.h"
#include "ui/Font.h"
#include "ui/ImageList.h"
#include "ui/Timer.h"

namespace installer {

// The parts of a row from left to right.
enum class TTreeZone { None, Check, FirstIcon, SecondIcon, Caption };

// Where a row's pictures stand: the row's left edge, the indent of the row
// (the tree's indent for programs, 0 for groups), the width of a state
// picture and of a node picture.
struct TRowGeometry {
  int Left = 0;
  int Indent = 0;
  int StateWidth = 0;
  int ImageWidth = 0;
};

// The zone of a row at x; a group row has no second icon.
TTreeZone RowZoneAt(int x, const TRowGeometry& row, bool program);
// 1 clear, 2 selected, 3 partly selected; 3 more for a fixed node.
int NodeStateIndex(int selected, bool fixed);
// 0 closed, 1 open, 2 blocked (in both states).
int GroupImageIndex(bool expanded, bool blocked);
// The information marker beside a program's icon.
int NfoMarkerIndex(bool hasNfo);

// The hint of one zone: its body (the heading is the node's name) and
// whether the zone shows the hand cursor. Exists is false for a zone without
// a hint (a group's second icon, the space beside the rows).
struct TZoneHint {
  bool Exists = false;
  std::wstring Body;
  bool Hand = false;
};
// nodeHint is BuildNodeHint of the row's node; the preview switches are the
// skin's NoShotPreview and NoNfoPreview.
TZoneHint ZoneHint(TTreeZone zone, const TInstallGroup* group, const TInstallItem* item,
                   const std::wstring& nodeHint);
// Heading and body as the hint window splits them.
std::wstring TreeHintText(const std::wstring& heading, const std::wstring& body);

// Flips the selection of the node's program or group and refreshes the state
// pictures of its group. A fixed program or group stays as it is.
void ToggleTreeNode(TSoftwareTree& tree, HTREEITEM node);

// What a window hands the tree: its controls and image lists, the fonts, and
// the few things the window does around a change.
struct TSelectTreeParts {
  controls::TCoolTreeView* Tree = nullptr;            // not owned
  controls::TCoolCheckListBox* PresetList = nullptr;  // not owned; none when the window has none
  ui::TImageList* Images = nullptr;        // groups' folders and markers, then the icons; not owned
  ui::TImageList* StateImages = nullptr;   // the check pictures; not owned
  ui::TControl* PreviewOver = nullptr;     // the previews are centred over it (the tree when none)
  const TFontParam* GroupFont = nullptr;   // none: the tree's font, bold; not owned
  const TFontParam* ItemFont = nullptr;    // none: the tree's font; not owned
  bool ClickSound = true;                  // a click on a check picture plays the skin's CLICK sound
  bool ZoneHints = true;                   // the hint follows the zone; else the node's hint only
  std::function<void()> StopCountdown;     // the auto-start countdown, where there is one
  std::function<void()> SelectionChanged;  // after every change of the selection by the user
};

class TSelectTree {
 public:
  explicit TSelectTree(const TSelectTreeParts& parts);
  TSelectTree(const TSelectTree&) = delete;
  TSelectTree& operator=(const TSelectTree&) = delete;
  ~TSelectTree();

  // Image lists and auto-expansion on the tree; the fonts again after a
  // skin change. Call once the skin's values are read.
  void Setup();
  // The preset list from PresetList, each line with its preset number; the
  // preset of that number is chosen, the first one when it does not exist.
  void FillPresets(int wanted);
  // The tree from the model: visible groups and programs, state pictures,
  // the groups that ask for it expanded, scrolled to its left edge.
  void Fill();

  TSoftwareTree& Nodes() { return nodes_; }
  controls::TCoolTreeView& Tree() { return *parts_.Tree; }
  // The zone under a client point of the tree, and the node there.
  TTreeZone ZoneAt(POINT client, HTREEITEM* node) const;
  // In the tree's scrolled coordinates, as the rows stand now.
  TRowGeometry RowGeometry(HTREEITEM node) const;
  // A row rectangle of the tree in scrolled coordinates, as wide as the
  // widest row, so that what scrolls into view is what a whole drawing shows.
  RECT ScrolledRow(HTREEITEM node, const RECT& row) const;
  // The hint the tree shows now.
  const std::wstring& CurrentHint() const { return parts_.Tree->Hint; }

  void ToggleTreeNode(HTREEITEM node);
  void SelectProgTreeClick();
  bool SelectProgTreeExpanding(HTREEITEM node);   // false refuses
  bool SelectProgTreeCollapsing(HTREEITEM node);  // false refuses
  void SelectProgTreeExpanded(HTREEITEM node);
  void SelectProgTreeCollapsed(HTREEITEM node);
  void SelectProgTreeMouseMove(int x, int y);
  void SelectProgTreeKeyPress(wchar_t& key);
  LRESULT SelectProgTreeAdvancedCustomDraw(NMTVCUSTOMDRAW& cd);
  void SelectProgTreeAdvancedCustomDrawItem(NMTVCUSTOMDRAW& cd);

  // Tag 1 every program, 2 none, 3 the defaults.
  void CheckAllBtClick(int tag);
  void ExpandBtClick();
  void CollapseBtClick();
  void PresetCheckListClickCheck();
  void PresetCheckListClick();

 private:
  void Wire();
  void StopCountdown();
  void Changed();
  POINT CursorInTree() const;
  TTreeZone ZoneUnderCursor(HTREEITEM* node) const;
  void ScrollLeft();
  // Expands or collapses for a button or a folder icon (a blocked group
  // never collapses); the folder picture follows, since the tree reports
  // nothing of what a message does to it.
  void SetExpanded(HTREEITEM node, bool expand, bool withChildren);
  void RefreshFolderImage(HTREEITEM node);
  void FinishIconToggle();
  void ShowPreview(const TInstallItem& item, TTreeZone zone);
  void SetTreeCursor(bool hand);
  void ReplaceHint(const std::wstring& text, int x, int y);
  void DrawRow(HDC dc, HTREEITEM node, const RECT& row);
  void PadCaptions();
  void MakeFonts();

  TSelectTreeParts parts_;
  TSoftwareTree nodes_;
  ui::TFont groupFont_, itemFont_;
  bool handCursor_ = false;
  // A folder icon's click: the group and what it becomes, then the toggle.
  PInstallGroup iconGroup_ = nullptr;  // not owned
  bool iconExpand_ = false;
  ui::TTimer iconTimer_;
  // One of our own expansions or collapses is under way; the mouse has no say.
  bool ownChange_ = false;
};

}  // namespace installer
