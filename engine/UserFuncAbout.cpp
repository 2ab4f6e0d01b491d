#include "engine/UserFunc.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"

std::wstring GetCustomAboutString() {
  if (CustomAboutCaption.empty() || CustomAboutString.empty()) return {};
  return BarsToLineBreaks(CustomAboutString);
}

std::wstring GetAboutCaption() {
  if (!CustomAboutCaption.empty() && !CustomAboutString.empty()) return CustomAboutCaption;
  return SafeFormat(L"Zelvar Installer v.%S", {ExpandEnvStr(L"%ShortPrgVer%")});
}

std::wstring GetCustomAboutLogo() {
  if (CustomAboutLogo.empty()) return {};
  std::wstring path = IsAbsolutePath(CustomAboutLogo) ? StripPathPrefix(ExpandEnvStr(CustomAboutLogo))
                                                      : IncludeTrailingSlash(ExpandEnvStr(RootInstallDir)) +
                                                            StripPathPrefix(CustomAboutLogo);
  return base::FileExists(path) ? path : std::wstring();
}

namespace {

// The text was expanded when it was read, but the version's "%S" before a
// variable takes the first "%" as the variable's start, so "%S ...%Name%"
// stays unexpanded and is no valid format either: then the version goes in
// by hand and the variables are expanded again.
std::wstring AboutHead(const std::wstring& text, const std::wstring& version) {
  if (auto r = base::TryFormat(text, {version})) return *r;
  std::wstring t = base::ReplaceAll(base::ReplaceAll(text, L"%S", version), L"%s", version);
  return ExpandEnvStr(t);
}

}  // namespace

std::wstring BuildAboutText() {
  std::wstring t =
      AboutHead(CustomAboutString.empty() ? AboutMsg : CustomAboutMsg, ExpandEnvStr(L"%PrgVer%"));
  auto block = [](const std::wstring& head, const std::wstring& author, const std::wstring& desc,
                  const std::wstring& date) {
    return head + L":\r\n\t" + AuthorMsg + L": " + author + L"\r\n\t" + Description + L": " + desc +
           L"\r\n\t" + DateMsg + L": " + date + L"\r\n\r\n";
  };
  t += block(CurrentSkinsetMsg, SkinAuthor, SkinDescription, SkinDate);
  t += block(CurrentConfigMsg, ConfigAuthor, ConfigDescription, ConfigDate);
  return t + AboutMoreMsg;
}
