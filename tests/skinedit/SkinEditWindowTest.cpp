// The skin editor window through its real window under Xvfb: the template's
// rows, the backup, the Skinset lists, writing back, the test button.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "SkinEditTestUtil.h"
#include "base/IniFile.h"
#include "engine/CommonProc.h"
#include "skinedit/SkinEditMain.h"

namespace {

// Drives the skin editor's form in-process: each test opens it on a template in a folder of its
// own, loads a skin file, acts through window messages or the form's members, then checks the
// fields and the bytes on disk. The fixture owns the form and the folder, and a test calls Open
// before it uses the form. Messages are handled on the test's own thread, so posted input takes
// effect in a Pump, and a modal box has to be answered by a TAnswerer started beforehand. The
// constant here is a small template with a colour row, a "bol" row and a row without a type.
const char* const SoundTemplate = "[Sound]\r\nA=color\r\nB=bol\r\nC=\r\n";

// Open, Press and TypeValue work on the one form held in form_, and dir_ is both its program
// folder and the place for the test's files.
class SkinEditWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    // The folder bears the test's name, so tests share no files. FreshDir empties it first, so
    // leftovers of an earlier run do not count.
    dir_ =
        setest::FreshDir(base::Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    // The form goes before the pump, so that messages its closing leaves behind are handled here
    // and not in the next test.
    form_.reset();
    setest::Pump();
  }
  // The window on a template; the real one when none is given.
  TSkinEditFm& Open(const std::string& templ = "") {
    // The template is put in place before the form is made, whichever of the two it is.
    if (templ.empty())
      CopyFileW(setest::SourceFile("skinedit/SkinEd.templ").c_str(), (dir_ + L"SkinEd.templ").c_str(), FALSE);
    else
      setest::WriteBytes(dir_ + L"SkinEd.templ", templ);
    form_ = std::make_unique<TSkinEditFm>();
    // ProgramDir is set before FormCreate, so the form starts out with the test's folder and not
    // the real one.
    form_->ProgramDir = dir_;
    form_->FormCreate();
    form_->SetBounds(40, 40, form_->Width(), form_->Height());
    form_->Show();
    SetForegroundWindow(form_->Handle());
    setest::Pump();
    return *form_;
  }
  std::wstring CopyDefaultSkin(const std::wstring& to) {
    CopyFileW(setest::SourceFile("skin/skin.ini").c_str(), to.c_str(), FALSE);
    return to;
  }
  // A button pressed as the mouse would.
  void Press(ui::TButton& b) {
    // Posted, not sent: the click waits in the queue and its handler runs inside the Pump, so its
    // effects are there when Press returns.
    PostMessageW(b.Handle(), BM_CLICK, 0, 0);
    setest::Pump();
  }
  // Puts text in a row through its in-place editor. Rows count from 1, and column 1 holds the
  // value. A failed ASSERT leaves this helper only, and the calling test runs on.
  void TypeValue(ui::TValueListEditor& list, int row, const std::wstring& text) {
    list.SelectCell(1, row);
    list.ShowEditor();
    ASSERT_NE(list.InplaceEditor(), nullptr);
    SetWindowTextW(list.InplaceEditor()->Handle(), text.c_str());
    list.HideEditor();
  }
  std::wstring dir_;
  std::unique_ptr<TSkinEditFm> form_;
};

