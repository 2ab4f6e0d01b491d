/*
 * Shows a skin's INI file as one list of keys and values per page, offers an editor that suits the
 * type of each value, and writes the lists back. FormCreate loads the key and type lines into
 * Templates and has to run before OpenSkinFile, because FillValueList builds its rows from them.
 * CurrentSkinset names the section the skinset page holds, and filling, saving and merging find it
 * through PageSection. SavedValues keeps what the file last held, so that after a test run
 * ReadDesignerChanges can compare three versions of a value: remembered, listed and in the file.
 */
#include "skinedit/SkinEditMain.h"

#include <shellapi.h>

#include <algorithm>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/CommonProc.h"
#include "engine/SkinFonts.h"
#include "skinedit/ControlEditor.h"
#include "skinedit/FontEditor.h"
#include "skinedit/MarginEditor.h"
#include "ui/Application.h"

namespace {

const wchar_t* const EditorCaption = L"Редактор обложки Zelvar";

// Text the ANSI code page cannot hold would turn into question marks there.
bool FitsAnsi(const std::wstring& text) {
  // WideCharToMultiByte treats a length of zero as an error, so an empty text is answered here.
  if (text.empty()) return true;
  BOOL usedDefault = FALSE;
  // Without an output buffer the call only measures, yet it still reports through usedDefault that
  // a character had to be replaced. WC_NO_BEST_FIT_CHARS is needed because a look-alike, such as a
  // plain letter for an accented one, would otherwise pass as a fit.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                      nullptr, &usedDefault);
  return !usedDefault;
}

}  // namespace

TSkinEditFm::TSkinEditFm() {
  ProgramDir = base::ExtractFilePath(base::ModuleFileName());
  SetCaption(EditorCaption);
  Font().SetName(L"Tahoma");
  Position = ui::poScreenCenter;
  SetClientSize(655, 503);

  BottomPane.SetAlign(ui::alBottom);
  BottomPane.SetHeight(41);
  BottomPane.SetParent(this);
  OpenBt.SetCaption(L"Загрузить");
  OpenBt.SetBounds(8, 8, 100, 25);
  SaveBt.SetCaption(L"Сохранить");
  SaveBt.SetBounds(116, 8, 100, 25);
  SaveBt.SetEnabled(false);
  CancelBt.SetCaption(L"Отмена");
  CancelBt.SetBounds(547, 8, 100, 25);
  for (ui::TButton* b : {&OpenBt, &SaveBt, &CancelBt}) b->SetParent(&BottomPane);
  OpenBt.OnClick = [this] { OpenBtClick(); };
  SaveBt.OnClick = [this] { SaveBtClick(); };
  CancelBt.OnClick = [this] { CancelBtClick(); };

  Pages.SetAlign(ui::alClient);
  Pages.SetParent(this);
  for (int i = 0; i < SkinPageCount; ++i) {
    Sheets[i].SetCaption(SkinPages[i].Caption);
    Pages.AddPage(&Sheets[i]);
  }
  Pages.SetEnabled(false);
  BuildFirstPage();
  // Page 0 has a layout of its own, with its list inside a group box, so this loop starts at 1;
  // the handlers wired next are common to all pages.
  for (int i = 1; i < SkinPageCount; ++i) BuildListPage(i);
  for (int i = 0; i < SkinPageCount; ++i) WireValueList(i);

  // The aligned boxes take their sizes from the window and the tab rows: the
  // controls inside them follow each box.
  OnResize = [this] { PlaceControls(); };
  for (ui::TWinControl* box : std::initializer_list<ui::TWinControl*>{&SkinInfoGb, &TestParamGb, &BottomPane})
    box->OnResize = [this] { PlaceControls(); };
  PlaceControls();

  OpenIniDlg.Filter = L"Ini files|*.ini";
  // A name that does not exist yet is accepted: OpenSkinFile skips the backup for it and
  // ReadForWrite lets it be saved.
  OpenIniDlg.FileMustExist = false;
  OpenPictureDlg.Filter = L"Bitmaps (*.bmp)|*.bmp";
  TestRunTimer.SetInterval(250);
  TestRunTimer.OnTimer = [this] { TestRunTimerTimer(); };
}

