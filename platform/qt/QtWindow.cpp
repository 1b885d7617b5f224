/*
 * Implements windows in the manner of Windows MDI on Qt widgets: a frame holding a QMdiArea, and
 * child windows whose painting, focus and menus go through a client widget to the Window object. A
 * child is made by Create once its frame exists, and it leaves by deletion of the Window, which
 * then removes the widgets. The frame's record keeps the list of children and the active one;
 * Activate changes the active one and tells both windows. Since widgets can outlive their window
 * by a turn of the message loop, the client's pointer to its owner is cut first.
 */
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtSurface.h"

#include "platform/Application.h"
#include "platform/Resources.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace qt {
namespace {

// The start-up benchmark (bench/StartupBench.cpp) times the program from
// its start to the first paint of the child window whose title
// NURVEL_EXIT_AFTER_PAINT names; the program ends at once when that paint is
// done, without closing anything.
void ExitIfBenchmarked(const Window& window)
{
    // The environment is read once, at the first paint; without the variable the pointer stays
    // null and later paints cost one test.
    static const char* const title = std::getenv("NURVEL_EXIT_AFTER_PAINT");
    if (title && window.Title() == title)
        std::_Exit(0);
}

// Work a start can do without waits for the first paint of any window.
std::vector<std::function<void()>>& AfterPaint()
{
    // A function-local static, so that work can be queued from other static initialisers before
    // this unit's own globals are set up.
    static std::vector<std::function<void()>> work;
    return work;
}

// Runs after the paint has been shown, from the message loop.
void RunAfterPaint()
{
    if (AfterPaint().empty())
        return;
    // The list is emptied in the same step that moves it into the queued call. A second paint
    // before the loop gets there finds nothing to queue, and work added while this batch runs
    // waits for the next paint.
    QMetaObject::invokeMethod(
        qApp,
        [work = std::exchange(AfterPaint(), {})] {
            for (const std::function<void()>& run : work)
                run();
        },
        Qt::QueuedConnection);
}

// The client area of a window: paints through the window's Paint, moved by
// the scroll position when the window has a scroller.
class ClientWidget : public QWidget {
public:
    explicit ClientWidget(Window* owner) : m_owner(owner)
    {
        // Qt then leaves the background alone, so the paint must cover the whole widget;
        // PaintOwner does so with its white fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Called first in the window's destructor. The widget may still get events until Qt deletes
    // it, so the handlers here test m_owner before using it.
    void Orphan() { m_owner = nullptr; }
    Window* Owner() const { return m_owner; }

    // Units are pixels per scroll step and ranges are the last step each bar can reach. The bars
    // are made at the first call; a later call reuses them and goes back to the top left.
    void SetScroller(int unitX, int unitY, int rangeX, int rangeY)
    {
        m_unitX = unitX;
        m_unitY = unitY;
        if (!m_horizontal) {
            m_horizontal = MakeBar(Qt::Horizontal);
            m_vertical = MakeBar(Qt::Vertical);
        }
        m_horizontal->setRange(0, std::max(rangeX, 0));
        m_vertical->setRange(0, std::max(rangeY, 0));
        m_horizontal->setValue(0);
        m_vertical->setValue(0);
        PlaceBars();
        m_horizontal->show();
        m_vertical->show();
    }

    // How far the painting is moved, in pixels. With a unit of 16 and the vertical bar at step 3
    // the result is -48 for y, so what was drawn at y 48 appears at the top edge.
    QPoint Offset() const
    {
        const Size position = Position();
        return {-position.cx * m_unitX, -position.cy * m_unitY};
    }

    // In steps, not pixels; both bars are made together, so testing one answers for both.
    Size Position() const
    {
        return m_horizontal ? Size{m_horizontal->value(), m_vertical->value()} : Size{};
    }

    void ScrollTo(int stepX, int stepY)
    {
        if (!m_horizontal)
            return;
        // The bar clamps a step outside its range, and a changed value triggers the repaint
        // through the connection made in MakeBar.
        m_horizontal->setValue(stepX);
        m_vertical->setValue(stepY);
    }

protected:
    // The order matters: the painter of PaintOwner has ended before the benchmark may end the
    // process, and the deferred work is queued last so that it can't delay this paint.
    void paintEvent(QPaintEvent*) override
    {
        PaintOwner();
        if (m_owner)
            ExitIfBenchmarked(*m_owner);
        UpdateReadable(this);
        RunAfterPaint();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        PlaceBars();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (!m_vertical)
            return QWidget::wheelEvent(event);
        // A wheel notch is 120 units, positive when turned away from the user: at step 5 one such
        // notch gives 5 - 1 = 4, towards the top.
        m_vertical->setValue(m_vertical->value() - event->angleDelta().y() / 120);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        ReadFirst(this);
        if (m_owner)
            m_owner->WMSetFocus();
    }
    // The arrow keys, Home and End move a screen reader over the painted
    // items.
    void keyPressEvent(QKeyEvent* event) override
    {
        constexpr int far = 1 << 20;
        static const std::map<int, int> steps = {
            {Qt::Key_Up, -1}, {Qt::Key_Down, 1}, {Qt::Key_Home, -far}, {Qt::Key_End, far}};
        const auto step = steps.find(event->key());
        // The tests run left to right, so MoveReading is called only for a listed key without
        // modifiers. When it returns false the key goes on to Qt's default handling.
        if (event->modifiers() != Qt::NoModifier || step == steps.end() || !MoveReading(this, step->second))
            QWidget::keyPressEvent(event);
    }
    // The menu opens at the press of the right button, as the desktop's own
    // menus do; the context event that follows a press is taken here so that
    // the sub-window does not open its system menu as well.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton && ShowContextMenu(event->globalPosition().toPoint()))
            return;
        QWidget::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // A window without a menu leaves the event to Qt. Otherwise a mouse event is taken and
        // dropped, since the press has already opened the menu, and other reasons, such as the
        // menu key, open it here.
        if (!m_owner || m_owner->ContextMenu().empty())
            return QWidget::contextMenuEvent(event);
        if (event->reason() != QContextMenuEvent::Mouse)
            ShowContextMenu(event->globalPos(), true);
    }

private:
    void PaintOwner()
    {
        QPainter painter(this);
        // Filled before the translation, so the white covers the visible area whatever the scroll
        // position; Paint then draws in unscrolled coordinates.
        painter.fillRect(rect(), Qt::white);
        if (!m_owner)
            return;
        painter.translate(Offset());
        QtSurface surface(painter, width(), height());
        m_owner->Paint(surface);
    }

