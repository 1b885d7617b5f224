/*
 * Registers the shell's resources, then the picture and medical dialog templates.
 */
#include "resources/Resources.h"

#include "resources/MedicalDialogs.h"
#include "resources/PictureDialogs.h"

void RegisterResources()
{
    RegisterShellResources();
    RegisterPictureDialogs();
    RegisterMedicalDialogs();
}
