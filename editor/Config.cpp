/*
 * Runs the editor's main window as a wizard of seven pages over one open project. The Next and
 * Previous handlers ask ChangeWizardPage, which stores the page being left and fills the one to
 * come, and they turn the page only if it agrees. Opening happens on the step from page 0 to 1,
 * saving on the step past page 6. ProjectOpen decides whether closing asks for confirmation, and
 * BlockControl keeps a second step from starting inside the first. Editor settings are read at the
 * end of construction and written back on destruction.
 */
#include "editor/Config.h"

#include "base/Files.h"
#include "base/FlagScope.h"
#include "base/Str.h"
#include "controls/MyDialogs.h"
#include "editor/GroupsPage.h"
#include "editor/HeaderPage.h"
#include "editor/PrePostPage.h"
#include "editor/PresetsPage.h"
#include "editor/ProgramsPage.h"
#include "editor/ProjectFile.h"
#include "editor/ProjectPage.h"
#include "editor/SavePage.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/ProgramEnv.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"
#include "ui/CommonDialogs.h"

using namespace controls;

namespace editor {

// A full path where FullPathOf can make one. It changes when a project is opened or created, and
// after a successful save under another name.
std::wstring ProjectFileName;
// True from a successful open or creation until the project is finished; while it is true, closing
// the window asks first.
bool ProjectOpen = false;
bool FillingControls = false;
// Read from the settings at the start and copied back by FormDestroy. Both values change after a
// successful load or a finished project, so a failed load does not replace them.
std::wstring LastProject;
std::wstring LastRootDir;

namespace {

constexpr wchar_t kWindowCaption[] = L"Редактор кофигурации";
constexpr wchar_t kIniFilter[] = L"Файлы конфигурации (*.ini)|*.ini|Все файлы (*.*)|*.*";
constexpr int kClientWidth = 646, kClientHeight = 650;
constexpr int kMinWidth = 620, kMinHeight = 500;

constexpr TMsgDlgButtons kYesNo = MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo);
constexpr TMsgDlgButtons kOk = MsgDlgBtn(mbOK);

// The message dialog speaks the editor's language.
void UseRussianDialogCaptions() {
  for (int i = 0; i < DialogTypeCount; ++i) DialogCaptions[i] = RussianDialogCaptions[i];
  for (int i = 0; i < ButtonKindCount; ++i) ButtonCaptions[i] = RussianButtonCaptions[i];
}

bool Ask(const std::wstring& text, const std::wstring& caption) {
  return MyMessageDlg(text, caption, mtConfirmation, kYesNo) == ui::mrYes;
}

// A relative name against the folder current now; a value with a variable
// or the bar marker stays as the author wrote it.
std::wstring FullPathOf(const std::wstring& name) {
  // With D:\work current, "data\a.ini" becomes "D:\work\data\a.ini", while "%TEMP%\a.ini" is
  // returned unchanged.
  if (name.empty() || IsAbsolutePath(name) || name.find(L'%') != std::wstring::npos) return name;
  return base::ExpandFileName(name);
}

}  // namespace

TQuenbyFm::TQuenbyFm() {
  WindowClassName = L"TQuenbyFm";
  Name = L"QuenbyFm";
  SetCaption(kWindowCaption);
  SetClientSize(kClientWidth, kClientHeight);
  // The order matters: the pages are added to the notebook set up here, and FormCreate reaches
  // into both the controls and the pages.
  CreateControls();
  CreatePages();
  FormCreate();
}

TQuenbyFm::~TQuenbyFm() {
  // Must come first, while the pages still exist, because the settings are read from their check
  // boxes.
  FormDestroy();
  // The engine must not draw from the lists once they are gone.
  SmallImages = nullptr;
  BigImages = nullptr;
}

