// Windows and child controls: the stand-in for the window library's
// TWindow, TMDIFrame and control classes.
#pragma once

#include "platform/Gdi.h"
#include "platform/Readable.h"
#include "platform/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Control styles
constexpr unsigned ES_MULTILINE = 0x0004;
constexpr unsigned ES_AUTOHSCROLL = 0x0080;  // a multiline edit without it wraps words
constexpr unsigned ES_READONLY = 0x0800;
constexpr unsigned ES_WANTRETURN = 0x1000;
constexpr unsigned WS_BORDER = 0x0080'0000;
constexpr unsigned WS_VSCROLL = 0x0020'0000;
constexpr unsigned WS_HSCROLL = 0x0010'0000;
constexpr unsigned WS_TABSTOP = 0x0001'0000;

// A child control, owned by its window or dialog. Texts are UTF-8.
class Control {
public:
    struct Impl;
    explicit Control(std::unique_ptr<Impl> impl);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const;
    void SetText(std::string_view text);
    // At most maxChars characters (code points) of the control's text.
    std::string GetText(std::size_t maxChars) const;
    void Show(bool visible);
    bool IsVisible() const;
    void SetFont(const Font* font, bool redraw);
    void Enable(bool enabled);
    void SetFocus();
    // The name a screen reader says for a control that shows no label.
    void SetName(std::string_view name);

    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

class Button : public Control {
    using Control::Control;
};

class Edit : public Control {
public:
    using Control::Control;
    // textLength counts the terminating NUL of the field the text goes to,
    // so the control takes textLength - 1 characters, a wrapping multiline
    // edit's wraps counted as the CR CR LF they are stored as. A character
    // is a Unicode code point of the text in normalization form C; text in
    // any script is taken, typed, pasted, dropped or from an input method,
    // and never cut inside a character. Control characters are left out.
    void SetTextLimit(std::size_t textLength);
    // The text with every place where the control wrapped a line made
    // explicit as CR CR LF; typed breaks stay CR LF (EM_FMTLINES). At most
    // maxChars characters.
    std::string GetTextWithSoftBreaks(std::size_t maxChars) const;
    // How many more characters a multiline edit takes, counted as they will
    // be stored (line breaks as CR LF, a wrapping edit's wraps as CR CR LF).
    std::size_t CharactersLeft() const;
    // Said with the field's name, and said alone when it changes while the
    // field has the focus; empty gives back the field's limit ("up to N
    // characters").
    void Describe(std::string_view text);
    // A wrapping multiline edit wraps its lines where a borderless box of
    // that width would, whatever its own width and scroll bar leave.
    void SetWrapWidth(int pixels);
};

class ListBox : public Control {
public:
    using Control::Control;
    int AddString(std::string_view text);  // index of the new line
    int GetCount() const;
    std::string GetString(int index) const;
    int GetSelIndex() const;  // -1 when no line is selected
    // Selects and marks that line; an index of no line leaves none.
    void SetSelIndex(int index);
};

class CheckBox : public Control {
public:
    using Control::Control;
    bool IsChecked() const;
    void SetCheck(bool checked);
};

// An item of a window's context menu: the command id it gives and its text.
struct ContextItem {
    int id;
    std::string text;
};

// A window. MDI children are created on the heap and owned by their frame
// once created: closing one (by the user, CloseWindow or the frame) deletes
// the object.
class Window {
public:
    struct Impl;
    Window(Window* parent, std::string_view title);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual std::string GetClassName() const { return "TWindow"; }
    // The icon resource of the window's class; empty for none.
    virtual std::string GetIconName() const { return {}; }

    // Runs once the window exists on the screen, before its first paint.
    virtual void SetupWindow() {}
    // Paints the whole client area on a surface laid out for 640 x 480.
    virtual void Paint(Surface& dc) { (void)dc; }
    // MDI activation, in both directions.
    virtual void WMMDIActivate(bool activated) { (void)activated; }
    virtual void WMSetFocus() {}
    // A notification of a child control: a button click (BN_CLICKED), a
    // list selection change (LBN_SELCHANGE), ...
    virtual void OnControl(int id, int code)
    {
        (void)id;
        (void)code;
    }

    // The menu that the right mouse button (or the menu key) opens on the
    // client area; no menu opens when it has no items.
    virtual std::vector<ContextItem> ContextMenu() const { return {}; }
    // The item chosen in that menu.
    virtual void OnContextCommand(int id) { (void)id; }
    // What Paint shows, for screen readers; the controls speak for
    // themselves. Asked again whenever the window is invalidated, painted
    // or activated.
    virtual Readable Describe() const { return {}; }
    // Creates the window on the screen (MakeWindow): runs SetupWindow and,
    // for an MDI child, activates it. Returns false when it cannot.
    bool Create();
    void ShowMaximized();
    // Destroys the window and deletes this object.
    void CloseWindow();
    // Queues a repaint of the whole client area.
    void Invalidate(bool erase);
    // Gives the client area the keyboard focus; a screen reader reads its
    // first item (for the frame: what Describe says of it).
    void Focus();
    // A surface on the window's client area, for measuring and for drawing
    // outside Paint; nullptr before the window exists.
    std::unique_ptr<Surface> GetDC();

    Window* Parent() const { return m_parent; }
    const std::string& Title() const { return m_title; }
    bool IsCreated() const;

    Button* CreateButton(int id, std::string_view text, int x, int y, int width, int height,
                         bool defaultButton = false);
    Edit* CreateEdit(int id, std::string_view text, int x, int y, int width, int height,
                     std::size_t textLength, unsigned style);
    Control* ChildWithId(int id) const;

    // Gives the window scroll bars (the window library's TScroller): each
    // step moves the painted page by unitX or unitY pixels, up to rangeX and
    // rangeY steps. A new scroller starts at the top left.
    void SetScroller(int unitX, int unitY, int rangeX, int rangeY);
    // The scroll position in steps; (0, 0) without a scroller.
    Size ScrollPosition() const;
    void ScrollTo(int stepX, int stepY);

    Impl& impl() const { return *m_impl; }

protected:
    // For the frame, which makes its own implementation.
    Window(Window* parent, std::string_view title, std::unique_ptr<Impl> impl);

private:
    Window* m_parent = nullptr;
    std::string m_title;
    std::unique_ptr<Impl> m_impl;
};

// The MDI frame. Commands of the menu bar arrive at OnCommand, but for
// 24338 ("Close All Windows"), which the frame answers itself.
class MDIFrame : public Window {
public:
    static constexpr int CM_CLOSECHILDREN = 24338;

    MDIFrame(std::string_view title, std::string_view menuName);
    ~MDIFrame() override;

    virtual void OnCommand(int id) { (void)id; }

    // Window attributes, taken when the frame is created.
    void SetAttributes(int x, int y, int width, int height, bool maximized);

    // Makes the menu resource the menu bar, with its popup at pos as the
    // window list (WM_MDISETMENU). False when there is no such menu.
    bool SetMenuBar(std::string_view menuName, int pos);
    // The resource name of the menu bar shown, empty when none.
    std::string MenuBarName() const;

    void CloseChildren();
    std::vector<Window*> Children() const;
    Window* ActiveChild() const;
};

}  // namespace platform
