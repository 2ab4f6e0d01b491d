#include "editor/HeaderPanel.h"

#include <windows.h>

#include "base/Files.h"
#include "controls/MyDialogs.h"
#include "editor/PageRules.h"
#include "editor/PreviewPaths.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/UserFunc.h"

using namespace controls;

namespace editor {

namespace {

constexpr int kMargin = 12, kSide = 25;
constexpr wchar_t kTextFilter[] = L"Тексторые файлы (*.txt; *.rtf)|*.txt;*.rtf|Все файлы (*.*)|*.*";
constexpr wchar_t kAllFilesFilter[] = L"Все файлы (*.*)|*.*";
constexpr wchar_t kIconLibFilter[] = L"Библиотеки пиктограмм (*.dll; *.icl)|*.dll;*.icl|Все файлы (*.*)|*.*";
constexpr wchar_t kNewVarName[] = L"Новая переменная";
constexpr wchar_t kNewVarValue[] = L"значение переменной";

// Uses the short date format of the current user's locale. The buffer starts zeroed, so a failed
// call gives an empty string.
std::wstring TodayShortDate() {
  wchar_t buf[64] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buf, 64);
  return buf;
}

bool PickFile(ui::TWinControl* owner, ui::TEdit& edit, const std::wstring& folder, const wchar_t* title,
              const wchar_t* filter, TFilePickKind kind = TFilePickKind::File) {
  std::wstring text = edit.Text();
  TFilePick pick{SourceOverrideFolder, folder, title, filter, false, kind};
  if (!PagePickers().SelectFile || !PagePickers().SelectFile(owner, pick, text)) return false;
  edit.SetText(text);
  return true;
}

void PickFolder(ui::TWinControl* owner, ui::TEdit& edit, const wchar_t* caption, bool rooted,
                const std::wstring& base) {
  std::wstring text = edit.Text();
  if (PickFolderField(owner, caption, rooted, text, base)) edit.SetText(text);
}

void ShowResolvedFile(ui::TWinControl* over, const std::wstring& file, bool picture) {
  if (!file.empty() && base::FileExists(file) && PagePickers().ViewFile)
    PagePickers().ViewFile(over, file, picture);
}

void ViewFile(ui::TWinControl* over, ui::TEdit& edit, bool picture) {
  ShowResolvedFile(over, ResolvePagePath(SourceOverrideFolder, L"", edit.Text()), picture);
}

}  // namespace

THeaderPanel::THeaderPanel() {
  SetBounds(0, 0, 620, 560);
  struct TBox {
    TPageBox* Box;
    const wchar_t* Caption;
    int Height;
  };
  // All four boxes start at 0, 0 and get their place from alTop. The heights are fixed by hand and
  // must cover the rows placed later: in the last box the list ends at 22 + 164 = 186, inside its
  // 200. A box that gains a row needs a larger number here.
  for (const TBox& b :
       {TBox{&OemInfoGb, L" Описание проекта ", 322}, TBox{&GlobalPropGb, L" Главные свойства проекта ", 338},
        TBox{&InterfacePropGb, L" Настройка интерфейса ", 326},
        TBox{&UseeEnvVarGb, L" Пользовательские переменные окружения ", 200}}) {
    b.Box->SetCaption(b.Caption);
    b.Box->SetBounds(0, 0, 600, b.Height);
    b.Box->SetAlign(ui::alTop);
    b.Box->SetParent(this);
  }
  CreateOemInfo();
  CreateGlobalProp();
  CreateInterfaceProp();
  CreateUserEnv();
  WireButtons();
}

// Returns the y for the next row, so callers chain the calls and a row can be put in without
// recounting those below it. Without browse and view buttons the row has only its label and edit.
int THeaderPanel::EditRow(TPageBox& box, const std::wstring& label, ui::TEdit& edit, int y,
                          ui::TButton* browse, ui::TButton* view) {
  return PlaceEditRow(labels_, box, label, edit, kMargin, y, 300, browse, view, kMargin);
}

void THeaderPanel::CheckBox(TPageBox& box, ui::TCheckBox& cb, const std::wstring& caption, int x, int y,
                            int width) {
  cb.SetCaption(caption);
  cb.SetBounds(x, y, width, 17);
  cb.SetParent(&box);
}