void TQuenbyFm::CreateControls() {
  Banner.SetAlign(ui::alTop);
  Banner.SetParent(this);
  ButtonPanel.SetHeight(42);
  ButtonPanel.TopBevel = true;
  ButtonPanel.SetAlign(ui::alBottom);
  ButtonPanel.SetParent(this);
  WizardNb.SetAlign(ui::alClient);
  WizardNb.SetParent(this);
  // The shadow lies under the text, one pixel down and to the right.
  PrgVerShadowLb.Font().SetColor(ui::clBtnShadow);
  PrgVerShadowLb.SetBounds(13, 16, 10, 13);
  PrgVerShadowLb.SetParent(&ButtonPanel);
  PrgVerLb.Font().SetColor(ui::clBtnText);
  PrgVerLb.SetBounds(12, 15, 10, 13);
  PrgVerLb.SetParent(&ButtonPanel);
  // Only the size and height above the edge count here; AlignControls sets the left edge at each
  // layout.
  for (auto [bt, caption] : {std::pair{&PrevBt, L"Назад"}, {&NextBt, L"Далее"}, {&CancelBt, L"Отмена"}}) {
    bt->SetCaption(caption);
    bt->SetBounds(0, 9, 75, 25);
    bt->SetParent(&ButtonPanel);
  }
  PrevBt.SetEnabled(false);
  NextBt.SetEnabled(false);
  PrevBt.OnClick = [this] { PrevBtClick(); };
  NextBt.OnClick = [this] { NextBtClick(); };
  CancelBt.OnClick = [this] { CancelBtClick(); };
  WizardNb.OnPageChanged = [this] { WizardNbPageChanged(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  // Taken on closing, while the window is still visible; FormDestroy skips a hidden window.
  OnClose = [this](ui::TCloseAction&) { CaptureWindowState(); };
}

void TQuenbyFm::CreatePages() {
  ProjectPage = std::make_unique<TProjectPage>(*this);
  HeaderPage = std::make_unique<THeaderPage>(*this);
  PrePostPage = std::make_unique<TPrePostPage>(*this);
  GroupsPage = std::make_unique<TGroupsPage>(*this);
  PresetsPage = std::make_unique<TPresetsPage>(*this);
  ProgramsPage = std::make_unique<TProgramsPage>(*this);
  SavePage = std::make_unique<TSavePage>(*this);
  // The order fixes the page numbers used in ChangeWizardPage: 0 project, 1 header, 2 pre and
  // post, 3 groups, 4 presets, 5 programs, 6 save.
  for (TWizardPage* p : std::initializer_list<TWizardPage*>{
           ProjectPage.get(), HeaderPage.get(), PrePostPage.get(), GroupsPage.get(), PresetsPage.get(),
           ProgramsPage.get(), SavePage.get()})
    WizardNb.AddPage(p);
}

void TQuenbyFm::AlignControls() {
  ui::TForm::AlignControls();
  // Placed from right to left, each button from the one before. A panel 646 wide puts Cancel at
  // 559, Next at 472 and Previous at 393.
  int right = ButtonPanel.Width() - 12;
  CancelBt.SetLeft(right - CancelBt.Width());
  NextBt.SetLeft(CancelBt.Left() - 12 - NextBt.Width());
  PrevBt.SetLeft(NextBt.Left() - 4 - PrevBt.Width());
}

void TQuenbyFm::FormCreate() {
  CreateInstallLists();
  InitSelfVar();
  UseRussianDialogCaptions();
  BlockControl = false;
  std::wstring version = L"Версия программы: " + GetFileVersionStr(base::ModuleFileName());
  for (ui::TLabel* l : {&PrgVerShadowLb, &PrgVerLb}) l->SetCaption(version);
  WizardNb.SetPageIndex(0);
  PrePostPage->Panel.PreInstallGb.ScrollIntoView();
  HeaderPage->Panel.OemInfoGb.ScrollIntoView();
  LoadTreeImages();
  TreeBackColor = GetSysColor(COLOR_WINDOW);
  SourceOverride = true;
  PlaceInWorkArea();
  // The designed place goes into the settings before they are read, so it is what stands wherever
  // reading leaves a field alone.
  settings_.Left = Left();
  settings_.Top = Top();
  settings_.Width = Width();
  settings_.Height = Height();
  ReadSettings();
}

// The designed place: centred in the work area, so that the dialogs centred
// over the window stay on the screen.
void TQuenbyFm::PlaceInWorkArea() {
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  int x = area.left + ((area.right - area.left) - Width()) / 2;
  int y = area.top + ((area.bottom - area.top) - Height()) / 2;
  // A window larger than the work area would start outside it: 690 high in an area of 600 from 0
  // gives y = -45. The top left corner is held inside, so the caption stays in reach.
  SetBounds(x > area.left ? x : area.left, y > area.top ? y : area.top, Width(), Height());
}

void TQuenbyFm::LoadTreeImages() {
  struct TStrip {
    ui::TImageList* List;
    const wchar_t* Resource;
  };
  for (TStrip s : {TStrip{&SelectTreeImg, L"SELECT_TREE_IMG"}, TStrip{&BigTreeImg, L"BIG_TREE_IMG"},
                   TStrip{&SelectTreeStateImg, L"STATE_TREE_IMG"}}) {
    s.List->SetSize(s.List->Width(), s.List->Height());
    // The handle is handed to the engine before the strip is loaded, so a missing resource leaves
    // it a list without these pictures and the start goes on.
    if (s.List == &SelectTreeImg) SmallImages = SelectTreeImg.Handle();
    if (s.List == &BigTreeImg) BigImages = BigTreeImg.Handle();
    ui::TBitmap bmp;
    if (bmp.LoadFromResourceName(GetModuleHandleW(nullptr), s.Resource))
      s.List->AddMasked(bmp, ui::clFuchsia);
  }
}

void TQuenbyFm::ReadSettings() {
  ReadEditorSettings(EditorSettingsFile(), settings_);
  LastProject = settings_.LastProject;
  LastRootDir = settings_.LastRootDir;
  // A maximised window keeps the designed bounds for now; ShowWindowState enlarges it once it is
  // shown.
  if (!settings_.Maximize) SetBounds(settings_.Left, settings_.Top, settings_.Width, settings_.Height);
  for (int i = 0; i < CollapsibleBoxCount; ++i)
    if (boxes_[i]) boxes_[i]->SetCollapsed(settings_.BoxCollapsed[i]);
  SavePage->ReturnToFirstPageRb.SetChecked(settings_.ReturnToFirstPage);
  SavePage->RunTestAfterSaveCb.SetChecked(settings_.RunTestAfterSave);
  SavePage->SaveAsUnicodeCb.SetChecked(settings_.SaveAsUnicode);
  ProjectPage->ResetChoice();
}

void TQuenbyFm::RegisterCollapsibleBoxes(
    const std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>>& boxes) {
  for (const auto& [name, box] : boxes) {
    int i = CollapsibleBoxIndex(name);
    // A name the settings do not know, or a null box, is passed over, and its slot stays empty.
    // The loops over boxes_ test for that.
    if (i < 0 || !box) continue;
    boxes_[i] = box;
    // Applied at once from the settings held now, and ReadSettings applies it again to each
    // registered box, so a box may register before or after the settings are read.
    box->SetCollapsed(settings_.BoxCollapsed[i]);
  }
}

void TQuenbyFm::ShowWindowState() {
  Show();
  // Shown at its normal bounds first, so that Windows has those to return to when the window is
  // restored.
  if (settings_.Maximize) ShowWindow(Handle(), SW_MAXIMIZE);
}

// The state to keep, taken while the window still shows: maximised or not,
// and the bounds of the normal window. A minimised window's own rectangle is
// its icon's, so the bounds come from the placement, which keeps the normal
// ones (minimised from maximised, it opens maximised again).
void TQuenbyFm::CaptureWindowState() {
  if (!HandleAllocated()) return;
  WINDOWPLACEMENT wp = {sizeof wp};
  if (!GetWindowPlacement(handle_, &wp)) return;
  settings_.Maximize = wp.showCmd == SW_SHOWMAXIMIZED ||
                       (wp.showCmd == SW_SHOWMINIMIZED && (wp.flags & WPF_RESTORETOMAXIMIZED));
  // The stored bounds stay as they were, so a session that ends maximised does not overwrite the
  // last known normal size.
  if (settings_.Maximize) return;
  RECT r = wp.rcNormalPosition;
  // The placement is in work-area coordinates; the settings hold screen ones.
  MONITORINFO mi = {sizeof mi};
  // With a taskbar 60 wide on the left of the main monitor, a placement left of 100 is 160 on the
  // screen. Without this shift the window would move by the taskbar's width at each start.
  if (GetMonitorInfoW(MonitorFromWindow(handle_, MONITOR_DEFAULTTONEAREST), &mi))
    OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
  settings_.Left = r.left;
  settings_.Top = r.top;
  settings_.Width = r.right - r.left;
  settings_.Height = r.bottom - r.top;
}

void TQuenbyFm::FormDestroy() {
  // A second call does nothing, so the settings are written once per window.
  if (settingsWritten_) return;
  settingsWritten_ = true;
  if (Visible()) CaptureWindowState();
  settings_.LastProject = LastProject;
  settings_.LastRootDir = LastRootDir;
  for (int i = 0; i < CollapsibleBoxCount; ++i)
    if (boxes_[i]) settings_.BoxCollapsed[i] = boxes_[i]->Collapsed();
  settings_.ReturnToFirstPage = SavePage->ReturnToFirstPageRb.Checked();
  settings_.RunTestAfterSave = SavePage->RunTestAfterSaveCb.Checked();
  settings_.SaveAsUnicode = SavePage->SaveAsUnicodeCb.Checked();
  // A settings file that cannot be written loses only the editor's own state.
  WriteEditorSettings(EditorSettingsFile(), settings_);
}

LRESULT TQuenbyFm::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_GETMINMAXINFO) {
    // The minimum is for the whole window, frame included, not for the client area.
    auto* mm = reinterpret_cast<MINMAXINFO*>(l);
    mm->ptMinTrackSize = POINT{kMinWidth, kMinHeight};
    return 0;
  }
  return ui::TForm::WndProc(msg, w, l);
}

