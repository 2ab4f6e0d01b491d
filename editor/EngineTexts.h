#pragma once
// The shared engine's reports in the editor's own language.
#include <string>

#include "engine/ConfigWriter.h"

namespace editor {

extern const TSaveFaultTexts RussianSaveFaultTexts;

// Why the last SaveConfig failed, as the editor tells the author.
std::wstring SaveFaultMessage(const TSaveFault& fault);

}  // namespace editor
