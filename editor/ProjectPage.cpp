#include "editor/ProjectPage.h"

#include "base/Files.h"
#include "editor/Config.h"
#include "engine/CommonProc.h"
#include "ui/CommonDialogs.h"

namespace editor {

// The group is whatever radio buttons share this button's parent; other kinds of control fail the
// cast and are skipped. A button without a parent has no siblings to clear, so it must be placed
// before this is called.
void CheckRadio(ui::TRadioButton& button) {
  if (ui::TWinControl* parent = button.Parent()) {
    for (ui::TControl* c : parent->Controls())
      if (auto* r = dynamic_cast<ui::TRadioButton*>(c); r && r != &button) r->SetChecked(false);
  }
  button.SetChecked(true);
}

namespace {

constexpr wchar_t kIniFilter[] = L"Файлы конфигурации (*.ini)|*.ini|Все файлы (*.*)|*.*";

void Place(ui::TControl& c, ui::TWinControl& parent, int x, int y, int w, int h,
           const std::wstring& caption) {
  c.SetBounds(x, y, w, h);
  c.SetCaption(caption);
  c.SetParent(&parent);
}

void WrapLabel(ui::TLabel& l) {
  l.SetAutoSize(false);
  l.SetWordWrap(true);
}

}  // namespace

// The order matters: ResetChoice goes through CheckRadio, which finds the other radio buttons by
// the parent that PlaceControls sets.
TProjectPage::TProjectPage(TQuenbyFm& form) : TWizardPage(form, L"Начало работы с проектом") {
  Frame.SetCaption(L" Начало работы с проектом ");
  PlaceControls();
  WireEvents();
  form.EditExtendetMenu.Attach(FileNameEdit);
  form.EditExtendetMenu.Attach(RootFolderEdit);
  ResetChoice();
}

void TProjectPage::PlaceControls() {
  WrapLabel(Label1);
  WrapLabel(Label38);
  Place(Label1, Frame, 16, 26, 590, 30,
        L"Вы можите начать новый проект или же загрузить для редактирования существующий.");
  Place(Label60, Frame, 16, 62, 300, 14, L"Выберите  дальнейшие действия:");
  Place(NewProjectRb, Frame, 32, 84, 420, 18, L"Создать новый проект");
  Place(OpenProjectRb, Frame, 32, 108, 420, 18, L"Открыть существующий проект");
  Place(LastProjectRb, Frame, 32, 132, 420, 18, L"Открыть последний редактировавшийся проект");
  Place(HideDefProjectRb, Frame, 32, 156, 20, 18, L"");
  HideDefProjectRb.SetVisible(false);
  // Keeps the Tab key from stopping at a button nobody can see.
  HideDefProjectRb.TabStop = false;
  Place(Label2, Frame, 16, 168, 300, 14, L"Имя файла проекта");
  Place(FileNameEdit, Frame, 16, 186, 562, 21, L"");
  Place(SelFileBt, Frame, 584, 185, 23, 23, L"...");
  Place(Label77, Frame, 16, 220, 300, 14, L"Корневая папка проекта");
  Place(RootFolderEdit, Frame, 16, 238, 562, 21, L"");
  Place(RootFolderEditBt, Frame, 584, 237, 23, 23, L"...");
  Place(Label38, Frame, 16, 280, 590, 150,
        L"«Создать новый проект» - укажите, где сохранить файл нового проекта, и корневую "
        L"папку дистрибутива: относительно неё задаются пути к файлам программ.\r\n\r\n"
        L"«Открыть существующий проект» - выберите файл конфигурации для редактирования; "
        L"корневой папкой по умолчанию становится папка этого файла.\r\n\r\n"
        L"«Открыть последний редактировавшийся проект» - загрузить проект, сохранённый "
        L"последним, вместе с его корневой папкой.");
}

void TProjectPage::WireEvents() {
  NewProjectRb.OnClick = [this] { NewProjectRbClick(); };
  OpenProjectRb.OnClick = [this] { OpenProjectRbClick(); };
  LastProjectRb.OnClick = [this] { LastProjectRbClick(); };
  FileNameEdit.OnChange = [this] { FileNameEditChange(); };
  RootFolderEdit.OnChange = [this] { RootFolderEditChange(); };
  SelFileBt.OnClick = [this] { SelFileBtClick(); };
  RootFolderEditBt.OnClick = [this] { RootFolderEditBtClick(); };
}

void TProjectPage::ResetChoice() {
  CheckRadio(HideDefProjectRb);
  // The stored path may point to a file that has since been moved or deleted, so the choice is
  // offered only while the file exists.
  LastProjectRb.SetEnabled(!LastProject.empty() && base::FileExists(LastProject));
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{
           &Label2, &FileNameEdit, &SelFileBt, &RootFolderEdit, &RootFolderEditBt, &Label77, &Form.NextBt})
    c->SetEnabled(false);
}

// Texts left from an earlier choice count at once: after the last project was picked, both rows
// are filled, and switching to another choice leaves Next enabled.
void TProjectPage::EnableFileName() {
  Label2.SetEnabled(true);
  FileNameEdit.SetEnabled(true);
  SelFileBt.SetEnabled(true);
  ApplyRule();
}

void TProjectPage::NewProjectRbClick() { EnableFileName(); }

void TProjectPage::OpenProjectRbClick() { EnableFileName(); }

// The file row is filled but locked, because the choice fixes the file; the root folder can still
// be changed. If the stored folder is empty, Next waits until one is entered.
void TProjectPage::LastProjectRbClick() {
  FileNameEdit.SetText(LastProject);
  RootFolderEdit.SetText(LastRootDir);
  Label2.SetEnabled(true);
  FileNameEdit.SetEnabled(false);
  SelFileBt.SetEnabled(false);
  ApplyRule();
}

// With a file name but no folder, the folder row is enabled and Next is not; clearing the file
// name disables both again.
void TProjectPage::ApplyRule() {
  bool file = !FileNameEdit.Text().empty();
  Label77.SetEnabled(file);
  RootFolderEdit.SetEnabled(file);
  RootFolderEditBt.SetEnabled(file);
  UpdateNextBt();
}

// Only emptiness is tested here, not whether the file or the folder exists.
void TProjectPage::UpdateNextBt() {
  Form.NextBt.SetEnabled(!FileNameEdit.Text().empty() && !RootFolderEdit.Text().empty());
}

void TProjectPage::FileNameEditChange() { ApplyRule(); }

void TProjectPage::RootFolderEditChange() { UpdateNextBt(); }

void TProjectPage::SelFileBtClick() {
  ui::TFileDialogParams p;
  p.Filter = kIniFilter;
  if (NewProjectRb.Checked()) {
    p.Save = true;
    p.DefaultExt = L"ini";
    p.Title = L"Сохранение нового проекта";
  }
  std::wstring file = FileNameEdit.Text();
  if (!ui::ExecuteFileDialog(Form.Handle(), p, file)) return;
  FileNameEdit.SetText(file);
  RootFolderEdit.SetText(base::ExtractFileDir(file));
  Label77.SetEnabled(true);
  RootFolderEdit.SetEnabled(true);
  RootFolderEditBt.SetEnabled(true);
  UpdateNextBt();
}

void TProjectPage::RootFolderEditBtClick() {
  std::wstring folder;
  if (!ui::BrowseForFolder(Form.Handle(), L"Выбор корневой папки проекта",
                           ExpandEnvStr(RootFolderEdit.Text()), folder))
    return;
  RootFolderEdit.SetText(folder);
  UpdateNextBt();
}

}  // namespace editor
