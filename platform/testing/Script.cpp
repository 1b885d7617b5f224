/*
 * Plays the user's part in tests by sending Qt mouse and key events and by answering modal prompts
 * from queues. A Script installs process-wide handlers that forward to g_active, the newest one;
 * each prompt is logged first and then takes the front entry of the queue for its kind, or a
 * default. For a dialog, OnDialog hands the queued actions a DialogDriver, whose input methods go
 * through Reachable or the focused widget. Answers must therefore be queued before the code that
 * shows the prompt runs. ClickButton, ChooseMenu and ChooseContextMenu work on windows directly
 * and need no Script.
 */
#include "platform/testing/Script.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace platform::testing {
namespace {

// Top of a stack of Scripts linked through m_previous; null when none lives. The installed
// handlers dereference it without a check, so they must not outlast the last Script.
Script* g_active = nullptr;

// The control's widget when a person could reach it.
QWidget* Reachable(const Dialog& dialog, int id)
{
    const Control* control = dialog.GetControl(id);
    QWidget* widget = control ? control->impl().widget.data() : nullptr;
    // Qt's isVisible and isEnabled take the parents into account, so a control inside a hidden or
    // disabled parent is unreachable too.
    return widget && widget->isVisible() && widget->isEnabled() ? widget : nullptr;
}

// An edit takes the focus where it is clicked; the caret then goes to the
// end of the text.
QWidget* ClickIntoEdit(const Dialog& dialog, int id)
{
    QWidget* widget = Reachable(dialog, id);
    if (!widget)
        return nullptr;
    // A QTextEdit gets its mouse input through its viewport, and End alone would stop at the end
    // of the current line; Ctrl+End reaches the end of the text.
    if (auto* multi = qobject_cast<QTextEdit*>(widget)) {
        QTest::mouseClick(multi->viewport(), Qt::LeftButton);
        QTest::keyClick(multi, Qt::Key_End, Qt::ControlModifier);
        return multi;
    }
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::keyClick(widget, Qt::Key_End);
    return widget;
}

void TypeKeys(const Dialog& dialog, int id, const QString& text)
{
    QWidget* widget = ClickIntoEdit(dialog, id);
    if (!widget)
        return;
    // Remembers the last character so that a CR LF pair presses Enter once: "a\r\nb" types a,
    // Enter, b, while "a\n\nb" presses Enter twice.
    QChar previous;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the Basic Multilingual Plane is one key.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (c == u'\r' || (c == u'\n' && previous != u'\r'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c != u'\n')
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        previous = c;
        // Steps over the low surrogate already sent with its high one; for a single character it
        // adds 0.
        i += length - 1;
    }
}

// Prefers the application's focus when it lies in this dialog. Otherwise it falls back to the
// widget the dialog itself remembers as focused, which Qt keeps even while the window is not
// active. Null when the dialog has no window or no such widget.
QWidget* FocusWidget(const Dialog& dialog)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == dialog.impl().dialog)
        return focus;
    return dialog.impl().dialog ? dialog.impl().dialog->focusWidget() : nullptr;
}

}  // namespace

std::string DialogDriver::Caption() const
{
    QDialog* dialog = m_dialog.impl().dialog;
    return dialog ? qt::ToUtf8(dialog->windowTitle()) : std::string();
}

std::string DialogDriver::Description() const
{
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(m_dialog.impl().dialog.data());
    return dialog ? qt::ToUtf8(dialog->text(QAccessible::Description)) : std::string();
}

void DialogDriver::Type(int id, std::string_view text) { TypeKeys(m_dialog, id, qt::FromUtf8(text)); }

void DialogDriver::Paste(int id, std::string_view text)
{
    // The pasted text replaces the clipboard's contents and stays there afterwards. Nothing is
    // touched when the control can't be reached.
    if (QWidget* widget = ClickIntoEdit(m_dialog, id)) {
        QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(qt::FromUtf8(text));
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    }
}

void DialogDriver::Clear(int id)
{
    if (QWidget* widget = ClickIntoEdit(m_dialog, id)) {
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
    }
}

void DialogDriver::Select(int listId, int index)
{
    auto* list = qobject_cast<QListWidget*>(Reachable(m_dialog, listId));
    // item() gives null for an index outside the list, so such a call does nothing.
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item)
        return;
    // Scrolling must come first: visualItemRect is in viewport coordinates, and the centre of a
    // line out of view would lie outside the area that takes the click.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
}

void DialogDriver::Check(int checkBoxId, bool checked)
{
    auto* box = qobject_cast<QCheckBox*>(Reachable(m_dialog, checkBoxId));
    // A click toggles the box, so one that already has the wanted mark must be left alone.
    if (box && box->isChecked() != checked)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
}

void DialogDriver::Press(int buttonId)
{
    if (auto* button = qobject_cast<QAbstractButton*>(Reachable(m_dialog, buttonId)))
        QTest::mouseClick(button, Qt::LeftButton);
}

