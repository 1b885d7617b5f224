// The widgets behind the child controls, shared by windows and dialogs.
#pragma once

#include "platform/qt/QtCommon.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace platform::qt {

// Where a control's notifications go.
using Notify = std::function<void(int id, int code)>;

// A multiline edit that keeps to its limit and to Windows-1252 as it is
// typed or pasted into.
class MultiLineEdit : public QPlainTextEdit {
public:
    MultiLineEdit(QWidget* parent, Control::Impl& control);

    void TypeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    Control::Impl& m_control;
};

// A control made on a parent widget; the kind decides the widget.
std::unique_ptr<Control> MakeControl(QWidget* parent, Control::Impl::Kind kind, int id,
                                     const QString& text, const QRect& geometry,
                                     unsigned style, Notify notify);

// The text of a wrapping multiline edit with its soft line breaks as
// CR CR LF and its typed ones as CR LF.
QString TextWithSoftBreaks(const QPlainTextEdit& edit);

}  // namespace platform::qt
