// The message dialog under Xvfb, driven from outside: the dialog runs its
// modal loop on a thread of its own, the test finds its window, reads it and
// presses keys as a user would.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "DialogDriver.h"
#include "SkinTestFiles.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "controls/MyDialogs.h"
#include "engine/EngineState.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "ui/Application.h"

using namespace controls;

using namespace dlgtest;

namespace {

// Each kind becomes a bit in the mask, so the order of the list and repeats are lost: Btns({mbNo,
// mbYes}) equals Btns({mbYes, mbNo}), and an empty list gives 0.
constexpr TMsgDlgButtons Btns(std::initializer_list<TMsgDlgBtn> kinds) {
  TMsgDlgButtons s = 0;
  for (TMsgDlgBtn k : kinds) s |= MsgDlgBtn(k);
  return s;
}

// One dialog on its own thread; the test thread only looks and presses.
class DialogRun {
 public:
  // Returns once the dialog is up and has the focus, or once the waits have run out. A dialog that
  // never appeared leaves Window() null, so tests assert on it before anything else.
  explicit DialogRun(std::function<int()> show) {
    // Started in the body, not in an initialiser list: thread_ is declared before the atomics the
    // lambda writes, and these must be initialised before the thread can touch them.
    thread_ = std::thread([this, show] {
      threadId_ = GetCurrentThreadId();
      // The result is stored before done_, so whoever sees done_ as true reads the final result.
      result_ = show();
      done_ = true;
    });
    while (!threadId_) Sleep(1);
    // The search is limited to the new thread, so a window of the same class on another thread of
    // this process is not taken for this dialog.
    wnd_ = WaitForWindow(GetCurrentProcessId(), threadId_, L"ZelvarForm");
    // At most 500 rounds of 10 ms, about 5 seconds. Without a focus the run still goes on, and
    // PressKey falls back to the dialog window.
    if (wnd_) {
      // The loop shows the window before it settles the focus; a loaded
      // machine can take a while.
      for (int i = 0; i < 500 && !FocusOf(threadId_); ++i) Sleep(10);
    }
  }
  // Also the way out when a failed ASSERT leaves the test with the dialog open: closing it ends
  // the modal loop, so that join can return. The join is needed because destroying a joinable
  // std::thread terminates the process, and because the show functions may hold references to
  // locals of the test.
  ~DialogRun() {
    if (!done_ && wnd_) CloseFromTitleBar(wnd_);
    thread_.join();
  }
  HWND Window() const { return wnd_; }
  DWORD ThreadId() const { return threadId_; }
  // The modal result, once the dialog has closed; -1 on a time-out.
  int Result(DWORD timeoutMs = 10000) {
    // The unsigned difference stays right when the tick counter wraps round to 0 during the wait.
    DWORD start = GetTickCount();
    while (!done_ && GetTickCount() - start < timeoutMs) Sleep(10);
    return done_ ? result_.load() : -1;
  }
  // A picture for a human to look at. The outcome of saving is dropped, so a failed screenshot
  // does not fail the test.
  void Shot(const wchar_t* name) { SaveScreenshot(wnd_, ProgramDir() + L"shots\\" + name + L".bmp"); }

 private:
  std::thread thread_;
  // 0 means the thread has not started yet; Windows gives no thread the id 0.
  std::atomic<DWORD> threadId_{0};
  std::atomic<int> result_{0};
  std::atomic<bool> done_{false};
  // Not atomic, because only the test thread writes and reads it.
  HWND wnd_ = nullptr;
};

class MessageDialog : public ::testing::Test {
 protected:
  // The dialogs read process-wide settings, and several tests change them (DialogAlphaLevel,
  // DialogColor, ButtonCaptions) without putting them back in their own bodies. Hence the reset on
  // both sides of each test.
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    ResetEngineState();
  }
  // Runs after the locals of the test body are destroyed, so a DialogRun has already joined its
  // thread and no dialog reads the state while it is reset.
  void TearDown() override { ResetEngineState(); }
};