void THeaderPanel::CreateOemInfo() {
  TPageBox& b = OemInfoGb;
  labels_.Add(&b, L"Версия скрипта", kMargin, 20);
  PrVersionEdit.SetBounds(kMargin, 35, 120, 21);
  // Display only: Fill shows ConfigVer here and Store does not write it back.
  PrVersionEdit.SetReadOnly(true);
  PrVersionEdit.SetColor(ui::clBtnFace);
  PrVersionEdit.SetParent(&b);
  labels_.Add(&b, L"Дата создания", 150, 20);
  PrTimeEd.SetBounds(150, 35, 150, 21);
  PrTimeEd.SetParent(&b);
  PlaceSideButton(Button8, &b, L"S", 304, 35);
  PlaceSideButton(Button9, &b, L"?", 329, 35);
  int y = EditRow(b, L"Автор скрипта", PrAutorEdit, 62);
  y = EditRow(b, L"Описание скрипта", PrDeskrEdit, y);
  y = EditRow(b, L"Заголовок диалога о программе", PrCustomAboutCaptionEd, y);
  labels_.Add(&b, L"Текст в диалоге о программе", kMargin, y);
  PrCustomAboutStringEd.ScrollBars = ui::ssVertical;
  PrCustomAboutStringEd.SetBounds(kMargin, y + 15, 300, 52);
  PrCustomAboutStringEd.SetParent(&b);
  b.Stretch(&PrCustomAboutStringEd, kMargin);
  // The label takes 15 pixels and the memo 52, which makes 67; the other 6 are the gap before the
  // next label.
  y += 73;
  labels_.Add(&b, L"Файл логотипа в диалоге о программе", kMargin, y);
  PrCustomAboutLogoEd.SetBounds(kMargin, y + 15, 300, 21);
  PrCustomAboutLogoEd.SetParent(&b);
  PlaceSideButton(PrCustomAboutLogoEdBt, &b, L"...", 0, y + 15);
  // Counted from the right edge: 12 of margin, 64 for the logo and 8 of gap put the button at 84.
  // The edit keeps 25 + 2 more free for the button and stops at 111. The x of 0 given to the
  // button is only a placeholder until KeepRight sets it.
  b.KeepRight(&PrCustomAboutLogoEdBt, kMargin + 64 + 8);
  b.Stretch(&PrCustomAboutLogoEd, kMargin + 64 + 8 + kSide + 2);
  PrCustomAboutLogoImg.SetBounds(0, y - 24, 64, 64);
  PrCustomAboutLogoImg.Stretch = true;
  PrCustomAboutLogoImg.SetParent(&b);
  b.KeepRight(&PrCustomAboutLogoImg, kMargin);
  IsUnicodeLb.SetBounds(kMargin, y + 42, 200, 13);
  IsUnicodeLb.SetParent(&b);
}

void THeaderPanel::CreateGlobalProp() {
  TPageBox& b = GlobalPropGb;
  int y = EditRow(b, L"Корневая папка установки", PrRootEdit, 20, &PrRootEditBt);
  y = EditRow(b, L"Файл тега (SourceTagFile)", PrTagEdit, y, &PrTagEditBt);
  y = EditRow(b, L"Имя файла лога", PrLogEdit, y);
  CheckBox(b, PrLogEnableCb, L"Вести лог установки программ", kMargin, y, 250);
  CheckBox(b, PrLogDetalizeCb, L"Вести детализированный лог", 310, y, 250);
  y += 26;
  labels_.Add(&b, L"Искать файл тега (SourceTagFile) на:", kMargin, y);
  y += 18;
  CheckBox(b, PrFddDriveCb, L"Дискетах (Fdd)", kMargin, y, 130);
  CheckBox(b, PrFlashDriveCb, L"Флеш - дисках", 150, y, 130);
  CheckBox(b, PrHddDriveCb, L"Жестких дисках", 290, y, 140);
  y += 20;
  CheckBox(b, PrLanDriveCb, L"Сетевых дисках", kMargin, y, 130);
  CheckBox(b, PrCDdriveCb, L"CD/DVD дисках", 150, y, 130);
  y += 26;
  PrRunOnceEditRb.SetCaption(L"Ключь реестра RunOnceEx");
  PrRunOnceEditRb.SetBounds(kMargin, y, 200, 17);
  PrRunOnceEditRb.SetParent(&b);
  // Two pixels higher than its radio button, so that both share a centre line: 17 / 2 = 8.5 below
  // y for the button, and 21 / 2 - 2 = 8.5 for the edit.
  PrRunOnceEdit.SetBounds(220, y - 2, 300, 21);
  PrRunOnceEdit.SetParent(&b);
  b.Stretch(&PrRunOnceEdit, kMargin);
  y += 26;
  PrRunEditRb.SetCaption(L"Ключ реестра Run");
  PrRunEditRb.SetBounds(kMargin, y, 200, 17);
  PrRunEditRb.SetParent(&b);
  PrRunEdit.SetBounds(220, y - 2, 300, 21);
  PrRunEdit.SetParent(&b);
  b.Stretch(&PrRunEdit, kMargin);
  y += 28;
  // The last row of the box, so the returned y is not needed.
  EditRow(b, L"Папка для хранения временных файлов", PrTempEdit, y, &PrTempEditBt);
}

