// Message boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Window;

// Buttons and modality of a message box.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_TYPEMASK = 0x000F;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;

struct MessageBoxRequest {
    const Window* owner = nullptr;
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    unsigned style = MB_OK;
    std::vector<std::string> labels;  // the buttons' own texts, when given
};

// Shows a modal box and returns the button pressed (IDOK, IDCANCEL, IDYES,
// IDNO). An owner of nullptr stands for the application as a whole.
int MessageBox(const Window* owner, std::string_view text, std::string_view caption, unsigned style);
// The same with buttons of the system's own texts, in the order of the
// style's buttons (Yes, No, Cancel); the answer is still IDYES, IDNO ...
int MessageBox(const Window* owner, std::string_view text, std::string_view caption, unsigned style,
               std::vector<std::string> labels);

// Replaces the on-screen box, for the command line and for tests; an empty
// handler puts the on-screen box back. Returns the handler it replaced.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
