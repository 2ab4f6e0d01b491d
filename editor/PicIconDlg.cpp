#include "editor/PicIconDlg.h"

#include "base/Files.h"
#include "base/Str.h"
#include "controls/MyDialogs.h"
#include "editor/EditModel.h"
#include "editor/SpecDlg.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"

using namespace controls;

namespace editor {

namespace {

const wchar_t* const FormCaption = L"Смена значка";

// The picker's process-wide state: the file whose icons it offers, the
// common library (empty when there is none) and the last icon chosen.
struct TIconPickerState {
  std::wstring CurrentFile;
  std::wstring IconLibraryPath;
  int SelectedIndex = 0;
};
TIconPickerState IconPicker;

}  // namespace

// ---- list view

TIconListView::TIconListView() {
  TabStop = true;
  SetColor(ui::clWindow);
}

void TIconListView::CreateParams(ui::TCreateParams& p) {
  ui::TWinControl::CreateParams(p);
  p.className = WC_LISTVIEWW;
  p.systemClass = true;
  p.style = (p.style & ~WS_CLIPCHILDREN) | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE |
            LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TIconListView::HandleCreated() {
  ui::TWinControl::HandleCreated();
  if (images_) ListView_SetImageList(handle_, images_, LVSIL_NORMAL);
}

void TIconListView::SetImages(HIMAGELIST images) {
  images_ = images;
  if (handle_) ListView_SetImageList(handle_, images_, LVSIL_NORMAL);
}

void TIconListView::Clear() {
  if (HandleAllocated()) ListView_DeleteAllItems(handle_);
}

void TIconListView::AddEntry(const std::wstring& text, int image) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = Count();
  item.pszText = const_cast<wchar_t*>(text.c_str());
  item.iImage = image;
  item.lParam = image;
  SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int TIconListView::Count() const { return handle_ ? ListView_GetItemCount(handle_) : 0; }

int TIconListView::Selected() const {
  return handle_ ? ListView_GetNextItem(handle_, -1, LVNI_SELECTED) : -1;
}

void TIconListView::Select(int index) {
  if (!HandleAllocated()) return;
  ListView_SetItemState(handle_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(handle_, index, FALSE);
}

int TIconListView::ImageOf(int index) const {
  LVITEMW item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  if (!handle_ || !SendMessageW(handle_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return item.iImage;
}

void TIconListView::SetIconSpacing(int cx, int cy) {
  if (HandleAllocated()) ListView_SetIconSpacing(handle_, cx, cy);
}

void TIconListView::SetAutoArrange(bool on) {
  if (!HandleAllocated()) return;
  LONG style = GetWindowLongW(handle_, GWL_STYLE);
  SetWindowLongW(handle_, GWL_STYLE, on ? style | LVS_AUTOARRANGE : style & ~LVS_AUTOARRANGE);
  if (on) ListView_Arrange(handle_, LVA_DEFAULT);
}

LRESULT TIconListView::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == ui::CN_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr->code == LVN_ITEMCHANGED) {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
      bool was = nm->uOldState & LVIS_SELECTED, is = nm->uNewState & LVIS_SELECTED;
      if ((nm->uChanged & LVIF_STATE) && was != is && OnSelectItem) OnSelectItem(nm->iItem, is);
      return 0;
    }
    if (hdr->code == NM_DBLCLK) {
      if (Selected() >= 0) DblClick();
      return 0;
    }
  }
  return ui::TWinControl::WndProc(msg, w, l);
}

// ---- form

TPicIconDlgFm::TPicIconDlgFm(HWND owner) {
  SetupDialogForm(*this, owner, FormCaption, 368, 369);
  PlaceControl(GroupBox1, *this, 8, 8, 352, 104, L" Место расположения файла со значками ");
  PlaceControl(IconLibFileRb, GroupBox1, 12, 20, 330, 20, L"Искать значки в общей библиотеке иконок");
  PlaceControl(AnyIconFileRb, GroupBox1, 12, 44, 330, 20, L"Искать значки в следующем файле:");
  PlaceControl(IconFileEd, GroupBox1, 28, 70, 232, 21);
  PlaceControl(BrowseBt, GroupBox1, 266, 68, 76, 25, L"Обзор");
  IconLibFileRb.SetChecked(true);
  IconFileEd.SetEnabled(false);
  BrowseBt.SetEnabled(false);
  PlaceControl(GroupBox2, *this, 8, 118, 352, 210, L" Выбрать значок из следующего списка: ");
  PlaceControl(IconPiclist, GroupBox2, 10, 22, 332, 178);
  PlaceOkCancel(*this, OkBt, CancelBt);
  OkBt.SetEnabled(false);
  IconLibFileRb.OnClick = [this] { IconLibFileRbClick(); };
  AnyIconFileRb.OnClick = [this] { IconLibFileRbClick(); };
  BrowseBt.OnClick = [this] { BrowseBtClick(); };
  IconPiclist.OnSelectItem = [this](int index, bool selected) { IconPiclistSelectItem(index, selected); };
  IconPiclist.OnDblClick = [this] { SetModalResult(ui::mrOk); };
}

bool TPicIconDlgFm::FillIconList(const std::wstring& file) {
  if (!base::FileExists(file)) return false;
  int count = LoadIconsFromFile(file, nullptr, TempImagelist.get());
  if (count == 0) {
    MyMessageDlg(L"Этот файл не содержит значков.##Пожалуйста, выберите другой файл, содержащий значки!",
                 FormCaption, mtWarning, MsgDlgBtn(mbOK));
    return false;
  }
  IconPiclist.HandleNeeded();
  IconPiclist.SetAutoArrange(false);
  IconPiclist.Clear();
  ListView_SetItemCount(IconPiclist.Handle(), count);
  for (const std::wstring& text : IconEntryTexts(count))
    IconPiclist.AddEntry(text, base::StrToIntDef(text, 0));
  IconPiclist.SetAutoArrange(true);
  OkBt.SetEnabled(IconPiclist.Selected() >= 0);
  return true;
}

void TPicIconDlgFm::IconLibFileRbClick() {
  bool any = AnyIconFileRb.Checked();
  IconFileEd.SetEnabled(any);
  BrowseBt.SetEnabled(any);
  // The list always shows the icons of the file that OK would return.
  FillIconList(any ? IconPicker.CurrentFile : IconPicker.IconLibraryPath);
}

void TPicIconDlgFm::BrowseBtClick() {
  TOpenDialogSettings s;
  s.Title = FormCaption;
  s.Filter =
      L"Файлы со значками|*.exe;*.dll;*.ico|Программы|*.exe|Библиотеки|*.dll|Значки|*.ico|Все файлы|*.*";
  s.FileName = IconPicker.CurrentFile;
  s.HideReadOnly = true;
  if (!ExecuteOpenDialog(Handle(), s)) return;
  if (!FillIconList(s.FileName)) return;
  IconPicker.CurrentFile = s.FileName;
  IconFileEd.SetText(s.FileName);
}

void TPicIconDlgFm::IconPiclistSelectItem(int index, bool selected) {
  OkBt.SetEnabled(IconPiclist.Selected() >= 0);
  if (selected) IconPicker.SelectedIndex = IconPiclist.ImageOf(index);
}

std::wstring ResolveIconLibrary() {
  std::wstring lib = CommonIconLib;
  if (!lib.empty() && !IsAbsolutePath(lib)) lib = SourceOverrideFolder + L"\\" + lib;
  lib = ExpandEnvStr(lib);
  if (!lib.empty() && base::FileExists(lib)) {
    IconPicker.IconLibraryPath = lib;
    return lib;
  }
  IconPicker.IconLibraryPath.clear();
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  return IncludeTrailingSlash(system) + L"SHELL32.DLL";
}

bool SelectIcon(HWND owner, const std::wstring& root, const std::wstring& folder, std::wstring& iconFile,
                int& iconNumber) {
  TPicIconDlgFm form(owner);
  form.TempImagelist.reset(ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4));
  form.IconPiclist.SetImages(form.TempImagelist.get());
  form.HandleNeeded();
  form.IconPiclist.SetIconSpacing(40, 55);
  std::wstring library = ResolveIconLibrary();
  std::wstring entered = iconFile.empty() ? std::wstring() : IconDisplayFile(root, folder, iconFile);
  IconPicker.CurrentFile = iconFile.empty() ? library : entered;
  IconPicker.SelectedIndex = iconNumber;
  form.IconFileEd.SetText(IconPicker.CurrentFile);
  form.FillIconList(IconPicker.CurrentFile);
  bool hasLibrary = !IconPicker.IconLibraryPath.empty();
  form.IconLibFileRb.SetEnabled(hasLibrary);
  bool library_checked = hasLibrary && iconFile.empty();
  (library_checked ? form.IconLibFileRb : form.AnyIconFileRb).SetChecked(true);
  form.IconFileEd.SetEnabled(!library_checked);
  form.BrowseBt.SetEnabled(!library_checked);
  int position = IconEntryPosition(form.IconPiclist.Count(), iconNumber);
  if (position >= 0) form.IconPiclist.Select(position);
  if (form.ShowModal() != ui::mrOk) return false;
  TIconChoice choice;
  choice.LibraryChecked = form.IconLibFileRb.Checked();
  choice.CurrentFile = IconPicker.CurrentFile;
  choice.LibraryPath = IconPicker.IconLibraryPath;
  choice.EnteredFile = iconFile;
  choice.EnteredPath = entered;
  iconFile = IconChoiceFile(choice);
  iconNumber = IconPicker.SelectedIndex;
  return true;
}

}  // namespace editor
