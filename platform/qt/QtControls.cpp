#include "platform/qt/QtControls.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QValidator>

namespace platform {
namespace qt {
namespace {

// A field's length is in characters, Unicode code points: a character
// outside the Basic Multilingual Plane is one, not its two UTF-16 units.
std::size_t CodePoints(const QString& text)
{
    std::size_t count = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++count;
    return count;
}

// Windows counts a line break as the two characters CR LF.
std::size_t StoredLength(const QString& text)
{
    return CodePoints(text) + static_cast<std::size_t>(text.count(u'\n'));
}

// The text split into its code points, a surrogate pair kept whole.
QStringList Pieces(const QString& text)
{
    QStringList pieces;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        pieces.append(text.mid(i, length));
        i += length - 1;
    }
    return pieces;
}

// The first count code points of the text.
QString LeftCodePoints(const QString& text, std::size_t count)
{
    qsizetype end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

// What an edit keeps of text typed, pasted or dropped: any script, in
// normalization form C, without control characters but the line breaks of
// a multiline edit. The C1 range stays: it stands for the bytes that
// Windows-1252 leaves undefined, which a record field keeps as read.
QString Kept(const QString& text, bool keepsBreaks)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const bool control = c.category() == QChar::Other_Control && (c.unicode() < 0x80 || c.unicode() > 0x9F);
        if (!control || (keepsBreaks && c == u'\n'))
            kept.append(c);
    }
    return kept.normalized(QString::NormalizationForm_C);
}

// The guard of a one-line edit for every way text comes in (keys, an input
// method's commit, Paste, a drop): what Kept leaves, within the limit. An
// edit that would make the text longer than the limit is refused whole.
class TextValidator : public QValidator {
public:
    TextValidator(QObject* parent, Control::Impl& control, const std::size_t& before)
        : QValidator(parent), m_control(control), m_before(before)
    {
    }
    State validate(QString& input, int& cursor) const override
    {
        const QString kept = Kept(input, false);
        const std::size_t length = CodePoints(kept);
        if (m_control.limit && length > m_control.limit && length >= m_before)
            return Invalid;
        if (kept != input) {
            cursor = static_cast<int>(std::min(Kept(input.left(cursor), false).size(), kept.size()));
            input = kept;
        }
        return Acceptable;
    }

private:
    Control::Impl& m_control;
    const std::size_t& m_before;  // the length of the text before the edit
};

// Stored breaks are CR LF, or CR CR LF where a control wrapped a line; a
// wrapping control lets those wrap again, a non-wrapping one shows them as
// the lines they were.
QString ToEditText(const QString& stored, bool wraps)
{
    QString text = stored;
    text.replace(QStringLiteral("\r\r\n"), wraps ? QString() : QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent, Control::Impl& control)
    : QTextEdit(parent), m_control(control)
{
    setAcceptRichText(false);
}

// Typed or pasted code point by code point, so that the limit keeps the
// first ones whole. A piece that composes with the characters in front of
// it (a combining accent after its letter) joins them in form C.
void MultiLineEdit::TypeText(const QString& text)
{
    QString typed = text;
    typed.replace(u'\r', u'\n');
    for (const QString& piece : Pieces(Kept(typed, true))) {
        QTextCursor cursor = textCursor();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        const int lineStart = document()->findBlock(start).position();
        const QString all = Text();
        const QString front = all.mid(lineStart, start - lineStart);
        const QString joined = (front + piece).normalized(QString::NormalizationForm_C);
        QString after = all;
        after.replace(lineStart, end - lineStart, joined);
        if (m_control.limit && StoredLength(after) > m_control.limit)
            continue;
        qsizetype same = 0;
        while (same < front.size() && same < joined.size() && front[same] == joined[same])
            ++same;
        cursor.setPosition(lineStart + static_cast<int>(same));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(joined.mid(same));
        setTextCursor(cursor);
    }
}

void MultiLineEdit::SetWrapWidth(int pixels)
{
    if (!m_control.wraps)
        return;
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(pixels);
}

int MultiLineEdit::WrapWidth() const
{
    return lineWrapMode() == QTextEdit::FixedPixelWidth ? lineWrapColumnOrWidth()
                                                        : viewport()->width();
}

// As it will be stored: a wrapping edit's soft breaks count as the CR CR LF
// they become.
std::size_t MultiLineEdit::StoredLength(const QString& text) const
{
    if (!m_control.wraps)
        return qt::StoredLength(text);
    return CodePoints(WithSoftBreaks(*this, text));
}

QString MultiLineEdit::Text() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool isBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isBreak && !m_control.wantsReturn) {
        event->ignore();  // the dialog's Enter
        return;
    }
    if (isBreak) {
        TypeText(QStringLiteral("\n"));
        return;
    }
    // Ctrl with a letter is a command (Ctrl+V pastes), not that letter.
    const bool command = event->modifiers().testFlag(Qt::ControlModifier)
                         && !event->modifiers().testFlag(Qt::AltModifier);
    // A tab that is no focus key would be inserted by the editor: it is
    // left out like every control character.
    if (!isReadOnly() && !command && !text.isEmpty()
        && (text[0].isPrint() || text[0].isSurrogate() || text[0] == u'\t')) {
        TypeText(text);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void MultiLineEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        TypeText(source->text());
}

// An input method's composition shows as it is; what it commits is typed.
void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || event->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    composing.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&composing);
    TypeText(event->commitString());
}