// Follows the three template rows from loading through editing to the saved file.
TEST_F(SkinEditWindow, TemplateRowsPickListsAndEllipsis) {
  TSkinEditFm& f = Open(SoundTemplate);
  std::wstring skin = dir_ + L"skin.ini";
  setest::WriteBytes(skin, "[Sound]\r\nA=255\r\nB=1\r\nOther=x\r\n");
  ASSERT_TRUE(f.OpenSkinFile(skin));
  f.Pages.SetActivePageIndex(2);
  ui::TValueListEditor& list = f.SoundValueListEd;
  ASSERT_EQ(list.Count(), 3);
  // The rows and their order come from the template, the values from the skin. Other is not in the
  // template and gets no row; C is not in the skin and stays empty.
  EXPECT_EQ(list.Strings().Text(), L"A=255\r\nB=1\r\nC=\r\n");
  // The type in the template picks the button: "color" gives an ellipsis, "bol" a pick list, and
  // no type an ellipsis too.
  EXPECT_EQ(list.EditStyle(1), ui::esEllipsis);
  EXPECT_EQ(list.EditStyle(2), ui::esPickList);
  EXPECT_EQ(list.EditStyle(3), ui::esEllipsis);

  // B drops "0" and "1" under its cell; Enter takes the chosen entry.
  list.SetFocus();
  list.SelectCell(1, 2);
  setest::KeepShot(f, L"skinedit_sound_page.jpg");
  list.PressButton();
  setest::Pump();
  HWND drop = list.PickListWindow();
  ASSERT_NE(drop, nullptr);
  ASSERT_EQ(SendMessageW(drop, LB_GETCOUNT, 0, 0), 2);
  wchar_t item[8] = {};
  // LB_GETTEXT does not check the buffer's size; a one-character entry and its terminator fit well
  // within 8.
  SendMessageW(drop, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, L"0");
  SendMessageW(drop, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, L"1");
  EXPECT_EQ(SendMessageW(drop, LB_GETCURSEL, 0, 0), 1);  // the current value
  SendMessageW(drop, LB_SETCURSEL, 0, 0);
  // LB_SETCURSEL only moves the selection and notifies nobody, so the Enter key is needed to take
  // the entry and close the list.
  SendMessageW(drop, WM_KEYDOWN, VK_RETURN, 1);
  setest::Pump();
  EXPECT_EQ(list.PickListWindow(), nullptr);
  EXPECT_EQ(list.Value(2), L"0");

  // C, of no known type, only tells so.
  list.SelectCell(1, 3);
  {
    // The answerer must be waiting before PressButton, which does not return while the box is
    // open. The empty button text makes it press the box's IDOK button.
    setest::TAnswerer box(L"Oops!!!", L"", f.Handle());
    list.PressButton();
    // Texts is filled on the answerer's thread and may be read only after Join.
    box.Join();
    ASSERT_TRUE(box.Found);
    EXPECT_NE(box.Texts.find(L"Тут что-то пока недоделано или неивестный тип записи, однако!"),
              std::wstring::npos);
  }
  EXPECT_EQ(list.Value(3), L"");

  // A decimal colour starts the colour dialog on red; confirmed, it is written
  // by name and kept as the first custom colour, the next one as the second.
  list.SelectCell(1, 1);
  // 255 is 0x0000FF, which is red, as a colour value keeps red in its lowest byte. The second
  // round starts from the clRed written by the first. With an empty caption the answerer takes any
  // visible owned window other than the editor.
  for (int i = 0; i < 2; ++i) {
    setest::TAnswerer dlg(L"", L"", f.Handle());
    list.PressButton();
    dlg.Join();
    ASSERT_TRUE(dlg.Found);
  }
  EXPECT_EQ(list.Value(1), L"clRed");
  EXPECT_EQ(f.GetColorDlg.CustomColors.Value(L"ColorA"), L"00000FF");
  EXPECT_EQ(f.GetColorDlg.CustomColors.Value(L"ColorB"), L"00000FF");
  // ColorA and ColorB are now filled, so the slot has moved on to 2.
  EXPECT_EQ(f.ColorSlot, 2);

  ASSERT_TRUE(f.SaveSkinFile());
  // A and B are rewritten in place, the unlisted Other survives, and the empty C adds no line.
  EXPECT_EQ(setest::Bytes(skin), "[Sound]\r\nA=clRed\r\nB=0\r\nOther=x\r\n");
}

