// The text memo and the tree view in real windows: how files of each
// encoding and RTF load, links, scrolling, and the flat frames following the focus.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DrivenTestUtil.h"
#include "base/Str.h"
#include "controls/CoolTreeView.h"
#include "controls/SmartMemo.h"
#include "controls/TextLimits.h"
#include "engine/LogEngine.h"
#include "tests/support/Locale.h"
#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Form.h"

using namespace controls;

namespace {

// Gives a test a visible form with one memo, 420 x 140, in Tahoma 10. The font is set before any
// text is loaded, so loading has to carry it over to the new text.
class MemoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    dir = ctltest::ScratchDir(L"memo");
    form = std::make_unique<ui::TForm>();
    form->SetBounds(100, 100, 460, 340);
    form->SetCaption(L"Memo");
    memo = std::make_unique<TSmartMemo>();
    memo->SetBounds(10, 10, 420, 140);
    memo->SetParent(form.get());
    memo->SetFontName(L"Tahoma");
    memo->SetFontSize(10);
    form->Show();
    Pump();
  }
  static void Pump() { testutil::Pump(5, 10); }
  // The memo's text with its paragraph breaks as "\n".
  std::wstring Text() const {
    // The control may report a paragraph break as CR alone or as CR LF. Both become one line feed,
    // so "a\r\nb\rc" gives "a\nb\nc" and expected texts need just one form.
    std::wstring t = memo->Text();
    std::wstring out;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == L'\r') {
        out += L'\n';
        // Skips the LF of a CR LF pair, which would otherwise count as a second break.
        if (i + 1 < t.size() && t[i + 1] == L'\n') ++i;
      } else {
        out += t[i];
      }
    }
    return out;
  }
  // The character format of a range of the text.
  CHARFORMAT2W FormatAt(int start, int length) {
    // The format can be asked for a selection only, so the range is selected first and the
    // selection is then put back to the start. Callers must not rely on a selection or caret
    // position of their own surviving this call.
    memo->SetSelection(start, length);
    CHARFORMAT2W cf{};
    // The size tells the control which version of the structure it is to fill.
    cf.cbSize = sizeof(cf);
    SendMessageW(memo->Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    memo->SetSelection(0, 0);
    return cf;
  }

  std::wstring dir;
  // Declared before the memo, so the memo is destroyed first, while its parent form still exists.
  std::unique_ptr<ui::TForm> form;
  std::unique_ptr<TSmartMemo> memo;
};

const char RtfBytes[] = "{\\rtf1\\ansi Plain {\\b Bold} end}";

// The same bytes are loaded under different names, so the extension alone makes the difference. It
// counts in any case of letters, and a file named just "rtf" has no extension and stays plain
// text.
TEST_F(MemoWindow, RtfFileShowsFormattedTextOtherFilesTheBytes) {
  for (const wchar_t* name : {L"readme.rtf", L"README.RtF"}) {
    ASSERT_TRUE(memo->LoadText(ctltest::WriteBytes(dir, name, RtfBytes))) << name;
    EXPECT_EQ(Text(), L"Plain Bold end") << name;
    // In the shown text "Plain Bold end" the bold word starts at 6 and has 4 letters.
    CHARFORMAT2W bold = FormatAt(6, 4), plain = FormatAt(0, 5);
    EXPECT_TRUE((bold.dwMask & CFM_BOLD) && (bold.dwEffects & CFE_BOLD)) << name;
    EXPECT_FALSE(plain.dwEffects & CFE_BOLD) << name;
  }
  ctltest::SaveShot(form->Handle(), L"memo_rtf");
  for (const wchar_t* name : {L"readme.txt", L"info.nfo", L"rtf"}) {
    ASSERT_TRUE(memo->LoadText(ctltest::WriteBytes(dir, name, RtfBytes))) << name;
    EXPECT_EQ(Text(), base::Utf8ToWide(RtfBytes)) << name;
    // In the raw bytes, position 19 is the backslash of the bold mark, so these four characters
    // run into the word that would be bold if the markup had been read.
    EXPECT_FALSE(FormatAt(19, 4).dwEffects & CFE_BOLD) << name;
  }
  ctltest::SaveShot(form->Handle(), L"memo_rtf_bytes_as_text");
}

