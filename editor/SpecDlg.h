#pragma once
// The system's open dialog with panels of our own below its file-type row
// (the relative-path option, and for commands their parameters and prefix),
// its picture variant with a preview pane, the folder browser with an added
// check box, and the pickers that turn what was chosen into the values of
// the configuration set.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "base/GdiHandle.h"
#include "controls/CoolImage.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace editor {

int RectWidth(const RECT& r);
int RectHeight(const RECT& r);
int WindowWidth(HWND wnd);
int WindowHeight(HWND wnd);
// Centres the window over the owner without resizing it and brings it to the
// top of the window order; the owner keeps its own place in the order.
void CenterWindowOver(HWND owner, HWND window);

// A panel whose window is a child of a window that is not ours (a system
// dialog); the dialog destroys it with itself.
class THostedPanel : public ui::TPanel {
 public:
  HWND HostWindow = nullptr;  // not owned
  // Creates the window in the host.
  void AttachTo(HWND host);

 protected:
  void CreateParams(ui::TCreateParams& p) override;
};

// Settings the open dialogs share.
struct TOpenDialogSettings {
  std::wstring Title;
  std::wstring Filter;  // pairs of description and pattern separated by bars
  std::wstring InitialDir;
  std::wstring FileName;  // in: the name shown; out: the full path chosen
  bool ShowHelp = false;
  bool HideReadOnly = true;
  bool NoValidate = false;  // no check that the typed name exists
  // out: confirmed with the name box as it was filled; FileName is then the
  // value as given, never resolved by the dialog.
  bool Kept = false;
};

// Watches an open dialog's OK for a name the author left as it was shown
// (see KeptAsWritten): such an answer ends the dialog without the system's
// own check of the name, which a "|" marker or a variable would fail.
class TKeptNameWatch {
 public:
  // Shows the settings' FileName in the name box and starts watching.
  void Start(HWND dialog, TOpenDialogSettings& settings, bool startRelative);
  std::function<bool()> RelativeNow;  // the relative option as it stands
  std::function<void()> OnKept;       // takes the panel's answers

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data);
  bool OkPressed();
  HWND dialog_ = nullptr;
  TOpenDialogSettings* settings_ = nullptr;  // not owned
  bool startRelative_ = false;
};

// The plain open dialog; true when a file was chosen.
bool ExecuteOpenDialog(HWND owner, TOpenDialogSettings& settings);

class TMyCmdDialog {
 public:
  TMyCmdDialog();
  ~TMyCmdDialog();

  TOpenDialogSettings Settings;
  std::wstring CmdParam;
  std::wstring CmdPrefix;
  bool IsRelFilePath = true;
  bool ShowParamBox = true;

  // True when a file was chosen (then Settings.FileName holds it).
  bool Execute(HWND owner);

  // The extension panel and its controls, while the dialog is open.
  THostedPanel FPanel;
  ui::TLabel PachLabel;
  ui::TCheckBox FCheckBox;
  ui::TLabel FLabel2;
  ui::TEdit FEdit;
  ui::TLabel FLabel3;
  ui::TComboBox FComboBox;

 private:
  static UINT_PTR CALLBACK HookProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
  void DoShow(HWND templ);
  void DoResize();
  void DoClose();
  HWND templ_ = nullptr;
  HWND dialog_ = nullptr;
  std::wstring FPrefix;
  TKeptNameWatch kept_;
};

// The picture pane's panel: with a picture the image paints it; a file that
// cannot be shown leaves a text in its place rather than an error.
class TSilentPaintPanel : public ui::TPanel {
 public:
  bool Invalid = false;

 protected:
  void Paint() override;
};

class TMyOpenPictureDialog {
 public:
  TMyOpenPictureDialog();
  ~TMyOpenPictureDialog();

  TOpenDialogSettings Settings;
  bool IsRelFilePath = true;

  bool Execute(HWND owner);
  // Shows the file in the pane; the same name twice in a row loads once.
  void SelectionChanged(const std::wstring& fileName);
  // The picture in a window of its own (the preview button).
  void PreviewClick();

  THostedPanel FPicturePanel;
  ui::TLabel FPictureLabel;
  ui::TButton FPreviewButton;
  TSilentPaintPanel FPaintPanel;
  controls::TCoolImage FImageCtrl;
  THostedPanel FPanel;
  ui::TLabel FLabel;
  ui::TCheckBox FCheckBox;
  std::wstring FSavedFilename;

 private:
  static UINT_PTR CALLBACK HookProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
  void DoShow(HWND templ);
  void DoClose();
  HWND templ_ = nullptr;
  HWND dialog_ = nullptr;
  base::TBitmapHandle glyph_;
  TKeptNameWatch kept_;
};

// The id of the check box added to the folder browser.
constexpr int FolderRelativeCheckId = 100;

bool SelectFolder(HWND owner, const std::wstring& caption, const std::wstring& root, bool relativeAllowed,
                  bool& relative, std::wstring& folder);
bool EditCommandLine(const std::wstring& root, const std::wstring& folder, std::wstring& commandLine);
bool SelectRegFile(const std::wstring& root, const std::wstring& folder, std::wstring& file);
bool SelectFile(const std::wstring& root, const std::wstring& folder, std::wstring& value, bool showParams,
                const std::wstring& title, const std::wstring& filter);
bool SelectPictureFile(const std::wstring& root, const std::wstring& folder, std::wstring& file);

// The editor's previews: tool windows over the owner, two thirds of its size,
// open until the author closes them.
namespace quenby {
void ShowShotPreview(HWND owner, const std::wstring& fileName, const std::wstring& caption);
void ShowNfoPreview(HWND owner, const std::wstring& fileName, const std::wstring& caption);
}  // namespace quenby

// The programs page's preview buttons: the value resolved from the Setup
// values as they stand now; nothing for an empty value or a missing file.
void PreviewPictureFile(HWND owner, const std::wstring& root, const std::wstring& folder,
                        const std::wstring& value);
void ViewTextFile(HWND owner, const std::wstring& root, const std::wstring& folder,
                  const std::wstring& value);

}  // namespace editor
