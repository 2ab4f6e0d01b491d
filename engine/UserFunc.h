#pragma once
// What the windows need to show a program and to act for the user: its icons,
// screenshot and text file, the user buttons, links, the About texts and the
// elevated restart of the installer.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/GdiHandle.h"
#include "engine/InstallProc.h"

// The program tree's background colour: the item icons are drawn on it.
extern COLORREF TreeBackColor;

// Shows a text file in the modal viewer; set by the viewer's unit, so the
// engine needs no window code. Null: the file is not shown.
using TShowTextFileProc = void (*)(HWND owner, const std::wstring& fileName, const std::wstring& caption);
extern TShowTextFileProc ShowTextFileProc;
void ResetUserFuncState();

// The icons in the file as the shell counts them (an .ico file is one icon);
// 0 for a file without icons and for an icon file cut short.
UINT FileIconCount(const std::wstring& file);
base::TIconHandle ExtractFileIcon(const std::wstring& file, int index, bool small);
// While the sharing is on, programs whose icon is the same file and index
// (or the same image of the common library) get the same images of
// SmallImages and BigImages, made once; the program-tree reader turns it on
// for one reading.
void BeginIconSharing();
void EndIconSharing();
// With DeferBigIcons on and bigPending given, a program's big icon from its
// own icon file is left for ItemBigImage: the installer shows big icons one
// program at a time, and most programs of a set are never shown so.
void LoadItemIcons(const std::wstring& iconFile, const std::wstring& folder, int iconNumber, int& smallIndex,
                   int& bigIndex, bool* bigPending = nullptr);
extern bool DeferBigIcons;
// With DeferSmallIcons on as well, such a program's small icon gets its place
// in SmallImages at once and its picture from MakeSmallImage, which whatever
// draws the list's images calls first: the tree asks for the rows it shows.
extern bool DeferSmallIcons;
void MakeSmallImage(int index);
void ForgetPendingSmallIcons();
// The item's ImageIdBig, its big icon loaded first when that was left for
// later; programs sharing an icon file share the image.
int ItemBigImage(TInstallItem& item);
// The big icons loaded by ItemBigImage are gone from BigImages.
void ForgetLoadedBigIcons();
int LoadCommonIcons(const std::wstring& file, HIMAGELIST smallList, HIMAGELIST bigList);
// Every icon of the file in both sizes, as the shell gives them; an icon
// file's malformed images are skipped with a warning, never handed to the
// system. The number of icons (the vectors' size), 0 when none.
UINT ExtractFileIcons(const std::wstring& file, std::vector<base::TIconHandle>& large,
                      std::vector<base::TIconHandle>& small);
std::wstring ResolveShotFile(const std::wstring& folder, const std::wstring& image);
// A program's screenshot value below a given screenshot folder (empty: the
// program's folder); empty for an empty value.
std::wstring ResolveShotPath(const std::wstring& shotDir, const std::wstring& folder,
                             const std::wstring& image);
// The common screenshot value (CommonScreenShotImage): absolute, or below the
// screenshot folder; empty when there is neither.
std::wstring ResolveCommonShotImage(const std::wstring& shotDir, const std::wstring& image);
std::wstring ResolveItemFile(const std::wstring& folder, const std::wstring& file);

// The shell's result of starting the command (above 32 when it started); 0
// when the button shows a text or has nothing to do. The command is split and
// started as the runners start one, and a failed start is logged as theirs.
INT_PTR RunUserButton(HWND owner, const std::wstring& root, const std::wstring& folder,
                      const std::wstring& text, const std::wstring& command, const std::wstring& caption);
void OpenUrl(HWND owner, const std::wstring& text);

// The parameters of the elevated copy: every parameter but "/asadmin", each
// quoted by the Windows rules, then "/restartasadmin".
std::wstring BuildAdminRestartParams();
// Starts the installer elevated and answers the child's exit code, or 7 when
// it could not be started.
DWORD RestartAsAdmin();

std::wstring BuildAboutText();
std::wstring GetCustomAboutString();
std::wstring GetAboutCaption();
std::wstring GetCustomAboutLogo();