TEST_F(SkinEditWindow, OpeningBacksUpAndListsSkinsets) {
  TSkinEditFm& f = Open();
  std::wstring skin = dir_ + L"skin.ini";
  const std::string original =
      "; a skin\r\n[Common_Info]\r\nVer=2.2\r\n[Skinset_DEFxDEF]\r\nNextBt=R:-16 B:-14\r\n"
      "[Skinset_1024x768]\r\nAliasSection=\r\n[Skinset_Tmp1]\r\nNextBt=L:1\r\n";
  setest::WriteBytes(skin, original);
  ASSERT_TRUE(f.OpenSkinFile(skin));
  // rfind with position 0 looks only at the start, so this tests for a prefix: the backup is named
  // after the skin, then "_", a stamp and ".bak".
  EXPECT_EQ(f.BackupFileName.rfind(skin + L"_", 0), 0u);
  EXPECT_TRUE(base::EndsText(L".bak", f.BackupFileName));
  EXPECT_EQ(setest::Bytes(f.BackupFileName), original);
  // Skinset_Tmp1 is in the file but must not be offered. The size list also leaves out DEFxDEF,
  // which names no size in numbers.
  EXPECT_EQ(f.SectionsCb.Items(), (std::vector<std::wstring>{L"Skinset_DEFxDEF", L"Skinset_1024x768"}));
  EXPECT_EQ(f.SectionsCb.Text(), L"Skinset_DEFxDEF");
  EXPECT_EQ(f.PredefComb.Items(), (std::vector<std::wstring>{L"1024x768"}));
  EXPECT_EQ(f.PredefComb.Text(), L"1024x768");
  EXPECT_EQ(f.Caption(), L"Редактор обложки Zelvar: " + skin);
  EXPECT_TRUE(f.SaveBt.Enabled());
  EXPECT_TRUE(f.Pages.Enabled());
  EXPECT_FALSE(f.LoadingLb.Visible());
  EXPECT_TRUE(f.CommonValueListEd.Visible());
  // IndexOfName counts from 0 and the rows from 1, hence the + 1.
  EXPECT_EQ(f.SkinValueListEd.Value(f.SkinValueListEd.Strings().IndexOfName(L"NextBt") + 1), L"R:-16 B:-14");
}

// The stamp of the backup for a moment: the same text the editor makes.
std::wstring StampAt(const SYSTEMTIME& t) {
  std::wstring raw = LocalDateText(t) + L"_" + LocalTimeText(t), r;
  // Drops control characters and those listed, most of them not allowed in file names. A raw text
  // of "05.03.2024_14:07:09" would become "05032024_140709".
  for (wchar_t c : raw)
    if (c >= L' ' && !wcschr(L".:\\/*?\"<>|", c)) r += c;
  return r;
}