TEST_F(MemoWindow, PlainFilesAreDecodedByTheirByteOrderMarkElseAnsi) {
  // The expected text comes with the bytes, because ANSI decoding depends on the system's code
  // page. The table below keeps a pointer into this object, so it must outlive the loop.
  const testutil::TAnsiSample ansi = testutil::AnsiSample();
  struct Case {
    const char* name;
    // The UTF-16 rows give their length, since the bytes contain zeros that would end a C string:
    // a mark of 2 and six characters of 2 make 14. The marks stand in literals of their own
    // because a hex escape swallows following hex digits, and "Caf" consists of them.
    std::string bytes;
    const wchar_t* text;
  } cases[] = {
      {"ansi.txt", ansi.bytes, ansi.text.c_str()},
      {"utf8.txt",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9 \xD0\x96",
       L"Caf\u00E9 \u0416"},
      {"utf16le.txt",
       std::string("\xFF\xFE"
                   "C\0a\0f\0\xE9\0 \0\x16\x04",
                   14),
       L"Caf\u00E9 \u0416"},
      {"utf16be.txt",
       std::string("\xFE\xFF"
                   "\0C\0a\0f\0\xE9\0 \x04\x16",
                   14),
       L"Caf\u00E9 \u0416"},
      // Without a mark, as the install log is written.
      {"utf16le_nobom.txt", std::string("C\0a\0f\0\xE9\0 \0\x16\x04\r\0\n\0", 16), L"Caf\u00E9 \u0416\n"},
      {"empty.txt", "", L""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(memo->LoadText(ctltest::WriteBytes(dir, base::Utf8ToWide(c.name), c.bytes))) << c.name;
    EXPECT_EQ(Text(), c.text) << c.name;
  }
}

TEST_F(MemoWindow, TheInstallLogShowsAsText) {
  std::wstring log = dir + L"InstallLog.txt";
  // Removes the log of an earlier run, so the line found below was written by this one.
  DeleteFileW(log.c_str());
  LogStart(log, L"Memo", true);
  LogWrite(L"Installing Writer");
  LogStop(true);
  ASSERT_TRUE(memo->LoadText(log));
  std::wstring text = Text();
  EXPECT_NE(text.find(L"Installing Writer"), std::wstring::npos) << base::WideToUtf8(text);
  // UTF-16 read as single bytes would leave a zero after each Latin letter; none may remain in the
  // text.
  EXPECT_EQ(text.find(L'\0'), std::wstring::npos);
  ctltest::SaveShot(form->Handle(), L"memo_install_log");
  ResetLogState();
}

TEST_F(MemoWindow, MissingFileLeavesTheMemoEmpty) {
  // Fills the memo first, so the failed load has to clear the old text and not merely add nothing.
  memo->LoadText(ctltest::WriteBytes(dir, L"some.txt", "Some text"));
  EXPECT_FALSE(memo->LoadText(dir + L"missing.txt"));
  EXPECT_EQ(Text(), L"");
}

TEST_F(MemoWindow, LoadingScrollsToTheTopAndLinesScrollBothWays) {
  std::string lines;
  for (int i = 1; i <= 60; ++i) lines += "Line " + std::to_string(i) + "\r\n";
  std::wstring file = ctltest::WriteBytes(dir, L"long.txt", lines);
  memo->LoadText(file);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  memo->ScrollToLine(10);
  EXPECT_EQ(memo->FirstVisibleLine(), 10);
  memo->ScrollToLine(-3);
  EXPECT_EQ(memo->FirstVisibleLine(), 7);
  memo->LoadText(file);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
}

TEST_F(MemoWindow, WebAddressIsShownAsALink) {
  memo->LoadText(ctltest::WriteBytes(dir, L"links.txt", "See http://www.example.com/page for more."));
  Pump();
  // Characters 6 to 15 lie inside the address, which starts at 4; the first three are the word
  // before it.
  CHARFORMAT2W link = FormatAt(6, 10), plain = FormatAt(0, 3);
  EXPECT_TRUE(link.dwEffects & CFE_LINK);
  EXPECT_FALSE(plain.dwEffects & CFE_LINK);
  ctltest::SaveShot(form->Handle(), L"memo_link");
}

TEST_F(MemoWindow, FontSurvivesLoadingAndAChangeReachesTheLoadedText) {
  memo->SetFontColor(RGB(0, 0, 160));
  memo->LoadText(ctltest::WriteBytes(dir, L"font.txt", "Some plain text"));
  CHARFORMAT2W cf = FormatAt(0, 4);
  // Heights are in twips, 20 to a point: 10 points are 200.
  EXPECT_EQ(cf.yHeight, 10 * 20);
  EXPECT_EQ(cf.crTextColor, RGB(0, 0, 160));
  EXPECT_STREQ(cf.szFaceName, L"Tahoma");
  // Set after loading, so it must reach the characters already in the memo, not just the font for
  // the next text.
  memo->SetFontSize(14);
  EXPECT_EQ(FormatAt(0, 4).yHeight, 14 * 20);
  EXPECT_EQ(memo->Font().Size(), 14);
  // Switching the mode keeps a text filled before.
  memo->UpdateText(true);
  EXPECT_EQ(Text(), L"Some plain text");
  EXPECT_EQ(FormatAt(0, 4).yHeight, 14 * 20);
}

// The font setters and UpdateText give the text's defaults; an RTF's own
// bold, italics and colours stay.
TEST_F(MemoWindow, FontChangesKeepTheFormattingOfAnRtf) {
  ASSERT_TRUE(memo->LoadText(ctltest::WriteBytes(
      dir, L"licence.rtf",
      "{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}Plain {\\b Bold} {\\i\\cf1 Red} end}")));
  // Run again after each change. In "Plain Bold Red end" the bold word is at 6 and the red one at
  // 11; the colour comes from entry 1 of the RTF's colour table.
  auto expectFormatting = [&](const char* after) {
    CHARFORMAT2W bold = FormatAt(6, 4), red = FormatAt(11, 3);
    EXPECT_TRUE(bold.dwEffects & CFE_BOLD) << after;
    EXPECT_TRUE(red.dwEffects & CFE_ITALIC) << after;
    EXPECT_FALSE(red.dwEffects & CFE_BOLD) << after;
    EXPECT_EQ(red.crTextColor, RGB(200, 0, 0)) << after;
  };
  expectFormatting("loading");
  memo->SetFontSize(14);
  expectFormatting("FontSize");
  memo->SetFontName(L"Courier New");
  expectFormatting("FontName");
  memo->SetFontColor(RGB(0, 120, 0));
  expectFormatting("FontColor");
  memo->UpdateText(true);
  expectFormatting("UpdateText");
  EXPECT_EQ(Text(), L"Plain Bold Red end");
  EXPECT_EQ(memo->Font().Size(), 14);
  EXPECT_EQ(memo->Font().Name(), L"Courier New");
  // Text added later takes the new defaults.
  CHARFORMAT2W def{};
  def.cbSize = sizeof(def);
  // Asks for the control's default format and not the selection's. The font setters must change
  // this one even where the RTF's own formatting wins.
  SendMessageW(memo->Handle(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&def));
  EXPECT_EQ(def.yHeight, 14 * 20);
  EXPECT_STREQ(def.szFaceName, L"Courier New");
  EXPECT_EQ(def.crTextColor, RGB(0, 120, 0));
  Pump();
  ctltest::SaveShot(form->Handle(), L"memo_rtf_after_font_change");
}

TEST_F(MemoWindow, FramesOfMemoAndTreeFollowTheFocus) {
  // A local of the test, so it is destroyed before the fixture's form that is its parent.
  TCoolTreeView tree;
  tree.SetBounds(10, 160, 420, 120);
  tree.SetColor(ui::clWhite);
  tree.SetParent(form.get());
  HTREEITEM group = tree.AddChild(nullptr, L"Office");
  tree.AddChild(group, L"Text editor");
  tree.AddChild(group, L"Spreadsheet");
  tree.Expand(group, true);
  Pump();
  LONG style = GetWindowLongW(tree.Handle(), GWL_STYLE);
  EXPECT_FALSE(style & (TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT));
  EXPECT_TRUE(style & TVS_FULLROWSELECT);
  EXPECT_TRUE(style & TVS_SHOWSELALWAYS);
  struct Look {
    ui::TWinControl* control;
    const char* name;
  } looks[] = {{memo.get(), "memo"}, {&tree, "tree"}};
  // System colours are resolved to plain RGB values first, as the pixels read from the window are.
  const COLORREF shadow = ui::ColorToRGB(ui::clBtnShadow), highlight = ui::ColorToRGB(ui::clHighlight);
  tree.SetFocus();
  Pump();
  EXPECT_EQ(ctltest::WindowPixel(memo->Handle(), 0, 0), shadow);
  // The frame is one pixel wide: the pixel diagonally inside the corner already has the memo's own
  // colour.
  EXPECT_EQ(ctltest::WindowPixel(memo->Handle(), 1, 1), ui::ColorToRGB(memo->Color()));
  EXPECT_EQ(ctltest::WindowPixel(tree.Handle(), 0, 0), highlight);
  ctltest::SaveShot(form->Handle(), L"tree_focused");
  for (const Look& l : looks) {
    l.control->SetFocus();
    Pump();
    // Both controls are checked after each change of focus, so a frame that stays highlighted
    // after losing the focus is caught too.
    for (const Look& other : looks)
      EXPECT_EQ(ctltest::WindowPixel(other.control->Handle(), 0, 0),
                other.control == l.control ? highlight : shadow)
          << other.name << " while " << l.name << " has the focus";
  }
}

// Input the rich edit is known to end on never reaches it: an RTF nested too
// deep, with an endless control word or an endless paragraph shows as plain
// text, a paragraph is broken before the control's layout slows down, a text
// of 20 MB is cut at the viewer's limit with a line that says so, and the
// next text replaces it at once.
TEST_F(MemoWindow, MalformedAndHugeTextsLoadSafely) {
  const std::string deep = "{\\rtf1 " + std::string(5000, '{') + "deep" + std::string(5000, '}') + "}";
  // The outer group and 31 inside it: as deep as the control reads; one more
  // ends it.
  const std::string nested = "{\\rtf1 " + std::string(31, '{') + "nested" + std::string(31, '}') + "}";
  // 33 groups in all, one more than the file above, which still loads as RTF with 32. The pair
  // pins the limit from both sides.
  const std::string deeper = "{\\rtf1 " + std::string(32, '{') + "deeper" + std::string(32, '}') + "}";
  const std::string word = "{\\rtf1 \\" + std::string(5000, 'w') + " word}";
  const std::string number = "{\\rtf1 \\fs" + std::string(400, '9') + " number}";
  std::string lines;
  while (lines.size() < 20u << 20) lines += "A line of a very long text file.\r\n";
  const std::string hugeRtf = "{\\rtf1 " + lines + "}";
  // One paragraph of 200,000 characters, with blanks and without.
  std::string words;
  while (words.size() < 200000) words += "word ";
  // The run has no blank to break at, so it must be split in the middle; as a .txt file its braces
  // are ordinary characters.
  const std::string run(200000, '{'), wordsRtf = "{\\rtf1 " + words + "}";
  struct Case {
    const wchar_t* name;
    // Points to the strings above, which must live until the loop is done.
    const std::string* bytes;
    const wchar_t* starts;  // what the memo shows first
    bool cut;
  } cases[] = {
      {L"deep.rtf", &deep, L"{\\rtf1", false},
      {L"nested.rtf", &nested, L"nested", false},
      {L"deeper.rtf", &deeper, L"{\\rtf1 {{{", false},
      {L"word.rtf", &word, L"{\\rtf1", false},
      {L"number.rtf", &number, L"{\\rtf1 \\fs999", false},
      {L"huge.txt", &lines, L"A line of", true},
      {L"huge.rtf", &hugeRtf, L"{\\rtf1 A line of", true},
      {L"words.txt", &words, L"word word", false},
      {L"run.txt", &run, L"{{{{", false},
      {L"words.rtf", &wordsRtf, L"{\\rtf1 word", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.name));
    std::wstring file = ctltest::WriteBytes(dir, c.name, *c.bytes);
    DWORD start = GetTickCount();
    ASSERT_TRUE(memo->LoadText(file));
    EXPECT_LT(GetTickCount() - start, 20000u);
    std::wstring text = Text();
    // A search that may match only at position 0: a test of the beginning that does not scan the
    // rest of a huge text.
    EXPECT_EQ(text.rfind(c.starts, 0), 0u) << base::WideToUtf8(text.substr(0, 40));
    const bool cutLine = text.find(L"KB and was cut here.]") != std::wstring::npos;
    EXPECT_EQ(cutLine, c.cut);
    // The 200 leaves room for the added line about the cut. Characters can be compared with a
    // limit in bytes here because the files are pure ASCII.
    if (c.cut) EXPECT_LE(text.size(), MaxViewTextBytes + 200);
    size_t longest = 0;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
      // Without a further break the search returns npos, which the minimum turns into the end of
      // the text, so the last paragraph is measured as well.
      end = std::min(text.find(L'\n', at), text.size());
      longest = std::max(longest, end - at);
    }
    EXPECT_LE(longest, MaxViewParagraph);
  }
  ctltest::SaveShot(form->Handle(), L"memo_huge_text_cut");
}

}  // namespace