LineEdit::LineEdit(const QString& text, QWidget* parent, Control::Impl& control)
    : QLineEdit(text, parent), m_control(control), m_length(CodePoints(text))
{
    setValidator(new TextValidator(this, control, m_length));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { m_length = CodePoints(now); });
}

// Code point by code point, so that the limit keeps the first ones whole.
void LineEdit::TypeText(const QString& text)
{
    for (const QString& piece : Pieces(text))
        insert(piece);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            TypeText(QGuiApplication::clipboard()->text());
        return;
    }
    const QString text = event->text();
    const bool command = event->modifiers().testFlag(Qt::ControlModifier)
                         && !event->modifiers().testFlag(Qt::AltModifier);
    if (!isReadOnly() && !command && !text.isEmpty() && (text[0].isPrint() || text[0].isSurrogate())) {
        TypeText(text);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QString TextWithSoftBreaks(const MultiLineEdit& edit)
{
    return WithSoftBreaks(edit, edit.Text());
}

QString WithSoftBreaks(const MultiLineEdit& edit, const QString& text)
{
    // A hidden editor does not lay out its text: measure it in a document
    // laid out as the editor lays out its own.
    QTextDocument document;
    document.setDefaultFont(edit.font());
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(edit.wordWrapMode());
    document.setDefaultTextOption(option);
    document.setDocumentMargin(edit.document()->documentMargin());
    document.setPlainText(text);
    document.setTextWidth(std::max(1, edit.WrapWidth()));
    document.documentLayout();  // lays the document out

    QString result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            result += QStringLiteral("\r\n");
        const QString blockText = block.text();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (i > 0)
                result += QStringLiteral("\r\r\n");
            result += blockText.mid(line.textStart(), line.textLength());
        }
    }
    return result;
}

ListBoxWidget::ListBoxWidget(QWidget* parent, std::function<void()> selectionChanged)
    : QListWidget(parent), m_selectionChanged(std::move(selectionChanged))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int ListBoxWidget::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

template <typename Input>
void ListBoxWidget::Report(Input input)
{
    const int before = SelectedRow();
    input();
    if (SelectedRow() != before)
        m_selectionChanged();
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event)
{
    Report([&] { QListWidget::mousePressEvent(event); });
}

void ListBoxWidget::mouseMoveEvent(QMouseEvent* event)
{
    Report([&] { QListWidget::mouseMoveEvent(event); });
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event)
{
    Report([&] {
        // With no line marked, the space bar chooses the first, as it
        // would have with Qt's own mark there.
        if (event->key() == Qt::Key_Space && currentRow() < 0 && count() > 0)
            setCurrentRow(0);
        else
            QListWidget::keyPressEvent(event);
    });
}

