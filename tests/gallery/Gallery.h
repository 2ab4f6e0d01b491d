#pragma once
// The control gallery: one window with every skinned control in its main
// states, in three columns, for screenshots and the paint check.
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/WinControl.h"

struct TGalleryControl {
  std::wstring Name;
  ui::TControl* Control;  // not owned
};

// Each builder fills its column (a panel of about 400x760 pixels) with its
// controls, which live as long as the program, and lists each one in made.
void BuildButtonSection(ui::TWinControl* parent, std::vector<TGalleryControl>& made);
void BuildPictureSection(ui::TWinControl* parent, std::vector<TGalleryControl>& made);
void BuildListSection(ui::TWinControl* parent, std::vector<TGalleryControl>& made);

// A file of the default skin in the source tree.
std::wstring GallerySkinFile(const std::wstring& name);
