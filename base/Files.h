#pragma once
// Small file and path helpers.
#include <string>
#include <string_view>

namespace base {

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Creates the folder with all missing parents.
bool ForceDirectories(const std::wstring& path);
bool DeleteFileIfExists(const std::wstring& path);

std::wstring ExtractFilePath(std::wstring_view path);  // with the trailing backslash
std::wstring ExtractFileDir(std::wstring_view path);   // without it
std::wstring ExtractFileName(std::wstring_view path);
std::wstring ExtractFileExt(std::wstring_view path);  // with the dot
std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext);
std::wstring IncludeTrailingPathDelimiter(std::wstring_view path);
std::wstring ExcludeTrailingPathDelimiter(std::wstring_view path);
// A folder to put a name after: one trailing backslash, but an empty folder
// stays empty (the name then stands alone, not at the drive's root).
std::wstring WithSlash(std::wstring_view dir);
std::wstring ExpandFileName(const std::wstring& path);  // full path

std::wstring ModuleFileName();  // this program's file
std::wstring TempDirectory();   // with the trailing backslash
std::wstring GetEnv(const std::wstring& name);
bool SetEnv(const std::wstring& name, const std::wstring& value);

}  // namespace base
