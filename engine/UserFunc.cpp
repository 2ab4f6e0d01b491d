#include "engine/UserFunc.h"

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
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
int AddSmallIcon(HIMAGELIST list, HICON icon, int replace = -1) {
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
  if (replace >= 0) return ImageList_Replace(list, replace, image.get(), mask.get()) ? replace : -1;
  return ImageList_Add(list, image.get(), mask.get());
}

enum class TIconFileKind { NotIconFile, Broken, Sound };

struct TIconFileInfo {
  TIconFileKind Kind = TIconFileKind::NotIconFile;
  std::vector<uint8_t> Dir;  // a sound file's directory: 16 bytes an image
  std::string Bytes;         // the whole of a sound file of ordinary size
};

// Icon files up to this size are read whole at once.
constexpr LONGLONG WholeIconFileBytes = 1 << 20;

uint32_t Dword(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// An icon file (by its header) whose directory or images lie beyond its end
// is broken: such a file can bring the shell's icon reader down with the
// installer. Files of other kinds are left to the shell.
TIconFileInfo ReadIconFileInfo(const std::wstring& file) {
  TIconFileInfo info;
  base::THandle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!h || !GetFileSizeEx(h.get(), &size)) return info;  // the shell answers for it
  uint8_t header[6];
  DWORD got = 0;
  if (!ReadFile(h.get(), header, sizeof header, &got, nullptr) || got < 4) return info;
  if (header[0] != 0 || header[1] != 0 || header[2] != 1 || header[3] != 0) return info;
  info.Kind = TIconFileKind::Broken;
  if (got < sizeof header) return info;
  UINT count = header[4] | header[5] << 8;
  std::vector<uint8_t> dir(16 * (size_t)count);
  if (count == 0 || 6 + (LONGLONG)dir.size() > size.QuadPart) return info;
  if (!ReadFile(h.get(), dir.data(), (DWORD)dir.size(), &got, nullptr) || got != dir.size()) return info;
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* e = &dir[16 * i];
    uint32_t bytes = Dword(e + 8), at = Dword(e + 12);
    if (bytes == 0 || (LONGLONG)at + bytes > size.QuadPart) return info;
  }
  if (size.QuadPart <= WholeIconFileBytes) {
    info.Bytes.resize((size_t)size.QuadPart);
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(h.get(), start, nullptr, FILE_BEGIN) ||
        !ReadFile(h.get(), info.Bytes.data(), (DWORD)info.Bytes.size(), &got, nullptr) ||
        got != info.Bytes.size())
      info.Bytes.clear();
  }
  info.Kind = TIconFileKind::Sound;
  info.Dir = std::move(dir);
  return info;
}

// The image of a sound icon file that the shell gives for the size: the best
// fit of the directory, chosen and made by the same system calls the shell's
// reader uses, without that reader's second and third reading of the file.
HICON IconFromIconFile(const std::wstring& file, const TIconFileInfo& info, int cx, int cy) {
  const std::vector<uint8_t>& dir = info.Dir;
  const size_t count = dir.size() / 16;
  // The directory as a resource group names its images by number (1 up).
  std::vector<uint8_t> group(6 + 14 * count);
  group[2] = 1;
  group[4] = (uint8_t)count;
  group[5] = (uint8_t)(count >> 8);
  for (size_t i = 0; i < count; ++i) {
    std::copy_n(&dir[16 * i], 12, &group[6 + 14 * i]);
    group[6 + 14 * i + 12] = (uint8_t)(i + 1);
    group[6 + 14 * i + 13] = (uint8_t)((i + 1) >> 8);
  }
  const int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, cx, cy, LR_DEFAULTCOLOR);
  if (id < 1 || (size_t)id > count) return nullptr;
  const uint8_t* e = &dir[16 * (id - 1)];
  if (!info.Bytes.empty()) {
    auto* image = reinterpret_cast<BYTE*>(const_cast<char*>(info.Bytes.data())) + Dword(e + 12);
    return CreateIconFromResourceEx(image, Dword(e + 8), TRUE, 0x00030000, cx, cy, LR_DEFAULTCOLOR);
  }
  std::vector<uint8_t> image(Dword(e + 8));
  base::THandle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER at{};
  at.QuadPart = Dword(e + 12);
  DWORD got = 0;
  if (!h || !SetFilePointerEx(h.get(), at, nullptr, FILE_BEGIN) ||
      !ReadFile(h.get(), image.data(), (DWORD)image.size(), &got, nullptr) || got != image.size())
    return nullptr;
  return CreateIconFromResourceEx(image.data(), (DWORD)image.size(), TRUE, 0x00030000, cx, cy,
                                  LR_DEFAULTCOLOR);
}