    // False when the window has no context menu. Opened from the keyboard,
    // the menu starts on its first item, which the screen reader then says.
    bool ShowContextMenu(const QPoint& global, bool fromKeyboard = false)
    {
        if (!m_owner)
            return false;
        const std::vector<ContextItem> items = m_owner->ContextMenu();
        if (items.empty())
            return false;
        // popup returns at once, so the menu must outlive this call: it deletes itself on closing,
        // or goes with this widget if that is destroyed first.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const ContextItem& item : items)
            QObject::connect(menu->addAction(FromUtf8(item.text)), &QAction::triggered, this,
                             [this, id = item.id] {
                                 // The window may have been destroyed between the opening of the
                                 // menu and the choice. The id is captured by value because the
                                 // item list is local and gone by then.
                                 if (m_owner)
                                     m_owner->OnContextCommand(id);
                             });
        menu->popup(global);
        if (fromKeyboard)
            menu->setActiveAction(menu->actions().front());
        return true;
    }

    QScrollBar* MakeBar(Qt::Orientation orientation)
    {
        auto* bar = new QScrollBar(orientation, this);
        // A click in the trough moves one step, the same as an arrow.
        bar->setPageStep(1);
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] {
            update();
            ScrolledReadable(this);
        });
        return bar;
    }

    // The bars lie over the client's own edges and leave the corner free. In a client of 640 by
    // 480 with bars 16 thick, the horizontal one sits at y 464 and is 624 wide, the vertical one
    // at x 624 and is 464 high.
    void PlaceBars()
    {
        if (!m_horizontal)
            return;
        const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_horizontal->setGeometry(0, height() - thickness, width() - thickness, thickness);
        m_vertical->setGeometry(width() - thickness, 0, thickness, height() - thickness);
    }

    // Not owned; null once the window is being destroyed.
    Window* m_owner;
    // Null until SetScroller is first called, which is how the other methods know whether the
    // window scrolls.
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    int m_unitX = 0;
    int m_unitY = 0;
};

