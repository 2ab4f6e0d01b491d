#include "Gallery.h"

void BuildButtonSection(ui::TWinControl*, std::vector<TGalleryControl>&) {}