// The number of icons in the file as the shell counts them. The shell
// answers a failure (a file it cannot open, a path beyond MAX_PATH) with all
// bits set: that is none.
UINT ShellIconCount(const std::wstring& file) {
  UINT count = ExtractIconExW(file.c_str(), -1, nullptr, nullptr, 0);
  return count == UINT_MAX ? 0 : count;
}

UINT IconCount(const std::wstring& file, const TIconFileInfo& info) {
  switch (info.Kind) {
    case TIconFileKind::Broken:
      return 0;
    case TIconFileKind::Sound:
      // One icon to the shell, which refuses paths beyond MAX_PATH however
      // sound the file.
      return file.size() < MAX_PATH ? 1 : 0;
    default:
      return ShellIconCount(file);
  }
}

UINT IconCount(const std::wstring& file) { return IconCount(file, ReadIconFileInfo(file)); }

// Both sizes of the file's icon at index (its first when there are fewer),
// each as the shell would give it.
bool ExtractIconPair(const std::wstring& file, int index, base::TIconHandle* large,
                     base::TIconHandle* small) {
  if (file.empty() || !base::FileExists(file)) return false;
  const TIconFileInfo info = ReadIconFileInfo(file);
  UINT count = IconCount(file, info);
  if (count == 0) return false;
  if (info.Kind == TIconFileKind::Sound) {
    if (large)
      large->reset(IconFromIconFile(file, info, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    if (small)
      small->reset(
          IconFromIconFile(file, info, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    if ((!large || *large) && (!small || *small)) return true;
  }
  int i = index & 0xFFFF;
  if ((UINT)i >= count) i = 0;
  ExtractIconExW(file.c_str(), i, large ? large->put() : nullptr, small ? small->put() : nullptr, 1);
  return true;
}

// The images made for each icon while the sharing is on, by the file's full
// path and the icon's index: the programs of a set often share their icon
// files, and each file is read and its images are made only once.
struct TIconSlots {
  int Small, Big;
  bool BigPending;
};
struct TSharedIcons {
  bool On = false;
  HIMAGELIST SmallList = nullptr, BigList = nullptr;  // not owned; the lists the slots are in
  std::unordered_map<std::wstring, TIconSlots> Slots;
  // The same slots by the values as the set writes them, before any path is
  // made of them: a set of thousands of programs names a few files.
  std::unordered_map<std::wstring, TIconSlots> ByValues;
};
TSharedIcons SharedIcons;

// The slots already made for the key, or null.
const TIconSlots* FindSharedSlots(const std::wstring& key) {
  if (!SharedIcons.On) return nullptr;
  if (SharedIcons.SmallList != SmallImages || SharedIcons.BigList != BigImages) {
    SharedIcons.Slots.clear();
    SharedIcons.ByValues.clear();
    SharedIcons.SmallList = SmallImages;
    SharedIcons.BigList = BigImages;
    return nullptr;
  }
  auto f = SharedIcons.Slots.find(key);
  return f == SharedIcons.Slots.end() ? nullptr : &f->second;
}

void KeepSharedSlots(const std::wstring& key, const TIconSlots& slots) {
  if (SharedIcons.On) SharedIcons.Slots[key] = slots;
}

// The big icons that ItemBigImage loaded, by the same keys.
struct TLoadedBigIcons {
  HIMAGELIST List = nullptr;  // not owned
  std::unordered_map<std::wstring, int> Slots;
};
TLoadedBigIcons LoadedBigIcons;

std::wstring IconKey(const std::wstring& file, int index) {
  return base::UpperCase(file) + L"|" + base::IntToStr(index);
}

// The small icons given a place in SmallImages while reading and made when
// their row is first drawn, by their place: reading an icon file costs about
// a millisecond under Wine, and a tree of thousands of programs shows a few
// dozen rows at first.
struct TPendingSmallIcons {
  HIMAGELIST List = nullptr;  // not owned
  std::unordered_map<int, std::pair<std::wstring, int>> Files;
};
TPendingSmallIcons PendingSmallIcons;

int ReserveSmallIcon(const std::wstring& file, int index) {
  if (PendingSmallIcons.List != SmallImages) {
    PendingSmallIcons.Files.clear();
    PendingSmallIcons.List = SmallImages;
  }
  const int at = ImageList_GetImageCount(SmallImages);
  if (!ImageList_SetImageCount(SmallImages, at + 1)) return -1;
  PendingSmallIcons.Files[at] = {file, index};
  return at;
}

void LoadFileIcons(const std::wstring& file, int index, TIconSlots& slots, bool deferBig) {
  if (deferBig && DeferSmallIcons && SmallImages) {
    // A missing file keeps the default icon's place, as when read at once.
    if (!base::FileExists(file)) return;
    int at = ReserveSmallIcon(file, index);
    if (at >= 0) {
      slots.Small = at;
      slots.BigPending = BigImages != nullptr;
      return;
    }
  }
  base::TIconHandle sm, large;
  const bool big = BigImages && !deferBig;
  if (!ExtractIconPair(file, index, big ? &large : nullptr, &sm) || !sm) return;
  if (SmallImages) {
    int at = AddSmallIcon(SmallImages, sm.get());
    if (at >= 0) slots.Small = at;
  }
  slots.BigPending = BigImages && deferBig;
  if (large && BigImages) {
    int at = ImageList_AddIcon(BigImages, large.get());
    if (at >= 0) slots.Big = at;
  }
}

void CopyCommonIcons(int iconNumber, int& smallIndex, int& bigIndex) {
  HIMAGELIST common = CommonSmallIcons.get(), commonBig = CommonBigIcons.get();
  if (!common || ImageList_GetImageCount(common) <= iconNumber || !SmallImages) return;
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

std::wstring ResolveFileRule(const std::wstring& folder, const std::wstring& file) {
  return ItemFilePath(folder, file);
}

}  // namespace

UINT FileIconCount(const std::wstring& file) { return IconCount(file); }

base::TIconHandle ExtractFileIcon(const std::wstring& file, int index, bool small) {
  base::TIconHandle icon;
  ExtractIconPair(file, index, small ? nullptr : &icon, small ? &icon : nullptr);
  return icon;
}

void BeginIconSharing() {
  SharedIcons.Slots.clear();
  SharedIcons.ByValues.clear();
  SharedIcons.SmallList = SmallImages;
  SharedIcons.BigList = BigImages;
  SharedIcons.On = true;
}

void EndIconSharing() {
  SharedIcons.On = false;
  SharedIcons.Slots.clear();
  SharedIcons.ByValues.clear();
}

bool DeferBigIcons = false;
bool DeferSmallIcons = false;

void MakeSmallImage(int index) {
  if (PendingSmallIcons.List != SmallImages || !SmallImages) return;
  auto f = PendingSmallIcons.Files.find(index);
  if (f == PendingSmallIcons.Files.end()) return;
  const auto [file, iconIndex] = f->second;
  PendingSmallIcons.Files.erase(f);
  base::TIconHandle sm;
  // A file that is no icon after all shows the default icon in its place.
  if (!ExtractIconPair(file, iconIndex, nullptr, &sm) || !sm ||
      AddSmallIcon(SmallImages, sm.get(), index) < 0)
    ImageList_Copy(SmallImages, index, SmallImages, DefaultIconIndex, ILCF_MOVE);
}

void ForgetPendingSmallIcons() {
  PendingSmallIcons.List = nullptr;
  PendingSmallIcons.Files.clear();
}

void LoadItemIcons(const std::wstring& iconFile, const std::wstring& folder, int iconNumber, int& smallIndex,
                   int& bigIndex, bool* bigPending) {
  smallIndex = DefaultIconIndex;
  bigIndex = 0;
  if (bigPending) *bigPending = false;
  const bool fromFile = !iconFile.empty() || CommonIconLib.empty() || iconNumber < 0;
  if (fromFile && iconFile.empty() && iconNumber < 0) return;
  const bool deferBig = DeferBigIcons && bigPending;
  std::wstring values;
  if (SharedIcons.On && SharedIcons.SmallList == SmallImages && SharedIcons.BigList == BigImages) {
    values = folder + L'\n' + iconFile + L'\n' + base::IntToStr(iconNumber) + (deferBig ? L"\nD" : L"\n");
    auto f = SharedIcons.ByValues.find(values);
    if (f != SharedIcons.ByValues.end()) {
      smallIndex = f->second.Small;
      bigIndex = f->second.Big;
      if (bigPending) *bigPending = f->second.BigPending;
      return;
    }
  }
  const std::wstring file = fromFile ? ResolveFileRule(folder, iconFile) : std::wstring();
  const int index = iconNumber < 0 ? 0 : iconNumber;
  // The common library's images are keyed apart from every file: a path
  // never begins with a bar.
  const std::wstring key = fromFile ? IconKey(file, index) : L"||" + base::IntToStr(index);
  TIconSlots slots{smallIndex, bigIndex, false};
  if (const TIconSlots* shared = FindSharedSlots(key)) {
    slots = *shared;
  } else {
    if (fromFile)
      LoadFileIcons(file, index, slots, deferBig);
    else
      CopyCommonIcons(iconNumber, slots.Small, slots.Big);
    KeepSharedSlots(key, slots);
  }
  smallIndex = slots.Small;
  bigIndex = slots.Big;
  if (bigPending) *bigPending = slots.BigPending;
  if (!values.empty() && SharedIcons.On) SharedIcons.ByValues.emplace(std::move(values), slots);
}

int ItemBigImage(TInstallItem& item) {
  if (!item.BigIconPending) return static_cast<int>(item.ImageIdBig);
  item.BigIconPending = false;
  if (!BigImages) return static_cast<int>(item.ImageIdBig);
  if (LoadedBigIcons.List != BigImages) ForgetLoadedBigIcons();
  LoadedBigIcons.List = BigImages;
  const std::wstring file = ResolveFileRule(item.Folder, item.IconFileName);
  const int index = item.IconNumber < 0 ? 0 : item.IconNumber;
  const std::wstring key = IconKey(file, index);
  auto f = LoadedBigIcons.Slots.find(key);
  if (f == LoadedBigIcons.Slots.end()) {
    base::TIconHandle large;
    int at = -1;
    if (ExtractIconPair(file, index, &large, nullptr) && large)
      at = ImageList_AddIcon(BigImages, large.get());
    f = LoadedBigIcons.Slots.emplace(key, at).first;
  }
  if (f->second >= 0) item.ImageIdBig = static_cast<uint32_t>(f->second);
  return static_cast<int>(item.ImageIdBig);
}

void ForgetLoadedBigIcons() {
  LoadedBigIcons.List = nullptr;
  LoadedBigIcons.Slots.clear();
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
  if (image.empty()) return ResolveCommonShotImage(CommonShotDir, CommonScreenShotImage);
  return ResolveShotPath(CommonShotDir, folder, image);
}

std::wstring ResolveCommonShotImage(const std::wstring& shotDir, const std::wstring& image) {
  if (image.empty()) return {};
  if (IsAbsolutePath(image)) return StripPathPrefix(ExpandEnvStr(image));
  if (!shotDir.empty()) return IncludeTrailingSlash(shotDir) + StripPathPrefix(image);
  return {};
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
  EndIconSharing();
  DeferBigIcons = false;
  DeferSmallIcons = false;
  ForgetLoadedBigIcons();
  ForgetPendingSmallIcons();
  TreeBackColor = RGB(255, 255, 255);
  ShowTextFileProc = nullptr;
}
