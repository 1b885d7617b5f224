// The dialog templates of the picture records.
#pragma once

void RegisterPictureDialogs();
