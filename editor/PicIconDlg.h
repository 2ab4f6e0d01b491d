#pragma once
// The icon picker: a file holding icons (the common icon library or any
// other) and the number of the icon in it.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <functional>
#include <string>

#include "base/GdiHandle.h"
#include "editor/DialogForm.h"
#include "editor/IconPicker.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"

namespace editor {

// The standard list view in icon mode, one entry per icon.
class TIconListView : public ui::TWinControl {
 public:
  TIconListView();
  void SetImages(HIMAGELIST images);  // not owned
  void Clear();
  // Appends an entry showing the image with the text.
  void AddEntry(const std::wstring& text, int image);
  int Count() const;
  int Selected() const;  // -1 for none
  void Select(int index);
  int ImageOf(int index) const;
  void SetIconSpacing(int cx, int cy);
  void SetAutoArrange(bool on);

  std::function<void(int index, bool selected)> OnSelectItem;

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  HIMAGELIST images_ = nullptr;
};

class TPicIconDlgFm : public ui::TForm {
 public:
  explicit TPicIconDlgFm(HWND owner);

  ui::TButton OkBt, CancelBt;
  base::TImageListHandle TempImagelist;
  ui::TGroupBox GroupBox1;
  ui::TRadioButton IconLibFileRb, AnyIconFileRb;
  ui::TEdit IconFileEd;
  ui::TButton BrowseBt;
  ui::TGroupBox GroupBox2;
  TIconListView IconPiclist;

  bool FillIconList(const std::wstring& file);
  void IconLibFileRbClick();
  void BrowseBtClick();
  void IconPiclistSelectItem(int index, bool selected);
};

// The file of the common icon library when it exists (then also kept as the
// icon library path), else the system's SHELL32.DLL.
std::wstring ResolveIconLibrary();

// Shows the picker for a program's icon value (a relative file is shown
// below the program's folder) and number; on OK iconFile is empty for the
// library or the file chosen (a relative value kept as entered), iconNumber
// the icon chosen, and the answer is true.
bool SelectIcon(HWND owner, const std::wstring& root, const std::wstring& folder, std::wstring& iconFile,
                int& iconNumber);

}  // namespace editor
