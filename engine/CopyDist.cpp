/*
 * Copies what the selected programs and the two command sections need from the source root to the
 * destination root. CopySelectedItems walks the model and hands each selected program to
 * CopyItemFiles, which copies its whole folder or, when it has none, the single files its commands
 * name, through CopyCommandFile. Both routes test the source with PathBelow and end in CopyInto,
 * which tests the target the same way. Failures are gathered in the shared counter FailedCopies;
 * CopySelectedItems ignores the results of the single calls, so one failed copy does not stop the
 * rest.
 */
#include "engine/CopyDist.h"

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/StubInterfaceCommand.h"

namespace {

// Copies tried and failed since CopySelectedItems began.
int FailedCopies = 0;

// An empty path stays empty, so that PathBelow can refuse it instead of comparing whatever it
// would expand to.
std::wstring FullPath(const std::wstring& path) { return path.empty() ? path : base::ExpandFileName(path); }

std::wstring SourceRoot(const std::wstring& source) {
  return IncludeTrailingSlash(StripPathPrefix(ExpandEnvStr(source)));
}

void LogSkipped(const std::wstring& what, const std::wstring& path) {
  LogWarning(SafeFormat(L"Not copied: %s (%s) lies outside the source folder", {what, path}));
}

// Copies `from` into the folder relDir below the destination root (created
// first); nothing lands outside that root.
bool CopyInto(const std::wstring& from, const std::wstring& dest, const std::wstring& relDir, bool silent,
              HWND owner) {
  std::wstring root = ExpandEnvStr(dest);
  std::wstring target = base::ExcludeTrailingPathDelimiter(IncludeTrailingSlash(root) + relDir);
  std::wstring check;
  // An empty destination is refused here, before any folder is made, and does not count as a
  // failed copy.
  if (!PathBelow(root, target, check, true)) return false;
  // Both are single, expanded paths; a semicolon in them is part of a name.
  if ((!base::DirectoryExists(target) && !base::ForceDirectories(target)) ||
      !ShellCopyPath(from, target, owner, silent)) {
    ++FailedCopies;
    LogWarning(SafeFormat(L"Not copied: %s to %s", {from, target}));
    return false;
  }
  return true;
}

}  // namespace

bool PathBelow(const std::wstring& root, const std::wstring& path, std::wstring& relative, bool allowRoot) {
  // The closing delimiter keeps C:\Dist2 from passing as a path below C:\Dist. With that root r is
  // C:\Dist\, 8 characters long, so C:\Dist\App\a.exe gives App\a.exe.
  std::wstring r = base::IncludeTrailingPathDelimiter(FullPath(root));
  std::wstring p = FullPath(path);
  if (r.size() <= 1 || p.empty()) return false;
  if (base::SameText(base::IncludeTrailingPathDelimiter(p), r)) {
    relative.clear();
    return allowRoot;
  }
  if (p.size() <= r.size() || !base::SameText(std::wstring_view(p).substr(0, r.size()), r)) return false;
  relative = p.substr(r.size());
  return true;
}

bool CopyCommandFile(const std::wstring& command, const std::wstring& source, const std::wstring& dest,
                     bool silent, HWND owner, const std::wstring& folder) {
  // The runner's prefixes are no part of the file's name ("#HCMD:setup.cmd"
  // starts setup.cmd through the interpreter); a special command names none.
  TCommandPrefixes prefixes = ApplyCommandPrefixes(command, true);
  if (prefixes.IsSpecial()) return false;
  const std::wstring& text = prefixes.Rest;
  if (text.empty()) return false;
  std::wstring program, params;
  // The file the runner would start.
  SplitCommandProgram(text, program, params);
  if (program.empty()) return false;
  std::wstring root = SourceRoot(source);
  // The bar may stand behind an opening quote, so the second character is looked at then. With a
  // bar the program is not joined to the source and folder.
  wchar_t first = text[0] == L'"' && text.size() > 1 ? text[1] : text[0];
  // Looked for where the runner starts it: below the section's or program's
  // Folder, so that the copy's own run finds it there too.
  std::wstring p = first == L'|' ? program : ItemBaseFolderBelow(source, folder) + program;
  if (!base::FileExists(p)) return false;
  std::wstring rel;
  if (!PathBelow(root, p, rel, false)) {
    LogSkipped(text, p);
    return false;
  }
  // For a rel of App\a.exe the file goes into the folder App below the destination.
  return CopyInto(FullPath(p), dest, base::ExtractFilePath(rel), silent, owner);
}

