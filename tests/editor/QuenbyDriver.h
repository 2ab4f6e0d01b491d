#pragma once
// Drives the real Quenby.exe from outside, as an author would: the window,
// its pages, its buttons and edits, and the dialogs it shows.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "base/Files.h"
#include "base/Str.h"
#include "tests/support/Wait.h"

namespace quenbytest {

using namespace dlgtest;

inline const std::wstring kCaption = L"Редактор кофигурации - ";
inline const std::wstring kNewRb = L"Создать новый проект";
inline const std::wstring kOpenRb = L"Открыть существующий проект";
inline const std::wstring kLastRb = L"Открыть последний редактировавшийся проект";
inline const std::wstring kSaveRb = L"Сохранить проект с прежним именем и в то же место";
inline const std::wstring kReturnCb = L"После сохранения вернутся к первой странице мастера";
inline const std::wstring kTestCb = L"После сохранения запустить Zelvar Installer для тестирования проекта";
inline const std::wstring kPageCaptions[] = {L"Начало работы с проектом",
                                             L"Редактирование заголовка",
                                             L"Подготовка и завершение установки",
                                             L"Редактирование групп",
                                             L"Редактирование пресетов",
                                             L"Редактирование программ",
                                             L"Готово"};

inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
  return testutil::WaitFor(done, timeoutMs);
}

// One editor process in its folder.
class Quenby {
 public:
  explicit Quenby(const std::wstring& dir) : dir_(dir) {
    std::wstring cl = L"\"" + dir + L"Quenby.exe\"";
    STARTUPINFOW si = {sizeof si};
    if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi_))
      return;
    wnd_ = WaitForWindow(pi_.dwProcessId, 0, L"TQuenbyFm", 30000);
  }
  ~Quenby() {
    if (pi_.hProcess) {
      if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
    }
  }
  HWND Window() const { return wnd_; }
  bool Exited(DWORD timeoutMs = 10000) const { return WaitForSingleObject(pi_.hProcess, timeoutMs) == 0; }
  std::wstring Caption() const { return TextOf(wnd_); }
  bool WaitPage(int page) const {
    return WaitUntil([&] { return Caption() == kCaption + kPageCaptions[page]; });
  }

  // The controls of the page shown (the hidden pages' ones left out).
  std::vector<ChildWindow> Shown() const { return VisibleChildrenOf(wnd_); }
  HWND Find(const wchar_t* cls, const std::wstring& text) const {
    std::vector<ChildWindow> shown = Shown();
    const ChildWindow* c = FindChild(shown, cls, text);
    return c ? c->wnd : nullptr;
  }
  HWND Button(const std::wstring& text) const { return Find(L"Button", text); }
  // The page's edits from top to bottom.
  std::vector<HWND> Edits() const {
    std::vector<ChildWindow> edits;
    for (const ChildWindow& c : Shown())
      if (_wcsicmp(c.className.c_str(), L"Edit") == 0) edits.push_back(c);
    std::sort(edits.begin(), edits.end(), [](auto& a, auto& b) { return a.rect.top < b.rect.top; });
    std::vector<HWND> out;
    for (auto& e : edits) out.push_back(e.wnd);
    return out;
  }
  // The page's box buttons ("-" expanded, "+" collapsed) from top to bottom.
  std::vector<HWND> BoxButtons() const {
    std::vector<ChildWindow> shown = Shown(), found;
    for (const ChildWindow& c : shown)
      if (_wcsicmp(c.className.c_str(), L"Button") == 0 && (c.text == L"-" || c.text == L"+"))
        found.push_back(c);
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.rect.top < b.rect.top; });
    std::vector<HWND> out;
    for (auto& c : found) out.push_back(c.wnd);
    return out;
  }
  HWND EditWithText(const std::wstring& text) const { return Find(L"Edit", text); }
  DWORD ProcessId() const { return pi_.dwProcessId; }
  static void Click(HWND w) { PostMessageW(w, BM_CLICK, 0, 0); }
  void Click(const std::wstring& text) const {
    HWND b = Button(text);
    EXPECT_TRUE(b) << base::WideToUtf8(text);
    if (b) Click(b);
  }
  static void Type(HWND edit, const std::wstring& text) {
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void Next() const { Click(Button(L"Далее >") ? L"Далее >" : L"Готово"); }

  // A top-level window of the editor by class and caption.
  HWND WaitTopLevel(const wchar_t* cls, const std::wstring& caption) const {
    HWND found = nullptr;
    WaitUntil([&] {
      HWND w = WaitForWindow(pi_.dwProcessId, 0, cls, 50);
      if (w && TextOf(w) == caption) found = w;
      return found != nullptr;
    });
    return found;
  }
  // The message dialog the editor shows, by its caption.
  HWND WaitDialog(const std::wstring& caption) const {
    HWND found = nullptr;
    WaitUntil([&] {
      HWND w = WaitForWindow(pi_.dwProcessId, 0, L"ZelvarForm", 50);
      if (w && TextOf(w) == caption) found = w;
      return found != nullptr;
    });
    return found;
  }
  static std::wstring DialogText(HWND dlg) {
    std::wstring text;
    for (const ChildWindow& c : ChildrenOf(dlg))
      if (_wcsicmp(c.className.c_str(), L"Button") != 0) text += c.text + L"\n";
    return text;
  }
  static void Answer(HWND dlg, const std::wstring& button) {
    std::vector<ChildWindow> all = ChildrenOf(dlg);
    const ChildWindow* b = FindChild(all, L"Button", button);
    ASSERT_TRUE(b) << base::WideToUtf8(button);
    // The button's notice itself: a simulated press needs the mouse capture,
    // which a window of another program can take on a busy desktop.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b->wnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(b->wnd));
  }
  void Shot(const std::wstring& name) const {
    SetForegroundWindow(wnd_);
    BringWindowToTop(wnd_);
    EXPECT_TRUE(
        SaveScreenshot(wnd_, base::ExtractFilePath(base::ModuleFileName()) + L"shots\\" + name + L".bmp"));
  }

  // Start page: a new project or an existing file, then Next.
  void ChooseProject(const std::wstring& radio, const std::wstring& file) const {
    Click(radio);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Edits().at(0)) != FALSE; }));
    Type(Edits()[0], file);
    Type(Edits()[1], base::ExtractFileDir(file));
    ASSERT_TRUE(IsWindowEnabled(Button(L"Далее >")));
    Next();
  }
  // Opens the set, which needs no conversion.
  void OpenSet(const std::wstring& file) const { ChooseProject(kOpenRb, file); }
  // From page 1 on to the save page.
  void WalkToSavePage() const { WalkToSavePageFrom(1); }
  void WalkToSavePageFrom(int from) const {
    for (int page = from + 1; page <= 6; ++page) {
      Next();
      ASSERT_TRUE(WaitPage(page)) << page;
    }
  }

 private:
  std::wstring dir_;
  PROCESS_INFORMATION pi_ = {};
  HWND wnd_ = nullptr;
};

}  // namespace quenbytest
