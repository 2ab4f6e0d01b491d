// The pages whose controls are one panel in the page's frame: the panel's
// collapsible boxes join the settings file and its edits take the edit menu.
#include "editor/Config.h"
#include "editor/GroupsPage.h"
#include "editor/HeaderPage.h"
#include "editor/PrePostPage.h"
#include "editor/PresetsPage.h"

namespace editor {

namespace {

void TakeMenu(TQuenbyFm& form, const std::vector<ui::TEdit*>& edits) {
  for (ui::TEdit* e : edits) form.EditExtendetMenu.Attach(*e);
}

}  // namespace

THeaderPage::THeaderPage(TQuenbyFm& form) : TWizardPage(form, L"Редактирование заголовка") {
  Frame.SetCaption(L" Редактирование заголовка ");
  HoldInFrame(Panel);
  form.RegisterCollapsibleBoxes(Panel.CollapsibleBoxes());
  TakeMenu(form, Panel.MenuEdits());
}

TPrePostPage::TPrePostPage(TQuenbyFm& form) : TWizardPage(form, L"Подготовка и завершение установки") {
  Frame.SetCaption(L" Подготовка и завершение установки ");
  HoldInFrame(Panel);
  form.RegisterCollapsibleBoxes(Panel.CollapsibleBoxes());
  TakeMenu(form, Panel.MenuEdits());
}

TGroupsPage::TGroupsPage(TQuenbyFm& form)
    : TWizardPage(form, L"Редактирование групп"), Panel(&form.CurrInstallGroup) {
  Frame.SetCaption(L" Редактирование групп ");
  HoldInFrame(Panel);
}

TPresetsPage::TPresetsPage(TQuenbyFm& form) : TWizardPage(form, L"Редактирование пресетов") {
  Frame.SetCaption(L" Редактирование пресетов ");
  HoldInFrame(Panel);
  form.RegisterCollapsibleBoxes(Panel.CollapsibleBoxes());
}

}  // namespace editor