// Closing a child through its caption or system menu destroys the window
// object, which takes its widgets with it.
class CloseFilter : public QObject {
public:
    // The sub-window is the parent, so the filter is deleted together with what it watches.
    CloseFilter(QObject* parent, Window* owner) : QObject(parent), m_owner(owner) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        // Qt must not act on the close itself. CloseWindow deletes the Window, whose destructor
        // hides the sub-window and defers its deletion, so the sub-window is still there when this
        // handler returns.
        event->ignore();
        m_owner->CloseWindow();
        return true;
    }

private:
    Window* m_owner;
};

// Closing the main window leaves it open and asks the message loop to quit; the widget itself is
// deleted by the MDIFrame destructor.
class MainWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        PostQuitMessage(0);
    }
};

// An empty or unknown name gives a null icon, which Create replaces with the frame's. Each picture
// is added to the same icon, so Qt can pick the size it needs.
QIcon IconOf(const std::string& name)
{
    const IconPictures* pictures = name.empty() ? nullptr : FindIconResource(name);
    QIcon icon;
    if (pictures)
        for (const std::vector<std::uint8_t>& bytes : *pictures)
            icon.addPixmap(QPixmap::fromImage(QImage::fromData(bytes.data(), static_cast<int>(bytes.size()))));
    return icon;
}

}  // namespace

// What a frame keeps beyond an ordinary window. The QPointers become null when Qt deletes the
// widgets, for instance the area along with the main window that is its parent.
struct FrameImpl : Window::Impl {
    QPointer<QMainWindow> main;
    QPointer<QMdiArea> area;
    std::string menuName;
    int listPos = 0;
    // In order of creation. A child adds itself in Create and takes itself out in its destructor.
    std::vector<Window*> children;
    Window* active = nullptr;
    // True while Activate calls into Qt, so that the signal this raises isn't taken for a choice
    // of the user and doesn't enter Activate again.
    bool activating = false;
    // Set when the frame's destructor starts; while the children go one by one, no sibling is
    // activated and the focus isn't moved.
    bool destroying = false;
    QRect geometry{0, 0, 640, 480};
    bool maximizedStyle = false;
    // The entries FillWindowList last added, kept so that it can remove them at the next opening.
    QList<QAction*> listActions;
};

namespace {

// The cast holds only for an MDIFrame, whose constructor supplies a FrameImpl.
FrameImpl& FrameOf(Window& window) { return static_cast<FrameImpl&>(window.impl()); }

// With no window left the focus would be nowhere: it goes to the frame's
// client, named by what the frame says of itself (the record file open).
void FocusFrame(FrameImpl& frame, const Window& owner)
{
    if (!frame.area)
        return;
    QStringList said;
    for (const ReadableItem& item : owner.Describe().items)
        said << FromUtf8(item.text);
    // The name is set before the focus moves, so that a screen reader announcing the focus finds
    // the new text.
    frame.area->setAccessibleName(said.join(QStringLiteral(", ")));
    frame.area->setFocus(Qt::OtherFocusReason);
}

// The new window is recorded before either window is told, so a handler asking for the active
// child already gets the new one. The old window hears first, then the new one. A repeated call
// for the active window does nothing, which also ends any recursion through ShowMaximized.
void Activate(FrameImpl& frame, Window* window)
{
    if (frame.active == window || frame.destroying)
        return;
    Window* previous = std::exchange(frame.active, window);
    if (previous)
        previous->WMMDIActivate(false);
    if (window) {
        frame.activating = true;
        if (window->impl().sub)
            frame.area->setActiveSubWindow(window->impl().sub);
        frame.activating = false;
        window->WMMDIActivate(true);
        UpdateReadable(window->impl().client);
    }
}

// The open child windows, appended to the window-list popup as it opens.
void FillWindowList(FrameImpl& frame, QMenu* popup)
{
    for (QAction* action : frame.listActions)
        popup->removeAction(action);
    qDeleteAll(frame.listActions);
    frame.listActions.clear();
    if (frame.children.empty())
        return;
    frame.listActions.append(popup->addSeparator());
    int number = 1;
    for (Window* child : frame.children) {
        // The number is the mnemonic: a first child titled Ledger shows as "1 Ledger" and answers
        // to the key 1. The title is filled in last, so a percent sign in it isn't taken as a
        // place marker.
        QAction* action = popup->addAction(
            QStringLiteral("&%1 %2").arg(number++).arg(FromUtf8(child->Title())));
        action->setCheckable(true);
        action->setChecked(child == frame.active);
        // The pointer is looked up in the list before it is used, as the child may be gone by
        // then. The action is the connection's context, so deleting the entry also ends the
        // connection.
        QObject::connect(action, &QAction::triggered, action, [&frame, child] {
            if (std::find(frame.children.begin(), frame.children.end(), child)
                != frame.children.end())
                child->ShowMaximized();
        });
        frame.listActions.append(action);
    }
}

// Declared ahead because the two functions call each other, one level deeper for each nested
// popup.
QMenu* BuildPopup(MDIFrame& frame, const MenuItem& item, QWidget* parent);

void AddItems(MDIFrame& frame, QWidget* target, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.separator) {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        } else if (item.IsPopup()) {
            QMenu* popup = BuildPopup(frame, item, target);
            target->addAction(popup->menuAction());
        } else {
            // The target owns the action, here and for separators; SetMenuBar relies on that
            // parent to tell which actions of the bar it may delete.
            auto* action = new QAction(FromUtf8(item.text), target);
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, action, [&frame, id] {
                // Closing the children is answered here for every menu, so the frame's OnCommand
                // doesn't get this id from a menu.
                if (id == MDIFrame::CM_CLOSECHILDREN)
                    frame.CloseChildren();
                else
                    frame.OnCommand(id);
            });
            target->addAction(action);
        }
    }
}