TSkinEditFm::~TSkinEditFm() { FormDestroy(); }

void TSkinEditFm::BuildFirstPage() {
  ui::TTabSheet& sheet = Sheets[0];
  TestParamGb.SetCaption(L" Параметры тестирования ");
  TestParamGb.SetAlign(ui::alBottom);
  TestParamGb.SetHeight(196);
  TestParamGb.SetParent(&sheet);
  SkinInfoGb.SetCaption(L" Информация о скине ");
  SkinInfoGb.SetAlign(ui::alClient);
  SkinInfoGb.SetParent(&sheet);

  LoadingLb.SetCaption(L"Скин не загружен. Для начала работы загрузите скин.");
  LoadingLb.SetAutoSize(false);
  LoadingLb.Alignment = ui::taCenter;
  LoadingLb.Layout = ui::tlCenter;
  LoadingLb.SetParent(&SkinInfoGb);
  // The list shares its rectangle with LoadingLb; OpenSkinFile hides the one and shows the other.
  CommonValueListEd.SetVisible(false);
  CommonValueListEd.SetParent(&SkinInfoGb);

  Label1.SetCaption(L"Размер экрана");
  Label1.SetBounds(12, 22, 200, 16);
  PredefRb.SetCaption(L"Из описанных в файле скина");
  PredefRb.SetBounds(24, 44, 220, 20);
  PredefRb.SetChecked(true);
  PredefComb.SetBounds(252, 43, 130, 21);
  CustomRb.SetCaption(L"Свободно заданный размер");
  CustomRb.SetBounds(24, 72, 220, 20);
  WSpinEd.MinValue = 640;
  WSpinEd.MaxValue = 7680;
  WSpinEd.SetValue(640);
  WSpinEd.SetBounds(252, 71, 70, 22);
  CustomWHLb.SetCaption(L"X");
  CustomWHLb.SetBounds(330, 75, 10, 16);
  HSpinEd.MinValue = 480;
  HSpinEd.MaxValue = 4800;
  HSpinEd.SetValue(480);
  HSpinEd.SetBounds(346, 71, 70, 22);
  Label2.SetCaption(L"Страница мастера программы");
  Label2.SetBounds(12, 108, 230, 16);
  TestStageCBox.SetBounds(252, 104, 320, 21);
  DemoBorderCb.SetCaption(L"Выделять рамками элементы скина");
  DemoBorderCb.SetBounds(12, 138, 320, 18);
  DemoBorderCb.SetChecked(true);
  LiveEditCb.SetCaption(L"Разрешить  визуальное редактирование");
  LiveEditCb.SetBounds(12, 162, 320, 18);
  LiveEditCb.SetChecked(true);
  TestBt.SetCaption(L"Тестировать скин");
  TestBt.SetBounds(450, 154, 170, 28);
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{
           &Label1, &PredefRb, &PredefComb, &CustomRb, &WSpinEd, &CustomWHLb, &HSpinEd, &Label2,
           &TestStageCBox, &DemoBorderCb, &LiveEditCb, &TestBt})
    c->SetParent(&TestParamGb);
  PredefRb.OnClick = [this] { PredefRbClick(); };
  CustomRb.OnClick = [this] { CustomRbClick(); };
  TestBt.OnClick = [this] { TestBtClick(); };
  // SkinFileName is still empty here, so this greys the test parameters until OpenSkinFile calls
  // it again.
  EnableTestParams();
}

void TSkinEditFm::EnableTestParams() {
  const bool loaded = !SkinFileName.empty(), custom = CustomRb.Checked();
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{
           &Label1, &PredefRb, &CustomRb, &Label2, &TestStageCBox, &DemoBorderCb, &LiveEditCb, &TestBt})
    c->SetEnabled(loaded);
  PredefComb.SetEnabled(loaded && !custom);
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{&WSpinEd, &CustomWHLb, &HSpinEd})
    c->SetEnabled(loaded && custom);
}

