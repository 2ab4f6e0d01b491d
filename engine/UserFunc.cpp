#include "engine/UserFunc.h"

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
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
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/WaitPump.h"
#include "ui/ImageCodecs.h"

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
  std::vector<uint8_t> Dir;  // a sound file's directory, of the sound images: 16 bytes an image
  std::string Bytes;         // the whole of a sound file of ordinary size
  int Skipped = 0;           // malformed images left out of Dir
};

// Icon files up to this size are read whole at once.
constexpr LONGLONG WholeIconFileBytes = 1 << 20;
// The largest icon image an icon file can describe.
constexpr int MaxIconSide = 256;

uint32_t Dword(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint32_t BigEndianDword(const uint8_t* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

bool IsPngImage(const uint8_t* img, size_t size) {
  return size >= 8 && std::memcmp(img, "\x89PNG\r\n\x1a\n", 8) == 0;
}

// Why the image of an icon file cannot be handed to the system (empty: it
// can). The system's reader trusts the sizes an image declares: a PNG of
// 65535 by 65535 or a bitmap whose bits lie past the image brings it down.
std::wstring IconImageFault(const uint8_t* img, size_t size) {
  if (IsPngImage(img, size)) {
    if (size < 24 || std::memcmp(img + 12, "IHDR", 4) != 0) return L"a PNG image without its header";
    uint32_t w = BigEndianDword(img + 16), h = BigEndianDword(img + 20);
    if (w == 0 || h == 0 || w > MaxIconSide || h > MaxIconSide)
      return L"a PNG image of " + base::IntToStr((long long)w) + L"x" + base::IntToStr((long long)h);
    ui::TDecodedImage decoded;
    if (!ui::DecodePng(img, size, decoded)) return L"a PNG image that cannot be decoded";
    return {};
  }
  if (size < 40 || Dword(img) < 40 || Dword(img) > size) return L"an image without a bitmap header";
  const int32_t w = (int32_t)Dword(img + 4), h = (int32_t)Dword(img + 8);
  const int bits = img[14] | img[15] << 8;
  const uint32_t used = Dword(img + 32);
  if (w < 1 || w > MaxIconSide || h < 2 || h > 2 * MaxIconSide || h % 2)
    return L"a bitmap image of " + base::IntToStr(w) + L"x" + base::IntToStr(h / 2);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return L"a bitmap image of " + base::IntToStr(bits) + L" bits a pixel";
  if (bits <= 8 && used > (1u << bits)) return L"a bitmap image with too many colours";
  // Header, colour table, the colour bits and the mask, each row in whole dwords.
  const uint64_t colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
  const uint64_t rows = (uint64_t)h / 2, colourRow = ((uint64_t)w * bits + 31) / 32 * 4,
                 maskRow = ((uint64_t)w + 31) / 32 * 4;
  const uint64_t need = Dword(img) + colours * 4 + rows * (colourRow + maskRow);
  if (need > size) return L"a bitmap image that is shorter than its size says";
  ui::TDecodedImage decoded;
  if (!ui::DecodeDib(img, size, (int)rows, decoded)) return L"a bitmap image that cannot be decoded";
  return {};
}

// Leaves the malformed images out of the directory, each with a warning.
void CheckIconImages(const std::wstring& file, HANDLE h, TIconFileInfo& info) {
  std::vector<uint8_t> kept, image;
  for (size_t i = 0; i < info.Dir.size() / 16; ++i) {
    const uint8_t* e = &info.Dir[16 * i];
    const uint32_t bytes = Dword(e + 8), at = Dword(e + 12);
    const uint8_t* img = nullptr;
    if (!info.Bytes.empty()) {
      img = reinterpret_cast<const uint8_t*>(info.Bytes.data()) + at;
    } else {
      image.resize(bytes);
      LARGE_INTEGER pos{};
      pos.QuadPart = at;
      DWORD got = 0;
      if (SetFilePointerEx(h, pos, nullptr, FILE_BEGIN) && ReadFile(h, image.data(), bytes, &got, nullptr) &&
          got == bytes)
        img = image.data();
    }
    std::wstring fault = img ? IconImageFault(img, bytes) : L"an image that cannot be read";
    if (fault.empty()) {
      kept.insert(kept.end(), e, e + 16);
      continue;
    }
    ++info.Skipped;
    LogWarning(L"The icon file " + file + L" holds " + fault + L" (image " + base::IntToStr((int)i + 1) +
               L"); the image is skipped.");
  }
  info.Dir = std::move(kept);
}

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
  info.Dir = std::move(dir);
  CheckIconImages(file, h.get(), info);
  if (info.Dir.empty()) return info;  // no sound image: broken
  info.Kind = TIconFileKind::Sound;
  return info;
}

// A PNG image through the project's own reader, never the system's.
HICON IconFromPng(const uint8_t* img, size_t size) {
  ui::TDecodedImage d;
  if (!ui::DecodePng(img, size, d)) return nullptr;
  BITMAPV5HEADER bi{};
  bi.bV5Size = sizeof bi;
  bi.bV5Width = d.width;
  bi.bV5Height = -d.height;
  bi.bV5Planes = 1;
  bi.bV5BitCount = 32;
  bi.bV5Compression = BI_BITFIELDS;
  bi.bV5RedMask = 0x00FF0000;
  bi.bV5GreenMask = 0x0000FF00;
  bi.bV5BlueMask = 0x000000FF;
  bi.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  base::TBitmapHandle colour(
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0));
  base::TBitmapHandle mask(CreateBitmap(d.width, d.height, 1, 1, nullptr));
  if (!colour || !mask || !bits) return nullptr;
  std::copy(d.pixels.begin(), d.pixels.end(), static_cast<uint32_t*>(bits));
  ICONINFO ii{TRUE, 0, 0, mask.get(), colour.get()};
  return CreateIconIndirect(&ii);
}