TEST_F(SkinEditWindow, FailedBackupIsTold) {
  TSkinEditFm& f = Open();
  std::wstring skin = dir_ + L"skin.ini";
  setest::WriteBytes(skin, "[Sound]\r\nCLICK=a.wav\r\n");
  // Folders in the way of every backup name of the next seconds.
  FILETIME now;
  // The stamp depends on the second in which the editor makes its backup, which the test can't
  // know, so it blocks the current second and the seven after it. Opening must reach the backup
  // within that time.
  GetSystemTimeAsFileTime(&now);
  for (int s = 0; s < 8; ++s) {
    ULARGE_INTEGER u{{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts steps of 100 ns, so 10000000 of them make one second.
    u.QuadPart += static_cast<ULONGLONG>(s) * 10000000ULL;
    FILETIME ft{u.LowPart, u.HighPart}, local;
    // The stamp is in local time while the system clock is read in UTC.
    FileTimeToLocalFileTime(&ft, &local);
    SYSTEMTIME t;
    FileTimeToSystemTime(&local, &t);
    // A file can't be created under the name of an existing folder, so the backup fails. FreshDir
    // removes these empty folders on the next run.
    CreateDirectoryW((skin + L"_" + StampAt(t) + L".bak").c_str(), nullptr);
  }
  setest::TAnswerer box(L"Редактор обложки Zelvar", L"", f.Handle());
  // A failed backup is reported but does not make opening fail.
  ASSERT_TRUE(f.OpenSkinFile(skin));
  box.Join();
  ASSERT_TRUE(box.Found);
  EXPECT_NE(box.Texts.find(L"Не удалось создать резервную копию"), std::wstring::npos);
  EXPECT_NE(box.Texts.find(f.BackupFileName), std::wstring::npos);
  // Editing goes on.
  EXPECT_EQ(f.SoundValueListEd.Value(1), L"a.wav");
}

TEST_F(SkinEditWindow, SavingWritesValuesKeyByKey) {
  TSkinEditFm& f = Open();
  std::wstring skin = dir_ + L"skin.ini";
  const std::string before =
      "[Common_Info]\r\nVer=2.2\r\nAuthor = \"Someone\"\r\n\r\n; sounds\r\n[Sound]\r\nCLICK=\"click.wav\"\r\n"
      "OVER=over.wav\r\nMine=kept\r\nDONE=done.wav\r\n";
  setest::WriteBytes(skin, before);
  ASSERT_TRUE(f.OpenSkinFile(skin));
  f.Pages.SetActivePageIndex(2);
  setest::Pump();
  ui::TValueListEditor& sound = f.SoundValueListEd;
  // Makes sure the template's second row is still OVER, since the lines below address rows by
  // number.
  ASSERT_EQ(sound.Key(2), L"OVER");
  TypeValue(sound, 2, L"");
  TypeValue(sound, 4, L"break.wav");
  Press(f.SaveBt);
  // The emptied OVER loses its line and the new BREAK goes to the end of its section. Quotes,
  // blanks round "=", the comment and the unlisted Mine stay as they were.
  EXPECT_EQ(
      setest::Bytes(skin),
      "[Common_Info]\r\nVer=2.2\r\nAuthor = \"Someone\"\r\n\r\n; sounds\r\n[Sound]\r\nCLICK=\"click.wav\"\r\n"
      "Mine=kept\r\nDONE=done.wav\r\nBREAK=break.wav\r\n");
}

// Bytes the skin's encoding cannot read (invalid UTF-8, a byte the code page
// has no letter for) stay as they were in every line the save did not edit.
TEST_F(SkinEditWindow, SavingKeepsTheBytesOfLinesNotEdited) {
  const struct {
    const char* name;
    std::string head;  // before the edited key
  } cases[] = {
      {"utf8", "\xEF\xBB\xBF[Common_Info]\r\nAuthor=bad \xC3\x28 and \xFF\xFE bytes\r\nVer=2.2\r\n"},
      {"ansi", "[Common_Info]\r\nAuthor=\x98 undefined \x81\r\nVer=2.2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSkinEditFm& f = Open();
    std::wstring skin = dir_ + base::Utf8ToWide(c.name) + L".ini";
    const std::string tail = "; kept \xE9\xE9\r\n[Sound]\r\nCLICK=click.wav\r\nOVER=over.wav\r\n";
    setest::WriteBytes(skin, c.head + tail);
    ASSERT_TRUE(f.OpenSkinFile(skin));
    f.Pages.SetActivePageIndex(2);
    setest::Pump();
    ui::TValueListEditor& sound = f.SoundValueListEd;
    ASSERT_EQ(sound.Key(1), L"CLICK");
    TypeValue(sound, 1, L"klick.wav");
    Press(f.SaveBt);
    std::string after = setest::Bytes(skin), expected = c.head + tail;
    expected.replace(expected.find("CLICK=click.wav"), 15, "CLICK=klick.wav");
    EXPECT_EQ(after, expected);
  }
}

TEST_F(SkinEditWindow, SwitchingSkinsetWritesTheOldOne) {
  TSkinEditFm& f = Open();
  std::wstring skin = CopyDefaultSkin(dir_ + L"skin.ini");
  ASSERT_TRUE(f.OpenSkinFile(skin));
  f.Pages.SetActivePageIndex(SkinsetPage);
  setest::Pump();
  ui::TValueListEditor& list = f.SkinValueListEd;
  int row = list.Strings().IndexOfName(L"NextBt") + 1;
  ASSERT_GT(row, 0);
  TypeValue(list, row, L"R:-20 B:-14 W:116 H:28");
  // Kept to show below that the change of section does not scroll the list.
  int top = list.TopRow();
  setest::KeepShot(f, L"skinedit_skinset_page.jpg");

  int at = -1;
  for (int i = 0; i < f.SectionsCb.Count(); ++i)
    if (f.SectionsCb.Item(i) == L"Skinset_1024x768") at = i;
  ASSERT_GE(at, 0);
  SendMessageW(f.SectionsCb.Handle(), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notice a user's choice would cause is sent to the
  // parent by hand.
  SendMessageW(GetParent(f.SectionsCb.Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(f.SectionsCb.Handle()));
  setest::Pump();
  EXPECT_EQ(f.CurrentSkinset, L"Skinset_1024x768");
  // Read afresh from disk: no save was asked for, so the new value can only have been written by
  // the switch.
  base::TMemIniFile written(skin);
  EXPECT_EQ(written.ReadString(L"Skinset_DEFxDEF", L"NextBt", L""), L"R:-20 B:-14 W:116 H:28");
  EXPECT_EQ(list.Value(row), written.ReadString(L"Skinset_1024x768", L"NextBt", L""));
  EXPECT_EQ(list.Row(), row);
  EXPECT_EQ(list.TopRow(), top);
}

TEST_F(SkinEditWindow, Utf16SkinStaysUtf16) {
  TSkinEditFm& f = Open();
  std::wstring skin = dir_ + L"skin.ini";
  base::TStringList lines;
  lines.SetText(
      L"[ProcessForm]\r\nPrevBtCaption=< Назад\r\nNextBtCaption=Next\r\n[Sound]\r\nCLICK=щелчок.wav\r\n");
  ASSERT_TRUE(base::WriteTextFile(skin, lines.Text(), base::TTextEncoding::Utf16LE));
  ASSERT_TRUE(f.OpenSkinFile(skin));
  ui::TValueListEditor& main = f.MainFmValueListEd;
  int next = main.Strings().IndexOfName(L"NextBtCaption") + 1;
  ASSERT_GT(next, 0);
  EXPECT_EQ(main.Value(main.Strings().IndexOfName(L"PrevBtCaption") + 1), L"< Назад");
  TypeValue(main, next, L"Далее >");
  ASSERT_TRUE(f.SaveSkinFile());
  std::string bytes = setest::Bytes(skin);
  ASSERT_GE(bytes.size(), 2u);
  // The file must still begin with FF FE, the byte order mark of UTF-16LE.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  std::wstring text;
  base::TTextEncoding enc;
  ASSERT_TRUE(base::ReadTextFile(skin, text, enc));
  EXPECT_EQ(enc, base::TTextEncoding::Utf16LE);
  EXPECT_EQ(
      text,
      L"[ProcessForm]\r\nPrevBtCaption=< Назад\r\nNextBtCaption=Далее >\r\n[Sound]\r\nCLICK=щелчок.wav\r\n");
}

TEST_F(SkinEditWindow, TestButtonStartsTheInstallerOnTheSkin) {
  TSkinEditFm& f = Open();
  std::wstring skinDir = dir_ + L"my skins\\";
  base::ForceDirectories(skinDir);
  std::wstring skin = skinDir + L"skin.ini";
  setest::WriteBytes(skin, "[Skinset_DEFxDEF]\r\n[Skinset_1024x768]\r\n[Sound]\r\nCLICK=a.wav\r\n");
  ASSERT_TRUE(CopyFileW(setest::WinePath(ZELVAR_PROBE_EXE).c_str(), (dir_ + L"Zelvar.exe").c_str(), FALSE));
  ASSERT_TRUE(f.OpenSkinFile(skin));
  f.TestStageCBox.SetItemIndex(6);
  ASSERT_EQ(f.PredefComb.Text(), L"1024x768");
  EXPECT_TRUE(f.DemoBorderCb.Checked());
  EXPECT_TRUE(f.LiveEditCb.Checked());
  TypeValue(f.SoundValueListEd, 1, L"b.wav");
  setest::KeepShot(f, L"skinedit_first_page.jpg");
  Press(f.TestBt);
  std::wstring started = dir_ + L"started.txt";
  std::string args;
  ASSERT_TRUE(setest::PumpUntilRead(started, args));
  EXPECT_EQ(args, " /demo:7 /border /liveedit /altskin:\"" + base::WideToUtf8(skin) + "\" /W:1024 /H:768");
  EXPECT_NE(setest::Bytes(skin).find("CLICK=b.wav"), std::string::npos);  // saved first

  // Free size, no boxes.
  DeleteFileW(started.c_str());
  f.CustomRb.SetChecked(true);
  f.CustomRbClick();
  EXPECT_TRUE(f.WSpinEd.Enabled());
  EXPECT_FALSE(f.PredefComb.Enabled());
  f.WSpinEd.SetValue(800);
  f.HSpinEd.SetValue(600);
  f.DemoBorderCb.SetChecked(false);
  f.LiveEditCb.SetChecked(false);
  f.TestStageCBox.SetItemIndex(0);
  Press(f.TestBt);
  ASSERT_TRUE(setest::PumpUntilRead(started, args));
  EXPECT_EQ(args, " /demo:1 /altskin:\"" + base::WideToUtf8(skin) + "\" /W:800 /H:600");
}

// A test run writes into the skin (the live designer, when it ends): the
// editor reads the file again then. A value changed only there is taken, one
// changed only here stays, one changed on both sides is asked about.
TEST_F(SkinEditWindow, WhatATestRunWroteIsReadBackWhenItEnds) {
  TSkinEditFm& f = Open("[Sound]\r\nA=str\r\nB=str\r\nC=str\r\nD=str\r\n");
  const std::wstring skin = dir_ + L"skin.ini", hold = dir_ + L"hold.txt", started = dir_ + L"started.txt";
  setest::WriteBytes(skin, "[Sound]\r\nA=1\r\nB=1\r\nC=1\r\nD=1\r\n");
  ASSERT_TRUE(CopyFileW(setest::WinePath(ZELVAR_PROBE_EXE).c_str(), (dir_ + L"Zelvar.exe").c_str(), FALSE));
  ASSERT_TRUE(f.OpenSkinFile(skin));
  ui::TValueListEditor& list = f.SoundValueListEd;
  struct TRound {
    const char* fileAfterRun;
    int answer;
    const wchar_t* expected[4];
    const char* saved;
  } rounds[] = {
      {"[Sound]\r\nA=run\r\nB=1\r\nC=run\r\nD=1\r\n",
       IDNO,
       {L"run", L"mine", L"mine", L"1"},
       "[Sound]\r\nA=run\r\nB=mine\r\nC=mine\r\nD=1\r\n"},
      {"[Sound]\r\nA=run\r\nB=mine\r\nC=run2\r\nD=1\r\n",
       IDYES,
       {L"run", L"mine", L"run2", L"1"},
       "[Sound]\r\nA=run\r\nB=mine\r\nC=run2\r\nD=1\r\n"},
  };
  for (const TRound& r : rounds) {
    SCOPED_TRACE(r.answer == IDNO ? "no" : "yes");
    DeleteFileW(started.c_str());
    setest::WriteBytes(hold, "");
    Press(f.TestBt);
    ASSERT_TRUE(
        setest::PumpUntil([&] { return !setest::Bytes(started).empty(); }));  // written, not only made
    // Edited here while the run goes on; the run writes the file as it ends.
    if (r.answer == IDNO) TypeValue(list, 2, L"mine");
    TypeValue(list, 3, r.answer == IDNO ? L"mine" : L"mine2");
    setest::WriteBytes(skin, r.fileAfterRun);
    const int answer = r.answer;
    setest::TAnswerer ask(L"Редактор обложки Zelvar", L"-", f.Handle(),
                          [answer](HWND w) { PostMessageW(GetDlgItem(w, answer), BM_CLICK, 0, 0); });
    DeleteFileW(hold.c_str());
    // The question is answered inside the editor's own loop: once it was
    // found, the loop has taken the answer when it comes back.
    ASSERT_TRUE(setest::PumpUntil([&] { return ask.Found.load() && list.Value(3) == r.expected[2]; }));
    ask.Join();
    EXPECT_NE(ask.Texts.find(L"[Sound] C"), std::wstring::npos) << base::WideToUtf8(ask.Texts);
    EXPECT_EQ(ask.Texts.find(L"[Sound] A"), std::wstring::npos);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(list.Value(row), r.expected[row - 1]) << row;
    ASSERT_TRUE(f.SaveSkinFile());
    EXPECT_EQ(setest::Bytes(skin), r.saved);
  }
}

TEST_F(SkinEditWindow, WithoutTheInstallerTheTestButtonOnlySaves) {
  TSkinEditFm& f = Open();
  std::wstring skin = dir_ + L"skin.ini";
  setest::WriteBytes(skin, "[Sound]\r\nCLICK=a.wav\r\n");
  ASSERT_TRUE(f.OpenSkinFile(skin));
  TypeValue(f.SoundValueListEd, 1, L"c.wav");
  Press(f.TestBt);
  EXPECT_EQ(setest::Bytes(skin), "[Sound]\r\nCLICK=c.wav\r\n");
  // No Zelvar.exe was put in this folder. The search spends its full 500 ms when, as wanted, no
  // owned window turns up.
  EXPECT_EQ(setest::WaitForTopWindow(L"", f.Handle(), 500), nullptr);  // and nothing to tell
}

// The pixels of a tab drawn in the text colour of an enabled control.
int TabTextPixels(TSkinEditFm& f, int tab) {
  setest::Pump();
  RedrawWindow(f.Pages.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  setest::Pump();
  const RECT r = f.Pages.TabRect(tab);
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  HDC dc = GetDC(f.Pages.Handle());
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == text;
  ReleaseDC(f.Pages.Handle(), dc);
  return n;
}

// The caption's width in the control's own font, with the room a check box
// or radio button keeps for its mark and a push button for its frame, fits
// the control's client width.
void ExpectCaptionFits(ui::TWinControl& c) {
  HWND w = c.Handle();
  std::wstring text = setest::WindowText(w);
  HDC dc = GetDC(w);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
  SIZE sz{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  const LONG kind = GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK;
  const int room =
      kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON ? 8 : GetSystemMetrics(SM_CXMENUCHECK) + 4;
  RECT r;
  GetClientRect(w, &r);
  EXPECT_LE(sz.cx + room, r.right) << base::WideToUtf8(text);
}

// The first page's standard controls: disabled until a skin is loaded, then
// enabled but for the free size's fields; their captions fit either way.
void ExpectTestParams(TSkinEditFm& f, bool loaded) {
  const struct {
    ui::TWinControl* control;
    bool enabledLoaded;
  } controls[] = {{&f.PredefRb, true},     {&f.PredefComb, true}, {&f.CustomRb, true},
                  {&f.WSpinEd, false},     {&f.HSpinEd, false},   {&f.TestStageCBox, true},
                  {&f.DemoBorderCb, true}, {&f.LiveEditCb, true}, {&f.TestBt, true}};
  for (const auto& c : controls) {
    SCOPED_TRACE(base::WideToUtf8(setest::WindowText(c.control->Handle())));
    EXPECT_EQ(c.control->Enabled(), loaded && c.enabledLoaded);
    EXPECT_EQ(IsWindowEnabled(c.control->Handle()) != FALSE, loaded && c.enabledLoaded);
  }
  for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{&f.PredefRb, &f.CustomRb, &f.DemoBorderCb,
                                                                    &f.LiveEditCb, &f.TestBt})
    ExpectCaptionFits(*c);
}

TEST_F(SkinEditWindow, EveryPageOfTheDefaultSkin) {
  TSkinEditFm& f = Open();
  EXPECT_FALSE(f.Pages.Enabled());
  EXPECT_TRUE(f.LoadingLb.Visible());
  EXPECT_FALSE(f.SaveBt.Enabled());
  // The tabs are drawn grey while the control takes no clicks.
  EXPECT_EQ(TabTextPixels(f, 1), 0);
  EXPECT_EQ(f.TestStageCBox.Count(), 15);
  EXPECT_EQ(f.TestStageCBox.Text(), L"Страница приветствия с таймером");
  ExpectTestParams(f, false);
  setest::KeepShot(f, L"skinedit_empty.jpg");
  std::wstring skin = CopyDefaultSkin(dir_ + L"skin.ini");
  ASSERT_TRUE(f.OpenSkinFile(skin));
  EXPECT_GT(TabTextPixels(f, 1), 20);
  ExpectTestParams(f, true);
  for (int i = 0; i < SkinPageCount; ++i) {
    f.Pages.SetActivePageIndex(i);
    ui::TValueListEditor& list = f.ValueList(i);
    EXPECT_GT(list.Count(), 2) << i;
    EXPECT_TRUE(list.Showing()) << i;
    // The list lies inside its page, below the tabs.
    RECT page, grid;
    GetWindowRect(f.Sheets[i].Handle(), &page);
    GetWindowRect(list.Handle(), &grid);
    EXPECT_GE(grid.top, page.top) << i;
    EXPECT_LE(grid.bottom, page.bottom) << i;
    setest::KeepShot(f, (L"skinedit_page" + base::IntToStr(i + 1) + L".jpg").c_str());
  }
  // Nothing changed, nothing moved: the save keeps the file as it was.
  std::string before = setest::Bytes(skin);
  ASSERT_TRUE(f.SaveSkinFile());
  EXPECT_EQ(setest::Bytes(skin), before);
}

}  // namespace
