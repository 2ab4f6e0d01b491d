#include "engine/UserFunc.h"

#include <shellapi.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Handle.h"
#include "base/Params.h"
#include "base/Str.h"
#include "engine/CommandRun.h"
#include "engine/CommonProc.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/ProgramEnv.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/WaitPump.h"

COLORREF TreeBackColor = RGB(255, 255, 255);
TShowTextFileProc ShowTextFileProc = nullptr;

namespace {

// A memory context with a bitmap selected for the scope.
struct TBitmapDC {
  base::TMemoryDC dc{nullptr};
  base::TSelectObject sel;
  explicit TBitmapDC(HBITMAP bmp) : sel(dc.get(), bmp) {}
  HDC get() const { return dc.get(); }
};

HBITMAP NewBitmap32(int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void FillDrawIcon(HBITMAP bmp, int w, int h, COLORREF back, HICON icon) {
  TBitmapDC m(bmp);
  RECT r{0, 0, w, h};
  base::TBrushHandle brush(CreateSolidBrush(back));
  FillRect(m.get(), &r, brush.get());
  DrawIconEx(m.get(), (w - 16) / 2, (h - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
}

// The small icon drawn centred on the tree's colour, with a mask made from the
// same drawing on white; answers its index in the list, -1 when it failed.
int AddSmallIcon(HIMAGELIST list, HICON icon) {
  int w = 16, h = 16;
  ImageList_GetIconSize(list, &w, &h);
  base::TBitmapHandle image(NewBitmap32(w, h)), white(NewBitmap32(w, h));
  if (!image || !white) return -1;
  FillDrawIcon(image.get(), w, h, TreeBackColor, icon);
  FillDrawIcon(white.get(), w, h, RGB(255, 255, 255), icon);
  base::TBitmapHandle mask(CreateBitmap(w, h, 1, 1, nullptr));
  {
    TBitmapDC src(white.get()), dst(mask.get());
    SetBkColor(src.get(), RGB(255, 255, 255));
    BitBlt(dst.get(), 0, 0, w, h, src.get(), 0, 0, SRCCOPY);
  }
  return ImageList_Add(list, image.get(), mask.get());
}

// An icon file (by its header) whose directory or images lie beyond its end.
// Such a file can bring the shell's icon reader down with the installer.
bool IsBrokenIconFile(const std::wstring& file) {
  base::THandle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!h || !GetFileSizeEx(h.get(), &size)) return false;  // the shell answers for it
  uint8_t header[6];
  DWORD got = 0;
  if (!ReadFile(h.get(), header, sizeof header, &got, nullptr) || got < 4) return false;
  if (header[0] != 0 || header[1] != 0 || header[2] != 1 || header[3] != 0) return false;  // not an icon file
  if (got < sizeof header) return true;
  UINT count = header[4] | header[5] << 8;
  std::vector<uint8_t> dir(16 * (size_t)count);
  if (count == 0 || 6 + (LONGLONG)dir.size() > size.QuadPart) return true;
  if (!ReadFile(h.get(), dir.data(), (DWORD)dir.size(), &got, nullptr) || got != dir.size()) return true;
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* e = &dir[16 * i];
    uint32_t bytes = e[8] | e[9] << 8 | e[10] << 16 | (uint32_t)e[11] << 24;
    uint32_t at = e[12] | e[13] << 8 | e[14] << 16 | (uint32_t)e[15] << 24;
    if (bytes == 0 || (LONGLONG)at + bytes > size.QuadPart) return true;
  }
  return false;
}

// The number of icons in the file. The shell answers a failure (a file it
// cannot open, a path beyond MAX_PATH) with all bits set: that is none.
UINT IconCount(const std::wstring& file) {
  if (IsBrokenIconFile(file)) return 0;
  UINT count = ExtractIconExW(file.c_str(), -1, nullptr, nullptr, 0);
  return count == UINT_MAX ? 0 : count;
}

std::wstring ResolveFileRule(const std::wstring& folder, const std::wstring& file) {
  return ItemFilePath(folder, file);
}

}  // namespace

UINT FileIconCount(const std::wstring& file) { return IconCount(file); }

base::TIconHandle ExtractFileIcon(const std::wstring& file, int index, bool small) {
  if (file.empty() || !base::FileExists(file)) return {};
  UINT count = IconCount(file);
  if (count == 0) return {};
  int i = index & 0xFFFF;
  if ((UINT)i >= count) i = 0;
  base::TIconHandle icon;
  ExtractIconExW(file.c_str(), i, small ? nullptr : icon.put(), small ? icon.put() : nullptr, 1);
  return icon;
}

void LoadItemIcons(const std::wstring& iconFile, const std::wstring& folder, int iconNumber, int& smallIndex,
                   int& bigIndex) {
  smallIndex = DefaultIconIndex;
  bigIndex = 0;
  if (!iconFile.empty() || CommonIconLib.empty() || iconNumber < 0) {
    if (iconFile.empty() && iconNumber < 0) return;
    std::wstring file = ResolveFileRule(folder, iconFile);
    int index = iconNumber < 0 ? 0 : iconNumber;
    base::TIconHandle sm = ExtractFileIcon(file, index, true);
    if (!sm) return;
    if (SmallImages) {
      int at = AddSmallIcon(SmallImages, sm.get());
      if (at >= 0) smallIndex = at;
    }
    base::TIconHandle large = ExtractFileIcon(file, index, false);
    if (large && BigImages) {
      int at = ImageList_AddIcon(BigImages, large.get());
      if (at >= 0) bigIndex = at;
    }
    return;
  }
  HIMAGELIST common = CommonSmallIcons.get(), commonBig = CommonBigIcons.get();
  if (common && ImageList_GetImageCount(common) > iconNumber && SmallImages) {
    if (base::TIconHandle sm{ImageList_GetIcon(common, iconNumber, ILD_NORMAL)}) {
      int at = ImageList_AddIcon(SmallImages, sm.get());
      if (at >= 0) smallIndex = at;
    }
    if (BigImages && commonBig && ImageList_GetImageCount(commonBig) > iconNumber)
      if (base::TIconHandle large{ImageList_GetIcon(commonBig, iconNumber, ILD_NORMAL)}) {
        int at = ImageList_AddIcon(BigImages, large.get());
        if (at >= 0) bigIndex = at;
      }
  }
}

int LoadCommonIcons(const std::wstring& file, HIMAGELIST smallList, HIMAGELIST bigList) {
  if (file.empty() || !base::FileExists(file) || (!smallList && !bigList)) return 0;
  UINT count = IconCount(file);
  if (count == 0) return 0;
  std::vector<HICON> large(count, nullptr), small(count, nullptr);
  UINT got = ExtractIconExW(file.c_str(), 0, large.data(), small.data(), count);
  if (got == 0) return 0;
  for (UINT i = 0; i < count; ++i) {
    base::TIconHandle big(large[i]), sm(small[i]);
    if (bigList && big) ImageList_AddIcon(bigList, big.get());
    if (smallList && sm) AddSmallIcon(smallList, sm.get());
  }
  return (int)count;
}

std::wstring ResolveShotFile(const std::wstring& folder, const std::wstring& image) {
  if (image.empty()) {
    if (CommonScreenShotImage.empty()) return {};
    if (IsAbsolutePath(CommonScreenShotImage)) return StripPathPrefix(ExpandEnvStr(CommonScreenShotImage));
    if (!CommonShotDir.empty())
      return IncludeTrailingSlash(CommonShotDir) + StripPathPrefix(CommonScreenShotImage);
    return {};
  }
  return ResolveShotPath(CommonShotDir, folder, image);
}

std::wstring ResolveShotPath(const std::wstring& shotDir, const std::wstring& folder,
                             const std::wstring& image) {
  if (image.empty()) return {};
  if (IsAbsolutePath(image)) return StripPathPrefix(ExpandEnvStr(image));
  if (!shotDir.empty()) return IncludeTrailingSlash(shotDir) + StripPathPrefix(image);
  return ResolveFileRule(folder, image);
}

std::wstring ResolveItemFile(const std::wstring& folder, const std::wstring& file) {
  return ResolveFileRule(folder, file);
}

INT_PTR RunUserButton(HWND owner, const std::wstring& root, const std::wstring& folder,
                      const std::wstring& text, const std::wstring& command, const std::wstring& caption) {
  if (!text.empty()) {
    std::wstring file =
        IsAbsolutePath(text) ? StripPathPrefix(ExpandEnvStr(text)) : ItemBaseFolder(folder) + text;
    if (ShowTextFileProc) ShowTextFileProc(owner, file, caption);
    return 0;
  }
  if (command.empty()) return 0;
  // The command as written: a user button knows no prefixes.
  TCommandPrefixes plain;
  plain.Rest = command;
  INT_PTR result = 0;
  StartPreparedRun(PrepareCommand(plain, folder), owner, nullptr, &result);
  return result;
}

void OpenUrl(HWND owner, const std::wstring& text) {
  ShellExecuteW(owner, L"open", text.c_str(), nullptr, nullptr, SW_SHOW);
}

std::wstring BuildAdminRestartParams() {
  std::wstring p;
  for (int i = 1; i <= base::ParamCount(); ++i) {
    std::wstring a = base::ParamStr(i);
    if (base::LowerCase(a) == L"/asadmin") continue;
    p += L" " + base::QuoteArg(a);
  }
  return p + L" /restartasadmin";
}

DWORD RestartAsAdmin() {
  std::wstring self = base::ModuleFileName();
  std::wstring dir = base::ExtractFileDir(self);
  std::wstring params = BuildAdminRestartParams();
  SHELLEXECUTEINFOW sei = ShellRequest(L"runas", self, params, dir, SW_SHOWNORMAL, nullptr);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  if (!ShellExecuteExW(&sei) || !sei.hProcess) return 7;
  base::THandle child(sei.hProcess);
  RunningProcess = child.get();
  // The handle, not the exit code, tells when the child ends: a child may
  // well end with 259.
  WaitForSingleObject(child.get(), INFINITE);
  DWORD code = 7;
  if (!GetExitCodeProcess(child.get(), &code)) code = 7;
  RunningProcess = nullptr;
  return code;
}

void ResetUserFuncState() {
  TreeBackColor = RGB(255, 255, 255);
  ShowTextFileProc = nullptr;
}