// Qt marks the first line as the current one when the list gets the focus;
// with no line selected that mark would stand for a choice not made. With a
// line selected, that line is the current one and is said after the list
// itself (whose own focus event follows this handler).
void ListBoxWidget::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    const int selected = SelectedRow();
    if (selected < 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    setCurrentRow(selected);
    QMetaObject::invokeMethod(this, [this] {
        const int row = SelectedRow();
        if (!hasFocus() || row < 0)
            return;
        // One column and no hidden lines: the accessible child is the row.
        QAccessibleEvent said(this, QAccessible::Focus);
        said.setChild(row);
        if (AccessibleEventSpy())
            AccessibleEventSpy()(&said);
        QAccessible::updateAccessibility(&said);
    }, Qt::QueuedConnection);
}

std::unique_ptr<Control> MakeControl(QWidget* parent, Control::Impl::Kind kind, int id,
                                     const QString& text, const QRect& geometry,
                                     unsigned style, Notify notify)
{
    using Kind = Control::Impl::Kind;
    auto impl = std::make_unique<Control::Impl>();
    impl->kind = kind;
    impl->id = id;
    Control::Impl* raw = impl.get();
    std::unique_ptr<Control> control;

    switch (kind) {
    case Kind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button,
                         [notify, id] { notify(id, BN_CLICKED); });
        raw->widget = button;
        control = std::make_unique<Button>(std::move(impl));
        break;
    }
    case Kind::Edit: {
        auto* edit = new LineEdit(text, parent, *raw);
        edit->setFrame((style & WS_BORDER) != 0);
        edit->setReadOnly((style & ES_READONLY) != 0);
        raw->widget = edit;
        control = std::make_unique<Edit>(std::move(impl));
        break;
    }
    case Kind::MultiEdit: {
        auto* edit = new MultiLineEdit(parent, *raw);
        raw->wraps = (style & ES_AUTOHSCROLL) == 0 && (style & WS_HSCROLL) == 0;
        raw->wantsReturn = (style & ES_WANTRETURN) != 0;
        edit->setLineWrapMode(raw->wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        if (!(style & WS_BORDER))
            edit->setFrameShape(QFrame::NoFrame);
        edit->setReadOnly((style & ES_READONLY) != 0);
        // A read-only box keeps a caret that the keys move, so that a screen
        // reader reads it line by line.
        if (style & ES_READONLY)
            edit->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        edit->setTabChangesFocus(true);
        edit->setPlainText(ToEditText(text, raw->wraps));
        QObject::connect(edit, &QTextEdit::textChanged, edit, [notify, id] { notify(id, EN_CHANGE); });
        raw->widget = edit;
        control = std::make_unique<Edit>(std::move(impl));
        break;
    }
    case Kind::ListBox: {
        auto* list = new ListBoxWidget(parent, [notify, id] { notify(id, LBN_SELCHANGE); });
        list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [notify, id] { notify(id, LBN_DBLCLK); });
        raw->widget = list;
        control = std::make_unique<ListBox>(std::move(impl));
        break;
    }
    case Kind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        QObject::connect(box, &QCheckBox::clicked, box, [notify, id] { notify(id, BN_CLICKED); });
        raw->widget = box;
        control = std::make_unique<CheckBox>(std::move(impl));
        break;
    }
    case Kind::Static: {
        auto* label = new QLabel(text, parent);
        raw->widget = label;
        control = std::make_unique<Control>(std::move(impl));
        break;
    }
    }
    QRect place = geometry;
    // A box that breaks lines only where its text does keeps the width its
    // text was laid out for: its vertical scroll bar comes beside that width.
    if (kind == Kind::MultiEdit && !raw->wraps && (style & WS_VSCROLL))
        place.setWidth(place.width()
                       + static_cast<QTextEdit*>(raw->widget.data())->verticalScrollBar()->sizeHint().width());
    raw->widget->setGeometry(place);
    if (!(style & WS_TABSTOP) && kind != Kind::Static)
        raw->widget->setFocusPolicy(kind == Kind::ListBox ? Qt::StrongFocus : Qt::ClickFocus);
    return control;
}

}  // namespace qt

