#pragma once
// A fresh engine model per test, small builders for groups and programs, and
// a scratch folder below the temporary folder.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/Files.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "tests/support/Files.h"

namespace edtest {

inline void ResetModel() {
  ResetConfigSettings();
  CreateInstallLists();
}

inline PInstallItem AddItem(PInstallGroup g, int number, const std::wstring& caption = L"") {
  auto it = NewInstallItem(g);
  it->Number = number;
  it->Caption = caption.empty() ? L"P" + std::to_wstring(number) : caption;
  PInstallItem raw = it.get();
  AddItemToGroup(g, std::move(it));
  return raw;
}

// A group with programs of these numbers.
inline PInstallGroup AddGroupWith(const std::wstring& name, std::initializer_list<int> numbers) {
  PInstallGroup g = AddGroup(name, L"");
  for (int n : numbers) AddItem(g, n);
  return g;
}

inline std::vector<int> Numbers() {
  std::vector<int> out;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) out.push_back(it->Number);
  return out;
}

class TScratch {
 public:
  explicit TScratch(const std::wstring& name) : dir_(base::TempDirectory() + L"zed_" + name) {
    Remove();
    base::ForceDirectories(dir_);
  }
  ~TScratch() { Remove(); }
  std::wstring Path(const std::wstring& name) const { return dir_ + L"\\" + name; }

 private:
  void Remove() { testutil::RemoveTree(dir_); }
  std::wstring dir_;
};

}  // namespace edtest