QMenu* BuildPopup(MDIFrame& frame, const MenuItem& item, QWidget* parent)
{
    auto* popup = new QMenu(FromUtf8(item.text), parent);
    AddItems(frame, popup, item.popup);
    return popup;
}

}  // namespace

// Null for an object that isn't a client widget, and also for a client whose window is already
// being destroyed.
Window* OwnerOf(const QObject* object)
{
    const auto* client = dynamic_cast<const ClientWidget*>(object);
    return client ? client->Owner() : nullptr;
}

QPoint ScrollOffset(const QWidget* client)
{
    const auto* widget = dynamic_cast<const ClientWidget*>(client);
    return widget ? widget->Offset() : QPoint();
}

// For a frame this is the main window, although its client is the MDI area; before creation the
// result is null.
QWidget* WidgetOf(const Window* window)
{
    if (!window)
        return nullptr;
    if (const auto* frame = dynamic_cast<const MDIFrame*>(window))
        return static_cast<FrameImpl&>(frame->impl()).main;
    return window->impl().client;
}

}  // namespace qt

// Runs after the next paint of any client widget; if windows have already painted, the work still
// waits for another paint.
void AfterFirstPaint(std::function<void()> work) { qt::AfterPaint().push_back(std::move(work)); }

Window::Window(Window* parent, std::string_view title)
    : Window(parent, title, std::make_unique<Impl>())
{
}

// The frame passes its larger FrameImpl through here. The parent is only referred to, not owned.
Window::Window(Window* parent, std::string_view title, std::unique_ptr<Impl> impl)
    : m_parent(parent), m_title(title), m_impl(std::move(impl))
{
    m_impl->owner = this;
}

// Cuts the client off first, then removes the widgets. A window without a frame as parent deletes
// its client directly; for the frame itself that pointer is already null, as its main window went
// before. A child leaves the frame's list before a successor is sought, so it can't be chosen
// again.
Window::~Window()
{
    Impl& impl = *m_impl;
    if (auto* client = dynamic_cast<qt::ClientWidget*>(impl.client.data()))
        client->Orphan();
    auto* frame = dynamic_cast<MDIFrame*>(m_parent);
    if (!frame) {
        impl.controls.clear();
        delete impl.client.data();
        return;
    }
    qt::FrameImpl& f = qt::FrameOf(*frame);
    std::erase(f.children, this);
    const bool wasActive = f.active == this;
    // Cleared directly rather than through Activate, which would call WMMDIActivate on an object
    // whose derived part is already destroyed.
    if (wasActive)
        f.active = nullptr;
    const bool wasMaximized = impl.sub && impl.sub->isMaximized();
    impl.controls.clear();
    if (impl.sub) {
        // This may be running inside an event of the sub-window itself, as when its caption closes
        // it, so it is hidden now and deleted from the message loop.
        impl.sub->hide();
        impl.sub->deleteLater();
    }
    if (f.children.empty() && !f.destroying)
        qt::FocusFrame(f, *frame);
    if (wasActive && !f.destroying && f.area) {
        // Oldest activation first, hence the walk from the end. With A, B, C activated in that
        // order and C closing, C no longer matches a child and B comes up.
        const auto order = f.area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const auto next = std::find_if(f.children.begin(), f.children.end(),
                                           [&](Window* w) { return w->impl().sub == *it; });
            if (next != f.children.end()) {
                // The children were shown maximized: the next one comes up
                // as the closed one was, not restored with a title bar.
                if (wasMaximized)
                    (*next)->ShowMaximized();
                qt::Activate(f, *next);
                break;
            }
        }
    }
}

