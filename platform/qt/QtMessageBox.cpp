/*
 * Shows a modal message box and turns the button pressed into an ID value, unless a handler is
 * installed that answers in its place. Both MessageBox forms end in the one with labels, which
 * asks the handler first and otherwise translates the style bits into a QMessageBox. The handler
 * is one shared value for the whole program.
 */
#include "platform/qt/QtCommon.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace platform {
namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

// Hands back the handler it replaces, so a caller can put that one back later; an empty handler
// brings the real dialog back.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

int MessageBox(const Window* owner, std::string_view text, std::string_view caption,
               unsigned style)
{
    return MessageBox(owner, text, caption, style, {});
}

int MessageBox(const Window* owner, std::string_view text, std::string_view caption, unsigned style,
               std::vector<std::string> labels)
{
    if (Handler())
        return Handler()({owner, std::string(text), std::string(caption), style, std::move(labels)});

    QWidget* parent = qt::WidgetOf(owner);
    QMessageBox box(parent ? parent->window() : nullptr);
    box.setWindowTitle(qt::FromUtf8(caption));
    box.setText(qt::FromUtf8(text));
    // All bits of the icon value must be set; a style that shares only some of them gets no icon.
    box.setIcon((style & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION ? QMessageBox::Warning
                                                                    : QMessageBox::NoIcon);
    if (style & MB_SYSTEMMODAL) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    const QMessageBox::StandardButton order[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    // Labels go by position to Yes, No and Cancel, and one whose button the box lacks is passed
    // over. In an OK/Cancel box only the third label has an effect. The buttons must exist by now.
    for (std::size_t i = 0; i < labels.size() && i < std::size(order); ++i)
        if (QAbstractButton* button = box.button(order[i]))
            button->setText(qt::FromUtf8(labels[i]));
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

}  // namespace platform
