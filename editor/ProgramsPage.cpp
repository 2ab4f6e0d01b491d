#include "editor/ProgramsPage.h"

#include "editor/Config.h"

namespace editor {

TProgramsPage::TProgramsPage(TQuenbyFm& form)
    : TWizardPage(form, L"Редактирование программ"), Panel(&form.CurrInstallItem) {
  Frame.SetCaption(L" Редактирование программ ");
  HoldInFrame(Panel);
  Panel.SetTreeImages(&form.SelectTreeImg, &form.SelectTreeStateImg);
  form.RegisterCollapsibleBoxes(Panel.CollapsibleBoxes());
  for (ui::TEdit* e : Panel.MenuEdits()) form.EditExtendetMenu.Attach(*e);
}

void TProgramsPage::FillPage() {
  Panel.FillProgramsPage();
  Panel.PrgItemPropGb.ScrollIntoView();
}

}  // namespace editor
