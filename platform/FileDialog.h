// The file dialogs for opening and saving.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Window;

enum class FileDialogKind { Open, Save };

// What the user is told of a path that Windows-1252 cannot hold.
constexpr char kForeignPathText[] =
    "Nurvel can keep only names made of Western European characters. "
    "Please choose or rename the file.";
constexpr char kForeignPathCaption[] = "File Name";

// Runs the dialog with a pattern such as "*.kid", or several separated by
// ";;" with a name each after the first ("*.bmp;;Photos (*.jpg *.png)"), and
// a caption. A path given in path is offered first (a save dialog's
// suggested file); otherwise the dialog opens in the current folder. Returns
// IDOK with the chosen path in path (Windows-1252), IDCANCEL otherwise. A
// path that Windows-1252 cannot hold is refused with kForeignPathText and
// the dialog runs again.
int RunFileDialog(Window* parent, FileDialogKind kind, std::string_view fileSpec,
                  std::string_view caption, std::string& path);

}  // namespace platform