bool CopyItemFiles(PInstallItem item, const std::wstring& source, const std::wstring& dest, bool silent,
                   HWND owner) {
  if (!item) return false;
  std::wstring root = SourceRoot(source);
  // Without a folder only single files can be copied. The result is false here even when they
  // were; true is kept for a folder copy.
  if (item->Folder.empty()) {
    CopyCommandFile(item->PreRegFile, source, dest, silent, owner);
    for (auto& c : item->Commands)
      if (!c.empty()) CopyCommandFile(c, source, dest, silent, owner);
    CopyCommandFile(item->PostRegFile, source, dest, silent, owner);
    return false;
  }
  std::wstring folder = item->Folder[0] == L'|' ? IncludeTrailingSlash(ExpandEnvStr(item->Folder))
                                                : root + ExpandEnvStr(item->Folder);
  std::wstring relTarget;
  if (!PathBelow(root, folder, relTarget, true)) {
    LogSkipped(item->Caption, folder);
    return false;
  }
  // SourceFolder changes where the files are read, not where they land: with Folder App and
  // SourceFolder Src, the contents of Src below the source root go into App below the destination.
  std::wstring from = folder;
  if (!item->SourceFolder.empty())
    from = item->SourceFolder[0] == L'|' ? IncludeTrailingSlash(ExpandEnvStr(item->SourceFolder))
                                         : root + ExpandEnvStr(item->SourceFolder);
  std::wstring relFrom;
  if (!PathBelow(root, from, relFrom, true)) {
    LogSkipped(item->Caption, from);
    return false;
  }
  if (!base::DirectoryExists(from)) return false;
  return CopyInto(base::IncludeTrailingPathDelimiter(FullPath(from)) + L"*.*", dest, relTarget, silent,
                  owner);
}

bool CopySelectedItems(const std::wstring& source, const std::wstring& dest, bool silent, HWND owner,
                       int* failed) {
  FailedCopies = 0;
  // Set before the early return, so that a missing source root reports 0 failures.
  if (failed) *failed = 0;
  InitSelfVar();
  FindSourceDrive();
  std::wstring s = source.empty() ? RootInstallDir : source;
  if (s.empty() || !base::DirectoryExists(StripPathPrefix(ExpandEnvStr(s)))) return false;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (it->Selected) CopyItemFiles(it.get(), s, dest, silent, owner);
  struct TSectionFiles {
    const std::wstring& folder;
    const std::wstring& preReg;
    const std::wstring& postReg;
    const base::TStringList& commands;
  };
  const TSectionFiles sections[] = {
      {PreInstallFolder, PreInstallPreRegFile, PreInstallPostRegFile, PreInstallCommands},
      {PostInstallFolder, PostInstallPreRegFile, PostInstallPostRegFile, PostInstallCommands}};
  // The section's folder goes along because relative names are looked for below it; the program
  // commands pass none, as their Folder is empty.
  for (auto& sec : sections)
    for (const std::wstring* f : {&sec.preReg, &sec.postReg})
      if (!f->empty()) CopyCommandFile(*f, s, dest, silent, owner, sec.folder);
  for (auto& sec : sections)
    for (auto& c : sec.commands)
      if (!c.empty()) CopyCommandFile(c, s, dest, silent, owner, sec.folder);
  if (failed) *failed = FailedCopies;
  return true;
}