void TSkinEditFm::PlaceControls() {
  // Inside the group box's frame, below its caption.
  int w = SkinInfoGb.Width() - 20, h = SkinInfoGb.Height() - 30;
  // A box of 600 by 250 gives 580 by 220 at (10, 20): 10 pixels stay free at the sides and the
  // bottom, 20 at the top for the caption.
  LoadingLb.SetBounds(10, 20, w, h);
  CommonValueListEd.SetBounds(10, 20, w, h);
  TestBt.SetLeft(TestParamGb.Width() - TestBt.Width() - 14);
  CancelBt.SetLeft(BottomPane.Width() - CancelBt.Width() - 8);
}

void TSkinEditFm::BuildListPage(int page) {
  ListPanes[page].SetAlign(ui::alTop);
  ListPanes[page].SetHeight(41);
  ListPanes[page].SetParent(&Sheets[page]);
  ui::TValueListEditor& list = ValueList(page);
  list.SetAlign(ui::alClient);
  list.SetParent(&Sheets[page]);
  // The other pages edit a fixed section; here the author chooses one, and SectionsCbChange swaps
  // the rows.
  if (page == SkinsetPage) {
    SectionsCb.SetBounds(8, 10, 260, 21);
    SectionsCb.SetParent(&ListPanes[page]);
    SectionsCb.OnChange = [this] { SectionsCbChange(); };
  }
}

// The handlers hold references to the list and its template, both members of this form. The
// templates are still empty when this runs in the constructor; through the reference the handlers
// later see what FormCreate loaded.
void TSkinEditFm::WireValueList(int page) {
  ui::TValueListEditor& list = ValueList(page);
  const base::TStringList& templ = Templates[page];
  list.KeyTitle = L"Параметр";
  list.ValueTitle = L"Значение";
  list.KeyColWidth = 150;
  // The key text finds the type in the template and the line in the file, so it must not change in
  // the grid.
  list.KeyEditable = false;
  list.SetCol(1);
  list.OnDrawCell = [this, &list, &templ](int col, int row, const RECT& rect, ui::TGridDrawState) {
    DrawSkinValueCell(list, templ, col, row, rect);
  };
  list.OnEditButtonClick = [this, &list, &templ] { EditSkinValue(list, templ); };
  list.OnGetPickList = [this, &templ, &list](int row, base::TStringList& values) {
    PickListOfType(TemplateType(templ, list.Key(row)), SectionsCb.Items(), values);
  };
}

// The position in this array is the page number that Templates, SavedValues and SkinPages use too,
// so the four must keep one order. SkinValueListEd has to stand at SkinsetPage, since
// SectionsCbChange fills it from that page's template.
ui::TValueListEditor& TSkinEditFm::ValueList(int page) {
  ui::TValueListEditor* lists[SkinPageCount] = {
      &CommonValueListEd, &InterfaceValueListEd, &SoundValueListEd,       &SkinValueListEd,
      &MainFmValueListEd, &ConfigFmValueListEd,  &CommonConstValueListEd, &LogConstValueListEditor};
  return *lists[page];
}

std::wstring TSkinEditFm::PageSection(int page) const {
  // The table holds an empty section name for the skinset page, because its section changes while
  // the editor runs.
  return page == SkinsetPage ? CurrentSkinset : std::wstring(SkinPages[page].SkinSection);
}

// Kept apart from the constructor so that ProgramDir can still be changed in between.
void TSkinEditFm::FormCreate() {
  base::TMemIniFile templ(ProgramDir + SkinTemplateFileName);
  for (int i = 0; i < SkinPageCount; ++i) LoadSkinTemplate(templ, SkinPages[i].TemplateSection, Templates[i]);
  TestStageCBox.Clear();
  // The index of an entry becomes the page number in TestParameters, so the names go in unsorted.
  for (const wchar_t* name : TestStageNames) TestStageCBox.Add(name);
  TestStageCBox.SetItemIndex(0);
  Pages.SetActivePageIndex(0);
}

void TSkinEditFm::FormDestroy() {
  for (base::TStringList& t : Templates) t.Clear();
}