// Returns true at once if the window exists, and false if the parent isn't a frame that has been
// created. The client, sub-window and list entry are in place before SetupWindow runs, so it can
// add controls or a scroller; showing and activating come after it.
bool Window::Create()
{
    qt::InstallAccessibleFactory();
    if (auto* self = dynamic_cast<MDIFrame*>(this))
        return qt::CreateFrame(*self);
    if (m_impl->client)
        return true;
    auto* frame = dynamic_cast<MDIFrame*>(m_parent);
    if (!frame || !frame->IsCreated())
        return false;
    qt::FrameImpl& f = qt::FrameOf(*frame);
    auto* client = new qt::ClientWidget(this);
    client->setMinimumSize(160, 120);
    m_impl->client = client;
    QMdiSubWindow* sub = f.area->addSubWindow(client);
    sub->setWindowTitle(qt::FromUtf8(m_title));
    const QIcon icon = qt::IconOf(GetIconName());
    sub->setWindowIcon(icon.isNull() ? f.main->windowIcon() : icon);
    sub->installEventFilter(new qt::CloseFilter(sub, this));
    sub->resize(640, 480);
    // Each child's system menu would claim the close keys for itself, and
    // two children make them ambiguous: the frame answers them.
    for (QAction* action : sub->systemMenu()->actions())
        action->setShortcuts({});
    m_impl->sub = sub;
    f.children.push_back(this);
    SetupWindow();
    // ShowMaximized sets this flag even before there is a sub-window, so a request made earlier
    // takes effect here.
    if (m_impl->maximized)
        sub->showMaximized();
    else
        sub->show();
    qt::Activate(f, this);
    return true;
}

void Window::ShowMaximized()
{
    if (auto* frame = dynamic_cast<MDIFrame*>(this)) {
        qt::FrameOf(*frame).main->showMaximized();
        return;
    }
    m_impl->maximized = true;
    if (!m_impl->sub)
        return;
    m_impl->sub->showMaximized();
    if (auto* frame = dynamic_cast<MDIFrame*>(m_parent))
        qt::Activate(qt::FrameOf(*frame), this);
}

// The window must have been made with new, and neither it nor its controls may be used after this
// call.
void Window::CloseWindow() { delete this; }

// The argument makes no difference, since each paint fills the whole client before drawing.
void Window::Invalidate(bool)
{
    if (QWidget* widget = qt::WidgetOf(this)) {
        widget->update();
        qt::UpdateReadable(widget);
    }
}

