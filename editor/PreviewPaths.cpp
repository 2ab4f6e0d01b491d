#include "editor/PreviewPaths.h"

#include "engine/ConfigSettings.h"
#include "engine/UserFunc.h"

namespace editor {

std::wstring PreviewPicturePath(const std::wstring& folder, const std::wstring& value) {
  return ResolveShotPath(ResolveCommonPath(CommonShotFolder), folder, value);
}

std::wstring PreviewCommonShotPath(const std::wstring& value) {
  return ResolveCommonShotImage(ResolveCommonPath(CommonShotFolder), value);
}

std::wstring PreviewTextPath(const std::wstring& folder, const std::wstring& value) {
  return ResolveItemFile(folder, value);
}

}  // namespace editor