void TQuenbyFm::NextBtClick() {
  // A step can show dialogs, which let further messages in; a click that arrives during one is
  // dropped. The flag scope below holds BlockControl until the handler ends.
  if (BlockControl) return;
  int from = WizardNb.PageIndex(), to = from + 1;
  base::TFlagScope block(BlockControl);
  // The range is tested after the call because to may change in it: from page 6 it starts as 7,
  // which is no page, and finishing with a return to the start makes it 0.
  if (ChangeWizardPage(from, to) && to >= 0 && to < WizardNb.PageCount()) {
    PrevBt.SetEnabled(to > 0);
    WizardNb.SetPageIndex(to);
    int shown = WizardNb.PageIndex();
    // Pages 1 to 5 come up with Next enabled, pages 0 and 6 with it disabled.
    NextBt.SetEnabled(WizardNb.PageCount() > shown + 1 && shown > 0);
  }
}

void TQuenbyFm::PrevBtClick() {
  if (BlockControl) return;
  int from = WizardNb.PageIndex(), to = from - 1;
  base::TFlagScope block(BlockControl);
  // No range test is needed here: from page 0 the target is -1, which ChangeWizardPage refuses.
  if (ChangeWizardPage(from, to)) {
    NextBt.SetEnabled(true);
    WizardNb.SetPageIndex(to);
    PrevBt.SetEnabled(to > 0);
  }
}