void Window::Focus()
{
    if (auto* frame = dynamic_cast<MDIFrame*>(this)) {
        qt::FocusFrame(qt::FrameOf(*frame), *frame);
        return;
    }
    QWidget* client = qt::WidgetOf(this);
    if (!client)
        return;
    // Setting the focus where it already is raises no focus event, so the reading is started
    // directly; otherwise focusInEvent starts it.
    if (client->hasFocus())
        qt::ReadFirst(client);
    else
        client->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<Surface> Window::GetDC()
{
    const QWidget* widget = qt::WidgetOf(this);
    if (!widget)
        return nullptr;
    // What is drawn outside Paint is never shown here: the surface only
    // measures and tells the device's capabilities.
    return qt::QtSurface::Measuring(std::max(widget->width(), 640), std::max(widget->height(), 480));
}

bool Window::IsCreated() const { return qt::WidgetOf(this) != nullptr; }

// The window owns the control and the caller gets a plain pointer. Using an id again destroys the
// earlier control and leaves pointers to it dangling. Null means the window isn't created yet.
Button* Window::CreateButton(int id, std::string_view text, int x, int y, int width, int height,
                             bool defaultButton)
{
    QWidget* client = m_impl->client;
    if (!client)
        return nullptr;
    auto control = qt::MakeControl(client, Control::Impl::Kind::Button, id, qt::FromUtf8(text),
                                   QRect(x, y, width, height), WS_TABSTOP,
                                   [this](int i, int code) { OnControl(i, code); });
    if (defaultButton)
        static_cast<QPushButton*>(control->impl().widget.data())->setDefault(true);
    control->impl().widget->show();
    // Taken before the move into the map, which leaves the local pointer empty.
    auto* button = static_cast<Button*>(control.get());
    m_impl->controls[id] = std::move(control);
    return button;
}

Edit* Window::CreateEdit(int id, std::string_view text, int x, int y, int width, int height,
                         std::size_t textLength, unsigned style)
{
    QWidget* client = m_impl->client;
    if (!client)
        return nullptr;
    // ES_MULTILINE decides the kind of widget; the whole style is passed on as well, with the tab
    // stop always added.
    const auto kind = (style & ES_MULTILINE) ? Control::Impl::Kind::MultiEdit
                                             : Control::Impl::Kind::Edit;
    auto control = qt::MakeControl(client, kind, id, qt::FromUtf8(text),
                                   QRect(x, y, width, height), style | WS_TABSTOP,
                                   [this](int i, int code) { OnControl(i, code); });
    auto* edit = static_cast<Edit*>(control.get());
    edit->SetTextLimit(textLength);
    control->impl().widget->show();
    m_impl->controls[id] = std::move(control);
    return edit;
}

void Window::SetScroller(int unitX, int unitY, int rangeX, int rangeY)
{
    // The cast fails before Create and for a frame, whose client is the MDI area; the call then
    // does nothing.
    if (auto* client = dynamic_cast<qt::ClientWidget*>(m_impl->client.data()))
        client->SetScroller(unitX, unitY, rangeX, rangeY);
}

Size Window::ScrollPosition() const
{
    const auto* client = dynamic_cast<const qt::ClientWidget*>(m_impl->client.data());
    return client ? client->Position() : Size{};
}

void Window::ScrollTo(int stepX, int stepY)
{
    if (auto* client = dynamic_cast<qt::ClientWidget*>(m_impl->client.data()))
        client->ScrollTo(stepX, stepY);
}

Control* Window::ChildWithId(int id) const
{
    const auto it = m_impl->controls.find(id);
    return it == m_impl->controls.end() ? nullptr : it->second.get();
}

MDIFrame::MDIFrame(std::string_view title, std::string_view menuName)
    : Window(nullptr, title, std::make_unique<qt::FrameImpl>())
{
    qt::FrameOf(*this).menuName = std::string(menuName);
}

MDIFrame::~MDIFrame()
{
    qt::FrameImpl& f = qt::FrameOf(*this);
    f.destroying = true;
    // Each child erases itself from the list in its destructor, so the loop ends. It has to run
    // here, while this object is still an MDIFrame: in the base destructor the children's
    // dynamic_cast of their parent would fail.
    while (!f.children.empty())
        delete f.children.back();
    // Last, because the children's sub-windows live inside it; those still waiting for deferred
    // deletion go with it.
    delete f.main.data();
}

// Only stored here: CreateFrame applies the geometry and ShowFrame the maximized state, so this
// belongs before both.
void MDIFrame::SetAttributes(int x, int y, int width, int height, bool maximized)
{
    qt::FrameImpl& f = qt::FrameOf(*this);
    f.geometry = QRect(x, y, width, height);
    f.maximizedStyle = maximized;
}

// The frame keeps one menu bar and refills it, so that a maximized child
// keeps its buttons on the bar. The old items may be the ones whose command
// is running: they go once it has returned.
bool MDIFrame::SetMenuBar(std::string_view menuName, int pos)
{
    qt::FrameImpl& f = qt::FrameOf(*this);
    // Looked up before the bar is touched, so an unknown name leaves the current menus as they
    // were.
    const MenuTemplate* menu = FindMenu(menuName);
    if (!menu || !f.main)
        return false;
    QMenuBar* bar = f.main->menuBar();
    const QList<QAction*> old = bar->actions();
    bar->clear();
    for (QAction* action : old) {
        if (QMenu* popup = action->menu())
            popup->deleteLater();
        else if (action->parent() == bar)
            action->deleteLater();
    }
    // Only forgotten, not deleted: they belong to the old popup and go with it. Keeping them would
    // make FillWindowList delete them a second time.
    f.listActions.clear();
    qt::AddItems(*this, bar, menu->bar);
    const QList<QAction*> items = bar->actions();
    // A position outside the bar, such as -1, or one that isn't a popup gives a menu without a
    // window list.
    if (pos >= 0 && pos < items.size()) {
        if (QMenu* list = items[pos]->menu())
            QObject::connect(list, &QMenu::aboutToShow, list,
                             [&f, list] { qt::FillWindowList(f, list); });
    }
    f.menuName = std::string(menuName);
    f.listPos = pos;
    return true;
}

std::string MDIFrame::MenuBarName() const { return qt::FrameOf(const_cast<MDIFrame&>(*this)).menuName; }

void MDIFrame::CloseChildren()
{
    // A copy, because each closing child erases itself from the frame's list and would upset a
    // loop over it.
    const std::vector<Window*> children = qt::FrameOf(*this).children;
    for (Window* child : children)
        child->CloseWindow();
}

std::vector<Window*> MDIFrame::Children() const
{
    return qt::FrameOf(const_cast<MDIFrame&>(*this)).children;
}

Window* MDIFrame::ActiveChild() const { return qt::FrameOf(const_cast<MDIFrame&>(*this)).active; }

namespace qt {

// Makes the frame's main window and MDI client, then runs SetupWindow.
bool CreateFrame(MDIFrame& frame)
{
    FrameImpl& f = FrameOf(frame);
    if (f.main)
        return true;
    f.main = new MainWindow;
    f.area = new QMdiArea(f.main);
    f.area->setBackground(QColor(0xC0, 0xC0, 0xC0));
    f.main->setCentralWidget(f.area);
    f.main->setWindowTitle(FromUtf8(frame.Title()));
    // The dialogs, message boxes and help window show the frame's icon too.
    QGuiApplication::setWindowIcon(IconOf(frame.GetIconName()));
    f.main->setWindowIcon(QGuiApplication::windowIcon());
    f.main->setGeometry(f.geometry);
    // The area serves as the frame's client, so controls created on the frame are placed on it.
    f.client = f.area;
    frame.SetMenuBar(f.menuName, 0);
    // Ctrl+F4, the key of every MDI program, and the desktop's own close
    // keys close the active child window.
    auto* closeChild = new QShortcut(f.main);
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    // Some platforms already list Ctrl+F4 among their close keys; the test keeps it from being
    // entered twice.
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
        closeKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_F4));
    closeChild->setKeys(closeKeys);
    // This sends the sub-window a close event, which CloseFilter turns into CloseWindow, the same
    // path as the caption button.
    QObject::connect(closeChild, &QShortcut::activated, f.area, &QMdiArea::closeActiveSubWindow);
    QObject::connect(f.area, &QMdiArea::subWindowActivated, f.area, [&f](QMdiSubWindow* sub) {
        // Qt also signals with a null sub-window when none is active; the recorded active child is
        // kept then.
        if (f.activating || !sub)
            return;
        const auto it = std::find_if(f.children.begin(), f.children.end(),
                                     [sub](Window* w) { return w->impl().sub == sub; });
        if (it != f.children.end())
            Activate(f, *it);
    });
    // The main window exists but isn't shown yet; ShowFrame does that, and needs this function to
    // have run.
    frame.SetupWindow();
    return true;
}

void ShowFrame(MDIFrame& frame)
{
    FrameImpl& f = FrameOf(frame);
    // Without a window manager a maximized window keeps its size; take the
    // screen's working area ourselves.
    if (f.maximizedStyle) {
        if (const QScreen* screen = f.main->screen())
            f.main->setGeometry(screen->availableGeometry());
        f.main->showMaximized();
    }
    else
        f.main->show();
}

}  // namespace qt
}  // namespace platform