// The order of the template is kept, and rows count from it: line i of the target is row i + 1 of
// the page's list.
void TSkinEditFm::LoadSkinTemplate(const base::TMemIniFile& templ, const std::wstring& section,
                                   base::TStringList& target) {
  target.Clear();
  base::TStringList keys;
  templ.ReadSection(section, keys);
  for (const std::wstring& key : keys) {
    // A key named twice gives one row: two rows would write one key.
    if (target.IndexOfName(key) >= 0) continue;
    target.Add(key + L"=" + templ.ReadString(section, key, L"str"));
  }
}

void TSkinEditFm::Tell(const std::wstring& text, UINT icon) {
  MessageBoxW(Handle(), text.c_str(), EditorCaption, MB_OK | icon);
}

// The file is read before any member changes, so a failed read leaves the skin opened earlier as
// it was.
bool TSkinEditFm::OpenSkinFile(const std::wstring& path) {
  base::TMemIniFile skin(path);
  if (base::FileExists(path) && !skin.Loaded()) {
    Tell(L"Не удалось прочитать файл скина:\r\n" + path, MB_ICONERROR);
    return false;
  }
  SkinFileName = path;
  BackupFileName = path + L"_" + DateTimeStamp() + L".bak";
  if (base::FileExists(path) && !CopyFileW(path.c_str(), BackupFileName.c_str(), FALSE)) {
    Tell(L"Не удалось создать резервную копию файла скина:\r\n" + BackupFileName +
             L"\r\n\r\nИзменения будут записаны в файл без резервной копии.",
         MB_ICONWARNING);
  }

  // FillSkinsetLists puts back the entries it finds chosen. Emptying the boxes first keeps a
  // choice made for the previous skin out of the new one.
  SectionsCb.Clear();
  PredefComb.Clear();
  FillSkinsetLists(skin);
  // Set before the box is selected and the lists are filled: SectionsCbChange returns at once when
  // the chosen text equals it, and PageSection reads it in the loop below.
  CurrentSkinset = DefaultSkinsetSection;
  SectionsCb.SelectText(CurrentSkinset);

  for (int i = 0; i < SkinPageCount; ++i) FillValueList(skin, PageSection(i), Templates[i], ValueList(i));

  SetCaption(std::wstring(EditorCaption) + L": " + path);
  Pages.SetEnabled(true);
  EnableTestParams();
  LoadingLb.Hide();
  CommonValueListEd.Show();
  SaveBt.SetEnabled(true);
  return true;
}

// The lists keep the entries chosen in them where these still exist.
void TSkinEditFm::FillSkinsetLists(const base::TMemIniFile& skin) {
  base::TStringList names;
  skin.ReadSections(names);
  std::vector<std::wstring> sections, sizes;
  SkinsetLists(names, sections, sizes);
  // Read before the boxes are cleared, as clearing loses the chosen text.
  const std::wstring section = SectionsCb.Text(), size = PredefComb.Text();
  SectionsCb.Clear();
  PredefComb.Clear();
  for (const std::wstring& s : sections) SectionsCb.Add(s);
  for (const std::wstring& s : sizes) PredefComb.Add(s);
  if (!section.empty()) SectionsCb.SelectText(section);
  // With 1024x768 chosen and no such size left in the file, the first size is taken, so that a
  // test has one to run with. The section box has no such fallback, because CurrentSkinset and not
  // the box decides what is edited.
  if (PredefComb.Count() > 0 && (size.empty() || !PredefComb.SelectText(size))) PredefComb.SetItemIndex(0);
}

// Compares addresses, not contents. For a list that belongs to no page the answer is -1, and
// FillValueList then remembers nothing.
int TSkinEditFm::PageOf(const ui::TValueListEditor& list) {
  for (int i = 0; i < SkinPageCount; ++i)
    if (&ValueList(i) == &list) return i;
  return -1;
}

// Row r lands at index r - 1. Call it only when list and file agree, after a fill or a successful
// write; otherwise the next merge would take the author's change for the file's.
void TSkinEditFm::RememberSaved(int page) {
  ui::TValueListEditor& list = ValueList(page);
  SavedValues[page].clear();
  for (int row = 1; row <= list.Count(); ++row) SavedValues[page].push_back(list.Value(row));
}