// Closing waits until a running step has let BlockControl go, so the window is not closed in the
// middle of storing or filling a page.
void TQuenbyFm::CancelBtClick() {
  while (BlockControl) InstallDelay(100);
  Close();
}

void TQuenbyFm::FormCloseQuery(bool& canClose) {
  // With no project open there is nothing to lose, and canClose keeps the value it came with.
  if (!ProjectOpen) return;
  canClose =
      Ask(L"Внимание! Проект еще не сохранен.##Выход из программы приведет к потере всех сделанных "
          L"изменений.\r\n\r\nВы точно хотите закрыть программу?",
          L"Подтверждение выхода.");
}

void TQuenbyFm::WizardNbPageChanged() {
  int i = WizardNb.PageIndex();
  SetCaption(std::wstring(kWindowCaption) + L" - " + WizardNb.Page(i)->PageCaption());
  NextBt.SetCaption(i == 6 ? L"Готово" : L"Далее >");
}

// Accepts the steps between neighbouring pages and the finishing step, and refuses the rest. A
// false answer leaves the current page showing. The page left is stored before the next one is
// filled, because the next may show what was just entered.
bool TQuenbyFm::ChangeWizardPage(int from, int& to) {
  auto step = [&](int f, int t) { return from == f && to == t; };
  // A value the page left refuses keeps the author there; the page has told why.
  auto store = [&](int page) { return WizardNb.Page(page)->StorePage(); };
  if (step(0, 1)) {
    OpenOrCreateProject();
    HeaderPage->FillPage();
    // Tests whether a project is open, not whether one was opened just now: an author who declines
    // to load again goes on with the project already open.
    return ProjectOpen;
  }
  // 7 lies past the last page and stands for the finish button.
  if (step(6, 7)) return FinishProject(to);
  if (step(1, 2) || step(2, 1)) {
    if (!store(from)) return false;
    WizardNb.Page(to)->FillPage();
  } else if (step(2, 3)) {
    if (!store(2)) return false;
    // Cleared only after the store has succeeded, so a refused step leaves the selection alone.
    CurrInstallGroup = nullptr;
    GroupsPage->FillPage();
  } else if (step(3, 4)) {
    CurrInstallItem = nullptr;
    if (!store(3)) return false;
    PresetsPage->FillPage();
  } else if (step(4, 5) || step(6, 5)) {
    CurrInstallItem = nullptr;
    // Page 6 is shared with the step back and is not stored; only the way forward from page 4
    // stores.
    if (from == 4 && !store(4)) return false;
    ProgramsPage->FillPage();
  } else if (step(5, 6)) {
    if (!store(5)) return false;
    SavePage->FillPage();
  } else if (step(5, 4) || step(4, 3) || step(3, 2)) {
    // Going back stores as well, so a refused value holds the author here too. The current item
    // and group are cleared afterwards, with the page stored while they are still set.
    if (!store(from)) return false;
    CurrInstallItem = nullptr;
    CurrInstallGroup = nullptr;
    WizardNb.Page(to)->FillPage();
  } else if (step(1, 0)) {
    return store(1);
  } else {
    return false;
  }
  return true;
}

