// The commands of the picture kinds, told once: show a record, add, change
// and delete one. The frame's handlers call these with their kind.
#pragma once

#include "pictures/PictureKind.h"

class TKidFrame;

namespace pictures {

// Opens the kind's window when none is open, shows the selected record's
// picture (none without one) and shows the window maximized.
void ShowSelected(TKidFrame& frame, const PictureKind& kind);

void Open(TKidFrame& frame, const PictureKind& kind);
void Add(TKidFrame& frame, const PictureKind& kind);
void Change(TKidFrame& frame, const PictureKind& kind);
void Delete(TKidFrame& frame, const PictureKind& kind);

}  // namespace pictures
