// The program's resources: menus, dialog templates, the logo and the icons.
#pragma once

// Registers every resource of the program with the platform; once, before
// the first window is made.
void RegisterResources();

// The frame's ten menus, the shell's dialogs, the logo and the icons.
void RegisterShellResources();
