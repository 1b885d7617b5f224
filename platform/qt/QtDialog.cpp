/*
 * Builds a modal dialog from a template and runs it to a result. The constructor looks the
 * template up, makes the Qt window and its controls, and names the fields for screen readers.
 * Clicks on the OK and Cancel ids, and Qt's own accept and reject, go to Ok or Cancel; other
 * notifications go to OnControl. EndDialog stores the result and closes the window if it is
 * showing. ExecDialog calls SetupWindow, runs the event loop unless the dialog has already ended,
 * and deletes the dialog.
 */
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtControls.h"

#include "platform/Resources.h"

#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace platform {
namespace qt {
namespace {

// Routes Qt's ways of closing a dialog, such as Escape, through the owner, so that Ok or Cancel
// runs before the window goes. The done call in EndDialog does not come back through accept or
// reject, so the two cannot loop.
class DialogWidget : public QDialog {
public:
    DialogWidget(QWidget* parent, Dialog& owner) : QDialog(parent), m_owner(owner) {}

    void accept() override { m_owner.Ok(); }
    void reject() override { m_owner.Cancel(); }

protected:
    // Enter presses the push button that has the focus, otherwise the
    // default push button, otherwise OK, as it did for the dialog manager.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Any other key, and Enter with a modifier held, keeps QDialog's handling, which is also
        // what turns Escape into reject.
        if (!enter || event->modifiers() != Qt::NoModifier) {
            QDialog::keyPressEvent(event);
            return;
        }
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button) {
            const auto buttons = findChildren<QPushButton*>();
            const auto it = std::find_if(buttons.begin(), buttons.end(),
                                         [](const QPushButton* b) { return b->isDefault(); });
            button = it == buttons.end() ? nullptr : *it;
        }
        if (button)
            button->click();
        else
            m_owner.Ok();
    }

private:
    // The owner deletes this widget in its destructor, so it outlives the reference.
    Dialog& m_owner;
};

Control::Impl::Kind KindOf(const ControlTemplate& control)
{
    using Kind = Control::Impl::Kind;
    switch (control.kind) {
    case ControlKind::Edit:
        return (control.style & ES_MULTILINE) ? Kind::MultiEdit : Kind::Edit;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return Kind::Button;
    case ControlKind::ListBox:
        return Kind::ListBox;
    case ControlKind::CheckBox:
        return Kind::CheckBox;
    case ControlKind::LeftText:
    case ControlKind::RightText:
    case ControlKind::CentredText:
    case ControlKind::GroupBox:
        break;
    }
    // The three text kinds end here. A group box does not come this way, since the Dialog
    // constructor makes its widget itself.
    return Kind::Static;
}

Qt::Alignment AlignmentOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::RightText:
        return Qt::AlignRight | Qt::AlignTop;
    case ControlKind::CentredText:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A label wider than its place grows away from the side it is aligned to,
// rather than losing letters.
void FitLabel(QLabel& label, ControlKind kind)
{
    // The 2 leaves spare pixels beside the text. A text 97 pixels wide in a label of 86 gives 97 -
    // 86 + 2 = 13 missing.
    const int missing = label.fontMetrics().horizontalAdvance(label.text()) - label.width() + 2;
    if (missing <= 0)
        return;
    QRect geometry = label.geometry();
    switch (kind) {
    case ControlKind::RightText:
        geometry.setLeft(geometry.left() - missing);
        break;
    case ControlKind::CentredText:
        // The right side takes what the halving leaves over, so the growth adds up: 13 missing
        // pixels become 6 on the left and 7 on the right.
        geometry.adjust(-missing / 2, 0, missing - missing / 2, 0);
        break;
    default:
        geometry.setRight(geometry.right() + missing);
        break;
    }
    label.setGeometry(geometry);
}

// An empty text cannot name a field, so it is passed over and a label further off may still be
// found.
bool IsLabel(const ControlTemplate& control)
{
    return (control.kind == ControlKind::LeftText || control.kind == ControlKind::RightText
            || control.kind == ControlKind::CentredText)
           && !control.text.empty();
}

