#include "Gallery.h"

void BuildPictureSection(ui::TWinControl*, std::vector<TGalleryControl>&) {}