namespace {

// Wide enough for the page's longest key, so that no key is cut, yet never
// more than half the grid: the value is what the author edits.
int KeyColumnWidth(const ui::TValueListEditor& list, const base::TStringList& templ) {
  // The list's own font must be selected for measuring, or the widths would be those of the DC's
  // default font. Being declared second, the selection ends before the DC goes.
  base::TWindowDC screen;
  base::TSelectObject sel(screen.get(), list.Font().Handle());
  int widest = 0;
  for (int i = 0; i < templ.Count(); ++i) {
    std::wstring key = templ.Name(i);
    SIZE size{};
    if (GetTextExtentPoint32W(screen.get(), key.c_str(), static_cast<int>(key.size()), &size))
      widest = std::max<int>(widest, size.cx);
  }
  // In a list 500 wide, a widest key of 180 gives 192, and one of 300 gives 312, cut to 250. The
  // inner max keeps the upper bound from falling below 150 in a narrow list, which std::clamp does
  // not allow.
  return std::clamp(widest + 12, 150, std::max(150, list.Width() / 2));
}

}  // namespace

// The template decides the rows, not the file: a key missing in the file gets an empty value, and
// a key the template does not name gets no row. Such a key survives a save because WriteValueList
// touches listed keys only.
void TSkinEditFm::FillValueList(const base::TMemIniFile& skin, const std::wstring& section,
                                const base::TStringList& templ, ui::TValueListEditor& list) {
  base::TStringList lines;
  for (int i = 0; i < templ.Count(); ++i) {
    std::wstring key = templ.Name(i);
    lines.Add(key + L"=" + skin.ReadString(section, key, L""));
  }
  list.KeyColWidth = KeyColumnWidth(list, templ);
  list.SetStrings(lines);
  // Row 0 is the title row, hence i + 1. The styles follow SetStrings because they belong to the
  // rows it creates.
  for (int i = 0; i < templ.Count(); ++i) list.SetEditStyle(i + 1, EditStyleOfType(templ.ValueFromIndex(i)));
  if (int page = PageOf(list); page >= 0) RememberSaved(page);
}

// Changes the copy in memory; nothing reaches the disk before WriteFile. With A=1 in the file, a
// listed 1 leaves the line alone, 2 replaces the value and an empty cell removes the key.
void TSkinEditFm::WriteValueList(base::TMemIniFile& skin, const std::wstring& section,
                                 const ui::TValueListEditor& list) {
  for (int row = 1; row <= list.Count(); ++row) {
    std::wstring key = list.Key(row), value = list.Value(row);
    if (!value.empty()) {
      // An unchanged value keeps its line as it was written.
      if (!skin.ValueExists(section, key) || skin.ReadString(section, key, L"") != value)
        skin.WriteString(section, key, value);
    } else if (!skin.ReadString(section, key, L"").empty()) {
      // A cleared value goes with its key. A key already empty stays: an empty
      // text is a text, and a localised key that goes missing is reported at
      // every start of the installer.
      skin.DeleteKey(section, key);
    }
  }
}

// A file that does not exist passes, so a new skin can be saved.
bool TSkinEditFm::ReadForWrite(const base::TMemIniFile& skin) {
  if (base::FileExists(SkinFileName) && !skin.Loaded()) {
    Tell(L"Не удалось прочитать файл скина, изменения не записаны:\r\n" + SkinFileName, MB_ICONERROR);
    return false;
  }
  return true;
}

bool TSkinEditFm::WriteFile(base::TMemIniFile& skin) {
  // A value the ANSI code page cannot hold makes the file Unicode rather than lose it.
  if (skin.Encoding() == base::TTextEncoding::Ansi && !FitsAnsi(skin.GetText()))
    skin.SetEncoding(base::TTextEncoding::Utf16LE);
  // The present bytes are read again so that EncodeKeepingLines can reuse the lines that did not
  // change. When they cannot be read, the original counts as empty.
  std::string original;
  if (!base::ReadFileBytes(SkinFileName, original)) original.clear();
  if (base::WriteFileBytesAtomic(SkinFileName, EncodeKeepingLines(original, skin.GetText(), skin.Encoding())))
    return true;
  Tell(L"Не удалось записать файл скина:\r\n" + SkinFileName, MB_ICONERROR);
  return false;
}