void THeaderPanel::CreateInterfaceProp() {
  TPageBox& b = InterfacePropGb;
  int y = EditRow(b, L"Файл библиотеки иконок", PrIconLibEdit, 20, &PrIconLibEditBt);
  y = EditRow(b, L"Папка скриншотов", PrScrShotFolderEdit, y, &PrScrShotFolderEditBt);
  y = EditRow(b, L"Файл скриншота по умолчанию", PrCommonScreenShotEd, y, &PrCommonScreenShotEdBt,
              &PrCommonScreenShotEdViewBt);
  y = EditRow(b, L"Файл ПрочтиМеня", PrReadMeFileEdit, y, &PrReadMeFileEditBt, &PrReadMeFileEditViweBt);
  y = EditRow(b, L"Файл лицензионного соглашения", PrLicenseFileEdit, y, &PrLicenseFileEditBt,
              &PrLicenseFileEditViewBt);
  CheckBox(b, PrAdminRightCb, L"Необходимы права администратора", kMargin, y, 290);
  CheckBox(b, PrWelcomPageCb, L"Показывать страницу приветствия", 310, y, 280);
  y += 20;
  CheckBox(b, PrCloseMsgCb, L"Показывать запрос при закрытии программы", kMargin, y, 290);
  CheckBox(b, PrAutocloseCb, L"Автоматичиски закрывать после установки", 310, y, 280);
  y += 20;
  CheckBox(b, PrShowLogCb, L"Показывать лог после установки", kMargin, y, 290);
  CheckBox(b, PrBlockUserInputCb, L"Запрет ввода при автоустановке", 310, y, 280);
  y += 24;
  labels_.Add(&b, L"Таймер до автостарта", kMargin, y + 4);
  PrWaitTimerEdit.SetBounds(150, y, 60, 21);
  PrWaitTimerEdit.SetParent(&b);
  PrWaitTimerEditUpDown.Min = 0;
  // The range binds the arrows; text typed into the edit is turned into a number by TimerFromText
  // when the page is stored.
  PrWaitTimerEditUpDown.Max = 999;
  PrWaitTimerEditUpDown.Associate = &PrWaitTimerEdit;
  // Starts at 150 + 60 = 210, exactly where the edit ends, so the two look like one control.
  PrWaitTimerEditUpDown.SetBounds(210, y, 17, 21);
  PrWaitTimerEditUpDown.SetParent(&b);
}

void THeaderPanel::CreateUserEnv() {
  TPageBox& b = UseeEnvVarGb;
  UserEnvListEd.KeyTitle = L"Имя переменной";
  UserEnvListEd.ValueTitle = L"Значение переменной";
  UserEnvListEd.KeyColWidth = 200;
  UserEnvListEd.SetBounds(kMargin, 22, 400, 164);
  UserEnvListEd.SetParent(&b);
  // Leaves 12 + 75 + 8 = 95 pixels on the right for the column of buttons: margin, button width
  // and gap.
  b.Stretch(&UserEnvListEd, kMargin + 75 + 8);
  AdduserEnvBt.SetCaption(L"Добавить");
  AdduserEnvBt.SetBounds(0, 22, 75, 23);
  AdduserEnvBt.SetParent(&b);
  b.KeepRight(&AdduserEnvBt, kMargin);
  DelUserEnvBt.SetCaption(L"Удалить");
  DelUserEnvBt.SetBounds(0, 49, 75, 23);
  DelUserEnvBt.SetParent(&b);
  b.KeepRight(&DelUserEnvBt, kMargin);
}