TEST_F(MessageDialog, HeadingAndBodySplitAtTheFirstSeparator) {
  struct Case {
    const wchar_t* text;
    const wchar_t* heading;
    const wchar_t* body;
  } cases[] = {
      {L"Title##Body text", L"Title", L"Body text"},
      {L"Only body", L"", L"Only body"},
      {L"Title##", L"Title", L""},
      {L"##Body", L"", L"Body"},
      {L"A##B##C", L"A", L"B##C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageHeading(c.text), c.heading) << c.text;
    EXPECT_EQ(MessageBody(c.text), c.body) << c.text;
  }
}

// The forms are only created here, not shown, so no second thread is needed. Both stay alive to
// the end because their buttons are compared with each other.
TEST_F(MessageDialog, ButtonWidthsAreMeasuredOncePerProcess) {
  auto first = CreateMyMessageDialogDef(L"Text", L"", mtConfirmation, Btns({mbYes, mbNo}));
  const int measured = ButtonWidths[mbYes];
  ASSERT_GT(measured, 0);
  // Measured again, this caption would give a wider button. The unchanged width below therefore
  // shows that the stored one was used, while the caption itself does change.
  ButtonCaptions[mbYes] = L"&Yes, and a caption far wider than any button of the first dialog";
  auto second = CreateMyMessageDialogDef(L"Text", L"", mtConfirmation, Btns({mbYes, mbNo}));
  EXPECT_EQ(ButtonWidths[mbYes], measured);
  EXPECT_EQ(second->Buttons[mbYes]->Width(), first->Buttons[mbYes]->Width());
  EXPECT_EQ(second->Buttons[mbYes]->Caption(), ButtonCaptions[mbYes]);
  // Every button of a dialog has the width of the widest.
  EXPECT_EQ(second->Buttons[mbNo]->Width(), second->Buttons[mbYes]->Width());
}

TEST_F(MessageDialog, HeadingStandsAboveTheBodyInALargerFont) {
  DialogRun run([] {
    return MyMessageDlg(L"Disk check##The disk was checked and no error was found.", L"", mtInformation,
                        Btns({mbOK}));
  });
  ASSERT_NE(run.Window(), nullptr);
  run.Shot(L"heading_information");
  // The caption argument was empty, so the title is the one that belongs to the message type.
  EXPECT_EQ(TextOf(run.Window()), L"Information");
  auto kids = ChildrenOf(run.Window());
  const ChildWindow* heading = FindChild(kids, L"Static", L"Disk check");
  const ChildWindow* body = FindChild(kids, L"Static", L"The disk was checked and no error was found.");
  ASSERT_TRUE(heading && body);
  EXPECT_LT(heading->rect.bottom, body->rect.top);
  EXPECT_EQ(heading->rect.left, body->rect.left);
  // FontHeight drops the sign of lfHeight, so the two heights compare as plain sizes.
  EXPECT_GT(FontHeight(heading->wnd), FontHeight(body->wnd));
  ASSERT_EQ(Buttons(kids).size(), 1u);
  PressKey(run.ThreadId(), run.Window(), VK_RETURN);
  EXPECT_EQ(run.Result(), ui::mrOk);
}

TEST_F(MessageDialog, RightToLeftMirrorsTheTexts) {
  auto ltr = CreateMyMessageDialogDef(L"Head##Body text", L"", mtInformation, Btns({mbOK}));
  // Set only while the second form is created. The positions are read after it is cleared, so the
  // mirroring must have been fixed at creation.
  ui::Application.RightToLeft = true;
  auto rtl = CreateMyMessageDialogDef(L"Head##Body text", L"", mtInformation, Btns({mbOK}));
  ui::Application.RightToLeft = false;
  const int width = rtl->ClientWidth();
  for (auto member : {&TMyMessageForm::MessageCaption, &TMyMessageForm::Message}) {
    const auto& a = *((*ltr).*member);
    const auto& b = *((*rtl).*member);
    // The distance from the left edge becomes the distance from the right edge. In a client area
    // 300 wide, a label at 60 with width 200 moves to 300 - 60 - 200 = 40.
    EXPECT_EQ(b.Left(), width - a.Left() - a.Width());
    EXPECT_EQ(b.Width(), a.Width());
  }
}

TEST_F(MessageDialog, TextWithoutSeparatorHasNoHeading) {
  DialogRun run([] { return MyMessageDlg(L"Just one sentence.", L"My caption", mtWarning, Btns({mbOK})); });
  ASSERT_NE(run.Window(), nullptr);
  EXPECT_EQ(TextOf(run.Window()), L"My caption");
  auto kids = ChildrenOf(run.Window());
  // One Static in a dialog with a warning icon means that there is no heading control, not even an
  // empty one, and that the icon is not a Static either.
  int statics = 0;
  for (const auto& c : kids) statics += _wcsicmp(c.className.c_str(), L"Static") == 0;
  EXPECT_EQ(statics, 1);
  EXPECT_TRUE(FindChild(kids, L"Static", L"Just one sentence."));
}

TEST_F(MessageDialog, TextEndingInTheSeparatorHasAnEmptyBody) {
  DialogRun run([] { return MyMessageDlg(L"Heading only##", L"", mtError, Btns({mbOK})); });
  ASSERT_NE(run.Window(), nullptr);
  auto kids = ChildrenOf(run.Window());
  EXPECT_TRUE(FindChild(kids, L"Static", L"Heading only"));
  // FindChild compares the whole text, so this asks for a body control that exists and is empty.
  // An absent heading, by contrast, leaves no control behind.
  EXPECT_TRUE(FindChild(kids, L"Static", L""));
}

// Which button is the default, which answers Escape, and what the title-bar
// close returns, by button set.
struct KeyCase {
  // Only labels the failures of its row through SCOPED_TRACE.
  const wchar_t* name;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  const wchar_t* defaultCaption;  // nullptr: no default button
  WORD key;                       // 0: close from the title bar
  // The modal result when the dialog has finally closed, which in the row without a default button
  // is after the title-bar close, not after the key.
  int result;
};

TEST_F(MessageDialog, DefaultCancelEscapeAndTitleBarClose) {
  // Escape picks Cancel if there is one, otherwise No, otherwise a lone OK. The title bar differs:
  // with Yes and No it returns mrCancel, although no such button is shown, where Escape returns
  // mrNo.
  const KeyCase cases[] = {
      {L"error_ok_escape", mtError, Btns({mbOK}), L"OK", VK_ESCAPE, ui::mrOk},
      {L"error_ok_enter", mtError, Btns({mbOK}), L"OK", VK_RETURN, ui::mrOk},
      {L"yesno_enter", mtConfirmation, Btns({mbYes, mbNo}), L"&Yes", VK_RETURN, ui::mrYes},
      {L"yesno_escape", mtConfirmation, Btns({mbYes, mbNo}), L"&Yes", VK_ESCAPE, ui::mrNo},
      {L"yesno_close", mtConfirmation, Btns({mbYes, mbNo}), L"&Yes", 0, ui::mrCancel},
      {L"yesnocancel_escape", mtConfirmation, Btns({mbYes, mbNo, mbCancel}), L"&Yes", VK_ESCAPE,
       ui::mrCancel},
      {L"okcancel_escape", mtWarning, Btns({mbOK, mbCancel}), L"OK", VK_ESCAPE, ui::mrCancel},
      {L"abortretry_enter", mtError, Btns({mbAbort, mbRetry, mbIgnore}), L"&Retry", VK_RETURN, ui::mrRetry},
      // Neither OK, Yes nor Retry: no default and no cancel button; Escape does nothing.
      {L"abortignore_escape_close", mtError, Btns({mbAbort, mbIgnore}), nullptr, VK_ESCAPE, ui::mrCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Capturing the row by reference works because run is destroyed, and its thread joined, at the
    // end of each round.
    DialogRun run([&c] { return MyMessageDlg(L"Question##Go on?", L"", c.type, c.buttons); });
    ASSERT_NE(run.Window(), nullptr);
    auto kids = ChildrenOf(run.Window());
    auto buttons = Buttons(kids);
    // Points into kids, which has to outlive it.
    const ChildWindow* def = nullptr;
    for (auto* b : buttons)
      if (IsDefaultButton(*b)) def = b;
    if (c.defaultCaption) {
      ASSERT_NE(def, nullptr);
      EXPECT_EQ(def->text, c.defaultCaption);
      EXPECT_EQ(WaitForFocus(run.ThreadId(), run.Window()), def->wnd);  // the default button has the focus
    } else {
      EXPECT_EQ(def, nullptr);
    }
    if (c.key) {
      PressKey(run.ThreadId(), run.Window(), c.key);
      // Holds only for the Abort and Ignore row; okcancel_escape also expects mrCancel but has a
      // default caption. The short wait must run out with -1 to show that Escape was ignored, and
      // only then is the dialog closed.
      if (c.result == ui::mrCancel && !c.defaultCaption) {
        EXPECT_EQ(run.Result(500), -1);  // still open
        CloseFromTitleBar(run.Window());
      }
    } else {
      CloseFromTitleBar(run.Window());
    }
    EXPECT_EQ(run.Result(), c.result);
  }
}

TEST_F(MessageDialog, ButtonsAreRightAlignedInKindOrderAndClickable) {
  // No is listed before Yes on purpose: the mask keeps no order, and the checks below expect the
  // order of the kinds.
  DialogRun run([] {
    return MyMessageDlg(L"Replace the file?", L"", mtConfirmation, Btns({mbNo, mbYes, mbCancel}));
  });
  ASSERT_NE(run.Window(), nullptr);
  run.Shot(L"yes_no_cancel");
  auto kids = ChildrenOf(run.Window());
  auto buttons = Buttons(kids);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->text, L"&Yes");
  EXPECT_EQ(buttons[1]->text, L"&No");
  EXPECT_EQ(buttons[2]->text, L"Cancel");
  EXPECT_LT(buttons[0]->rect.right, buttons[1]->rect.left);
  EXPECT_LT(buttons[1]->rect.right, buttons[2]->rect.left);
  RECT client;
  GetClientRect(run.Window(), &client);
  // The button rectangles are in screen coordinates, so the corner of the client area is converted
  // before they are compared.
  POINT br{client.right, client.bottom};
  ClientToScreen(run.Window(), &br);
  EXPECT_LE(buttons[2]->rect.right, br.x);
  // With the client area ending at x = 1000, the right edge of the last button may lie from 971 to
  // 1000.
  EXPECT_GT(buttons[2]->rect.right, br.x - 30);  // right margin only
  // Posted, not sent, so the test thread does not wait for the click to be handled.
  PostMessageW(buttons[1]->wnd, BM_CLICK, 0, 0);
  EXPECT_EQ(run.Result(), ui::mrNo);
}

TEST_F(MessageDialog, SkinCaptionsRelabelTheButtonsAndTheWindow) {
  std::wstring file = ProgramDir() + L"dlg_captions.ini";
  // Written as UTF-16 because the Ansi encoding holds these letters only under a matching code
  // page. When editing the captions, note that a \x escape swallows every hex digit after it, so a
  // plain digit or a letter from A to F cannot follow directly.
  ASSERT_TRUE(base::WriteTextFile(
      file,
      L"[CommonConst]\r\nYes=&\x0414\x0430\r\nNo=&\x041D\x0435\x0442\r\n"
      L"Confirm=\x041F\x043E\x0434\x0442\x0432\x0435\x0440\x0436\x0434\x0435\x043D\x0438\x0435\r\n",
      base::TTextEncoding::Utf16LE));
  // Must come before the DialogRun, whose thread builds the dialog from these texts at once.
  ReadCommonConst(file);
  DialogRun run([] {
    return MyMessageDlg(L"\x041F\x0440\x043E\x0434\x043E\x043B\x0436\x0438\x0442\x044C?", L"", mtConfirmation,
                        Btns({mbYes, mbNo}));
  });
  ASSERT_NE(run.Window(), nullptr);
  run.Shot(L"skin_captions");
  EXPECT_EQ(TextOf(run.Window()),
            L"\x041F\x043E\x0434\x0442\x0432\x0435\x0440\x0436\x0434\x0435\x043D\x0438\x0435");
  auto kids = ChildrenOf(run.Window());
  auto buttons = Buttons(kids);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->text, L"&\x0414\x0430");
  EXPECT_EQ(buttons[1]->text, L"&\x041D\x0435\x0442");
  // The new captions leave the roles alone: Escape still answers with the No button.
  PressKey(run.ThreadId(), run.Window(), VK_ESCAPE);
  EXPECT_EQ(run.Result(), ui::mrNo);
}

