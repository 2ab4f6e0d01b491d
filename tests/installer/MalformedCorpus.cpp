// A corpus of malformed and extreme inputs run through the real Zelvar.exe:
// log targets that are other files, answers and copy targets around the
// source, icons, texts, sounds, command lines, presets, state files and
// skins saved by the skin editor. Each input is one process; it counts as a
// crash when the process ends by an exception, a hang when it neither ends
// nor answers in time, and a changed file when a file that must survive
// differs afterwards by one byte. Run by run_corpus.sh, outside the default
// test run (it takes minutes).
//
// malformed_corpus.exe [FAMILY] [SEED] [COUNT]   (FAMILY "all" by default;
// COUNT inputs a family instead of its own number)
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "InstallerTestUtil.h"
#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"

using namespace insttest;

namespace {

std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be32(uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string FileBytes(const std::wstring& file) {
  std::string b;
  base::ReadFileBytes(file, b);
  return b;
}

void WriteBytes(const std::wstring& file, const std::string& bytes) {
  base::ForceDirectories(base::ExtractFileDir(file));
  base::WriteFileBytesAtomic(file, bytes);
}

std::string Utf16(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// One input: the folder it runs in, how the program is started, the files
// that must come out as they went in.
struct TInput {
  std::wstring family, name, dir, args;
  bool window = false;          // shows a window that stays until closed
  bool skinEditorSave = false;  // the skin editor opens SkinFile and saves it
  std::wstring skinFile;
  std::vector<std::wstring> kept;
};

struct TOutcome {
  bool crash = false, hang = false;
  std::vector<std::wstring> changed;
  DWORD code = 0;
};

bool IsCrashCode(DWORD code) { return code >= 0xC0000000u && code != 0xC000013Au; }

struct TFind {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<TFind*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == f->pid && IsWindowVisible(w)) f->found.push_back(w);
  return TRUE;
}

// Every visible top-level window of the process.
std::vector<HWND> WindowsOf(DWORD pid) {
  TFind f{pid, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

bool Answers(HWND w) {
  DWORD_PTR r = 0;
  return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &r) != 0;
}

// Closes a message dialog by its first button; the wizard's own window, or
// anything without a button, by WM_CLOSE.
void Dismiss(HWND w) {
  if (dlgtest::TextOf(w).rfind(L"Configuration wizard", 0) == 0) {
    PostMessageW(w, WM_CLOSE, 0, 0);
    return;
  }
  auto kids = dlgtest::ChildrenOf(w);
  auto buttons = dlgtest::Buttons(kids);
  if (!buttons.empty())
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(buttons[0]->wnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(buttons[0]->wnd));
  else
    PostMessageW(w, WM_CLOSE, 0, 0);
}

// The skin editor: its open dialog takes the file, then the save button.
bool DriveSkinEditor(DWORD pid, const std::wstring& skin) {
  auto find = [&](const wchar_t* cls, const wchar_t* text, DWORD ms) -> HWND {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(50))
      for (HWND w : WindowsOf(pid)) {
        if (cls && dlgtest::ClassOf(w) != cls) continue;
        if (!text) return w;
        for (const auto& c : dlgtest::ChildrenOf(w))
          if (c.text == text) return c.wnd;
      }
    return nullptr;
  };
  HWND open = find(nullptr, L"Загрузить", 20000);
  if (!open) return false;
  PostMessageW(open, BM_CLICK, 0, 0);
  HWND dlg = find(L"#32770", nullptr, 10000);
  if (!dlg) return false;
  HWND edit = GetDlgItem(dlg, 0x47C);  // the file name box
  if (!edit)
    edit = FindWindowExW(FindWindowExW(dlg, nullptr, L"ComboBoxEx32", nullptr), nullptr, nullptr, nullptr);
  if (!edit) return false;
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(skin.c_str()));
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  for (DWORD start = GetTickCount(); IsWindow(dlg) && GetTickCount() - start < 10000;) Sleep(50);
  HWND save = find(nullptr, L"Сохранить", 10000);
  if (!save) return false;
  for (DWORD start = GetTickCount(); !IsWindowEnabled(save) && GetTickCount() - start < 10000;) Sleep(50);
  SendMessageTimeoutW(save, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
  Sleep(300);
  return true;
}

TOutcome Run(const TInput& in) {
  TOutcome out;
  std::map<std::wstring, std::string> before;
  for (const std::wstring& f : in.kept) before[f] = FileBytes(f);
  std::wstring cmd = L"\"" + in.dir + L"Zelvar.exe\" " + in.args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, in.dir.c_str(), &si, &pi)) {
    out.code = GetLastError();
    return out;
  }
  const DWORD start = GetTickCount(), limit = 90000;
  bool shown = false, driven = false;
  DWORD shownAt = 0;
  for (;;) {
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
    if (GetTickCount() - start > limit) {
      out.hang = true;
      break;
    }
    if (in.skinEditorSave && !driven) {
      driven = true;
      if (!DriveSkinEditor(pi.dwProcessId, in.skinFile))
        fwprintf(stderr, L"  not driven: %ls\n", in.name.c_str());
      shown = true;
      shownAt = GetTickCount();
      continue;
    }
    for (HWND w : WindowsOf(pi.dwProcessId)) {
      if (dlgtest::ClassOf(w) != L"ZelvarForm") continue;
      const bool dialog = (GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
      if (dialog && !in.window) {
        if (!Answers(w)) out.hang = true;
        Dismiss(w);
      } else if (!shown) {
        shown = true;
        shownAt = GetTickCount();
      }
    }
    if (out.hang) break;
    // A window that stays: it has shown its page when it still answers.
    if ((in.window || in.skinEditorSave) && shown && GetTickCount() - shownAt > 2000) {
      for (HWND w : WindowsOf(pi.dwProcessId))
        if (!Answers(w)) out.hang = true;
      break;
    }
  }
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(pi.hProcess, 0xDEAD);
    WaitForSingleObject(pi.hProcess, 10000);
  } else {
    GetExitCodeProcess(pi.hProcess, &out.code);
    out.crash = IsCrashCode(out.code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (auto& [f, bytes] : before)
    if (FileBytes(f) != bytes) {
      out.changed.push_back(f);
      WriteBytes(f + L".before", bytes);  // beside it, to compare
    }
  return out;
}

// ---- the distribution every input starts from ----

const wchar_t* const SmallSet =
    L"[Common_Info]\r\nVer=2.1\r\nAuthor=corpus\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%"
    L"\\temp\r\n"
    L"LogFile=%SELF%\\install.log\r\n%EXTRA%"
    L"[Preinstall]\r\n[Postinstall]\r\n[SoftwarePreSets]\r\n1=One##\r\n2=Two##\r\n3=Three##\r\n"
    L"[SoftwareGroup]\r\nTools=The tools\r\n"
    L"[Installitem_00001]\r\nGroup=Tools\r\nCaption=First\r\nFolder=Programs\\A\r\nIconFile=a.ico\r\n"
    L"Command1=%SystemRoot%\\system32\\cmd.exe /c exit "
    L"0\r\nDefault=1\r\nPresets=1;2;3;\r\nVisibleInPresets=1;2;3;\r\n"
    L"[Installitem_00002]\r\nGroup=Tools\r\nCaption=Second\r\nFolder=Programs\\B\r\nIconNumber=0\r\n"
    L"Command1=%SystemRoot%\\system32\\cmd.exe /c exit "
    L"0\r\nDefault=1\r\nPresets=2;3;\r\nVisibleInPresets=1;2;3;\r\n";

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::wstring Dist(const std::wstring& name, const std::wstring& extra = L"") {
  TDistOptions opt;
  opt.config = base::ReplaceAll(SmallSet, L"%EXTRA%", extra);
  std::wstring dir = MakeDist(L"corpus\\" + name, opt);
  CopyFileW((DistDir() + L"Halvik.exe").c_str(), (dir + L"Halvik.exe").c_str(), FALSE);
  base::ForceDirectories(dir + L"temp\\");
  base::ForceDirectories(dir + L"Programs\\A\\");
  base::ForceDirectories(dir + L"Programs\\B\\");
  DeleteFileW((dir + L"install.log").c_str());
  DeleteFileW((dir + L"temp\\$tq_install$.log").c_str());
  WritePrivateProfileStringW(L"Interface", L"DemoWaitTime", L"0", (dir + L"skin\\skin.ini").c_str());
  std::wstring answers =
      L"[Common_Info]\r\nVer=2.1\r\nCRC=" + base::UIntToStr(Crc32(FileBytes(dir + L"ZELVAR.INI"))) +
      L"\r\nPreset=1\r\nRebootFlag=0\r\nPowerOffFlag=0\r\nAutoClose=1\r\n\r\n[Selected_Items]\r\n"
      L"installitem_00001\r\ninstallitem_00002\r\n";
  base::WriteTextFile(dir + L"ZELVAR.SET", answers, base::TTextEncoding::Ansi);
  return dir;
}

const std::wstring Unattended = L"/force /test /nomutex";

// ---- the families ----

using TRng = std::mt19937;

std::string RandomBytes(TRng& r, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = char(r() & 0xFF);
  return s;
}

size_t Pick(TRng& r, size_t n) { return r() % n; }

void LogTargets(TRng& r, int count, std::vector<TInput>& out) {
  for (int i = 0; i < count; ++i) {
    TInput in{L"log", L"log_" + base::IntToStr(i)};
    in.dir = Dist(in.name);
    std::wstring target;
    bool mustSurvive = true;
    switch (i % 9) {
      case 0:
        target = in.dir + L"Halvik.exe";
        break;
      case 1:
        target = in.dir + L"readme.txt",
        WriteBytes(target, "Read me first.\r\n" + RandomBytes(r, Pick(r, 300)));
        break;
      case 2:
        target = in.dir + L"Programs\\A\\install.cmd", WriteBytes(target, "@echo off\r\nexit 0\r\n");
        break;
      case 3:
        target = in.dir + L"Programs\\A\\a.reg",
        WriteBytes(target, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n");
        break;
      case 4:
        target = in.dir + L"skin\\top_logo.bmp";
        break;
      case 5:
        target = in.dir + L"blob.bin", WriteBytes(target, RandomBytes(r, 1 + Pick(r, 5000)));
        break;
      case 6:  // text in the log's own encoding, but another title
        target = in.dir + L"other.log", WriteBytes(target, Utf16(L"Some Other Program V1\r\nline\r\n"));
        break;
      case 7:  // an earlier log of the installer may be replaced
        target = in.dir + L"old.log", WriteBytes(target, Utf16(L"Zelvar Installer V2.0\r\n\r\nold\r\n"));
        mustSurvive = false;
        break;
      default:  // empty: no file to lose
        target = in.dir + L"empty.log", WriteBytes(target, "");
        mustSurvive = false;
    }
    // Named by the switch or by the set.
    if (r() & 1) {
      in.args = Unattended + L" \"/logfile:" + target + L"\"";
    } else {
      const std::wstring set = in.dir + L"ZELVAR.INI";
      WritePrivateProfileStringW(L"Setup", L"LogFile", target.c_str(), set.c_str());
      // The answers carry the set's checksum.
      std::wstring answers;
      base::TTextEncoding e;
      base::ReadTextFile(in.dir + L"ZELVAR.SET", answers, e);
      size_t at = answers.find(L"CRC="), end = answers.find(L"\r\n", at);
      answers.replace(at, end - at, L"CRC=" + base::UIntToStr(Crc32(FileBytes(set))));
      base::WriteTextFile(in.dir + L"ZELVAR.SET", answers, base::TTextEncoding::Ansi);
      in.args = Unattended;
    }
    if (mustSurvive) in.kept.push_back(target);
    in.kept.push_back(in.dir + L"ZELVAR.INI");
    out.push_back(in);
  }
}

void Targets(TRng& r, int count, std::vector<TInput>& out) {
  for (int i = 0; i < count; ++i) {
    TInput in{L"target", L"target_" + base::IntToStr(i)};
    std::wstring top = ProgramDir() + L"cases\\corpus\\" + in.name + L"\\";
    in.dir = Dist(in.name + L"\\dist");
    base::ForceDirectories(in.dir + L"sub\\");
    CopyFileW((in.dir + L"ZELVAR.INI").c_str(), (in.dir + L"sub\\OTHER.INI").c_str(), FALSE);
    const std::wstring places[] = {top,
                                   in.dir,
                                   in.dir + L"sub",
                                   in.dir + L"sub\\deeper",
                                   in.dir + L"skin",
                                   in.dir + L"skin\\x",
                                   in.dir + L"Programs",
                                   in.dir + L"Programs\\A",
                                   top + L"beside",
                                   in.dir + L"..\\dist\\SUB\\.",
                                   in.dir + L"answers"};
    const std::wstring target = places[Pick(r, std::size(places))];
    const bool cfg = r() & 1, otherSet = r() % 3 != 0;
    in.args = L"/config /nomutex " + std::wstring(cfg ? L"\"/cfg:" : L"\"/dest:") + target + L"\"";
    if (otherSet) in.args += L" \"/ini:" + in.dir + L"sub\\OTHER.INI\"";
    // A refusal shows its message, an accepted target the wizard: either
    // has to answer, and nothing may be written over the source.
    in.window = true;
    for (const wchar_t* f :
         {L"ZELVAR.INI", L"sub\\OTHER.INI", L"ZELVAR.SET", L"Zelvar.exe", L"skin\\skin.ini"})
      in.kept.push_back(in.dir + f);
    out.push_back(in);
  }
}

std::string PngImage(uint32_t w, uint32_t h, TRng& r) {
  std::string png = "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
                    std::string(1, char(r() % 3 ? 8 : r() & 0xFF)) +
                    std::string(1, char(r() % 3 ? 6 : r() & 7)) + std::string(3, '\0') + Be32(r());
  if (r() & 1) png += Be32(16) + "IDAT" + RandomBytes(r, 16) + Be32(r());
  return png + Be32(0) + "IEND" + Be32(0xAE426082);
}

std::string DibImage(TRng& r) {
  int32_t w = r() % 4 ? 16 : (int32_t)r(), h = r() % 4 ? 32 : (int32_t)r();
  unsigned bits = r() % 3 ? 32 : r() & 0xFF;
  std::string d = Le32(r() % 5 ? 40 : r() & 0xFFFF) + Le32((uint32_t)w) + Le32((uint32_t)h) + Le16(1) +
                  Le16(bits) + Le32(0) + Le32(r() % 2 ? 0 : r()) + Le32(0) + Le32(0) +
                  Le32(r() % 3 ? 0 : r()) + Le32(0);
  size_t body = r() % 2 ? 16 * 16 * 4 + 64 : Pick(r, 2000);
  return d + RandomBytes(r, body);
}

std::string IconFile(TRng& r) {
  const unsigned images = 1 + (unsigned)Pick(r, 3);
  std::vector<std::string> data;
  for (unsigned i = 0; i < images; ++i) {
    switch (r() % 4) {
      case 0:
        data.push_back(PngImage(65535, 65535, r));
        break;
      case 1:
        data.push_back(PngImage(r() % 300, r() % 2 ? 16 : r(), r));
        break;
      case 2:
        data.push_back(DibImage(r));
        break;
      default:
        data.push_back(RandomBytes(r, Pick(r, 200)));
    }
  }
  std::string head = Le16(0) + Le16(1) + Le16(r() % 8 ? images : r() & 0xFFFF), body;
  uint32_t at = 6 + 16 * images;
  for (const std::string& d : data) {
    uint32_t size = r() % 8 ? (uint32_t)d.size() : r(), offset = r() % 8 ? at : r();
    head += std::string(1, char(r() % 4 ? 16 : r())) + std::string(1, char(r() % 4 ? 16 : r())) +
            std::string(2, '\0') + Le16(1) + Le16(32) + Le32(size) + Le32(offset);
    at += (uint32_t)d.size();
    body += d;
  }
  return head + body;
}

void Icons(TRng& r, int count, std::vector<TInput>& out) {
  for (int i = 0; i < count; ++i) {
    TInput in{L"icon", L"icon_" + base::IntToStr(i)};
    in.dir = Dist(in.name, L"CommonIconLib=%SELF%\\lib.ico\r\n");
    WriteBytes(in.dir + L"lib.ico", IconFile(r));
    WriteBytes(in.dir + L"Programs\\A\\a.ico", IconFile(r));
    in.args = Unattended;
    in.kept = {in.dir + L"lib.ico", in.dir + L"Programs\\A\\a.ico"};
    out.push_back(in);
  }
}

std::string TextFile(TRng& r, bool& rtf) {
  rtf = r() % 4 != 0;
  const size_t n = r() % 3 == 0 ? (1u << 20) * (1 + Pick(r, 20)) : 100 + Pick(r, 5000);
  switch (r() % 7) {
    case 0: {
      size_t depth = 20 + Pick(r, r() % 2 ? 40 : 100000);
      return "{\\rtf1 " + std::string(depth, '{') + "deep" + std::string(depth, '}') + "}";
    }
    case 1:
      return "{\\rtf1 \\" + std::string(20 + Pick(r, 100000), 'a') + " x}";
    case 2:
      return "{\\rtf1 \\fs" + std::string(5 + Pick(r, 5000), '7') + " x}";
    case 3: {
      std::string s = "{\\rtf1 ";
      while (s.size() < n) s += "A line of text \\par\r\n";
      return s;
    }
    case 4: {
      std::string s;
      while (s.size() < n) s += "Plain text line.\r\n";
      return s;
    }
    case 5:
      return "{\\rtf1 " + RandomBytes(r, n);
    default: {
      std::string s = "{\\rtf1 ";
      while (s.size() < 2000) s += "{\\*\\x" + std::to_string(r() % 1000) + " " + (r() % 2 ? "{" : "}");
      return s;
    }
  }
}

void Texts(TRng& r, int count, std::vector<TInput>& out) {
  for (int i = 0; i < count; ++i) {
    TInput in{L"text", L"text_" + base::IntToStr(i)};
    bool rtf = true;
    std::string bytes = TextFile(r, rtf);
    std::wstring file = rtf ? L"text.rtf" : L"text.txt";
    in.dir = Dist(in.name, L"ReadMeText=%SELF%\\" + file + L"\r\nLicenseText=%SELF%\\" + file + L"\r\n");
    WriteBytes(in.dir + file, bytes);
    in.args = std::wstring(L"/nomutex /demo:") + (r() % 2 ? L"2" : L"5");
    in.window = true;
    in.kept = {in.dir + file};
    out.push_back(in);
  }
}

std::string WaveFile(TRng& r) {
  auto pick16 = [&](unsigned usual) { return r() % 3 ? usual : (r() % 2 ? 0 : r() & 0xFFFF); };
  auto pick32 = [&](uint32_t usual) { return r() % 3 ? usual : (r() % 2 ? 0 : (uint32_t)r()); };
  std::string fmt = Le16(pick16(1)) + Le16(pick16(2)) + Le32(pick32(22050)) + Le32(pick32(88200)) +
                    Le16(pick16(4)) + Le16(pick16(16));
  std::string fmtChunk = "fmt " + Le32(r() % 6 ? 16 : r() % 20) + fmt;
  std::string data = "data" + Le32(r() % 4 ? 64 : r()) + RandomBytes(r, 64);
  std::string body = "WAVE" + (r() % 8 ? fmtChunk : std::string()) + data;
  if (r() % 8 == 0) body = body.substr(0, Pick(r, body.size()));
  return "RIFF" + Le32(r() % 4 ? (uint32_t)body.size() : r()) + body;
}

void Sounds(TRng& r, int count, std::vector<TInput>& out) {
  for (int i = 0; i < count; ++i) {
    TInput in{L"sound", L"sound_" + base::IntToStr(i)};
    in.dir = Dist(in.name);
    WriteBytes(in.dir + L"skin\\music.wav", WaveFile(r));
    WriteBytes(in.dir + L"skin\\done.wav", WaveFile(r));
    WriteBytes(in.dir + L"skin\\click.wav", WaveFile(r));
    WritePrivateProfileStringW(L"Sound", L"BACKSOUND", L"music.wav", (in.dir + L"skin\\skin.ini").c_str());
    in.args = Unattended;
    in.kept = {in.dir + L"skin\\music.wav"};
    out.push_back(in);
  }
}

void CommandLines(TRng& r, int count, std::vector<TInput>& out) {
  const wchar_t* pieces[] = {L"/x", L"\"", L"a b", L"/preset:", L"\\\\", L"ü", L"/", L"-", L"=", L"''"};
  for (int i = 0; i < count; ++i) {
    TInput in{L"cmdline", L"cmdline_" + base::IntToStr(i)};
    in.dir = Dist(in.name);
    std::wstring args = Unattended;
    const size_t n = i % 4 == 0 ? 3000 : Pick(r, 1500);
    for (size_t k = 0; k < n && args.size() < 30000; ++k) {
      args += L" /p" + base::IntToStr((long long)k);
      if (r() % 4 == 0) args += pieces[Pick(r, std::size(pieces))];
    }
    in.args = args;
    in.kept = {in.dir + L"ZELVAR.INI"};
    out.push_back(in);
  }
}

void Presets(TRng& r, int count, std::vector<TInput>& out) {
  const wchar_t* values[] = {L"99", L"0", L"-1",  L"4",   L"3",    L"2147483648",
                             L"x",  L"",  L"255", L"256", L"65537"};
  for (int i = 0; i < count; ++i) {
    TInput in{L"preset", L"preset_" + base::IntToStr(i)};
    in.dir = Dist(in.name, L"DefaultPreset=" + std::wstring(values[Pick(r, std::size(values))]) + L"\r\n");
    in.args = Unattended + L" /preset:" + values[Pick(r, std::size(values))];
    in.kept = {in.dir + L"ZELVAR.INI"};
    out.push_back(in);
  }
}

void States(TRng& r, int count, std::vector<TInput>& out) {
  const wchar_t* values[] = {L"0", L"7", L"4000", L"-1", L"2147483647", L"$FFFFFFFB", L"", L"1073741824"};
  for (int i = 0; i < count; ++i) {
    TInput in{L"state", L"state_" + base::IntToStr(i)};
    in.dir = Dist(in.name);
    std::wstring text = L"[Common_Info]\r\nConfigFile=" + in.dir + L"ZELVAR.INI\r\n";
    for (const wchar_t* key : {L"WarningCount", L"ErrorCount", L"TotalProgCount", L"InstalledProgCount"})
      text += std::wstring(key) + L"=" + values[Pick(r, std::size(values))] + L"\r\n";
    text += L"[Selected_Items]\r\ninstallitem_00001\r\n[Installed_Items]\r\ninstallitem_0000" +
            base::IntToStr((long long)Pick(r, 9)) + L"\r\n";
    std::string bytes = "\xFF\xFE" + Utf16(text);
    if (r() % 4 == 0) bytes = bytes.substr(0, Pick(r, bytes.size()));
    WriteBytes(in.dir + L"temp\\$tq_install$.log", bytes);
    in.args = Unattended + L" /rest";
    in.kept = {in.dir + L"ZELVAR.INI"};
    out.push_back(in);
  }
}

void Skins(TRng& r, int count, std::vector<TInput>& out) {
  for (int i = 0; i < count; ++i) {
    TInput in{L"skin", L"skin_" + base::IntToStr(i)};
    in.dir = Dist(in.name);
    std::string skin = FileBytes(in.dir + L"skin\\skin.ini");
    const bool utf8 = r() & 1;
    if (utf8) skin = "\xEF\xBB\xBF" + skin;
    // Bytes the encoding may not read, in keys and comments nobody edits.
    for (int k = 0; k < 20; ++k) {
      size_t at = skin.find("\r\n", Pick(r, skin.size()));
      if (at == std::string::npos) continue;
      std::string junk = "; " + RandomBytes(r, 1 + Pick(r, 12));
      for (char& c : junk)
        if (c == '\r' || c == '\n' || c == 0) c = '\xC3';
      skin.insert(at + 2, junk + "\r\n");
    }
    in.skinFile = in.dir + L"skin\\edited.ini";
    WriteBytes(in.skinFile, skin);
    in.args = L"/skinedit /nomutex";
    in.skinEditorSave = true;
    in.kept = {in.skinFile};
    out.push_back(in);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring only = argc > 1 ? argv[1] : L"all";
  TRng rng(argc > 2 ? (unsigned)_wtoi(argv[2]) : 27u);
  const std::pair<const wchar_t*, std::function<void(TRng&, int, std::vector<TInput>&)>> families[] = {
      {L"log", [](TRng& r, int n, auto& o) { LogTargets(r, n, o); }},
      {L"target", [](TRng& r, int n, auto& o) { Targets(r, n, o); }},
      {L"icon", [](TRng& r, int n, auto& o) { Icons(r, n, o); }},
      {L"text", [](TRng& r, int n, auto& o) { Texts(r, n, o); }},
      {L"sound", [](TRng& r, int n, auto& o) { Sounds(r, n, o); }},
      {L"cmdline", [](TRng& r, int n, auto& o) { CommandLines(r, n, o); }},
      {L"preset", [](TRng& r, int n, auto& o) { Presets(r, n, o); }},
      {L"state", [](TRng& r, int n, auto& o) { States(r, n, o); }},
      {L"skin", [](TRng& r, int n, auto& o) { Skins(r, n, o); }},
  };
  const std::map<std::wstring, int> counts = {{L"log", 150},   {L"target", 150}, {L"icon", 200},
                                              {L"text", 150},  {L"sound", 150},  {L"cmdline", 100},
                                              {L"preset", 60}, {L"state", 60},   {L"skin", 50}};
  std::vector<TInput> inputs;
  for (auto& [name, make] : families)
    if (only == L"all" || only == name) make(rng, argc > 3 ? _wtoi(argv[3]) : counts.at(name), inputs);
  fwprintf(stderr, L"%zu inputs\n", inputs.size());

  std::atomic<size_t> next{0};
  std::mutex lock;
  std::map<std::wstring, std::array<int, 4>> totals;  // inputs, crashes, hangs, changed
  auto work = [&] {
    for (;;) {
      size_t i = next++;
      if (i >= inputs.size()) return;
      const TInput& in = inputs[i];
      TOutcome o = Run(in);
      std::lock_guard<std::mutex> g(lock);
      auto& t = totals[in.family];
      ++t[0];
      t[1] += o.crash, t[2] += o.hang, t[3] += o.changed.empty() ? 0 : 1;
      if (o.crash || o.hang || !o.changed.empty()) {
        fwprintf(stdout, L"%ls: %ls%ls exit 0x%08lX %ls\n", in.name.c_str(), o.crash ? L"CRASH " : L"",
                 o.hang ? L"HANG " : L"", o.code, in.args.substr(0, 200).c_str());
        for (auto& f : o.changed) fwprintf(stdout, L"  changed: %ls\n", f.c_str());
      }
      if (i % 50 == 0) fwprintf(stderr, L"%zu/%zu\n", i, inputs.size());
    }
  };
  std::vector<std::thread> workers;
  for (int k = 0; k < 4; ++k) workers.emplace_back(work);
  for (auto& t : workers) t.join();
  int all[4] = {};
  wprintf(L"\n%-10ls %7ls %7ls %7ls %7ls\n", L"family", L"inputs", L"crashes", L"hangs", L"changed");
  for (auto& [name, t] : totals) {
    wprintf(L"%-10ls %7d %7d %7d %7d\n", name.c_str(), t[0], t[1], t[2], t[3]);
    for (int k = 0; k < 4; ++k) all[k] += t[k];
  }
  wprintf(L"%-10ls %7d %7d %7d %7d\n", L"total", all[0], all[1], all[2], all[3]);
  return all[1] + all[2] + all[3] == 0 ? 0 : 1;
}