void THeaderPanel::WireButtons() {
  Button8.OnClick = [this] { Button8Click(); };
  PrCustomAboutLogoEdBt.OnClick = [this] { PrCustomAboutLogoEdBtClick(); };
  PrRootEditBt.OnClick = [this] {
    PickFolder(this, PrRootEdit, L"Выбор корневой папки установки", false, SourceOverrideFolder);
  };
  PrTempEditBt.OnClick = [this] {
    std::wstring text = PrTempEdit.Text();
    TFolderPick pick{L"Выбор папки для временных файлов", false, true, L""};
    if (PagePickers().SelectFolder && PagePickers().SelectFolder(this, pick, text)) PrTempEdit.SetText(text);
  };
  PrTagEditBt.OnClick = [this] {
    PickFile(this, PrTagEdit, L"", L"Выбор маркерного файла", kAllFilesFilter);
  };
  PrIconLibEditBt.OnClick = [this] {
    PickFile(this, PrIconLibEdit, L"", L"Выбор библиотеки иконок", kIconLibFilter);
  };
  PrScrShotFolderEditBt.OnClick = [this] {
    PickFolder(this, PrScrShotFolderEdit, L"Выбор папки скриншотов", true, FolderFieldBase());
  };
  PrCommonScreenShotEdBt.OnClick = [this] {
    PickFile(this, PrCommonScreenShotEd, ShotPickFolder(CommonShotFolder, L""), L"", L"",
             TFilePickKind::Picture);
  };
  PrCommonScreenShotEdViewBt.OnClick = [this] {
    ShowResolvedFile(&PrCommonScreenShotEdViewBt, PreviewCommonShotPath(PrCommonScreenShotEd.Text()), true);
  };
  PrReadMeFileEditBt.OnClick = [this] {
    PickFile(this, PrReadMeFileEdit, L"", L"Выбор файла ReadMe", kTextFilter);
  };
  PrReadMeFileEditViweBt.OnClick = [this] { ViewFile(this, PrReadMeFileEdit, false); };
  PrLicenseFileEditBt.OnClick = [this] {
    PickFile(this, PrLicenseFileEdit, L"", L"Выбор файла лицензии", kTextFilter);
  };
  PrLicenseFileEditViewBt.OnClick = [this] { ViewFile(this, PrLicenseFileEdit, false); };
  AdduserEnvBt.OnClick = [this] { AdduserEnvBtClick(); };
  DelUserEnvBt.OnClick = [this] { DelUserEnvBtClick(); };
  UserEnvListEd.OnStringsChange = [this] { UserEnvListEdStringsChange(); };
  UserEnvListEd.OnKeyRefused = [this](const std::wstring& name, ui::TKeyProblem problem) {
    if (problem == ui::TKeyProblem::Duplicate)
      Refuse(L"Переменная с именем \"" + name +
             L"\" уже существует.##Имена переменных не должны повторяться.");
    else if (problem == ui::TKeyProblem::Empty)
      Refuse(L"Имя переменной не может быть пустым.");
    else if (problem == ui::TKeyProblem::CommentStart)
      Refuse(L"Имя переменной не может начинаться с символов \";\" и \"[\".");
    else
      Refuse(L"Имя переменной не может содержать символ \"=\".");
  };
}

// A handler in OnRefused takes the place of the message box, so the text can be received without a
// dialog opening.
void THeaderPanel::Refuse(const std::wstring& text) {
  if (OnRefused)
    OnRefused(text);
  else
    MyMessageDlg(text, L"Ошибка.", mtError, MsgDlgBtn(mbOK));
}

