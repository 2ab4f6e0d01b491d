/*
 * Reads, writes and deletes registry keys and values below one root in one chosen view. The value
 * methods and GetKeyNames work on key_, which OpenKey or OpenKeyReadOnly must have opened before;
 * KeyExists and DeleteKey take a path and use a handle of their own. Without an open key the
 * former return false and leave last_ alone, so LastError then still tells of an earlier call.
 */
#include "base/Registry.h"

namespace base {

// Goes into each open, create and delete call, so that they all address the same view; 0 leaves
// the choice to the system.
REGSAM TRegistry::ViewFlag() const {
  switch (view_) {
    case TRegView::View32:
      return KEY_WOW64_32KEY;
    case TRegView::View64:
      return KEY_WOW64_64KEY;
    case TRegView::Default:
      break;
  }
  return 0;
}

// The registry functions want subkey paths without a leading backslash: \Software\X becomes
// Software\X.
std::wstring TRegistry::Clean(const std::wstring& path) {
  size_t i = 0;
  while (i < path.size() && path[i] == L'\\') ++i;
  return path.substr(i);
}

bool TRegistry::OpenKeyReadOnly(const std::wstring& path) {
  last_ = RegOpenKeyExW(root_, Clean(path).c_str(), 0, KEY_READ | ViewFlag(), key_.put());
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::OpenKey(const std::wstring& path, bool create) {
  if (create) {
    last_ = RegCreateKeyExW(root_, Clean(path).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE | ViewFlag(),
                            nullptr, key_.put(), nullptr);
  } else {
    last_ = RegOpenKeyExW(root_, Clean(path).c_str(), 0, KEY_READ | KEY_WRITE | ViewFlag(), key_.put());
  }
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const std::wstring& path) const {
  TRegHandle k;
  last_ = RegOpenKeyExW(root_, Clean(path).c_str(), 0, KEY_READ | ViewFlag(), k.put());
  return last_ == ERROR_SUCCESS;
}

// RegDeleteKeyEx refuses a key that still has subkeys, so these go first, by recursion. Their
// results are not looked at: a subkey that stays makes the final delete of its parent fail, and
// that result is the one reported.
bool TRegistry::DeleteKey(const std::wstring& path) {
  std::wstring p = Clean(path);
  TRegHandle k;
  if (RegOpenKeyExW(root_, p.c_str(), 0, KEY_ALL_ACCESS | ViewFlag(), k.put()) == ERROR_SUCCESS) {
    // The names are gathered before anything is deleted, because deleting while enumerating would
    // shift the indexes and skip subkeys.
    std::vector<std::wstring> subs;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
      DWORD n = 256;
      if (RegEnumKeyExW(k.get(), i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      subs.emplace_back(name, n);
    }
    k.reset();
    for (auto& s : subs) DeleteKey(p + L"\\" + s);
  }
  last_ = RegDeleteKeyExW(root_, p.c_str(), ViewFlag(), 0);
  // A key that was not there to begin with counts as deleted.
  return last_ == ERROR_SUCCESS || last_ == ERROR_FILE_NOT_FOUND;
}

bool TRegistry::ValueExists(const std::wstring& name) const {
  if (!key_) return false;
  last_ = RegQueryValueExW(key_.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::ReadString(const std::wstring& name, std::wstring& value) const {
  value.clear();
  if (!key_) return false;
  DWORD type = 0, size = 0;
  // This call asks only for the type and the size in bytes; the second one fetches the data.
  last_ = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size);
  if (last_ != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // Stored strings may lack their terminator, hence the spare character. For abc stored with one,
  // size is 8, buf gets 5 characters, the read returns 8 bytes, and the 4 characters left are
  // trimmed to 3.
  std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = (DWORD)(buf.size() * sizeof(wchar_t));
  last_ = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, (BYTE*)buf.data(), &bytes);
  if (last_ != ERROR_SUCCESS) return false;
  buf.resize(bytes / sizeof(wchar_t));
  while (!buf.empty() && buf.back() == L'\0') buf.pop_back();
  value = buf;
  return true;
}

bool TRegistry::ReadInteger(const std::wstring& name, DWORD& value) const {
  value = 0;
  if (!key_) return false;
  DWORD type = 0, size = sizeof(DWORD);
  last_ = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, (BYTE*)&value, &size);
  // The type is checked as well, since other data of up to four bytes would also fit into value.
  return last_ == ERROR_SUCCESS && type == REG_DWORD;
}

bool TRegistry::WriteString(const std::wstring& name, const std::wstring& value) {
  if (!key_) return false;
  // The size is in bytes and includes the terminator: abc is written as 8 bytes.
  last_ = RegSetValueExW(key_.get(), name.c_str(), 0, REG_SZ, (const BYTE*)value.c_str(),
                         (DWORD)((value.size() + 1) * sizeof(wchar_t)));
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::WriteExpandString(const std::wstring& name, const std::wstring& value) {
  if (!key_) return false;
  last_ = RegSetValueExW(key_.get(), name.c_str(), 0, REG_EXPAND_SZ, (const BYTE*)value.c_str(),
                         (DWORD)((value.size() + 1) * sizeof(wchar_t)));
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::WriteInteger(const std::wstring& name, DWORD value) {
  if (!key_) return false;
  last_ = RegSetValueExW(key_.get(), name.c_str(), 0, REG_DWORD, (const BYTE*)&value, sizeof value);
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::wstring& name) {
  if (!key_) return false;
  last_ = RegDeleteValueW(key_.get(), name.c_str());
  return last_ == ERROR_SUCCESS;
}

bool TRegistry::GetKeyNames(std::vector<std::wstring>& names) const {
  names.clear();
  if (!key_) return false;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // Reset on each round, because the call replaces the buffer size with the length of the name.
    // Key names have at most 255 characters, so 256 leaves room for the terminator.
    DWORD n = 256;
    if (RegEnumKeyExW(key_.get(), i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, n);
  }
  return true;
}

}  // namespace base