void DialogDriver::PressKey(Key key)
{
    // Indexed by the value of Key, so the order must match that enum: Key::BackTab is 3 and picks
    // Qt::Key_Backtab. A new Key needs an entry at the same position.
    static constexpr Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                                        Qt::Key_Backtab, Qt::Key_Up,     Qt::Key_Down,
                                        Qt::Key_Space,  Qt::Key_Home,   Qt::Key_End};
    QWidget* target = FocusWidget(m_dialog);
    if (!target)
        target = m_dialog.impl().dialog;
    if (target)
        QTest::keyClick(target, kKeys[static_cast<int>(key)],
                        key == Key::BackTab ? Qt::ShiftModifier : Qt::NoModifier);
}

// Reads the control without the Reachable test, so hidden and disabled controls give their text
// too; an unknown id gives an empty string.
std::string DialogDriver::Text(int id) const
{
    const Control* control = m_dialog.GetControl(id);
    return control ? control->GetText(std::string::npos) : std::string();
}

std::vector<std::string> DialogDriver::ShownLines(int id) const
{
    std::vector<std::string> lines;
    const auto* edit = qobject_cast<const QTextEdit*>(Reachable(m_dialog, id));
    if (!edit)
        return lines;
    edit->document()->documentLayout()->documentSize();  // finishes the layout
    // A block is one paragraph, and its layout holds one QTextLine for each line after wrapping.
    // textStart counts from the start of the block, so "one two" broken after the space gives "one
    // " and "two".
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.push_back(qt::ToUtf8(block.text().mid(line.textStart(), line.textLength())));
        }
    }
    return lines;
}

bool DialogDriver::ShowsScrollBar(int id) const
{
    const auto* edit = qobject_cast<const QTextEdit*>(Reachable(m_dialog, id));
    return edit && edit->verticalScrollBar()->isVisible();
}

std::vector<std::string> DialogDriver::Lines(int listId) const
{
    std::vector<std::string> lines;
    if (const ListBox* list = m_dialog.GetListBox(listId))
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetString(i));
    return lines;
}

// Asks the ListBox for its own index, whereas Highlighted looks at the Qt widget and needs it to
// be visible and enabled.
int DialogDriver::Selection(int listId) const
{
    const ListBox* list = m_dialog.GetListBox(listId);
    return list ? list->GetSelIndex() : -1;
}

int DialogDriver::Highlighted(int listId) const
{
    const auto* list = qobject_cast<QListWidget*>(Reachable(m_dialog, listId));
    if (!list)
        return -1;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? list->currentRow() : list->row(selected.front());
}

bool DialogDriver::IsChecked(int checkBoxId) const
{
    const CheckBox* box = m_dialog.GetCheckBox(checkBoxId);
    return box && box->IsChecked();
}

int DialogDriver::FocusId() const
{
    const QWidget* focus = FocusWidget(m_dialog);
    for (const auto& [id, control] : m_dialog.impl().controls) {
        const QWidget* widget = control->impl().widget;
        // The focus may sit on a child inside a control's widget, so an ancestor of the focused
        // widget counts as a match as well.
        if (widget && focus && (widget == focus || widget->isAncestorOf(focus)))
            return id;
    }
    return -1;
}

bool ClickButton(Window& window, int id)
{
    const Control* control = window.ChildWithId(id);
    auto* button = control ? qobject_cast<QAbstractButton*>(control->impl().widget.data()) : nullptr;
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool ChooseContextMenu(Window& window, const std::string& item)
{
    QWidget* client = qt::WidgetOf(&window);
    if (!client)
        return false;
    QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, client->rect().center());
    QMenu* menu = nullptr;
    // The popup may open only after the click has been handled, so this runs the event loop until
    // a menu is visible or the wait times out.
    if (!QTest::qWaitFor([&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }))
        return false;
    const QString wanted = qt::FromUtf8(item);
    for (QAction* action : menu->actions())
        if (action->text() == wanted) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    // An open popup would keep grabbing the input that follows, so it is closed when the item
    // isn't found.
    menu->close();
    return false;
}

bool ChooseMenu(MDIFrame& frame, const std::vector<std::string>& path)
{
    auto* main = qobject_cast<QMainWindow*>(qt::WidgetOf(&frame));
    if (!main || path.empty())
        return false;
    main->activateWindow();
    // Menu clicks need an active window; without this wait a popup might not open or might close
    // at once.
    if (!QTest::qWaitForWindowActive(main))
        return false;
    // Compares the whole text, with the ampersand of the mnemonic: "Add" doesn't find "&Add".
    const auto find = [](const QWidget* owner, const std::string& text) -> QAction* {
        const QString wanted = qt::FromUtf8(text);
        for (QAction* action : owner->actions())
            if (action->text() == wanted)
                return action;
        return nullptr;
    };
    QMenuBar* bar = main->menuBar();
    QAction* action = find(bar, path.front());
    if (!action)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(action).center());
    // Each round opens on the popup of the item clicked before. For {"&Updates", "&Portraits",
    // "&Add"} the bar click opens the first popup, round 1 clicks "&Portraits" in it, and round 2
    // clicks "&Add" in the submenu.
    for (std::size_t i = 1; i < path.size(); ++i) {
        QMenu* menu = action->menu();
        if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        action = find(menu, path[i]);
        if (!action)
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    }
    return true;
}