TEST_F(MessageDialog, CustomTypeHasNoIconAndTheApplicationTitle) {
  ui::Application.Title = L"Zelvar Installer";
  // The reference for the height: same text and same button, so the icon is what differs from the
  // custom dialog below.
  DialogRun withIcon([] { return MyMessageDlg(L"Same text", L"", mtInformation, Btns({mbOK})); });
  ASSERT_NE(withIcon.Window(), nullptr);
  RECT a;
  GetWindowRect(withIcon.Window(), &a);
  PressKey(withIcon.ThreadId(), withIcon.Window(), VK_RETURN);
  EXPECT_EQ(withIcon.Result(), ui::mrOk);

  DialogRun custom([] { return MyMessageDlg(L"Same text", L"", mtCustom, Btns({mbOK})); });
  ASSERT_NE(custom.Window(), nullptr);
  // With no caption argument and no title for the custom type, the application title takes its
  // place.
  EXPECT_EQ(TextOf(custom.Window()), L"Zelvar Installer");
  RECT b;
  GetWindowRect(custom.Window(), &b);
  EXPECT_LT(b.bottom - b.top, a.bottom - a.top);  // no 32-pixel icon to make room for
  // Cleared so that the title does not carry over into the tests that follow.
  ui::Application.Title.clear();
}