// The label a person reads for a field: the nearest one on its line to its
// left, else the nearest one just above it.
const ControlTemplate* LabelOf(const DialogTemplate& tmpl, const ControlTemplate& field)
{
    // Both gaps are in the template's dialog units, not pixels, and a label may also overlap the
    // field by up to 2. For a field at x 60, a label on its line counts if its right edge lies
    // from 44 to 62.
    constexpr int kBesideGap = 16;
    constexpr int kAboveGap = 8;
    const ControlTemplate* beside = nullptr;
    const ControlTemplate* above = nullptr;
    for (const ControlTemplate& label : tmpl.controls) {
        if (!IsLabel(label))
            continue;
        const int right = label.x + label.cx;
        const int bottom = label.y + label.cy;
        const bool onLine = label.y < field.y + field.cy && bottom > field.y;
        // The nearest label is the one whose right edge is furthest right; of two that end level,
        // the earlier in the template stays.
        if (onLine && right <= field.x + 2 && field.x - right <= kBesideGap
            && (!beside || right > beside->x + beside->cx))
            beside = &label;
        const bool overField = label.x < field.x + field.cx && right > field.x;
        if (overField && bottom <= field.y + 2 && field.y - bottom <= kAboveGap
            && (!above || bottom > above->y + above->cy))
            above = &label;
    }
    return beside ? beside : above;
}

// A label's text as a name: without its accelerator mark and colon.
QString NameOf(const std::string& labelText)
{
    // For example, "&Name :" becomes "Name": the mark goes first, then the colon, and the last
    // trim takes the blank that stood before the colon.
    QString name = FromUtf8(labelText);
    name.remove(u'&');
    name = name.simplified();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

// Every field and list is named by its label, as a screen reader's user
// cannot see which label stands beside it; one without a label is named by
// the dialog's caption, the only text that tells what it holds.
void NameFields(const DialogTemplate& tmpl, QWidget* dialog,
                const std::map<int, std::unique_ptr<Control>>& controls)
{
    for (const ControlTemplate& field : tmpl.controls) {
        if (field.kind != ControlKind::Edit && field.kind != ControlKind::ListBox)
            continue;
        const auto it = controls.find(field.id);
        // A field whose id is negative has no entry in the map and stays unnamed.
        if (it == controls.end() || !it->second->impl().widget)
            continue;
        const ControlTemplate* label = LabelOf(tmpl, field);
        it->second->impl().widget->setAccessibleName(label ? NameOf(label->text) : dialog->windowTitle());
    }
}

}  // namespace

ModalHooks& Hooks()
{
    // Made on first use and shared by the whole program. A hook that is set stands in for the file
    // dialog, or is called with each dialog that ExecDialog runs.
    static ModalHooks hooks;
    return hooks;
}

}  // namespace qt

Dialog::Dialog(Window* parent, std::string_view templateName)
    : m_parent(parent), m_templateName(templateName), m_impl(std::make_unique<Impl>())
{
    const DialogTemplate* tmpl = FindDialogTemplate(templateName);
    // An unknown template leaves the dialog without a window. IsValid then returns false and
    // ExecDialog refuses to run it.
    if (!tmpl)
        return;
    QWidget* parentWidget = qt::WidgetOf(parent);
    auto* dialog = new qt::DialogWidget(parentWidget ? parentWidget->window() : nullptr, *this);
    m_impl->dialog = dialog;
    dialog->setWindowTitle(qt::FromUtf8(tmpl->caption));
    dialog->setFont(qt::DialogFont().impl().QtFont());
    dialog->setFixedSize(DialogUnitsToPixels(tmpl->cx), DialogUnitsToPixels(tmpl->cy));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (tmpl->style & DS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    // The template places the dialog in its parent's client area, below the
    // frame's menu bar.
    if (QWidget* client = parent ? parent->impl().client.data() : nullptr)
        dialog->move(client->mapToGlobal(
            QPoint(DialogUnitsToPixels(tmpl->x), DialogUnitsToPixels(tmpl->y))));

    // Only a click on IDOK or IDCANCEL ends the dialog here; the same ids with another code still
    // reach OnControl. The lambda holds this, so the widgets that call it must not outlive the
    // Dialog.
    const auto notify = [this](int id, int code) {
        if (code == BN_CLICKED && id == IDOK)
            Ok();
        else if (code == BN_CLICKED && id == IDCANCEL)
            Cancel();
        else
            OnControl(id, code);
    };
    for (const ControlTemplate& control : tmpl->controls) {
        const QRect geometry(DialogUnitsToPixels(control.x), DialogUnitsToPixels(control.y),
                             DialogUnitsToPixels(control.cx), DialogUnitsToPixels(control.cy));
        if (control.kind == ControlKind::GroupBox) {
            auto* box = new QGroupBox(qt::FromUtf8(control.text), dialog);
            box->setGeometry(geometry);
            // The box is a sibling of the controls it frames, not their parent, so it goes to the
            // bottom of the stack, where it neither covers them nor takes their mouse clicks.
            box->lower();
            continue;
        }
        auto made = qt::MakeControl(dialog, qt::KindOf(control), control.id,
                                    qt::FromUtf8(control.text), geometry, control.style,
                                    notify);
        QWidget* widget = made->impl().widget;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setAlignment(qt::AlignmentOf(control.kind));
            qt::FitLabel(*label, control.kind);
        }
        // The Enter handling in DialogWidget finds the default button by this flag.
        if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setDefault(control.kind == ControlKind::DefPushButton);
        // The first control with an id keeps it. A later one with the same id stays on the dialog
        // as a widget, but GetControl cannot find it.
        if (control.id >= 0 && !m_impl->controls.contains(control.id))
            m_impl->controls[control.id] = std::move(made);
        else
            made->impl().widget = nullptr;  // a static text lives on as a widget only
    }
    // Comes last, as it needs the finished control map and the window title.
    qt::NameFields(*tmpl, dialog, m_impl->controls);
}

