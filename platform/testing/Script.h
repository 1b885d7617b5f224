// The person at the keyboard, for tests: answers modal dialogs, message
// boxes and file dialogs in the order the test queued the answers, and
// records everything that was shown. The real dialog objects are built from
// their templates and run; only the modal loop is replaced.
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

// What a test can do to a running dialog. Texts are Windows-1252.
class DialogDriver {
public:
    explicit DialogDriver(Dialog& dialog) : m_dialog(dialog) {}

    Dialog& dialog() const { return m_dialog; }
    const std::string& TemplateName() const { return m_dialog.TemplateName(); }
    std::string Caption() const;

    // Types the text at the end of an edit control, as a user would: the
    // control's text limit and character check apply.
    void Type(int id, std::string_view text);
    // Replaces the control's text without the typing checks.
    void SetText(int id, std::string_view text);
    std::string Text(int id) const;
    // Selects a list line as a click would (the dialog gets LBN_SELCHANGE).
    void Select(int listId, int index);
    std::vector<std::string> Lines(int listId) const;
    int Selection(int listId) const;
    void Check(int checkBoxId, bool checked = true);
    bool IsChecked(int checkBoxId) const;
    // Presses a push button: 1 runs Ok, 2 runs Cancel, others notify.
    void Press(int buttonId);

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
};

// Installs itself while it lives. Unanswered message boxes answer with
// their first button, unanswered dialogs are cancelled and unanswered file
// dialogs are cancelled; all are recorded.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& AnswerMessage(int button);
    // The driver's actions run with the dialog set up; when they press no
    // button that ends it, the dialog is cancelled.
    Script& AnswerDialog(std::function<void(DialogDriver&)> actions);
    Script& AnswerDialog(int button);  // presses that button at once
    Script& ChooseFile(std::string path);
    Script& CancelFile();

    const std::vector<Shown>& Log() const { return m_log; }
    std::vector<Shown> Messages() const;  // the message boxes only
    void ClearLog() { m_log.clear(); }
    // Answers queued but not used.
    std::size_t Pending() const;

    // Used by the platform.
    int OnMessage(const Shown& shown);
    int OnDialog(Dialog& dialog);
    int OnFileDialog(const Shown& shown, std::string& path);

    static Script* Active();

private:
    std::deque<int> m_messageAnswers;
    std::deque<std::function<void(DialogDriver&)>> m_dialogAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<Shown> m_log;
    Script* m_previous = nullptr;
};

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
