#include "Gallery.h"

void BuildListSection(ui::TWinControl*, std::vector<TGalleryControl>&) {}
