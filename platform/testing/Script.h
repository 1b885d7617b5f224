// The person at the keyboard, for tests: acts on modal dialogs with the
// mouse and the keyboard, answers message boxes and file dialogs in the
// order the test queued the answers, and records everything that was
// shown. Dialogs are built from their templates and run in their real
// modal loop; the driver acts from inside it with real input events.
#pragma once

#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Window.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

enum class Key { Enter, Escape, Tab, BackTab, Up, Down, Space, Home, End };

// What a person can do to a running dialog. Texts are UTF-8. A
// control that is hidden or disabled takes no input, as for a person.
class DialogDriver {
public:
    explicit DialogDriver(Dialog& dialog) : m_dialog(dialog) {}

    Dialog& dialog() const { return m_dialog; }
    const std::string& TemplateName() const { return m_dialog.TemplateName(); }
    std::string Caption() const;
    // What a screen reader says of the dialog after its caption.
    std::string Description() const;

    // Clicks into an edit control, goes to the end of its text and types
    // the text key by key, one key a character in any script; '\r' is the
    // Enter key.
    void Type(int id, std::string_view text);
    // Clicks into an edit control, goes to the end of its text and pastes
    // the text from the clipboard with Ctrl+V.
    void Paste(int id, std::string_view text);
    // Clicks into an edit control, selects all its text and deletes it.
    void Clear(int id);
    // Clicks the list line (scrolled into view first).
    void Select(int listId, int index);
    // Clicks the check box when its mark differs from the one wanted.
    void Check(int checkBoxId, bool checked = true);
    // Clicks the push button.
    void Press(int buttonId);
    // Presses a key on the control that has the focus.
    void PressKey(Key key);

    std::string Text(int id) const;
    // A multiline edit's lines as it shows them on the screen.
    std::vector<std::string> ShownLines(int id) const;
    // Whether a multiline edit shows its vertical scroll bar.
    bool ShowsScrollBar(int id) const;
    std::vector<std::string> Lines(int listId) const;
    int Selection(int listId) const;
    // The line a list marks: its selected line, else its current line (the
    // focus mark); -1 for none.
    int Highlighted(int listId) const;
    bool IsChecked(int checkBoxId) const;
    // The id of the control that has the focus; -1 for none of ours.
    int FocusId() const;

private:
    Dialog& m_dialog;
};

struct Shown {
    enum class Kind { Message, Dialog, FileDialog };
    Kind kind = Kind::Message;
    const void* owner = nullptr;  // the owner window or dialog parent
    std::string text;             // message text; file pattern of a file dialog
    std::string caption;          // caption; template name of a dialog
    unsigned style = 0;           // message box style; FileDialogKind of a file dialog
    std::vector<std::string> labels;  // a message box's own button texts
};

// Installs itself while it lives. Unanswered message boxes answer with
// their first button, unanswered dialogs are left with Escape and
// unanswered file dialogs are cancelled; all are recorded.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& AnswerMessage(int button);
    // The driver's actions run once the dialog shows; when they leave it
    // open, the person presses Escape.
    Script& AnswerDialog(std::function<void(DialogDriver&)> actions);
    Script& AnswerDialog(int button);  // clicks that button at once
    Script& ChooseFile(std::string path);
    Script& CancelFile();

    const std::vector<Shown>& Log() const { return m_log; }
    std::vector<Shown> Messages() const;  // the message boxes only
    void ClearLog() { m_log.clear(); }
    // Answers queued but not used.
    std::size_t Pending() const;

    // Used by the platform.
    int OnMessage(const Shown& shown);
    void OnDialog(Dialog& dialog);
    int OnFileDialog(const Shown& shown, std::string& path);

    static Script* Active();

private:
    std::deque<int> m_messageAnswers;
    std::deque<std::function<void(DialogDriver&)>> m_dialogAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<Shown> m_log;
    Script* m_previous = nullptr;
};

// Clicks through the frame's menu bar as a person does: the bar item, then
// an item of each popup, named by their texts ("&Updates", "&Portraits",
// "&Add"). The command runs before this returns; false when an item is
// missing.
bool ChooseMenu(MDIFrame& frame, const std::vector<std::string>& path);

// Clicks the right mouse button in the middle of a window's client area,
// then the item of the context menu that opens, named by its text. The
// item's command runs before this returns; false when no menu opens or it
// has no such item.
bool ChooseContextMenu(Window& window, const std::string& item);

// Clicks a push button of a child window with the mouse; false when the
// button is hidden or disabled, so that no one could click it.
bool ClickButton(Window& window, int id);

// Calls to the help engine while a Script lives, in order.
struct HelpCall {
    std::string file;
    unsigned command = 0;
    unsigned long data = 0;
};
std::vector<HelpCall>& HelpLog();

// Makes the next n-th record block allocation (1 = the next one) fail;
// 0 lets every allocation succeed again.
void FailAllocation(int nth);

}  // namespace platform::testing