bool TSkinEditFm::SaveSkinFile() {
  if (SkinFileName.empty()) return false;
  // What an ended test run wrote is read before anything is written over it.
  ReadEndedTestRuns();
  // The cell editors are closed before any value is read, so that the lists hold what is written.
  for (int i = 0; i < SkinPageCount; ++i) ValueList(i).HideEditor();
  // Read afresh instead of kept from opening, so that keys outside the lists go back as they stand
  // in the file now.
  base::TMemIniFile skin(SkinFileName);
  if (!ReadForWrite(skin)) return false;
  for (int i = 0; i < SkinPageCount; ++i) WriteValueList(skin, PageSection(i), ValueList(i));
  if (!WriteFile(skin)) return false;
  // Reached only after a successful write. After a failed one the old values stay remembered, and
  // the author's edits still count as changes in a merge.
  for (int i = 0; i < SkinPageCount; ++i) RememberSaved(i);
  return true;
}

void TSkinEditFm::DrawSkinValueCell(ui::TValueListEditor& list, const base::TStringList& templ, int col,
                                    int row, const RECT& rect) {
  // Only the key column is painted here, without its title.
  if (col != 0 || row < 1) return;
  ui::TCanvas& c = list.Canvas();
  std::wstring key = list.Key(row);
  c.Brush.SetColor(KeyCellColor(TemplateType(templ, key)));
  c.FillRect(rect);
  // A clear brush lets the text go onto the fill without a background box of its own.
  c.Brush.SetStyle(ui::bsClear);
  const ui::TColor text = c.Font.Color();
  c.Font.SetColor(KeyTextColor(TemplateType(templ, key)));
  c.TextOut(rect.left + 4, rect.top + 2, key);
  // The canvas serves the next cells as well, so the text colour is put back and the brush made
  // solid white.
  c.Font.SetColor(text);
  c.Brush.SetColor(ui::clWhite);
}

void TSkinEditFm::EditSkinValue(ui::TValueListEditor& list, const base::TStringList& templ) {
  int row = list.Row();
  if (row < 1 || row > list.Count()) return;
  std::wstring key = list.Key(row), type = TemplateType(templ, key), value = list.Value(row);
  std::wstring folder = base::ExtractFilePath(SkinFileName);
  // The dialog starts in the skin's folder, and the list receives the bare file name: picking
  // back.bmp in a folder stores back.bmp without the path.
  auto pickFile = [&](ui::TOpenDialog& dlg) {
    dlg.InitialDir = folder;
    dlg.FileName = value;
    if (dlg.Execute(Handle())) list.SetValue(row, base::ExtractFileName(dlg.FileName));
  };
  if (type == L"color") {
    // No start colour of its own for a value that is no colour: the last one stays.
    GetColorDlg.Color = static_cast<ui::TColor>(
        SkinColorToRGB(StrToColorDef(value, GetColorDlg.Color), static_cast<uint32_t>(GetColorDlg.Color)));
    if (!GetColorDlg.Execute(Handle())) return;
    list.SetValue(row, ColorToString(GetColorDlg.Color));
    // Chosen colours also go into the dialog's sixteen custom slots in turn; the seventeenth
    // replaces the first.
    GetColorDlg.CustomColors.SetValue(CustomColorName(ColorSlot), CustomColorText(GetColorDlg.Color));
    ColorSlot = (ColorSlot + 1) % 16;
  } else if (type == L"control") {
    // The three editors below work on the local copy, and the row changes only when they report
    // OK.
    if (EditControlPosition(Handle(), value, key)) list.SetValue(row, value);
  } else if (type == L"margin") {
    if (EditMargins(Handle(), value, key)) list.SetValue(row, value);
  } else if (type == L"font") {
    if (EditFontParam(Handle(), value)) list.SetValue(row, value);
  } else if (type == L"file.bmp") {
    pickFile(OpenPictureDlg);
  } else if (type == L"file.wav" || type == L"file.mid") {
    // One dialog serves both sound types, so its filter is set before each use.
    OpenAllDlg.Filter = type == L"file.wav" ? L"Sound files (*.wav)|*.wav" : L"Sound files (*.mid)|*.mid";
    pickFile(OpenAllDlg);
  } else if (type == L"ver") {
    MessageBoxW(Handle(), (L"Версия скин: " + value + L"\r\nНе нужно менять этот параметр :)").c_str(),
                L"Oops!!!", MB_OK);
  } else {
    MessageBoxW(Handle(), L"Тут что-то пока недоделано или неивестный тип записи, однако!", L"Oops!!!",
                MB_OK);
  }
}

