#pragma once
// The model operations only the editor needs: default names for new groups
// and programs, program numbers, placing and deleting programs, the dense
// renumbering before every save, and the icons of a file for the icon picker.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/InstallProc.h"

namespace editor {

// "Новая группа N" with the smallest N from 1 that no group carries exactly.
std::wstring MakeNewGroupName();
// "Новая программа N" with the smallest N from 1 that no program of the group
// carries as its caption; empty without a group.
std::wstring MakeNewItemName(PInstallGroup group);
// The highest Number of all programs plus 1; 0 for a model without programs.
int NextItemNumber();
// The Number now carried by the program whose OldNumber is oldNumber: the
// first such program of a group, a later group's winning over an earlier one.
std::optional<int> FindNewNumber(int oldNumber);
// Numbers 0, 1, 2, ... over all programs in group and list order, each
// program's Group set to its group's name, and Depends, DependsOr and Exclude
// remapped to the new numbers (entries of programs that are gone dropped).
void RenumberItems();
// Puts the item directly after reference (at the end when reference is not in
// the group) and returns the group's item count; 0, leaving the item with the
// caller, when the group or the item is missing.
int InsertItemToGroup(PInstallGroup group, PInstallItem reference, std::unique_ptr<TInstallItem>&& item);
// Removes the program from its group and frees it (a program in no group
// is freed alone: the caller hands it over). When no other program
// carries its number any more, the number leaves every program's Depends,
// DependsOr and Exclude too: a new program may be given the same number
// before the next save, and must not inherit the references.
void DeleteInstallItem(PInstallItem item);
// Deletes the group with all its programs, each as DeleteInstallItem deletes
// one, so that no number of theirs stays in another program's links.
void DeleteInstallGroup(PInstallGroup group);
// Replaces the content of each given list with all icons of the file and
// returns how many the file holds, counted as the installer counts them when
// it takes an icon by number (an .ico file is one icon, however many sizes
// it holds; a module holds one per icon resource); 0, the lists unchanged, when the file is
// missing, holds no icon, or no list is given.
int LoadIconsFromFile(const std::wstring& fileName, HIMAGELIST smallIcons, HIMAGELIST largeIcons);

}  // namespace editor