bool TQuenbyFm::LoadProject(const std::wstring& fileName) { return LoadProjectFile(fileName); }

void TQuenbyFm::OpenOrCreateProject() {
  TProjectPage& p = *ProjectPage;
  if (ProjectOpen &&
      !Ask(L"Внимание! Проект уже открыт.##Повторное открытие приведет к потере всех изменений\r\n\r\n"
           L"Загрузить проект заново?",
           L"Подтверждение открытия."))
    return;
  bool created = p.NewProjectRb.Checked();
  // With none of the choices checked nothing changes, an already open project included.
  if (!created && !p.LastProjectRb.Checked() && !p.OpenProjectRb.Checked()) return;
  // Made full paths once: the save goes where the project was read from,
  // and the pickers relate to the same root, whatever folder is current.
  ProjectFileName = FullPathOf(p.FileNameEdit.Text());
  SourceOverrideFolder = FullPathOf(p.RootFolderEdit.Text());
  if (created) {
    CreateNewProject();
    // A new project counts as open before it has been written, and it enters LastProject only when
    // it is finished.
    ProjectOpen = true;
    return;
  }
  // A failed load also ends the project that was open before, since the flag takes the result
  // either way.
  ProjectOpen = LoadProject(ProjectFileName);
  if (!ProjectOpen) {
    MyMessageDlg(
        L"Не получилось загрузить проект!##Возможно, файл не существует,\r\nили имеет некорректный формат",
        L"Ошибка при открытии.", mtError, kOk);
    return;
  }
  LastProject = ProjectFileName;
  LastRootDir = SourceOverrideFolder;
  // Agreeing changes just the version held in memory; the file on disk stays old until the project
  // is saved. Refusing keeps the project open in its old version.
  if (ProjectNeedsConversion() &&
      Ask(L"Внимание! Проект имеет устаревшую версию (" + ConfigVer +
              L").##Преобразовать проект к актуальной версии (" + CurrentConfigVersion +
              L")?\r\n\r\nВнимание! После преобразования проект будет не совместим с прежней версией "
              L"программы!",
          L"Подтверждение преобразования."))
    ConfigVer = CurrentConfigVersion;
}