void TSkinEditFm::OpenBtClick() {
  // Fills in a start folder only while the dialog has none.
  if (OpenIniDlg.InitialDir.empty()) OpenIniDlg.InitialDir = ProgramDir + L"skin";
  if (OpenIniDlg.Execute(Handle())) OpenSkinFile(OpenIniDlg.FileName);
}

void TSkinEditFm::SaveBtClick() { SaveSkinFile(); }

void TSkinEditFm::CancelBtClick() { Close(); }

// The list is reused for the new section, so the rows of the old one are written to the file
// first, without waiting for the save button. If reading or writing fails, the box returns to the
// old section and still names what the list shows.
void TSkinEditFm::SectionsCbChange() {
  std::wstring chosen = SectionsCb.Text();
  if (chosen.empty() || chosen == CurrentSkinset) return;
  SkinValueListEd.HideEditor();
  base::TMemIniFile skin(SkinFileName);
  if (!ReadForWrite(skin)) {
    SectionsCb.SelectText(CurrentSkinset);
    return;
  }
  WriteValueList(skin, CurrentSkinset, SkinValueListEd);
  if (!WriteFile(skin)) {
    SectionsCb.SelectText(CurrentSkinset);
    return;
  }
  CurrentSkinset = chosen;
  // Both sections are shown through the same template, so the same row number is the same key: the
  // author stays on the parameter while changing the section.
  int row = SkinValueListEd.Row(), top = SkinValueListEd.TopRow();
  FillValueList(skin, CurrentSkinset, Templates[SkinsetPage], SkinValueListEd);
  SkinValueListEd.SetTopRow(top);
  SkinValueListEd.SetRow(row);
}

void TSkinEditFm::PredefRbClick() { EnableTestParams(); }

void TSkinEditFm::CustomRbClick() { EnableTestParams(); }

// The installer reads the skin from the file, so the lists are saved first and a failed save stops
// the test.
void TSkinEditFm::TestBtClick() {
  if (!SaveSkinFile()) return;
  std::wstring width, height;
  if (PredefRb.Checked()) {
    SplitScreenSize(PredefComb.Text(), width, height);
  } else {
    width = WSpinEd.Text();
    height = HSpinEd.Text();
  }
  std::wstring params = TestParameters(TestStageCBox.ItemIndex(), DemoBorderCb.Checked(),
                                       LiveEditCb.Checked(), SkinFileName, width, height);
  std::wstring installer = ProgramDir + L"Zelvar.exe";
  if (!base::FileExists(installer)) return;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // With this flag ShellExecuteExW hands back the process handle, which the caller then has to
  // close; the entry in TestRuns takes it over.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = Handle();
  info.lpVerb = L"open";
  info.lpFile = installer.c_str();
  info.lpParameters = params.c_str();
  info.lpDirectory = ProgramDir.c_str();
  info.nShow = SW_SHOWNORMAL;
  // The call can succeed without giving a process handle, and then there is no end of a run to
  // wait for.
  if (!ShellExecuteExW(&info) || !info.hProcess) return;
  TestRuns.emplace_back(info.hProcess);
  TestRunTimer.SetEnabled(true);
}

void TSkinEditFm::TestRunTimerTimer() { ReadEndedTestRuns(); }

