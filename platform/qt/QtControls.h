// The widgets behind the child controls, shared by windows and dialogs.
#pragma once

#include "platform/qt/QtCommon.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

#include <functional>

namespace platform::qt {

// Where a control's notifications go.
using Notify = std::function<void(int id, int code)>;

// A multiline edit that keeps to its limit, in code points, as it is typed,
// pasted or dropped into, or given an input method's text. A wrapping one wraps at its wrap width when it has
// one, whatever its own width and scroll bar leave, otherwise at its width.
class MultiLineEdit : public QTextEdit {
public:
    MultiLineEdit(QWidget* parent, Control::Impl& control);

    void TypeText(const QString& text);
    void SetWrapWidth(int pixels);
    // The width its lines are laid out in, margins included.
    int WrapWidth() const;
    // The length of that text in this edit as it will be stored.
    std::size_t StoredLength(const QString& text) const;
    // Its text as it was given, no-break spaces included.
    QString Text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    Control::Impl& m_control;
};

// A one-line edit that keeps any script and its limit, in code points,
// however text comes in, as a multiline edit does.
class LineEdit : public QLineEdit {
public:
    LineEdit(const QString& text, QWidget* parent, Control::Impl& control);

    void TypeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Control::Impl& m_control;
    std::size_t m_length;  // code points of the text before an edit
};

// A list box tells its owner of a selection change once its selection
// holds the new line, and only of a change the user made with the mouse or
// the keyboard: opening a dialog or taking the focus selects nothing.
class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(QWidget* parent, std::function<void()> selectionChanged);

    int SelectedRow() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    template <typename Input>
    void Report(Input input);

    std::function<void()> m_selectionChanged;
};

// A control made on a parent widget; the kind decides the widget.
std::unique_ptr<Control> MakeControl(QWidget* parent, Control::Impl::Kind kind, int id,
                                     const QString& text, const QRect& geometry,
                                     unsigned style, Notify notify);

// The text of a wrapping multiline edit with its soft line breaks as
// CR CR LF and its typed ones as CR LF.
QString TextWithSoftBreaks(const MultiLineEdit& edit);
// The same for that text laid out in that edit.
QString WithSoftBreaks(const MultiLineEdit& edit, const QString& text);

}  // namespace platform::qt
