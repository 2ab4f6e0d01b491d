#include "editor/ProgramsPage.h"

#include "editor/Config.h"

TProgramsPage::TProgramsPage(TQuenbyFm& form)
    : TWizardPage(form, L"Редактирование программ"), Panel(&form.CurrInstallItem) {
  Frame.SetCaption(L" Редактирование программ ");
  Panel.SetParent(&Frame);
  Panel.SetTreeImages(&form.SelectTreeImg, &form.SelectTreeStateImg);
  for (auto& [name, box] : Panel.CollapsibleBoxes()) {
    ui::TCollapsibleGroupBox* b = box;
    form.RegisterCollapsibleBox(
        name, [b] { return b->Collapsed(); }, [b](bool v) { b->SetCollapsed(v); });
  }
}

void TProgramsPage::FillPage() {
  Panel.FillProgramsPage();
  Panel.PrgItemPropGb.ScrollIntoView();
}

void TProgramsPage::AlignControls() {
  TWizardPage::AlignControls();
  // Clear of the frame's caption above and of its etched edge around.
  Panel.SetBounds(4, 18, Frame.Width() - 8, Frame.Height() - 22);
}