// Overwrites whatever the controls hold, so edits not yet stored are lost when it is called again.
void THeaderPanel::Fill() {
  PrVersionEdit.SetText(ConfigVer);
  PrTimeEd.SetText(ConfigDate);
  PrAutorEdit.SetText(ConfigAuthor);
  PrDeskrEdit.SetText(ConfigDescription);
  PrCustomAboutCaptionEd.SetText(CustomAboutCaption);
  PrCustomAboutStringEd.SetText(BarsToLines(CustomAboutString));
  PrCustomAboutLogoEd.SetText(CustomAboutLogo);
  // Draws from the global through GetCustomAboutLogo and not from the edit filled just above.
  ShowCustomAboutLogo();
  IsUnicodeLb.SetCaption(ConfigIsUnicode ? L"Формат: UNICODE" : L"Формат: ANSI");

  PrRootEdit.SetText(RootInstallDir);
  PrTagEdit.SetText(SourceTagFile);
  PrLogEdit.SetText(LogFile);
  PrLogEnableCb.SetChecked(LogInstall);
  PrLogDetalizeCb.SetChecked(DetaliseLog);
  PrFddDriveCb.SetChecked(CheckFDD);
  PrFlashDriveCb.SetChecked(CheckFlash);
  PrHddDriveCb.SetChecked(CheckHDD);
  PrLanDriveCb.SetChecked(CheckNet);
  PrCDdriveCb.SetChecked(CheckCd);
  // One flag drives both radio buttons, and both key names are shown whichever is chosen, so
  // switching between them loses neither text.
  PrRunOnceEditRb.SetChecked(!UseRunKey);
  PrRunOnceEdit.SetText(RunOnceKey);
  PrRunEditRb.SetChecked(UseRunKey);
  PrRunEdit.SetText(RunValyeName);
  PrTempEdit.SetText(TempDir);

  PrIconLibEdit.SetText(CommonIconLib);
  PrScrShotFolderEdit.SetText(CommonShotFolder);
  PrCommonScreenShotEd.SetText(CommonScreenShotImage);
  PrReadMeFileEdit.SetText(ReadMeText);
  PrLicenseFileEdit.SetText(LicenseText);
  PrAdminRightCb.SetChecked(AdminRightsRequired);
  PrWelcomPageCb.SetChecked(EnableWelcomeDlg);
  PrCloseMsgCb.SetChecked(EnableCloseMsg);
  PrAutocloseCb.SetChecked(AutoClose);
  PrShowLogCb.SetChecked(ShowLog);
  // "Forbid input" is the opposite of the setting that allows it.
  PrBlockUserInputCb.SetChecked(!EnableUserInput);
  PrWaitTimerEdit.SetText(std::to_wstring(DefaultTimer));

  UserEnvListEd.SetStrings(UserEnvVars);
  // Called directly so that the delete button fits the list just loaded, an empty one included.
  UserEnvListEdStringsChange();
}

// Copies the controls into the globals without checking them, so the page can always be left. The
// version and the Unicode format are not written, as the page only shows them.
bool THeaderPanel::Store() {
  ConfigDate = PrTimeEd.Text();
  ConfigAuthor = PrAutorEdit.Text();
  ConfigDescription = PrDeskrEdit.Text();
  CustomAboutCaption = PrCustomAboutCaptionEd.Text();
  CustomAboutString = LinesToBars(PrCustomAboutStringEd.Text());
  CustomAboutLogo = PrCustomAboutLogoEd.Text();

  RootInstallDir = PrRootEdit.Text();
  SourceTagFile = PrTagEdit.Text();
  LogFile = PrLogEdit.Text();
  LogInstall = PrLogEnableCb.Checked();
  DetaliseLog = PrLogDetalizeCb.Checked();
  CheckFDD = PrFddDriveCb.Checked();
  CheckFlash = PrFlashDriveCb.Checked();
  CheckHDD = PrHddDriveCb.Checked();
  CheckNet = PrLanDriveCb.Checked();
  CheckCd = PrCDdriveCb.Checked();
  RunOnceKey = PrRunOnceEdit.Text();
  RunValyeName = PrRunEdit.Text();
  // Reading this one button is enough: RunOnceEx is in use whenever it is off.
  UseRunKey = PrRunEditRb.Checked();
  TempDir = PrTempEdit.Text();

  CommonIconLib = PrIconLibEdit.Text();
  CommonShotFolder = PrScrShotFolderEdit.Text();
  CommonScreenShotImage = PrCommonScreenShotEd.Text();
  ReadMeText = PrReadMeFileEdit.Text();
  LicenseText = PrLicenseFileEdit.Text();
  AdminRightsRequired = PrAdminRightCb.Checked();
  EnableWelcomeDlg = PrWelcomPageCb.Checked();
  EnableCloseMsg = PrCloseMsgCb.Checked();
  AutoClose = PrAutocloseCb.Checked();
  ShowLog = PrShowLogCb.Checked();
  // Turned round again as in Fill: a ticked box stores false.
  EnableUserInput = !PrBlockUserInputCb.Checked();
  DefaultTimer = TimerFromText(PrWaitTimerEdit.Text());

  // The cell editor is closed first, so the strings are read with no cell still being edited.
  UserEnvListEd.HideEditor();
  UserEnvVars = UserEnvListEd.Strings();
  return true;
}

