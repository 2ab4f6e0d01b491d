#include "editor/SpecDlg.h"

#include <memory>

#include "base/Files.h"
#include "controls/RichViewFm.h"
#include "editor/PreviewPaths.h"
#include "engine/WaitPump.h"
#include "ui/Form.h"

using namespace controls;

namespace editor {

namespace {

RECT OwnerRect(HWND owner) {
  RECT r{};
  if (owner && GetWindowRect(owner, &r)) return r;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

void CenterFormOver(ui::TForm& form, const RECT& owner) {
  form.SetBounds(owner.left + (RectWidth(owner) - form.Width()) / 2,
                 owner.top + (RectHeight(owner) - form.Height()) / 2, form.Width(), form.Height());
}

void RunEditorPreview(TRichViewFm& form) {
  form.Animate = true;
  PreviewShowing = true;
  form.ShowPopup();
  InstallDelay(150);
  PreviewShowing = false;
}

// A preview window over two thirds of the editor, without the OK button.
void PrepareEditorPreview(TRichViewFm& form, HWND owner, const RECT& area, const std::wstring& caption) {
  form.PopupParent = owner;
  form.SetBorderStyle(ui::bsToolWindow);
  form.SetBorderWidth(0);
  form.SetBounds(0, 0, RectWidth(area) / 6 * 4, RectHeight(area) / 6 * 4);
  form.SetCaption(caption);
  form.OkBt->Hide();
  form.HandleNeeded();
}

}  // namespace

namespace quenby {

void ShowShotPreview(HWND owner, const std::wstring& fileName, const std::wstring& caption) {
  if (!base::FileExists(fileName)) return;
  auto shot = std::make_unique<TCoolImage>();
  shot->SetCenter(true);
  shot->SetProportional(true);
  shot->SetStretch(stReduce);
  shot->SetTransparent(true);
  if (!shot->Picture().LoadFromFile(fileName)) return;
  RECT area = OwnerRect(owner);
  TRichViewFm form;
  PrepareEditorPreview(form, owner, area, caption);
  form.CreatePictureView(std::move(shot));
  form.FTransparent = true;
  CenterFormOver(form, area);
  RunEditorPreview(form);
}

void ShowNfoPreview(HWND owner, const std::wstring& fileName, const std::wstring& caption) {
  if (!base::FileExists(fileName)) return;
  RECT area = OwnerRect(owner);
  TRichViewFm form;
  PrepareEditorPreview(form, owner, area, caption);
  form.CreateTextView(fileName);
  form.RichViev->SetAlign(ui::alClient);
  form.FTransparent = false;
  CenterFormOver(form, area);
  RunEditorPreview(form);
}

}  // namespace quenby

void PreviewPictureFile(HWND owner, const std::wstring&, const std::wstring& folder,
                        const std::wstring& value) {
  if (value.empty()) return;
  std::wstring path = PreviewPicturePath(folder, value);
  if (!path.empty()) quenby::ShowShotPreview(owner, path, value);
}

void ViewTextFile(HWND owner, const std::wstring&, const std::wstring& folder, const std::wstring& value) {
  std::wstring path = PreviewTextPath(folder, value);
  if (!path.empty()) quenby::ShowNfoPreview(owner, path, value);
}

}  // namespace editor