TEST_F(MessageDialog, LongTextWrapsAtHalfTheScreenWidth) {
  std::wstring text;
  // 40 sentences of 45 characters, 1800 in all, far more than fits on one line.
  for (int i = 0; i < 40; ++i) text += L"The quick brown fox jumps over the lazy dog. ";
  DialogRun run([&text] { return MyMessageDlg(text, L"", mtInformation, Btns({mbOK})); });
  ASSERT_NE(run.Window(), nullptr);
  run.Shot(L"long_text");
  auto kids = ChildrenOf(run.Window());
  // Keeps the last Static found. The text has no separator, so the body is the only one.
  const ChildWindow* body = nullptr;
  for (const auto& c : kids)
    if (_wcsicmp(c.className.c_str(), L"Static") == 0) body = &c;
  ASSERT_NE(body, nullptr);
  int half = GetSystemMetrics(SM_CXSCREEN) / 2;
  EXPECT_LE(body->rect.right - body->rect.left, half);
  // The upper limit alone would also pass for a needlessly narrow label. On a screen 1024 wide the
  // body must be from 453 to 512 wide.
  EXPECT_GT(body->rect.right - body->rect.left, half - 60);
  EXPECT_GT(body->rect.bottom - body->rect.top, 4 * FontHeight(body->wnd));  // several lines
}

