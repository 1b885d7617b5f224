// The file dialogs for opening and saving.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Window;

enum class FileDialogKind { Open, Save };

// Runs the dialog with a pattern such as "*.kid", or several separated by
// ";;" with a name each after the first ("*.bmp;;Photos (*.jpg *.png)"), and
// a caption. A path given in path is offered first (a save dialog's
// suggested file); otherwise the dialog opens in the current folder. Returns
// IDOK with the chosen path in path (UTF-8, any name), IDCANCEL otherwise.
int RunFileDialog(Window* parent, FileDialogKind kind, std::string_view fileSpec,
                  std::string_view caption, std::string& path);

}  // namespace platform
