#pragma once
// The program tree: groups at the top, their programs below, over a standard
// tree view control (the installer's skinned tree and the editor's tree are
// both one). Nodes carry their group or item as node data; groups and items
// keep their node in INode. Also the hints, the selection summary and the
// counters that the windows and the install run use.
#include <windows.h>
// commctrl.h needs the Windows types first.
#include <commctrl.h>

#include <string>

#include "base/StringList.h"
#include "engine/InstallProc.h"

// A tree view window as the program tree uses it. Does not own the window.
class TSoftwareTree {
 public:
  explicit TSoftwareTree(HWND wnd = nullptr) : wnd_(wnd) {}
  HWND Handle() const { return wnd_; }

  void Clear();
  HTREEITEM AddNode(HTREEITEM parent, const std::wstring& text, int image, int stateImage, void* data);
  int Count() const;

  HTREEITEM FirstNode() const;
  HTREEITEM NextNode(HTREEITEM node) const;  // tree order: depth first
  HTREEITEM Parent(HTREEITEM node) const;
  HTREEITEM FirstChild(HTREEITEM node) const;
  HTREEITEM NextSibling(HTREEITEM node) const;
  int Level(HTREEITEM node) const;  // 0 for a top-level node

  void* Data(HTREEITEM node) const;
  PInstallGroup GroupOf(HTREEITEM node) const;  // null unless a group node
  PInstallItem ItemOf(HTREEITEM node) const;    // null unless a program node
  // The node's text without the padding that SetTextPadding added.
  std::wstring Text(HTREEITEM node) const;
  // The text followed by count no-break blanks: a window that draws its rows
  // wider than the tree measures them widens the tree's measure so.
  void SetTextPadding(HTREEITEM node, int count);
  int Image(HTREEITEM node) const;
  int SelectedImage(HTREEITEM node) const;
  void SetImages(HTREEITEM node, int image);  // image and selected image
  int StateImage(HTREEITEM node) const;       // 1-based index, 0 none
  void SetStateImage(HTREEITEM node, int index);

  bool Expanded(HTREEITEM node) const;
  void Expand(HTREEITEM node, bool withChildren);
  void Collapse(HTREEITEM node);
  void Select(HTREEITEM node);
  HTREEITEM Selected() const;
  void MakeVisible(HTREEITEM node);
  HTREEITEM TopNode() const;  // first visible row

 private:
  HWND wnd_;  // not owned
};

// Set while ExpandTreeGroups expands nodes; the trees' expanding handlers
// let it through.
extern bool ExpandingTree;
void ResetSoftwareTreeState();

// Rebuilds the tree from the model; it then holds the nodes in INode.
void FillSoftwareTree(TSoftwareTree& tree, bool onlyVisibleGroups, bool onlyVisibleItems);
void ExpandTreeGroups(TSoftwareTree& tree);
void UpdateNodeStateImage(TSoftwareTree& tree, HTREEITEM node);
void UpdateTreeStateImages(TSoftwareTree& tree);
// Refreshes the item's group in the tree last filled: its items' and its own
// state images, its Selected and St3Checked. Nothing without a node.
void UpdateGroupStateImages(PInstallItem item);
// The tree last filled (the one whose nodes the model holds); null when none.
HWND FilledSoftwareTree();

int ItemStateImage(const TInstallItem& item);
int GroupStateImage(const TInstallGroup& group);

std::wstring BuildNodeHint(const TSoftwareTree& tree, HTREEITEM node);
std::wstring BuildItemHint(const TInstallItem& item);
std::wstring DependsText(const TInstallItem& item);
std::wstring DependsOrText(const TInstallItem& item);
std::wstring ExcludeText(const TInstallItem& item);
std::wstring GetItemCaption(int number);
// Breaks the text into lines of about width characters at "|" marks
// (blanks become the breaks where they can), then turns "|" into line breaks.
std::wstring WrapHintText(std::wstring text, int width);

void ListSelectedItems(base::TStringList& lines);
int SelectedItemCount();
int SelectedGroupCount();
int GroupSelectedCount(const TInstallGroup& group);
int GroupInstalledCount(const TInstallGroup& group);
int CompletedGroupCount();
int VisibleGroupCount();
int VisibleItemCount();
bool AnyItemHasNfo();
bool AnyItemHasShot();
bool ItemHasWork(const TInstallItem& item);
bool GroupHasWork(const TInstallGroup& group);