bool TQuenbyFm::SaveProjectTo(const std::wstring& fileName) {
  TProjectSaveResult r = SaveProjectFile(fileName, SavePage->SaveAsUnicodeCb.Checked(),
                                         SavePage->SaveOnlyNonDefaultCb.Checked());
  // Reported apart from the write itself, as either can fail alone. If both fail, two messages
  // appear and the first says nothing of a saved project.
  if (r.BackupFailed) {
    std::wstring outcome = r.Written ? L"Проект сохранен без резервной копии." : L"";
    // The code rather than the system's text, which follows the language of
    // Windows and not the editor's.
    MyMessageDlg(L"Не удалось создать резервную копию проекта!##" + outcome + L"\r\n" + r.BackupFile +
                     L"\r\nКод ошибки: " + base::UIntToStr(r.BackupError) + L".",
                 L"Ошибка при сохранении.", mtWarning, kOk);
  }
  if (r.Written) return true;
  MyMessageDlg(L"Не получилось сохранить проект!##Файл " + fileName +
                   L" не записан, проект остается открытым.\r\n\r\n" + r.Error,
               L"Ошибка при сохранении.", mtError, kOk);
  return false;
}

bool TQuenbyFm::FinishProject(int& to) {
  TSavePage& s = *SavePage;
  bool result = false;
  // With no choice checked, a cancelled file dialog or a failed write, result stays false and the
  // author remains on the save page with the project open.
  if (s.SaveProjectRb.Checked()) {
    result = SaveProjectTo(ProjectFileName);
  } else if (s.SaveProjectAsRb.Checked()) {
    ui::TFileDialogParams p{true, L"Сохранение нового проекта", kIniFilter, L"ini"};
    std::wstring file = ProjectFileName;
    // A failed write keeps the old name: the project stays as it was opened.
    if (ui::ExecuteFileDialog(Handle(), p, file) && SaveProjectTo(file)) {
      ProjectFileName = file;
      result = true;
    }
  } else if (s.SaveProjectScipRb.Checked()) {
    // Nothing is written, yet the steps below still run: the test run if asked for, the remembered
    // project and the way out.
    result = true;
  }
  if (!result) return false;
  // Comes after a save under another name has updated ProjectFileName, so the test gets the file
  // just written. After a skipped save it gets the file as it last stood on disk.
  if (s.RunTestAfterSaveCb.Checked())
    StartTestRun(Handle(), base::ExtractFilePath(base::ModuleFileName()), ProjectFileName);
  LastProject = ProjectFileName;
  LastRootDir = SourceOverrideFolder;
  if (s.ReturnToFirstPageRb.Checked()) {
    // Turns the step past the end into one to page 0, which NextBtClick then shows with both
    // buttons disabled.
    to = 0;
    ReturnToFirstPage();
    return true;
  }
  // Cleared before Close, or FormCloseQuery would warn of unsaved changes. The false answer keeps
  // NextBtClick from turning the page of a closing window.
  ProjectOpen = false;
  Close();
  return false;
}

void TQuenbyFm::ReturnToFirstPage() {
  ClearInstallGroups(false);
  // Lets the next step from page 0 open a project without the question about one already open.
  ProjectOpen = false;
  ProjectPage->ResetChoice();
  SavePage->ResetChoice();
}

}  // namespace editor