// Height a static text control needs to show all of its text at its width,
// words too long for a line broken at its edge.
int NeededHeight(HWND label) {
  RECT r;
  // The rectangle goes in with the width to wrap at, and DT_CALCRECT draws nothing but moves its
  // bottom to where the text ends.
  GetClientRect(label, &r);
  std::wstring text = TextOf(label);
  HDC dc = GetDC(label);
  // A fresh device context has the default font selected, which would measure other line heights
  // than the control shows. The font belongs to the control, so it is put back but not deleted.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return r.bottom - r.top;
}

// The work area for the length of a test.
class WorkAreaScope {
 public:
  // The old area is read before the new one is set, or there would be nothing to return to. The
  // final 0 means the change is neither saved in the user profile nor broadcast to other windows,
  // so a dialog has to open after it to be laid out by it.
  explicit WorkAreaScope(const RECT& area) {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &old_, 0);
    changed_ = SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&area), 0);
  }
  ~WorkAreaScope() {
    // Without a successful change there is nothing to undo.
    if (changed_) SystemParametersInfoW(SPI_SETWORKAREA, 0, &old_, 0);
  }
  bool Changed() const { return changed_; }

 private:
  RECT old_{};
  BOOL changed_ = FALSE;
};

// A dialog narrowed to a work area narrower than its text, and a path too
// long for any line: every word of heading and body stays in sight.
TEST_F(MessageDialog, NarrowedDialogShowsAllOfItsText) {
  std::wstring prose;
  for (int i = 0; i < 8; ++i) prose += L"The quick brown fox jumps over the lazy dog. ";
  std::wstring path = L"C:\\";
  // The path has no space, so ordinary word wrapping finds no place to break it.
  for (int i = 0; i < 30; ++i) path += L"LongFolderName" + base::IntToStr(i) + L"\\";
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  struct Case {
    const wchar_t* name;
    RECT work;
    std::wstring text;
  } cases[] = {
      {L"narrowed_to_work_area", {0, 0, 420, 1000}, L"A heading that wraps in a narrow dialog##" + prose},
      {L"long_path", {0, 0, screenW, 1000}, L"Cannot open##The file " + path + L"setup.exe is missing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before run, so it is destroyed after it: the dialog is closed before the old work
    // area returns.
    WorkAreaScope work(c.work);
    ASSERT_TRUE(work.Changed());
    const std::wstring text = c.text;
    DialogRun run([&text] { return MyMessageDlg(text, L"", mtInformation, Btns({mbOK})); });
    ASSERT_NE(run.Window(), nullptr);
    run.Shot(c.name);
    RECT wnd;
    GetWindowRect(run.Window(), &wnd);
    // On a screen 1024 wide the first case is limited by its work area, min(420, 612) = 420, and
    // the second by half the screen plus 100, min(1024, 612) = 612.
    EXPECT_LE(wnd.right - wnd.left, std::min<LONG>(c.work.right - c.work.left, screenW / 2 + 100));
    auto kids = ChildrenOf(run.Window());
    int labels = 0;
    for (const auto& k : kids) {
      if (_wcsicmp(k.className.c_str(), L"Static") != 0) continue;
      ++labels;
      // A label lower than its text needs would cut off the last lines without any other sign.
      EXPECT_LE(NeededHeight(k.wnd), k.rect.bottom - k.rect.top) << k.text;
      EXPECT_LE(k.rect.right, wnd.right) << k.text;
    }
    // Makes sure the loop really checked both heading and body; with no Static found, the checks
    // inside it would pass by not running.
    EXPECT_EQ(labels, 2);
    PressKey(run.ThreadId(), run.Window(), VK_RETURN);
    EXPECT_EQ(run.Result(), ui::mrOk);
  }
}

TEST_F(MessageDialog, MessageTallerThanTheScreenScrollsAndKeepsTheButtonsVisible) {
  std::wstring text = L"This localized string not found:\r\n\r\n";
  // 150 lines, numbered 0 to 149, to be taller than the work area.
  for (int i = 0; i < 150; ++i)
    text += L"\tSection: ProcessForm Ident: HelpTexts" + base::IntToStr(i) + L"\r\n";
  DialogRun run([&text] { return MyMessageDlg(text, L"Skin localization error!", mtError, Btns({mbOK})); });
  ASSERT_NE(run.Window(), nullptr);
  run.Shot(L"tall_text");
  RECT work, wnd;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(run.Window(), &wnd);
  EXPECT_LE(wnd.bottom - wnd.top, work.bottom - work.top);
  auto kids = ChildrenOf(run.Window());
  // A message too tall for the screen is shown in an Edit instead of a Static, because it has to
  // scroll.
  const ChildWindow* edit = nullptr;
  for (const auto& c : kids)
    if (_wcsicmp(c.className.c_str(), L"Edit") == 0) edit = &c;
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->style & WS_VSCROLL);
  // The last line is present, so the text is scrolled and not shortened.
  EXPECT_NE(edit->text.find(L"HelpTexts149"), std::wstring::npos);
  auto buttons = Buttons(kids);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_GE(buttons[0]->rect.top, work.top);
  EXPECT_LE(buttons[0]->rect.bottom, work.bottom);
  // The bottom of a rectangle lies just outside it, so the button may touch the edit control but
  // not overlap it.
  EXPECT_GT(buttons[0]->rect.top, edit->rect.bottom - 1);
  PressKey(run.ThreadId(), run.Window(), VK_ESCAPE);
  EXPECT_EQ(run.Result(), ui::mrOk);
}

