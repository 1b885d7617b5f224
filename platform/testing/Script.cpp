#include "platform/testing/Script.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"

#include <QDialog>
#include <QListWidget>

namespace platform::testing {
namespace {

Script* g_active = nullptr;

}  // namespace

std::string DialogDriver::Caption() const
{
    QDialog* dialog = m_dialog.impl().dialog;
    return dialog ? qt::ToWin1252(dialog->windowTitle()) : std::string();
}

void DialogDriver::Type(int id, std::string_view text)
{
    if (Control* control = m_dialog.GetControl(id))
        control->impl().Type(qt::FromWin1252(text));
}

void DialogDriver::SetText(int id, std::string_view text)
{
    if (Control* control = m_dialog.GetControl(id))
        control->SetText(text);
}

std::string DialogDriver::Text(int id) const
{
    const Control* control = m_dialog.GetControl(id);
    return control ? control->GetText(std::string::npos) : std::string();
}

void DialogDriver::Select(int listId, int index)
{
    if (ListBox* list = m_dialog.GetListBox(listId)) {
        list->SetSelIndex(index);
        m_dialog.OnControl(listId, LBN_SELCHANGE);
    }
}

std::vector<std::string> DialogDriver::Lines(int listId) const
{
    std::vector<std::string> lines;
    if (const ListBox* list = m_dialog.GetListBox(listId))
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetString(i));
    return lines;
}

int DialogDriver::Selection(int listId) const
{
    const ListBox* list = m_dialog.GetListBox(listId);
    return list ? list->GetSelIndex() : -1;
}

void DialogDriver::Check(int checkBoxId, bool checked)
{
    if (CheckBox* box = m_dialog.GetCheckBox(checkBoxId)) {
        box->SetCheck(checked);
        m_dialog.OnControl(checkBoxId, BN_CLICKED);
    }
}

bool DialogDriver::IsChecked(int checkBoxId) const
{
    const CheckBox* box = m_dialog.GetCheckBox(checkBoxId);
    return box && box->IsChecked();
}

void DialogDriver::Press(int buttonId)
{
    if (buttonId == IDOK)
        m_dialog.Ok();
    else if (buttonId == IDCANCEL)
        m_dialog.Cancel();
    else
        m_dialog.OnControl(buttonId, BN_CLICKED);
}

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
        return g_active->OnMessage(shown);
    });
    qt::Hooks().dialog = [](Dialog& dialog) { return g_active->OnDialog(dialog); };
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
    g_active = m_previous;
    if (!g_active) {
        SetMessageBoxHandler({});
        qt::Hooks() = {};
    }
}

Script* Script::Active() { return g_active; }

std::vector<HelpCall>& HelpLog()
{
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
    return AnswerDialog([button](DialogDriver& driver) { driver.Press(button); });
}

Script& Script::ChooseFile(std::string path)
{
    m_fileAnswers.emplace_back(std::move(path));
    return *this;
}

Script& Script::CancelFile()
{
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
        switch (shown.style & MB_TYPEMASK) {
        case MB_YESNO:
            return IDYES;
        default:
            return IDOK;
        }
    }
    const int answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

int Script::OnDialog(Dialog& dialog)
{
    Shown shown;
    shown.kind = Shown::Kind::Dialog;
    shown.owner = dialog.Parent();
    shown.caption = dialog.TemplateName();
    m_log.push_back(shown);
    if (!m_dialogAnswers.empty()) {
        auto actions = std::move(m_dialogAnswers.front());
        m_dialogAnswers.pop_front();
        DialogDriver driver(dialog);
        actions(driver);
    }
    if (!dialog.impl().ended)
        dialog.Cancel();
    if (!dialog.impl().ended)
        dialog.EndDialog(IDCANCEL);
    return dialog.impl().result;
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
    path = *answer;
    return IDOK;
}

}  // namespace platform::testing
