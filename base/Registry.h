#pragma once
// Registry access with an explicit view: a 32-bit program reaches the 64-bit
// view of HKLM\Software only with KEY_WOW64_64KEY.
#include <windows.h>

#include <string>
#include <vector>

#include "base/Handle.h"

namespace base {

enum class TRegView { Default, View32, View64 };

class TRegistry {
 public:
  explicit TRegistry(HKEY root, TRegView view = TRegView::Default) : root_(root), view_(view) {}

  // Opens for reading only; false when the key is missing or not readable.
  bool OpenKeyReadOnly(const std::wstring& path);
  // Opens for reading and writing, creating the key when asked.
  bool OpenKey(const std::wstring& path, bool create);
  void CloseKey() { key_.reset(); }
  bool KeyExists(const std::wstring& path) const;
  // Deletes the key with its subkeys; true when it is gone afterwards.
  bool DeleteKey(const std::wstring& path);

  bool ValueExists(const std::wstring& name) const;
  bool ReadString(const std::wstring& name, std::wstring& value) const;  // REG_SZ or REG_EXPAND_SZ
  bool ReadInteger(const std::wstring& name, DWORD& value) const;        // REG_DWORD
  bool WriteString(const std::wstring& name, const std::wstring& value);
  bool WriteExpandString(const std::wstring& name, const std::wstring& value);
  bool WriteInteger(const std::wstring& name, DWORD value);
  bool DeleteValue(const std::wstring& name);
  bool GetKeyNames(std::vector<std::wstring>& names) const;
  LONG LastError() const { return last_; }

 private:
  REGSAM ViewFlag() const;
  static std::wstring Clean(const std::wstring& path);

  HKEY root_;
  TRegView view_;
  TRegHandle key_;
  mutable LONG last_ = ERROR_SUCCESS;
};

}  // namespace base