TEST_F(MessageDialog, TranslucentOnlyBelowFullOpacity) {
  for (unsigned level : {255u, 160u}) {
    // Set before the dialog thread starts, since the window takes its opacity from it when it is
    // shown.
    DialogAlphaLevel = level;
    DialogRun run(
        [] { return MyMessageDlg(L"Half seen##Translucent dialog", L"", mtWarning, Btns({mbOK})); });
    ASSERT_NE(run.Window(), nullptr);
    bool layered = GetWindowLongW(run.Window(), GWL_EXSTYLE) & WS_EX_LAYERED;
    // At 255 the window must not be layered at all, so the alpha checks below run only for 160.
    EXPECT_EQ(layered, level < 255) << level;
    if (layered) {
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(GetLayeredWindowAttributes(run.Window(), nullptr, &alpha, &flags));
      EXPECT_EQ(alpha, level);
      EXPECT_TRUE(flags & LWA_ALPHA);
      run.Shot(L"translucent");
    }
    PressKey(run.ThreadId(), run.Window(), VK_RETURN);
    EXPECT_EQ(run.Result(), ui::mrOk);
  }
}

TEST_F(MessageDialog, SkinColoursAndPositionArguments) {
  // A COLORREF holds blue, green and red from high to low byte, so this is red D0, green E0 and
  // blue F0.
  DialogColor = 0x00F0E0D0;
  DialogFontColor = 0x00003000;
  DialogRun run([] {
    // A left edge of 40 is taken as given, while -1 for the top leaves the dialog centred
    // vertically.
    return MyMessageDlgPos(L"Placed##At a given left edge", L"", mtInformation, Btns({mbOK}), 0, 40, -1, L"");
  });
  ASSERT_NE(run.Window(), nullptr);
  run.Shot(L"skin_colours");
  RECT r;
  GetWindowRect(run.Window(), &r);
  EXPECT_EQ(r.left, 40);
  // Halved separately, as the rounding matters: for a screen of 768 and a height of 201 this gives
  // 384 - 100 = 284, while (768 - 201) / 2 would give 283.
  int centredTop = GetSystemMetrics(SM_CYSCREEN) / 2 - (r.bottom - r.top) / 2;
  EXPECT_EQ(r.top, centredTop);
  // The client area carries the skin's dialog colour.
  EXPECT_EQ(ClientPixel(run.Window(), 2, 2), 0x00F0E0D0u);
  PressKey(run.ThreadId(), run.Window(), VK_RETURN);
  EXPECT_EQ(run.Result(), ui::mrOk);
}

}  // namespace

