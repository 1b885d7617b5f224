// What the Qt implementation shares between its files: text conversion at
// the edge, and the implementation structures behind the public classes.
#pragma once

#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Gdi.h"
#include "platform/Window.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAccessibleEvent;
class QDialog;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QObject;
class QPoint;
class QWidget;

namespace platform::qt {

// Text crosses the edge as UTF-8.
QString FromUtf8(std::string_view text);
std::string ToUtf8(const QString& text);

QFont MakeQFont(const LogFont& description);
const Font& SystemFont();  // the font of a fresh surface
const Font& DialogFont();

// The widget of a window (its client area), or nullptr before it exists.
QWidget* WidgetOf(const Window* window);

// The window whose client area the object is, nullptr for any other.
Window* OwnerOf(const QObject* object);

// Screen readers hear a client area through what its window describes. The
// factory is installed with the first window; an update compares the
// window's description with the one last given and sends the events of
// what changed; the reading position is what the keyboard moves over the
// items (focus into the client starts at the first).
void InstallAccessibleFactory();
void UpdateReadable(QWidget* client);
void ReadFirst(QWidget* client);
// False when the key moves nothing (the client has no items).
bool MoveReading(QWidget* client, int step);
// The painted page's offset in the client area, moved by its scroll bars.
QPoint ScrollOffset(const QWidget* client);
// The scroll bars moved the page: screen readers hear the items move, and
// come into view or leave it.
void ScrolledReadable(QWidget* client);
// Test hook: when set, it is told every event sent for the painted items,
// also when no screen reader listens and Qt passes the event on to none.
std::function<void(QAccessibleEvent*)>& AccessibleEventSpy();

// The frame's main window and MDI client; SetupWindow runs at the end.
bool CreateFrame(MDIFrame& frame);
void ShowFrame(MDIFrame& frame);

// Test hooks: when set, a modal dialog is handed to the person of a test
// from inside its modal loop, file dialogs are answered by them and calls of
// the help engine are told to them.
struct ModalHooks {
    std::function<void(Dialog&)> dialog;
    std::function<int(const Window* parent, FileDialogKind kind, std::string_view pattern,
                      std::string_view caption, std::string& path)>
        file;
    std::function<void(std::string_view file, unsigned command, unsigned long data)> help;
};
ModalHooks& Hooks();

}  // namespace platform::qt

// The Qt font is made on first use: fitting its size loads font engines,
// and fonts made at start-up for windows not yet open need none.
struct platform::Font::Impl {
    LogFont description;
    mutable std::optional<QFont> font;

    const QFont& QtFont() const;
};

struct platform::Control::Impl {
    enum class Kind { Button, Edit, MultiEdit, ListBox, CheckBox, Static };

    Kind kind = Kind::Static;
    int id = -1;
    QPointer<QWidget> widget;
    std::size_t limit = 0;  // characters (code points in form C); 0: no limit
    bool wraps = false;        // a multiline edit that wraps words
    bool wantsReturn = false;  // a multiline edit that takes Enter as a line break
};

struct platform::Window::Impl {
    Window* owner = nullptr;
    QPointer<QWidget> client;
    QPointer<QMdiSubWindow> sub;
    std::map<int, std::unique_ptr<Control>> controls;
    bool maximized = false;
    virtual ~Impl() = default;
};

struct platform::Dialog::Impl {
    QPointer<QDialog> dialog;
    std::map<int, std::unique_ptr<Control>> controls;
    int result = 0;
    bool ended = false;
};