// m_previous takes the old g_active before the body replaces it. The lambdas capture nothing and
// look up g_active at each call, so with nested Scripts the inner one gets the prompts.
Script::Script() : m_previous(g_active)
{
    g_active = this;
    SetMessageBoxHandler([](const MessageBoxRequest& request) {
        Shown shown;
        shown.kind = Shown::Kind::Message;
        shown.owner = request.owner;
        shown.text = request.text;
        shown.caption = request.caption;
        shown.style = request.style;
        shown.labels = request.labels;
        return g_active->OnMessage(shown);
    });
    qt::Hooks().dialog = [](Dialog& dialog) { g_active->OnDialog(dialog); };
    qt::Hooks().file = [](const Window* parent, FileDialogKind kind, std::string_view pattern,
                          std::string_view caption, std::string& path) {
        Shown shown;
        shown.kind = Shown::Kind::FileDialog;
        shown.owner = parent;
        shown.text = std::string(pattern);
        shown.caption = std::string(caption);
        shown.style = static_cast<unsigned>(kind);
        return g_active->OnFileDialog(shown, path);
    };
    qt::Hooks().help = [](std::string_view file, unsigned command, unsigned long data) {
        HelpLog().push_back({std::string(file), command, data});
    };
}

Script::~Script()
{
    // Scripts must end in the reverse order of their creation. With an outer one left, the
    // handlers stay in place and reach it through g_active; only the last one removes them.
    g_active = m_previous;
    if (!g_active) {
        SetMessageBoxHandler({});
        qt::Hooks() = {};
    }
}

Script* Script::Active() { return g_active; }

std::vector<HelpCall>& HelpLog()
{
    // One log serves all Scripts and outlives them, so entries from an earlier Script remain until
    // a caller clears the list.
    static std::vector<HelpCall> log;
    return log;
}

Script& Script::AnswerMessage(int button)
{
    m_messageAnswers.push_back(button);
    return *this;
}

Script& Script::AnswerDialog(std::function<void(DialogDriver&)> actions)
{
    m_dialogAnswers.push_back(std::move(actions));
    return *this;
}

Script& Script::AnswerDialog(int button)
{
    // If the button can't be reached, Press does nothing and OnDialog then leaves the dialog with
    // Escape.
    return AnswerDialog([button](DialogDriver& driver) { driver.Press(button); });
}

Script& Script::ChooseFile(std::string path)
{
    m_fileAnswers.emplace_back(std::move(path));
    return *this;
}

Script& Script::CancelFile()
{
    // An empty optional is a queued answer of its own: it is used up by one file dialog and counts
    // in Pending.
    m_fileAnswers.emplace_back(std::nullopt);
    return *this;
}

std::vector<Shown> Script::Messages() const
{
    std::vector<Shown> messages;
    for (const Shown& shown : m_log)
        if (shown.kind == Shown::Kind::Message)
            messages.push_back(shown);
    return messages;
}

std::size_t Script::Pending() const
{
    return m_messageAnswers.size() + m_dialogAnswers.size() + m_fileAnswers.size();
}

int Script::OnMessage(const Shown& shown)
{
    m_log.push_back(shown);
    if (m_messageAnswers.empty()) {
        // The mask strips icon and default-button flags, so MB_YESNO | MB_ICONQUESTION still
        // matches MB_YESNO.
        switch (shown.style & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
        }
    }
    const int answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

void Script::OnDialog(Dialog& dialog)
{
    Shown shown;
    shown.kind = Shown::Kind::Dialog;
    shown.owner = dialog.Parent();
    shown.caption = dialog.TemplateName();
    // Logged before the actions run, so prompts they cause come after this entry.
    m_log.push_back(shown);
    // A person acts once the dialog is on the screen and has the focus.
    QDialog* window = dialog.impl().dialog;
    if (!QTest::qWaitForWindowActive(window))
        window->activateWindow();
    DialogDriver driver(dialog);
    if (!m_dialogAnswers.empty()) {
        // The entry is moved out and popped before it runs, because the actions may open another
        // dialog and re-enter this method, which must then find the next answer at the front.
        auto actions = std::move(m_dialogAnswers.front());
        m_dialogAnswers.pop_front();
        actions(driver);
    }
    // Without this the modal loop would go on waiting when no actions were queued or they left the
    // dialog open.
    if (!dialog.impl().ended)
        driver.PressKey(Key::Escape);
}

int Script::OnFileDialog(const Shown& shown, std::string& path)
{
    m_log.push_back(shown);
    if (m_fileAnswers.empty())
        return IDCANCEL;
    const std::optional<std::string> answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    if (!answer)
        return IDCANCEL;
    // path is written only for a chosen file; on both cancel paths the caller's value stays as it
    // was.
    path = *answer;
    return IDOK;
}

}  // namespace platform::testing