void TSkinEditFm::ReadEndedTestRuns() {
  // The question about values changed on both sides pumps messages.
  if (readingRuns_) return;
  const size_t before = TestRuns.size();
  // A timeout of zero asks without waiting. Any answer but WAIT_TIMEOUT drops the run, a failed
  // wait included, so a bad handle is not asked again at each tick. While the question is open the
  // guard above returns before this, and runs that end meanwhile are found at a later look.
  std::erase_if(TestRuns,
                [](const base::THandle& h) { return WaitForSingleObject(h.get(), 0) != WAIT_TIMEOUT; });
  TestRunTimer.SetEnabled(!TestRuns.empty());
  // One reading serves all runs that ended since the last look.
  if (TestRuns.size() == before) return;
  readingRuns_ = true;
  ReadDesignerChanges();
  readingRuns_ = false;
}

namespace {

// A row whose value differs both in the list and in the file. The file's value is carried along
// because the answer comes only after all pages have been compared; the row counts from 1.
struct TBothChanged {
  int page, row;
  std::wstring file;
};

std::wstring BothChangedText(const std::vector<TBothChanged>& rows, TSkinEditFm& form) {
  std::wstring text =
      L"Во время теста визуальный редактор записал в файл скина новые значения параметров, "
      L"которые вы тоже изменили:\r\n";
  // Keeps the message box at a readable height: of 15 rows 12 are listed, and the closing line
  // counts 3 more.
  const size_t shown = std::min<size_t>(rows.size(), 12);
  for (size_t i = 0; i < shown; ++i) {
    const ui::TValueListEditor& list = form.ValueList(rows[i].page);
    text += L"\r\n[" + form.PageSection(rows[i].page) + L"] " + list.Key(rows[i].row) + L"\r\n    в файле: " +
            rows[i].file + L"\r\n    у вас: " + list.Value(rows[i].row);
  }
  if (rows.size() > shown) text += L"\r\n... и ещё " + base::IntToStr(static_cast<int>(rows.size() - shown));
  text +=
      L"\r\n\r\nВзять значения из файла? «Нет» оставит ваши значения, они будут записаны при "
      L"сохранении.";
  return text;
}

}  // namespace

void TSkinEditFm::ReadDesignerChanges() {
  if (SkinFileName.empty()) return;
  base::TMemIniFile skin(SkinFileName);
  // An unreadable file tells nothing new: the editor's values stay.
  if (!skin.Loaded()) return;
  for (int i = 0; i < SkinPageCount; ++i) ValueList(i).HideEditor();
  FillSkinsetLists(skin);
  std::vector<TBothChanged> both;
  for (int page = 0; page < SkinPageCount; ++page) {
    ui::TValueListEditor& list = ValueList(page);
    const std::wstring section = PageSection(page);
    std::vector<std::wstring>& saved = SavedValues[page];
    // Gives each row an entry, so that saved[row - 1] below stays in range.
    saved.resize(static_cast<size_t>(list.Count()));
    for (int row = 1; row <= list.Count(); ++row) {
      std::wstring file = skin.ReadString(section, list.Key(row), L"");
      // With 10 remembered and 10 in the list, 12 in the file is taken over silently. With 11 in
      // the list the author is asked, and a file still at 10 changes nothing.
      TMergeResult merge = MergeSkinValue(saved[row - 1], list.Value(row), file);
      if (merge == mrTakeFile) list.SetValue(row, file);
      if (merge == mrConflict) both.push_back({page, row, file});
      // The file's value becomes the remembered one even in a conflict. If the author keeps the
      // own value, it counts as an edit from now on: the next save writes it, and the question
      // does not return unless the file changes again.
      saved[row - 1] = file;
    }
  }
  if (both.empty()) return;
  int answer =
      MessageBoxW(Handle(), BothChangedText(both, *this).c_str(), EditorCaption, MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return;
  for (const TBothChanged& b : both) ValueList(b.page).SetValue(b.row, b.file);
}

void RunSkinEditor() {
  TSkinEditFm form;
  form.FormCreate();
  ui::Application.SetMainForm(&form);
  ui::Application.Run();
}
