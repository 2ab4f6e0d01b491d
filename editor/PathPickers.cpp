#include "editor/PathPickers.h"

#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"

namespace editor {

namespace {

std::vector<std::wstring> PathParts(std::wstring_view path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// How many leading parts make the root: a drive ("D:") or a share
// ("\\server\share"); 0 for a path that has neither.
size_t RootPartCount(std::wstring_view path) {
  if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/'))
    return 2;
  if (path.size() >= 2 && path[1] == L':') return 1;
  return 0;
}

// The parts with "." dropped and ".." taken back, never past the root's own
// parts: "D:\Dist\Bin\.." names the folder D:\Dist, as Windows opens it.
std::vector<std::wstring> NormalParts(std::wstring_view path, size_t rootParts) {
  std::vector<std::wstring> parts;
  for (std::wstring& part : PathParts(path)) {
    if (parts.size() >= rootParts && part == L".") continue;
    if (parts.size() >= rootParts && part == L"..") {
      if (parts.size() > rootParts) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace

std::wstring PickerRoot(std::wstring_view root) {
  return RootInstallDir.empty() ? std::wstring(root) : RootInstallDir;
}

std::wstring PickerBaseFolder(std::wstring_view root, std::wstring_view folder) {
  return ItemBaseFolderBelow(PickerRoot(root), folder);
}

std::wstring PickerStartFolder(std::wstring_view root, std::wstring_view folder, std::wstring_view value) {
  if (!IsAbsolutePath(value)) return PickerBaseFolder(root, folder);
  return IncludeTrailingSlash(base::ExtractFileDir(StripPathPrefix(ExpandEnvStr(value))));
}

bool PickerStartsRelative(std::wstring_view value) { return !IsAbsolutePath(value); }

std::wstring RelativeFilePath(std::wstring_view baseFolder, std::wstring_view path) {
  size_t rootParts = RootPartCount(path);
  if (rootParts == 0 || RootPartCount(baseFolder) != rootParts) return std::wstring(path);
  std::vector<std::wstring> from = NormalParts(baseFolder, rootParts), to = NormalParts(path, rootParts);
  if (from.size() < rootParts || to.size() <= rootParts) return std::wstring(path);
  for (size_t i = 0; i < rootParts; ++i)
    if (!base::SameText(from[i], to[i])) return std::wstring(path);
  size_t common = rootParts;
  while (common < from.size() && common < to.size() && base::SameText(from[common], to[common])) ++common;
  std::wstring r;
  for (size_t i = common; i < from.size(); ++i) r += L"..\\";
  for (size_t i = common; i < to.size(); ++i) r += (i > common ? L"\\" : L"") + to[i];
  return r;
}

std::wstring PickedFilePath(std::wstring_view root, std::wstring_view folder, std::wstring_view chosen,
                            bool relative) {
  if (!relative) return std::wstring(chosen);
  return RelativeFilePath(PickerBaseFolder(root, folder), chosen);
}

bool KeepsWrittenValue(std::wstring_view written, bool sameChoice, bool startRelative, bool relativeNow) {
  if (written.empty() || !sameChoice) return false;
  bool marked =
      written.find(L'|') != std::wstring_view::npos || written.find(L'%') != std::wstring_view::npos;
  return marked || startRelative == relativeNow;
}

bool KeptAsWritten(std::wstring_view shown, std::wstring_view typed, bool startRelative, bool relativeNow) {
  return KeepsWrittenValue(shown, shown == typed, startRelative, relativeNow);
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
  size_t rootParts = RootPartCount(a);
  if (rootParts == 0 || RootPartCount(b) != rootParts) return false;
  std::vector<std::wstring> x = NormalParts(a, rootParts), y = NormalParts(b, rootParts);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (!base::SameText(x[i], y[i])) return false;
  return true;
}

}  // namespace editor