Control::Control(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Control::~Control() = default;

int Control::Id() const { return m_impl->id; }

void Control::SetText(std::string_view text)
{
    const QString value = qt::FromUtf8(text);
    QWidget* widget = m_impl->widget;
    if (auto* multi = dynamic_cast<qt::MultiLineEdit*>(widget)) {
        multi->setPlainText(qt::ToEditText(value, m_impl->wraps));
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    }
}

std::string Control::GetText(std::size_t maxChars) const
{
    QString text;
    QWidget* widget = m_impl->widget;
    if (auto* multi = dynamic_cast<qt::MultiLineEdit*>(widget)) {
        text = multi->Text();
        text.replace(u'\n', QStringLiteral("\r\n"));
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        text = line->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    }
    return qt::ToUtf8(qt::LeftCodePoints(text, maxChars));
}

void Control::Show(bool visible)
{
    if (m_impl->widget)
        m_impl->widget->setVisible(visible);
}

bool Control::IsVisible() const
{
    return m_impl->widget && !m_impl->widget->isHidden();
}

void Control::SetFont(const Font* font, bool redraw)
{
    if (!m_impl->widget)
        return;
    m_impl->widget->setFont(font ? font->impl().QtFont() : qt::SystemFont().impl().QtFont());
    if (redraw)
        m_impl->widget->update();
}

void Control::Enable(bool enabled)
{
    if (m_impl->widget)
        m_impl->widget->setEnabled(enabled);
}

void Control::SetName(std::string_view name)
{
    if (m_impl->widget)
        m_impl->widget->setAccessibleName(qt::FromUtf8(name));
}

void Control::SetFocus()
{
    if (m_impl->widget)
        m_impl->widget->setFocus(Qt::OtherFocusReason);
}

void Edit::SetTextLimit(std::size_t textLength)
{
    impl().limit = textLength > 0 ? textLength - 1 : 0;
    // Read with the field's name, so that a screen reader's user knows the
    // limit before typing into it.
    Describe({});
}

void Edit::Describe(std::string_view text)
{
    const auto* line = qobject_cast<const QLineEdit*>(impl().widget.data());
    const auto* multi = qobject_cast<const QTextEdit*>(impl().widget.data());
    const bool readOnly = (line && line->isReadOnly()) || (multi && multi->isReadOnly());
    if (!text.empty())
        impl().widget->setAccessibleDescription(qt::FromUtf8(text));
    else
        impl().widget->setAccessibleDescription(impl().limit && !readOnly
                                                    ? QStringLiteral("up to %1 characters").arg(impl().limit)
                                                    : QString());
}

std::string Edit::GetTextWithSoftBreaks(std::size_t maxChars) const
{
    auto* multi = dynamic_cast<qt::MultiLineEdit*>(impl().widget.data());
    if (!multi || !impl().wraps)
        return GetText(maxChars);
    return qt::ToUtf8(qt::LeftCodePoints(qt::TextWithSoftBreaks(*multi), maxChars));
}

std::size_t Edit::CharactersLeft() const
{
    auto* multi = dynamic_cast<qt::MultiLineEdit*>(impl().widget.data());
    if (!multi || !impl().limit)
        return 0;
    const std::size_t used = multi->StoredLength(multi->Text());
    return used < impl().limit ? impl().limit - used : 0;
}

void Edit::SetWrapWidth(int pixels)
{
    if (auto* multi = dynamic_cast<qt::MultiLineEdit*>(impl().widget.data()))
        multi->SetWrapWidth(pixels);
}

int ListBox::AddString(std::string_view text)
{
    auto* list = qobject_cast<QListWidget*>(impl().widget.data());
    list->addItem(qt::FromUtf8(text));
    return list->count() - 1;
}

int ListBox::GetCount() const
{
    return qobject_cast<QListWidget*>(impl().widget.data())->count();
}

std::string ListBox::GetString(int index) const
{
    const QListWidgetItem* item = qobject_cast<QListWidget*>(impl().widget.data())->item(index);
    return item ? qt::ToUtf8(item->text()) : std::string();
}

int ListBox::GetSelIndex() const
{
    return static_cast<const qt::ListBoxWidget*>(impl().widget.data())->SelectedRow();
}

void ListBox::SetSelIndex(int index)
{
    auto* list = qobject_cast<QListWidget*>(impl().widget.data());
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(index);
}

bool CheckBox::IsChecked() const
{
    return qobject_cast<QCheckBox*>(impl().widget.data())->isChecked();
}

void CheckBox::SetCheck(bool checked)
{
    qobject_cast<QCheckBox*>(impl().widget.data())->setChecked(checked);
}

}  // namespace platform