namespace {

// The start-up fixture beside this test program, run as a real process.
struct StartUp {
  PROCESS_INFORMATION pi{};
  explicit StartUp(const std::wstring& args) {
    std::wstring cmd = L"\"" + ProgramDir() + L"skinstart.exe\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. The working directory is the program folder, where the relative /altskin paths of
    // the tests lie.
    ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, ProgramDir().c_str(), &si,
                        &pi);
  }
  ~StartUp() {
    // Without a started process there are no handles to close.
    if (!ok) return;
    // A wait of 0 only asks whether the process is still running, as it is when a failed ASSERT
    // leaves the test with its dialog open.
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  DWORD ExitCode(DWORD timeoutMs = 10000) {
    // 1000 stands for a time-out and differs from the 0 and 1 that the tests expect.
    if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return 1000;
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
  }
  // Initialised before the constructor body runs, so the value assigned there stays.
  bool ok = false;
};

TEST(SkinStartUp, RefusedSkinShowsFatalErrorAndEndsTheStart) {
  std::wstring dir = ProgramDir() + L"startup_cases\\";
  base::ForceDirectories(dir);
  base::WriteTextFile(dir + L"old.ini", L"[Common_Info]\r\nVer=2.1\r\n", base::TTextEncoding::Ansi);
  struct Case {
    const wchar_t* name;
    const wchar_t* args;
  } cases[] = {
      {L"missing", L"/altskin:startup_cases\\none.ini"},
      {L"old_version", L"/altskin:startup_cases\\old.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartUp run(c.args);
    ASSERT_TRUE(run.ok);
    // Thread id 0 accepts any thread of the started process.
    HWND dlg = WaitForWindow(run.pi.dwProcessId, 0, L"ZelvarForm");
    ASSERT_NE(dlg, nullptr);
    if (std::wstring(c.name) == L"missing") SaveScreenshot(dlg, ProgramDir() + L"shots\\fatal_error.bmp");
    EXPECT_EQ(TextOf(dlg), L"Fatal error!");
    auto kids = ChildrenOf(dlg);
    EXPECT_TRUE(FindChild(kids, L"Static", std::wstring(InvalidSkinMsg)));
    auto buttons = Buttons(kids);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text, L"OK");
    PostMessageW(buttons[0]->wnd, BM_CLICK, 0, 0);
    // A refused skin ends the process with 0; the starts that go through in the tests below end
    // with 1.
    EXPECT_EQ(run.ExitCode(), 0u);
  }
}

TEST(SkinStartUp, MissingTextsAreShownOnceAndTheStartGoesOn) {
  std::wstring path = InstallDefaultSkin(ProgramDir() + L"startup_lacking\\");
  {
    // The inner block destroys the ini object before the other process is started and reads the
    // file.
    base::TIniFile ini(path);
    ini.DeleteKey(L"ProcessForm", L"NextBtCaption");
    ini.DeleteKey(L"LogConst", L"ErrorLMsg");
  }
  StartUp run(L"/altskin:startup_lacking\\skin.ini");
  ASSERT_TRUE(run.ok);
  HWND dlg = WaitForWindow(run.pi.dwProcessId, 0, L"ZelvarForm");
  ASSERT_NE(dlg, nullptr);
  SaveScreenshot(dlg, ProgramDir() + L"shots\\missing_texts.bmp");
  EXPECT_EQ(TextOf(dlg), L"Skin localization error!");
  auto kids = ChildrenOf(dlg);
  // The whole text is compared, so both missing keys must be listed, in this order and with
  // nothing else.
  EXPECT_TRUE(FindChild(kids, L"Static",
                        L"This localized string not found:\r\n\r\n"
                        L"\tSection: ProcessForm Ident: NextBtCaption\r\n"
                        L"\tSection: LogConst Ident: ErrorLMsg\r\n"));
  PressKey(GetWindowThreadProcessId(dlg, nullptr), dlg, VK_RETURN);
  // Also shows that the message came only once: a second dialog would hold the process open, and
  // ExitCode would return 1000.
  EXPECT_EQ(run.ExitCode(), 1u);
}

TEST(SkinStartUp, DefaultSkinStartsWithoutAnyMessage) {
  // The folder used when no /altskin argument is given.
  InstallDefaultSkin(ProgramDir() + L"skin\\");
  StartUp run(L"");
  ASSERT_TRUE(run.ok);
  // No window is looked for. A message would wait for an answer that nobody gives, and the
  // time-out would return 1000 instead of 1.
  EXPECT_EQ(run.ExitCode(), 1u);
}

}  // namespace
