// The file dialogs for opening and saving.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Window;

enum class FileDialogKind { Open, Save };

// Runs the dialog with a pattern such as "*.kid" and a caption. A path given
// in path is offered first (a save dialog's suggested file); otherwise the
// dialog opens in the current folder. Returns IDOK with the chosen path in
// path (Windows-1252), IDCANCEL otherwise. A path that Windows-1252 cannot
// hold is refused with a message in the dialog.
int RunFileDialog(Window* parent, FileDialogKind kind, std::string_view fileSpec,
                  std::string_view caption, std::string& path);

}  // namespace platform
