#include "editor/PrePostPanel.h"

#include "base/Files.h"
#include "editor/PreviewPaths.h"
#include "engine/ConfigSettings.h"
#include "engine/InstallProc.h"

namespace editor {

namespace {

constexpr int kMargin = 12;
constexpr wchar_t kUserCommandFilter[] =
    L"Исполняемые файлы (*.exe; *.com)|*.exe;*.com|Коммандные файлы (*.cmd; *.bat)|*.cmd;*.bat|Тексторые "
    L"файлы (*.txt; *.rtf)|*.txt;*.rtf|Все файлы (*.*)|*.*";
constexpr wchar_t kTextFilter[] = L"Тексторые файлы (*.txt; *.rtf)|*.txt;*.rtf|Все файлы (*.*)|*.*";

bool PickFile(ui::TWinControl* owner, ui::TEdit& edit, const std::wstring& folder, const wchar_t* title,
              const wchar_t* filter, bool parameters, TFilePickKind kind = TFilePickKind::File) {
  std::wstring text = edit.Text();
  TFilePick pick{SourceOverrideFolder, folder, title, filter, parameters, kind};
  if (!PagePickers().SelectFile || !PagePickers().SelectFile(owner, pick, text)) return false;
  edit.SetText(text);
  return true;
}

void PickFolder(ui::TWinControl* owner, ui::TEdit& edit, const std::wstring& caption) {
  std::wstring text = edit.Text();
  if (PickFolderField(owner, caption, true, text, FolderFieldBase())) edit.SetText(text);
}

}  // namespace

TPrePostPanel::TPrePostPanel() {
  SetBounds(0, 0, 620, 560);
  CreateStep(Pre, L" Выполнить до начала установки программ ", L"Запускать как 64бит процесс");
  CreateStep(Post, L" Выполнить после окончания установки программ ", L"Запускать  как 64бит процесс");
  CreateFinish();
  for (int n = 1; n <= 3; ++n) CreateUserButton(n);
}

int TPrePostPanel::EditRow(TPageBox& box, const std::wstring& label, ui::TEdit& edit, int x, int y,
                           ui::TButton* browse, ui::TButton* view, int rightMargin) {
  return PlaceEditRow(labels_, box, label, edit, x, y, 250, browse, view, rightMargin);
}

void TPrePostPanel::CreateStep(TInstallStepControls& s, const wchar_t* caption,
                               const wchar_t* runAs64Caption) {
  TPageBox& b = s.Box;
  b.SetCaption(caption);
  b.SetBounds(0, 0, 600, 362);
  b.SetAlign(ui::alTop);
  b.SetParent(this);
  int y = EditRow(b, L"Папка программы", s.FolderEdit, kMargin, 20, &s.FolderEditBt, nullptr, kMargin);
  y = EditRow(b, L"Внести в реестр до установки программ", s.BeforeRegEdit, kMargin, y, &s.BeforeRegEditBt,
              nullptr, kMargin);
  y = EditRow(b, L"Внести в реестр после установки программ", s.AfterRegEdit, kMargin, y, &s.AfterRegEditBt,
              nullptr, kMargin);
  y = EditRow(b, L"Файл скриншота", s.ScreenShotEd, kMargin, y, &s.ScreenShotEdBt, &s.ScreenShotEdPrevBt,
              kMargin);
  s.MinToTrayCb.SetCaption(L"Свернуть программу перед выполнением этапа");
  s.MinToTrayCb.SetBounds(kMargin, y, 300, 17);
  s.MinToTrayCb.SetParent(&b);
  s.RunAsNative64bitAppCb.SetCaption(runAs64Caption);
  s.RunAsNative64bitAppCb.SetBounds(330, y, 240, 17);
  s.RunAsNative64bitAppCb.SetParent(&b);
  y += 22;
  labels_.Add(&b, L"Выполнить команды:", kMargin, y);
  s.CommandEdit.SetBounds(kMargin, y + 15, 560, 125);
  s.CommandEdit.SetParent(&b);
  b.Stretch(&s.CommandEdit, kMargin);
  s.CommandEdit.Folder = [&s] { return s.FolderEdit.Text(); };

  s.FolderEditBt.OnClick = [this, &s] { PickFolder(this, s.FolderEdit, L"Выбор папки программы"); };
  s.BeforeRegEditBt.OnClick = [this, &s] {
    PickFile(this, s.BeforeRegEdit, s.FolderEdit.Text(), L"", L"", false, TFilePickKind::Registry);
  };
  s.AfterRegEditBt.OnClick = [this, &s] {
    PickFile(this, s.AfterRegEdit, s.FolderEdit.Text(), L"", L"", false, TFilePickKind::Registry);
  };
  s.ScreenShotEdBt.OnClick = [this, &s] {
    PickFile(this, s.ScreenShotEd, ShotPickFolder(CommonShotFolder, s.FolderEdit.Text()), L"", L"", false,
             TFilePickKind::Picture);
  };
  s.ScreenShotEdPrevBt.OnClick = [&s] {
    std::wstring file = PreviewPicturePath(s.FolderEdit.Text(), s.ScreenShotEd.Text());
    if (!file.empty() && base::FileExists(file) && PagePickers().ViewFile)
      PagePickers().ViewFile(&s.ScreenShotEdPrevBt, file, true);
  };
}

void TPrePostPanel::CreateFinish() {
  TPageBox& b = FinishActionGb;
  b.SetCaption(L" По завершению процесса установки ");
  b.SetBounds(0, 0, 600, 92);
  b.SetAlign(ui::alTop);
  b.SetParent(this);
  int y = 22;
  for (auto [rb, caption] : {std::pair{&CloseProgRb, L"Закрыть программу"},
                             {&RebootRb, L"Перезагрузить компьютер"},
                             {&PowerOffBt, L"Выключить компьютер"}}) {
    rb->SetCaption(caption);
    rb->SetBounds(kMargin, y, 300, 17);
    rb->SetParent(&b);
    y += 22;
  }
}

void TPrePostPanel::CreateUserButton(int n) {
  TUserButtonControls& u = UserButtons[n - 1];
  TPageBox& b = u.Box;
  b.SetCaption(L" Назначаемые пользователем кнопка - " + std::to_wstring(n) + L" ");
  b.SetBounds(0, 0, 600, 212);
  b.SetAlign(ui::alTop);
  b.SetParent(this);
  // Caption and hint side by side: the half width of the box each.
  labels_.Add(&b, L"Заголовок кнопки", kMargin, 20);
  u.CaptionEdit.SetBounds(kMargin, 35, 200, 21);
  u.CaptionEdit.SetParent(&b);
  labels_.Add(&b, L"Подсказка к кнопке", 224, 20);
  u.HintEdit.SetBounds(224, 35, 300, 21);
  u.HintEdit.SetParent(&b);
  b.Stretch(&u.HintEdit, kMargin);
  int y = EditRow(b, L"Папка программы", u.FolderEdit, kMargin, 62, &u.FolderEditBt, nullptr, kMargin);
  y = EditRow(b, L"Выполнить команду:", u.CommandEdit, kMargin, y, &u.CommandEditBt, nullptr, kMargin);
  y = EditRow(b, L"Показать текст (*.txt,*.rtf):", u.ViewTextEdit, kMargin, y, &u.ViewTextEditBt, nullptr,
              kMargin);
  u.VisibleCb.SetCaption(L"Отображать эту кнопку");
  u.VisibleCb.SetBounds(kMargin, y, 300, 17);
  u.VisibleCb.SetParent(&b);
  u.FolderEditBt.OnClick = [this, n] { UserButtonFolderEditBtClick(n); };
  u.CommandEditBt.OnClick = [this, n] { UserButtonCommandEditBtClick(n); };
  u.ViewTextEditBt.OnClick = [this, n] { UserButtonViewTextEditBtClick(n); };
}

void TPrePostPanel::UserButtonFolderEditBtClick(int n) {
  TUserButtonControls& u = UserButtons[n - 1];
  PickFolder(this, u.FolderEdit, L"Выбор папки кнопки №" + std::to_wstring(n));
}

void TPrePostPanel::UserButtonCommandEditBtClick(int n) {
  TUserButtonControls& u = UserButtons[n - 1];
  // A button runs a command or shows a text, never both.
  if (PickFile(this, u.CommandEdit, u.FolderEdit.Text(), L"Открыть файл пользователя", kUserCommandFilter,
               true))
    u.ViewTextEdit.SetText(L"");
}

void TPrePostPanel::UserButtonViewTextEditBtClick(int n) {
  TUserButtonControls& u = UserButtons[n - 1];
  if (PickFile(this, u.ViewTextEdit, u.FolderEdit.Text(), L"Открыть файл пользователя", kTextFilter, false))
    u.CommandEdit.SetText(L"");
}

void TPrePostPanel::Fill() {
  struct TStep {
    TInstallStepControls& C;
    std::wstring &Folder, &PreReg, &PostReg, &Shot;
    bool &MinToTray, &RunAs64;
    base::TStringList& Commands;
  };
  for (TStep s :
       {TStep{Pre, PreInstallFolder, PreInstallPreRegFile, PreInstallPostRegFile, PreInstallScreenShot,
              PreInstallMinToTray, PreInstallRunAs64, PreInstallCommands},
        TStep{Post, PostInstallFolder, PostInstallPreRegFile, PostInstallPostRegFile, PostInstallScreenShot,
              PostInstallMinToTray, PostInstallRunAs64, PostInstallCommands}}) {
    s.C.FolderEdit.SetText(s.Folder);
    s.C.BeforeRegEdit.SetText(s.PreReg);
    s.C.AfterRegEdit.SetText(s.PostReg);
    s.C.ScreenShotEd.SetText(s.Shot);
    s.C.MinToTrayCb.SetChecked(s.MinToTray);
    s.C.RunAsNative64bitAppCb.SetChecked(s.RunAs64);
    s.C.CommandEdit.SetList(&s.Commands);
  }
  // The last true one stays checked: both on shows power off.
  CloseProgRb.SetChecked(true);
  if (RebootFlag) RebootRb.SetChecked(true);
  if (PowerOffFlag) PowerOffBt.SetChecked(true);
  for (int n = 1; n <= 3; ++n) {
    TUserButtonControls& u = UserButtons[n - 1];
    const TUserFuncItem& f = UserFuncItems[n];
    u.CaptionEdit.SetText(f.Caption);
    u.HintEdit.SetText(f.Hint);
    u.FolderEdit.SetText(f.Folder);
    u.CommandEdit.SetText(f.Command);
    u.ViewTextEdit.SetText(f.Text);
    u.VisibleCb.SetChecked(f.Visible);
  }
}

bool TPrePostPanel::Store() {
  Pre.CommandEdit.Grid.HideEditor();
  Post.CommandEdit.Grid.HideEditor();
  PreInstallFolder = Pre.FolderEdit.Text();
  PreInstallPreRegFile = Pre.BeforeRegEdit.Text();
  PreInstallPostRegFile = Pre.AfterRegEdit.Text();
  PreInstallScreenShot = Pre.ScreenShotEd.Text();
  PreInstallMinToTray = Pre.MinToTrayCb.Checked();
  PreInstallRunAs64 = Pre.RunAsNative64bitAppCb.Checked();
  PostInstallFolder = Post.FolderEdit.Text();
  PostInstallPreRegFile = Post.BeforeRegEdit.Text();
  PostInstallPostRegFile = Post.AfterRegEdit.Text();
  PostInstallScreenShot = Post.ScreenShotEd.Text();
  PostInstallMinToTray = Post.MinToTrayCb.Checked();
  PostInstallRunAs64 = Post.RunAsNative64bitAppCb.Checked();
  RebootFlag = RebootRb.Checked();
  PowerOffFlag = PowerOffBt.Checked();
  for (int n = 1; n <= 3; ++n) {
    TUserButtonControls& u = UserButtons[n - 1];
    TUserFuncItem& f = UserFuncItems[n];
    f.Caption = u.CaptionEdit.Text();
    f.Hint = u.HintEdit.Text();
    f.Folder = u.FolderEdit.Text();
    f.Command = u.CommandEdit.Text();
    f.Text = u.ViewTextEdit.Text();
    f.Visible = u.VisibleCb.Checked();
  }
  return true;
}

std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> TPrePostPanel::CollapsibleBoxes() {
  return {{L"PreInstallGb", &Pre.Box},
          {L"PostInstallGb", &Post.Box},
          {L"FinishActionGb", &FinishActionGb},
          {L"UserButton1Gb", &UserButtons[0].Box},
          {L"UserButton2Gb", &UserButtons[1].Box},
          {L"UserButton3Gb", &UserButtons[2].Box}};
}

std::vector<ui::TEdit*> TPrePostPanel::MenuEdits() {
  std::vector<ui::TEdit*> out;
  for (TInstallStepControls* s : {&Pre, &Post})
    for (ui::TEdit* e : {&s->FolderEdit, &s->BeforeRegEdit, &s->AfterRegEdit, &s->ScreenShotEd})
      out.push_back(e);
  for (TUserButtonControls& u : UserButtons)
    for (ui::TEdit* e : {&u.CaptionEdit, &u.HintEdit, &u.FolderEdit, &u.CommandEdit, &u.ViewTextEdit})
      out.push_back(e);
  return out;
}

}  // namespace editor
