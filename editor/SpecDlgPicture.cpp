#include "editor/SpecDlg.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Str.h"
#include "editor/SpecDlgShared.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Form.h"

using namespace controls;

namespace editor {

namespace {

const wchar_t* const PictureNone = L"(нет)";
const wchar_t* const PictureInvalid = L"Неверное изображение";
const wchar_t* const PreviewCaption = L"Просмотр";

}  // namespace

void TSilentPaintPanel::Paint() {
  ui::TPanel::Paint();
  if (!Invalid && Caption().empty()) return;
  ui::TCanvas& c = Canvas();
  c.Font.Assign(Font());
  c.Brush.SetStyle(ui::bsClear);
  RECT r = ClientRect();
  c.DrawText(Invalid ? PictureInvalid : Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TMyOpenPictureDialog::TMyOpenPictureDialog() {
  Settings.Filter =
      L"Все изображения (*.bmp;*.jpg;*.jpeg;*.png;*.ico)|*.bmp;*.jpg;*.jpeg;*.png;*.ico|"
      L"Точечные рисунки (*.bmp)|*.bmp|Изображения JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
      L"Изображения PNG (*.png)|*.png|Значки (*.ico)|*.ico";
  FPicturePanel.Name = L"PicturePanel";
  FPictureLabel.Name = L"PictureLabel";
  FPreviewButton.Name = L"PreviewButton";
  FPaintPanel.Name = L"PaintPanel";
  FImageCtrl.Name = L"PaintBox";
  FPanel.Name = L"CmdPanel";
  FLabel.Name = L"PachLabel";
  FCheckBox.Name = L"AbcCb";
  FPictureLabel.SetParent(&FPicturePanel);
  FPictureLabel.SetAutoSize(false);
  FPreviewButton.SetParent(&FPicturePanel);
  FPreviewButton.SetBounds(0, 0, 23, 22);
  FPreviewButton.Hint = PreviewCaption;
  FPreviewButton.ShowHint = true;
  FPreviewButton.SetEnabled(false);
  FPreviewButton.OnClick = [this] { PreviewClick(); };
  FPaintPanel.SetParent(&FPicturePanel);
  FPaintPanel.SetCaption(PictureNone);
  FImageCtrl.SetParent(&FPaintPanel);
  FImageCtrl.SetAlign(ui::alClient);
  FImageCtrl.SetProportional(true);
  FImageCtrl.SetStretch(stReduce);
  FImageCtrl.SetCenter(true);
  FImageCtrl.OnDblClick = [this] { PreviewClick(); };
  FLabel.SetParent(&FPanel);
  FLabel.SetAutoSize(false);
  FLabel.SetBounds(0, 2, 90, 21);
  FLabel.SetCaption(L"Путь к файлу:");
  FCheckBox.SetParent(&FPanel);
  FCheckBox.SetBounds(73, 0, 246, 21);
  FCheckBox.SetCaption(L"Преобразовать пути в относительные");
  FCheckBox.SetChecked(true);
}

TMyOpenPictureDialog::~TMyOpenPictureDialog() = default;

bool TMyOpenPictureDialog::Execute(HWND owner) {
  FSavedFilename.clear();
  return dialog_kit::RunOpenDialog(owner, Settings, L"MYDLGTEMPLATE", HookProc, this);
}

UINT_PTR CALLBACK TMyOpenPictureDialog::HookProc(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  auto* self = dialog_kit::DialogObject<TMyOpenPictureDialog>(dlg, msg, l);
  if (!self || msg != WM_NOTIFY) return 0;
  try {
    auto* n = reinterpret_cast<OFNOTIFYW*>(l);
    if (n->hdr.code == CDN_INITDONE) self->DoShow(dlg);
    if (n->hdr.code == CDN_FILEOK) self->DoClose();
    if (n->hdr.code == CDN_SELCHANGE) {
      wchar_t path[MAX_PATH * 4] = {};
      LRESULT len =
          SendMessageW(GetParent(dlg), CDM_GETFILEPATH, std::size(path), reinterpret_cast<LPARAM>(path));
      self->SelectionChanged(len > 0 ? path : L"");
    }
  } catch (...) {
    ui::Application.HandleException();
  }
  return 0;
}

void TMyOpenPictureDialog::DoShow(HWND templ) {
  templ_ = templ;
  dialog_ = GetParent(templ);
  dialog_kit::TakeDialogFont(dialog_, FPicturePanel);
  dialog_kit::TakeDialogFont(dialog_, FPanel);
  FCheckBox.SetChecked(IsRelFilePath);
  if (!glyph_)
    glyph_.reset(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), L"PREVIEWGLYPH", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  FPicturePanel.AttachTo(templ);
  if (glyph_) {
    SetWindowLongW(FPreviewButton.Handle(), GWL_STYLE,
                   GetWindowLongW(FPreviewButton.Handle(), GWL_STYLE) | BS_BITMAP);
    SendMessageW(FPreviewButton.Handle(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph_.get()));
  } else {
    FPreviewButton.SetCaption(L"...");
  }
  // The pane takes the room right of the system's controls.
  RECT client;
  GetClientRect(templ, &client);
  RECT placeholder = dialog_kit::ChildRect(templ, GetDlgItem(templ, dialog_kit::PlaceholderId));
  RECT pane{placeholder.right, placeholder.top + 4, client.right - 6, placeholder.bottom};
  const int border = 6;
  int width = RectWidth(pane), height = RectHeight(pane);
  FPicturePanel.SetBounds(pane.left, pane.top, width, height);
  FPictureLabel.SetBounds(border, border + 4, width - 2 * border - 25, 18);
  FPaintPanel.SetBounds(border, border + 24, width - 2 * border, height - 2 * border - 24);
  FPreviewButton.SetBounds(FPaintPanel.Left() + FPaintPanel.Width() - FPreviewButton.Width(), border, 23, 22);
  FPictureLabel.SetCaption(L"Изображение: " + std::wstring(PictureNone));
  FPanel.AttachTo(dialog_);
  int check = FCheckBox.Height();
  RECT r = dialog_kit::ExtPanelRect(templ, dialog_, Settings.ShowHelp, check);
  RECT types = dialog_kit::ChildRect(dialog_, GetDlgItem(dialog_, dialog_kit::FileTypeComboId));
  FCheckBox.SetBounds(types.left - r.left, 0, RectWidth(types), check);
  FPanel.SetBounds(r.left, r.top, RectWidth(r), RectHeight(r));
  ui::CentreOverOwner(dialog_);
  kept_.RelativeNow = [this] { return FCheckBox.Checked(); };
  kept_.OnKept = [this] { DoClose(); };
  kept_.Start(dialog_, Settings, IsRelFilePath);
}

void TMyOpenPictureDialog::DoClose() { IsRelFilePath = FCheckBox.Checked(); }

void TMyOpenPictureDialog::SelectionChanged(const std::wstring& fileName) {
  if (fileName == FSavedFilename) return;
  FSavedFilename = fileName;
  bool exists = !fileName.empty() && base::FileExists(fileName) &&
                GetFileAttributesW(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
  FImageCtrl.Picture().Clear();
  bool loaded = exists && FImageCtrl.Picture().LoadFromFile(fileName);
  FPaintPanel.Invalid = exists && !loaded;
  FPaintPanel.SetCaption(loaded ? L"" : PictureNone);
  FPictureLabel.SetCaption(loaded ? L"Изображение: (" + base::IntToStr(FImageCtrl.Picture().Width()) + L"x" +
                                        base::IntToStr(FImageCtrl.Picture().Height()) + L")"
                                  : L"Изображение: " + std::wstring(PictureNone));
  FPreviewButton.SetEnabled(loaded);
  FPaintPanel.Invalidate();
  FImageCtrl.Invalidate();
}

void TMyOpenPictureDialog::PreviewClick() {
  if (FImageCtrl.Picture().Empty()) return;
  ui::TForm form;
  form.Name = L"PreviewForm";
  form.SetBorderStyle(ui::bsSizeToolWin);
  form.Position = ui::poScreenCenter;
  form.SetCaption(PreviewCaption);
  form.PopupParent = dialog_;
  ui::TPanel panel;
  panel.SetParent(&form);
  panel.SetColor(ui::clWindow);
  panel.SetAlign(ui::alClient);
  TCoolImage image;
  image.SetParent(&panel);
  image.SetProportional(true);
  image.SetCenter(true);
  image.SetStretch(stAlwas);
  image.SetPicture(FImageCtrl.Picture());
  const int frame = 5;
  panel.OnResize = [&] {
    image.SetBounds(frame, frame, panel.ClientWidth() - 2 * frame, panel.ClientHeight() - 2 * frame);
  };
  HMONITOR monitor = MonitorFromWindow(dialog_, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi{sizeof(mi)};
  GetMonitorInfoW(monitor, &mi);
  int width = std::min(image.Picture().Width() + 2 * frame + 10, RectWidth(mi.rcMonitor) * 3 / 4);
  int height = std::min(image.Picture().Height() + 2 * frame + 10, RectHeight(mi.rcMonitor) * 3 / 4);
  form.SetClientSize(width, height);
  form.KeyPreview = true;
  form.OnKeyPress = [&form](wchar_t& key) {
    if (key == VK_ESCAPE) form.Close();
  };
  form.ShowModal();
  ui::Application.CancelHint();
}

}  // namespace editor
