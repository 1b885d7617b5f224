// Dialog templates of the portraits, album, fingerprints and contacts.
#include "resources/PictureDialogs.h"

void RegisterPictureDialogs() {}
