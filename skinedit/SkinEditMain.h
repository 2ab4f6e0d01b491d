#pragma once
// The skin editor window: one page per part of the skin file, each a list of
// the keys the template names, typed by the template; opening backs the file
// up, saving writes the values back key by key, and the test starts the
// installer on the skin in its demonstration mode.
#include <string>
#include <vector>

#include "base/Handle.h"
#include "base/IniFile.h"
#include "base/StringList.h"
#include "skinedit/SkinEditRules.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ColorDialog.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/OpenDialog.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/Timer.h"
#include "ui/ValueListEditor.h"

class TSkinEditFm : public ui::TForm {
 public:
  TSkinEditFm();
  ~TSkinEditFm() override;

  // Where the template and the installer lie: the program's folder unless set before FormCreate.
  std::wstring ProgramDir;

  ui::TPageControl Pages;
  ui::TTabSheet Sheets[SkinPageCount];
  ui::TPanel ListPanes[SkinPageCount];  // the panel above each page's list (none on the first page)
  ui::TPanel BottomPane;
  ui::TButton OpenBt, SaveBt, CancelBt;
  ui::TGroupBox SkinInfoGb, TestParamGb;
  ui::TLabel LoadingLb, Label1, Label2, CustomWHLb;
  ui::TRadioButton PredefRb, CustomRb;
  ui::TComboBox PredefComb, TestStageCBox, SectionsCb;
  ui::TSpinEdit WSpinEd, HSpinEd;
  ui::TCheckBox DemoBorderCb, LiveEditCb;
  ui::TButton TestBt;
  ui::TValueListEditor CommonValueListEd, InterfaceValueListEd, SoundValueListEd, SkinValueListEd,
      MainFmValueListEd, ConfigFmValueListEd, CommonConstValueListEd, LogConstValueListEditor;
  ui::TOpenDialog OpenIniDlg, OpenPictureDlg, OpenAllDlg;
  ui::TColorDialog GetColorDlg;

  std::wstring SkinFileName;
  std::wstring BackupFileName;
  std::wstring CurrentSkinset;
  base::TStringList Templates[SkinPageCount];  // key=type lines, one list per page
  int ColorSlot = 0;                           // the custom colour slot the next chosen colour takes
  // Per page and row: the value the file held when the editor last read or
  // wrote it, so that what a test run wrote meanwhile can be told apart.
  std::vector<std::wstring> SavedValues[SkinPageCount];
  // The test runs still going: the live designer writes into the file when its run ends.
  std::vector<base::THandle> TestRuns;
  ui::TTimer TestRunTimer;

  // The value list of the page (in the order of SkinPages).
  ui::TValueListEditor& ValueList(int page);
  // The skin section the page edits.
  std::wstring PageSection(int page) const;

  void FormCreate();
  void FormDestroy();
  void LoadSkinTemplate(const base::TMemIniFile& templ, const std::wstring& section,
                        base::TStringList& target);
  // False when the file could not be read; the author has been told.
  bool OpenSkinFile(const std::wstring& path);
  void FillValueList(const base::TMemIniFile& skin, const std::wstring& section,
                     const base::TStringList& templ, ui::TValueListEditor& list);
  void WriteValueList(base::TMemIniFile& skin, const std::wstring& section, const ui::TValueListEditor& list);
  // False when the file could not be written; the author has been told.
  bool SaveSkinFile();
  void EditSkinValue(ui::TValueListEditor& list, const base::TStringList& templ);
  void DrawSkinValueCell(ui::TValueListEditor& list, const base::TStringList& templ, int col, int row,
                         const RECT& rect);

  void OpenBtClick();
  void SaveBtClick();
  void CancelBtClick();
  void SectionsCbChange();
  void PredefRbClick();
  void CustomRbClick();
  void TestBtClick();
  void TestRunTimerTimer();
  // Test runs that ended since the last look: their writes are read.
  void ReadEndedTestRuns();
  // Reads every page's section again after a test run; a value changed both
  // here and in the file is asked about.
  void ReadDesignerChanges();

 private:
  void BuildFirstPage();
  void BuildListPage(int page);
  void WireValueList(int page);
  void PlaceControls();
  // The test parameters take input once a skin is loaded; the size fields
  // follow the chosen radio button.
  void EnableTestParams();
  int PageOf(const ui::TValueListEditor& list);
  void FillSkinsetLists(const base::TMemIniFile& skin);
  void RememberSaved(int page);
  // False (the author told) when the skin file exists but could not be read:
  // writing it would lose every key the editor does not show.
  bool ReadForWrite(const base::TMemIniFile& skin);
  bool WriteFile(base::TMemIniFile& skin);
  void Tell(const std::wstring& text, UINT icon);
  bool readingRuns_ = false;
};

// The skin editor as the installer's "/skinedit" runs it: until its window closes.
void RunSkinEditor();
