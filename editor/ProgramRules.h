#pragma once
// The programs page's rules apart from its controls: the state image a
// program node shows, new programs and copies, moving a program to another
// group, the file its icon comes from and the image slots an icon change may
// write into.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <memory>
#include <string>

#include "engine/InstallProc.h"

namespace editor {

// 1 + SelectDefault + 3 x Fixed + 6 x hidden: the strip's normal, fixed and
// hidden programs, each without and with default selection.
int ProgramStateImage(const TInstallItem& item);

// A program for the group as the Add button makes it: the first free
// caption, the default description, the next free number and the
// conditions of every computer. Its image slots are the caller's.
std::unique_ptr<TInstallItem> MakeNewProgram(PInstallGroup group);
// A copy as the Copy button makes it, in the source's group (not yet in its
// list): " {копия}" after the caption, every editable value but the links
// (no dependencies or exclusions, not run as a 64-bit process), the same
// icon images, and a number of its own, so that references never reach it
// in place of its source.
std::unique_ptr<TInstallItem> CopyProgram(const TInstallItem& source);

// Takes the program out of its group's list and appends it to the target
// group's; its Parent and Group follow. False when nothing moved.
bool MoveProgramToGroup(PInstallItem item, PInstallGroup target);

// The program's index in its group's list; -1 when it is in none.
int ProgramIndex(const TInstallItem& item);
// Moves the program within its group's list to index.
void MoveProgramInGroup(PInstallItem item, int index);

// The icon number as the edit holds it: a whole number, the default -1
// included; 0 when the text is none.
int IconNumberFromText(const std::wstring& text);

// The full path of the file the program's icon comes from: the icon file,
// or the common icon library when that is empty; an absolute one as it is
// (without its prefix), a relative one below the program's folder (itself
// below the root unless absolute) or the root.
std::wstring ItemIconPath(const std::wstring& root, const std::wstring& folder, const std::wstring& iconFile,
                          const std::wstring& commonIconLib);

// The built-in pictures at the front of the two image lists.
constexpr int BuiltInSmallImages = 4;
constexpr int BuiltInBigImages = 1;
// The program's small or big image slot is a built-in picture or is shown by
// another program too: an icon change must not write into it.
bool ItemImageSlotsShared(const TInstallItem& item);

// Appends a copy of the list's image and returns its index; -1 when there is
// no such image.
int AppendImageCopy(HIMAGELIST list, int index);

}  // namespace editor