// Changes only the edit; ConfigDate follows when the page is stored.
void THeaderPanel::Button8Click() { PrTimeEd.SetText(TodayShortDate()); }

// The old picture is cleared first, so an empty file name leaves the preview blank instead of
// showing the previous logo. GetCustomAboutLogo takes no argument and cannot see the edit, so
// CustomAboutLogo has to be up to date before this is called.
void THeaderPanel::ShowCustomAboutLogo() {
  PrCustomAboutLogoImg.Picture().Clear();
  std::wstring file = GetCustomAboutLogo();
  if (!file.empty()) PrCustomAboutLogoImg.Picture().LoadFromFile(file);
  PrCustomAboutLogoImg.Invalidate();
}

void THeaderPanel::PrCustomAboutLogoEdBtClick() {
  if (!PickFile(this, PrCustomAboutLogoEd, L"", L"", L"", TFilePickKind::Picture)) return;
  CustomAboutLogo = PrCustomAboutLogoEd.Text();
  ShowCustomAboutLogo();
}

void THeaderPanel::AdduserEnvBtClick() { UserEnvListEd.InsertRow(kNewVarName, kNewVarValue, true); }

void THeaderPanel::DelUserEnvBtClick() {
  // The count is checked here as well as through the button's enabled state, so an empty list is
  // never asked to delete a row.
  if (UserEnvListEd.Count() > 0) UserEnvListEd.DeleteRow(UserEnvListEd.Row());
}

// Runs after every change of the list and once from Fill, so the delete button is enabled only
// while there is a row to remove.
void THeaderPanel::UserEnvListEdStringsChange() { DelUserEnvBt.SetEnabled(UserEnvListEd.Count() > 0); }

// The names have to match those in CollapsibleBoxNames letter for letter, odd spellings included,
// since CollapsibleBoxIndex compares them exactly and gives -1 otherwise. Here "OemInfoGb" is
// index 0 and "UseeEnvVarGb" index 3. The pointers refer to members and are valid only as long as
// the panel.
std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> THeaderPanel::CollapsibleBoxes() {
  return {{L"OemInfoGb", &OemInfoGb},
          {L"GlobalPropGb", &GlobalPropGb},
          {L"InterfacePropGb", &InterfacePropGb},
          {L"UseeEnvVarGb", &UseeEnvVarGb}};
}

// The pointers refer to the panel's own members, so the caller must not free them or keep them
// longer than the panel. PrVersionEdit and PrWaitTimerEdit are not among them; a new edit joins
// only by being added here.
std::vector<ui::TEdit*> THeaderPanel::MenuEdits() {
  return {
      &PrTimeEd,         &PrAutorEdit,   &PrDeskrEdit,         &PrCustomAboutCaptionEd, &PrCustomAboutLogoEd,
      &PrRootEdit,       &PrTagEdit,     &PrLogEdit,           &PrRunOnceEdit,          &PrRunEdit,
      &PrTempEdit,       &PrIconLibEdit, &PrScrShotFolderEdit, &PrCommonScreenShotEd,   &PrReadMeFileEdit,
      &PrLicenseFileEdit};
}

}  // namespace editor
