#pragma once
// The main window's controls, created from the skin, placed by its position
// strings and coloured; and the three small switches that touch them.
namespace controls {
class TCoolCheckListBox;
}  // namespace controls

namespace installer {

class TInstallFm;

void BuildSkinnedUI(TInstallFm& form);
void ApplySkinColors(TInstallFm& form);
void SetTestMode(TInstallFm& form, bool Value);
void SetDemoStage(TInstallFm& form, int Stage);
void SetDesignerBorders(TInstallFm& form, bool Value);
// The tray menu's items to their handlers.
void BindTrayMenu(TInstallFm& form);
// The preset list's check pictures, fonts and sounds from the skin; the
// configuration wizard's list looks the same.
void SkinPresetList(controls::TCoolCheckListBox& presets);

}  // namespace installer