HICON IconFromImage(const uint8_t* img, size_t size, int cx, int cy) {
  if (IsPngImage(img, size)) return IconFromPng(img, size);
  return CreateIconFromResourceEx(const_cast<BYTE*>(img), (DWORD)size, TRUE, 0x00030000, cx, cy,
                                  LR_DEFAULTCOLOR);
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
  if (!info.Bytes.empty())
    return IconFromImage(reinterpret_cast<const uint8_t*>(info.Bytes.data()) + Dword(e + 12), Dword(e + 8),
                         cx, cy);
  std::vector<uint8_t> image(Dword(e + 8));
  base::THandle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER at{};
  at.QuadPart = Dword(e + 12);
  DWORD got = 0;
  if (!h || !SetFilePointerEx(h.get(), at, nullptr, FILE_BEGIN) ||
      !ReadFile(h.get(), image.data(), (DWORD)image.size(), &got, nullptr) || got != image.size())
    return nullptr;
  // The file may have changed since it was checked.
  if (!IconImageFault(image.data(), image.size()).empty()) return nullptr;
  return IconFromImage(image.data(), image.size(), cx, cy);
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
bool ExtractIconPair(const std::wstring& file, const TIconFileInfo& info, int index, base::TIconHandle* large,
                     base::TIconHandle* small) {
  UINT count = IconCount(file, info);
  if (count == 0) return false;
  if (info.Kind == TIconFileKind::Sound) {
    if (large)
      large->reset(IconFromIconFile(file, info, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    if (small)
      small->reset(
          IconFromIconFile(file, info, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    // The shell would read the images left out as well.
    if (info.Skipped > 0 || ((!large || *large) && (!small || *small))) return true;
  }
  int i = index & 0xFFFF;
  if ((UINT)i >= count) i = 0;
  ExtractIconExW(file.c_str(), i, large ? large->put() : nullptr, small ? small->put() : nullptr, 1);
  return true;
}

bool ExtractIconPair(const std::wstring& file, int index, base::TIconHandle* large,
                     base::TIconHandle* small) {
  if (file.empty() || !base::FileExists(file)) return false;
  return ExtractIconPair(file, ReadIconFileInfo(file), index, large, small);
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
  std::vector<base::TIconHandle> large, small;
  const UINT count = ExtractFileIcons(file, large, small);
  for (UINT i = 0; i < count; ++i) {
    if (bigList && large[i]) ImageList_AddIcon(bigList, large[i].get());
    if (smallList && small[i]) AddSmallIcon(smallList, small[i].get());
  }
  return (int)count;
}

UINT ExtractFileIcons(const std::wstring& file, std::vector<base::TIconHandle>& large,
                      std::vector<base::TIconHandle>& small) {
  large.clear();
  small.clear();
  if (file.empty() || !base::FileExists(file)) return 0;
  const TIconFileInfo info = ReadIconFileInfo(file);
  const UINT count = IconCount(file, info);
  if (count == 0) return 0;
  large.resize(count);
  small.resize(count);
  if (info.Kind == TIconFileKind::Sound) {
    ExtractIconPair(file, info, 0, &large[0], &small[0]);
    return count;
  }
  std::vector<HICON> big(count, nullptr), little(count, nullptr);
  UINT got = ExtractIconExW(file.c_str(), 0, big.data(), little.data(), count);
  for (UINT i = 0; i < count; ++i) {
    large[i].reset(big[i]);
    small[i].reset(little[i]);
  }
  if (got == 0 || got == UINT_MAX) {
    large.clear();
    small.clear();
    return 0;
  }
  return count;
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
