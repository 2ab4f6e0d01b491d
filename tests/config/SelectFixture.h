#pragma once
// Small models built in code for the selection, writer and tree tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/SelectModel.h"

// One program of a test model. Flags: 'd' default, 'f' fixed, 'b' blocked,
// 'x' DefaultInExcludeList, 'h' hidden, 'r' reboot needed.
struct TItemRow {
  int number;
  const char* flags = "";
  std::vector<int> depends = {};
  std::vector<int> dependsOr = {};
  std::vector<int> exclude = {};
};

inline bool HasFlag(const char* flags, char f) {
  for (const char* p = flags; *p; ++p)
    if (*p == f) return true;
  return false;
}

inline PInstallItem AddRow(PInstallGroup g, const TItemRow& s) {
  auto it = NewInstallItem(g);
  it->Number = s.number;
  it->Caption = L"P" + std::to_wstring(s.number);
  it->Description = L"About P" + std::to_wstring(s.number);
  it->WinBits = L"ALL";
  it->IconNumber = -1;
  it->SelectDefault = HasFlag(s.flags, 'd');
  it->Fixed = HasFlag(s.flags, 'f') || HasFlag(s.flags, 'b');
  it->Blocked = HasFlag(s.flags, 'b');
  it->DefaultInExcludeList = HasFlag(s.flags, 'x');
  it->Visible = !HasFlag(s.flags, 'h') && !it->Blocked;
  it->RebootNeed = HasFlag(s.flags, 'r');
  it->DependsList = s.depends;
  it->DependsOrList = s.dependsOr;
  it->ExcludeList = s.exclude;
  it->Selected = false;
  PInstallItem raw = it.get();
  AddItemToGroup(g, std::move(it));
  return raw;
}

// A group named G1, G2... holding the programs in order.
inline PInstallGroup AddRowGroup(std::initializer_list<TItemRow> items) {
  PInstallGroup g = AddGroup(L"G" + std::to_wstring(GroupCount() + 1), L"Group hint");
  for (auto& s : items) AddRow(g, s);
  return g;
}

inline std::vector<int> SelectedNumbers() {
  std::vector<int> r;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (it->Selected) r.push_back(it->Number);
  return r;
}

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override { ResetEngineState(); }
};