Dialog::~Dialog()
{
    // The controls point at widgets that the dialog window owns, so they go before the window
    // does.
    m_impl->controls.clear();
    delete m_impl->dialog.data();
}

void Dialog::Ok() { EndDialog(IDOK); }
void Dialog::Cancel() { EndDialog(IDCANCEL); }

// May be called before the window is shown, for instance from SetupWindow: only the result is
// stored then, and ExecDialog returns it without opening the window.
void Dialog::EndDialog(int result)
{
    m_impl->result = result;
    m_impl->ended = true;
    if (m_impl->dialog && m_impl->dialog->isVisible())
        m_impl->dialog->done(result);
}

Control* Dialog::GetControl(int id) const
{
    const auto it = m_impl->controls.find(id);
    return it == m_impl->controls.end() ? nullptr : it->second.get();
}

// These three return null both for an unknown id and for a control of another type.
Edit* Dialog::GetEdit(int id) const { return dynamic_cast<Edit*>(GetControl(id)); }
ListBox* Dialog::GetListBox(int id) const { return dynamic_cast<ListBox*>(GetControl(id)); }
CheckBox* Dialog::GetCheckBox(int id) const { return dynamic_cast<CheckBox*>(GetControl(id)); }

// Returns null, with no limit set, when the id is not an edit's.
Edit* Dialog::BindEdit(int id, std::size_t textLength)
{
    Edit* edit = GetEdit(id);
    if (edit)
        edit->SetTextLimit(textLength);
    return edit;
}

void Dialog::SetDescription(std::string_view text)
{
    if (m_impl->dialog)
        m_impl->dialog->setAccessibleDescription(qt::FromUtf8(text));
}

bool Dialog::IsValid() const { return m_impl->dialog != nullptr; }

// Takes ownership: the dialog is deleted on every path, so the caller must not use it afterwards.
// Returns -1 for a null dialog or one without a template, otherwise the result given to EndDialog.
int ExecDialog(Dialog* dialog)
{
    if (!dialog)
        return -1;
    if (!dialog->IsValid()) {
        delete dialog;
        return -1;
    }
    dialog->SetupWindow();
    Dialog::Impl& impl = dialog->impl();
    if (!impl.ended) {
        // The timer fires only once exec runs its event loop, so the hook meets a dialog that is
        // already open. Tying it to the window drops the call if the window goes first.
        if (qt::Hooks().dialog)
            QTimer::singleShot(0, impl.dialog, [dialog] { qt::Hooks().dialog(*dialog); });
        impl.dialog->exec();
    }
    // A window closed without EndDialog counts as cancelled. The result is copied out because impl
    // dies with the dialog.
    const int result = impl.ended ? impl.result : IDCANCEL;
    delete dialog;
    return result;
}

}  // namespace platform
