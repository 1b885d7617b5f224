// The accessibility tree of a painted client area: its window's readable
// items as children of the client's own interface, a table with its header
// and body cells, and then the client's real controls.
#include "platform/qt/QtCommon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

#include <algorithm>

namespace platform::qt {
namespace {

class ClientInterface;

// Finds the interface of a client widget for the free functions at the end. A client is entered
// when its interface is constructed, which happens only once Qt asks the factory for it; until
// then a lookup gives nullptr and those functions do nothing.
QHash<const QWidget*, ClientInterface*>& Clients()
{
    static QHash<const QWidget*, ClientInterface*> clients;
    return clients;
}

// What every interface without a widget of its own shares: its place under
// the client, read-only text.
class PartInterface : public QAccessibleInterface {
public:
    // The client owns its parts and deletes them in its destructor, so this reference outlives
    // every use by a part.
    explicit PartInterface(ClientInterface& client) : m_client(client) {}

    // With no QObject behind it, Qt can know a part only by the id it gets on registration; see
    // ClientInterface::Register.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::State state() const override;

protected:
    ClientInterface& m_client;
};

// A heading, text or picture of the window.
class ItemInterface : public PartInterface {
public:
    // Holds a position, not a pointer to the item: the client replaces its whole description on an
    // update, and the position then leads to whatever stands there now.
    ItemInterface(ClientInterface& client, int index) : PartInterface(client), m_index(index) {}

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QRect rect() const override;

private:
    // The item now at m_index, or nullptr when the description has become shorter. The pointer is
    // good only until the client's next Update.
    const ReadableItem* Item() const;
    int m_index;
};

class TableInterface;

// A column header (row -1) or a cell of the table.
class CellInterface : public PartInterface, public QAccessibleTableCellInterface {
public:
    CellInterface(ClientInterface& client, int row, int column)
        : PartInterface(client), m_row(row), m_column(column)
    {
    }

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    // Qt gets at the cell functions through this untyped pointer. The static_cast is needed
    // because the second base class lies at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    int m_row;
    int m_column;
};

// The table of a client, of which there is one for the client's whole life, whether or not a table
// is shown. It stores nothing: counts, headings and cells are worked out from the client's current
// description. Nothing in it can be selected, so the selection functions answer with fixed values.
class TableInterface : public PartInterface, public QAccessibleTableInterface {
public:
    using PartInterface::PartInterface;

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

// The client area: the window's items, then the controls on it. The
// interfaces of the items and cells are made as they are first needed and
// kept for the client's life, so that a screen reader holding one reads
// what now stands in its place.
class ClientInterface : public QAccessibleWidget {
public:
    // Members are initialized in the order of their declaration, not of this list: m_shown must
    // come first, m_ids before m_table, which registers itself there, and m_offscreen last, since
    // working it out uses all the others.
    explicit ClientInterface(QWidget* client)
        : QAccessibleWidget(client, QAccessible::Pane), m_shown(Describe()), m_table(Register(new TableInterface(*this)))
    {
        Clients().insert(client, this);
    }
    ~ClientInterface() override
    {
        Clients().remove(widget());
        // Each part was registered by Register, and deleting it by id also frees it. Renew and
        // ForgetCells take out the ids of parts they delete, so none is deleted twice here.
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    const Readable& Shown() const { return m_shown; }

    QString text(QAccessible::Text t) const override
    {
        // The window's title serves as the client's name; other texts come from the widget.
        const Window* owner = OwnerOf(widget());
        return t == QAccessible::Name && owner ? FromUtf8(owner->Title()) : QAccessibleWidget::text(t);
    }
    int childCount() const override { return ItemCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0)
            return nullptr;
        // Items come first and controls follow: with 3 items, index 4 is control 1 of the widget.
        // indexOfChild does the reverse.
        return index < ItemCount() ? ChildFor(m_shown, index) : QAccessibleWidget::child(index - ItemCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing addresses works because a part is made once and kept, not made anew for each
        // question.
        for (int i = 0; i < ItemCount(); ++i)
            if (ChildFor(m_shown, i) == child)
                return i;
        const int control = QAccessibleWidget::indexOfChild(child);
        return control < 0 ? -1 : ItemCount() + control;
    }
    QAccessibleInterface* focusChild() const override
    {
        // While the client has the focus, the part being read stands for it as the focused child.
        // With nothing to read, the widget's own answer is used.
        const QList<QAccessibleInterface*> order = ReadingOrder();
        if (widget()->hasFocus() && m_reading < order.size())
            return order[m_reading];
        return QAccessibleWidget::focusChild();
    }

    // True for at most one part, and for none while the client lacks the focus.
    // PartInterface::state uses it, so the focused state agrees with focusChild.
    bool IsRead(const QAccessibleInterface* part) const
    {
        const QList<QAccessibleInterface*> order = ReadingOrder();
        return widget()->hasFocus() && m_reading < order.size() && order[m_reading] == part;
    }

    // Makes all items up to index, so that m_items[i] is the interface of position i. A position
    // held by the table gets one as well, which reports itself invalid while the table stands
    // there.
    QAccessibleInterface* Item(int index) const
    {
        while (m_items.size() <= index)
            m_items.append(Register(new ItemInterface(const_cast<ClientInterface&>(*this), m_items.size())));
        return m_items[index];
    }
    TableInterface* Table() const { return m_table; }
    // The header cell of a column for row -1.
    QAccessibleInterface* Cell(int row, int column) const
    {
        // Cells are numbered row by row from the headers: with 3 columns, row 1, column 2 is (1 +
        // 1) * 3 + 2 = 8, and 8 turns back into row 8 / 3 - 1 = 1, column 8 % 3 = 2. There must be
        // at least one column, and column must be below their number.
        const auto columns = static_cast<int>(m_shown.table.headings.size());
        const int index = (row + 1) * columns + column;
        while (m_cells.size() <= index) {
            const auto made = static_cast<int>(m_cells.size());
            m_cells.append(Register(new CellInterface(const_cast<ClientInterface&>(*this), made / columns - 1,
                                                      made % columns)));
        }
        return m_cells[index];
    }

    // Asks the window for its description again and tells assistive technology what differs,
    // position by position. An unchanged description sends nothing, so it may be called freely.
    void Update()
    {
        Readable now = Describe();
        if (now == m_shown)
            return;
        // The new description goes in before any event is sent, because a listener may query the
        // parts at once and must read the new texts. The old one is kept for the comparison.
        const Readable old = std::exchange(m_shown, std::move(now));
        // Done before the events, so that no cell numbered by the old column count is handed out.
        if (m_cells.size() > 0 && old.table.headings.size() != m_shown.table.headings.size())
            ForgetCells();
        const auto count = std::max(old.items.size(), m_shown.items.size());
        for (std::size_t i = 0; i < count; ++i) {
            const int index = static_cast<int>(i);
            if (i >= m_shown.items.size()) {
                // The event needs the interface alive, so it is sent before Renew deletes it.
                Send(ChildFor(old, index), QAccessible::ObjectDestroyed);
                Renew(old, index);
            } else if (i >= old.items.size()) {
                Send(ChildFor(m_shown, index), QAccessible::ObjectCreated);
            } else if (old.items[i].role != m_shown.items[i].role) {
                Send(ChildFor(old, index), QAccessible::ObjectDestroyed);
                // The new interface must be in place before the creation is announced. When the
                // table is what left, Renew does nothing and the item interface of this position
                // takes over.
                Renew(old, index);
                Send(ChildFor(m_shown, index), QAccessible::ObjectCreated);
            } else if (m_shown.items[i].role == ReadableItem::Role::Table) {
                if (old.table != m_shown.table) {
                    // One reset covers a change in any heading or cell; no cell events are sent.
                    QAccessibleTableModelChangeEvent event(m_table, QAccessibleTableModelChangeEvent::ModelReset);
                    Send(event);
                }
            } else if (old.items[i].text != m_shown.items[i].text) {
                Send(ChildFor(m_shown, index), QAccessible::NameChanged);
            }
        }
        const auto order = ReadingOrder();
        // A position past the new end returns to the start without a focus event. A position still
        // in range is kept, even if another part now stands there.
        if (m_reading >= order.size())
            m_reading = 0;
        // Taken anew as the items may have changed in number or place; Scrolled compares against
        // it by index.
        m_offscreen = Offscreen();
    }

    // Moves the reading position and tells the item now read as focused.
    void Read(qsizetype position)
    {
        const QList<QAccessibleInterface*> order = ReadingOrder();
        // Needed by the clamp below, whose upper bound would be -1, less than its lower bound.
        if (order.isEmpty())
            return;
        // Steps past either end stay at the end: with 5 parts, 7 becomes 4 and -1 becomes 0. The
        // event is sent even if the position did not change.
        m_reading = std::clamp<qsizetype>(position, 0, order.size() - 1);
        Send(order[m_reading], QAccessible::Focus);
    }
    qsizetype Reading() const { return m_reading; }

    // Every placed item has moved; those that came into view or left it
    // say so.
    void Scrolled()
    {
        for (int i = 0; i < ItemCount(); ++i) {
            // An item with an all-zero rectangle has no place of its own and reports the whole
            // client area, which scrolling does not move.
            if (m_shown.items[i].where == Rect{})
                continue;
            QAccessibleInterface* item = Item(i);
            Send(item, QAccessible::LocationChanged);
            // m_offscreen still holds the state before the scroll, while state() works it out with
            // the present offset.
            if (static_cast<std::size_t>(i) < m_offscreen.size() && m_offscreen[i] != item->state().offscreen) {
                QAccessible::State changed;
                // The event's state marks which flags changed, not their new values; the listener
                // reads those from the item.
                changed.offscreen = true;
                QAccessibleStateChangeEvent event(item, changed);
                Send(event);
            }
        }
        m_offscreen = Offscreen();
    }
private:
    // One flag for each item, at the item's index.
    std::vector<bool> Offscreen() const
    {
        std::vector<bool> offscreen;
        for (int i = 0; i < ItemCount(); ++i)
            offscreen.push_back(Item(i)->state().offscreen);
        return offscreen;
    }

private:
    Readable Describe() const
    {
        const Window* owner = OwnerOf(widget());
        return owner ? owner->Describe() : Readable{};
    }

    int ItemCount() const { return static_cast<int>(m_shown.items.size()); }

    QAccessibleInterface* ChildFor(const Readable& readable, int index) const
    {
        // The description is a parameter so that Update can ask by the old roles as well as the
        // new. The index must lie within that description. The table's interface is shared, not
        // kept by position.
        return readable.items[index].role == ReadableItem::Role::Table ? static_cast<QAccessibleInterface*>(m_table)
                                                                      : Item(index);
    }

    // The items, and the table's headers and cells row by row where it
    // stands.
    QList<QAccessibleInterface*> ReadingOrder() const
    {
        // Built anew on each call. The table itself is no stop, but its headers and cells are: a
        // heading, a table of 2 columns and 3 rows and a text give 1 + 2 * 4 + 1 = 10 positions.
        QList<QAccessibleInterface*> order;
        for (int i = 0; i < ItemCount(); ++i) {
            if (m_shown.items[i].role != ReadableItem::Role::Table) {
                order.append(Item(i));
                continue;
            }
            const auto rows = static_cast<int>(m_shown.table.rows.size());
            const auto columns = static_cast<int>(m_shown.table.headings.size());
            for (int row = -1; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    order.append(Cell(row, column));
        }
        return order;
    }

    template <class Part>
    Part* Register(Part* part) const
    {
        // Every part must pass through here: the registration gives it its id, and the list of ids
        // is what the destructor frees.
        m_ids.append(QAccessible::registerAccessibleInterface(part));
        return part;
    }

    // A screen reader keeps what it learnt of an object, its role first, for
    // the object's life: an item that went away or changed its role is
    // another object from then on.
    void Renew(const Readable& old, int index)
    {
        // The table's interface lives as long as the client and is never replaced.
        if (old.items[index].role == ReadableItem::Role::Table || index >= m_items.size())
            return;
        const QAccessible::Id id = QAccessible::uniqueId(m_items[index]);
        // Taken out first, or the destructor would delete the same id again. The new interface
        // gets an id of its own and the same position, which keeps m_items in step with the items.
        m_ids.removeOne(id);
        QAccessible::deleteAccessibleInterface(id);
        m_items[index] = Register(new ItemInterface(*this, index));
    }

    // Cells are numbered by the columns of the table they were made for.
    void ForgetCells()
    {
        // After a change from 3 to 4 columns, entry 4 would still say row 0, column 1, though Cell
        // would now look there for row 0, column 0. So all are dropped and made again on demand.
        for (QAccessibleInterface* cell : std::as_const(m_cells)) {
            const QAccessible::Id id = QAccessible::uniqueId(cell);
            m_ids.removeOne(id);
            QAccessible::deleteAccessibleInterface(id);
        }
        m_cells.clear();
    }

    static void Send(QAccessibleInterface* part, QAccessible::Event type)
    {
        QAccessibleEvent event(part, type);
        Send(event);
    }
    static void Send(QAccessibleEvent& event)
    {
        // The spy, when one is set, sees each event before Qt does.
        if (AccessibleEventSpy())
            AccessibleEventSpy()(&event);
        QAccessible::updateAccessibility(&event);
    }

    // The description last told of. All parts read from it and not from the window, so they change
    // only in Update.
    Readable m_shown;
    // These lists are mutable because const queries such as child() make parts on first need.
    mutable QList<QAccessible::Id> m_ids;
    mutable QList<QAccessibleInterface*> m_items;
    mutable QList<QAccessibleInterface*> m_cells;
    TableInterface* m_table;
    // An index into ReadingOrder(), not into the items; the two differ as soon as a table is
    // shown.
    qsizetype m_reading = 0;
    std::vector<bool> m_offscreen = Offscreen();
};

QWindow* PartInterface::window() const { return m_client.window(); }
// The fallback for parts without a known place: the client's own rectangle, in screen coordinates.
QRect PartInterface::rect() const { return m_client.rect(); }

QAccessible::State PartInterface::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.focusable = true;
    state.focused = m_client.IsRead(this);
    // Both rectangles are in screen coordinates. A part that falls back on the client's rectangle
    // therefore counts as in view whenever that is not empty.
    state.offscreen = !rect().intersects(m_client.rect());
    return state;
}

// An item with a place is where it is painted, moved with the page.
QRect ItemInterface::rect() const
{
    const ReadableItem* item = Item();
    if (!item || item->where == Rect{})
        return PartInterface::rect();
    const Rect& where = item->where;
    // This QRect constructor takes the last pixel inside, whereas Rect names the first one
    // outside: left 10 and right 50 become 10 to 49, a width of 40.
    const QRect page(QPoint(where.left, where.top), QPoint(where.right - 1, where.bottom - 1));
    const auto* client = static_cast<const QWidget*>(m_client.object());
    // Maps the origin of the scrolled page to the screen and moves the item by it. The offset is
    // read at each call, so the answer follows the scrolling.
    return page.translated(client->mapToGlobal(ScrollOffset(client)));
}

const ReadableItem* ItemInterface::Item() const
{
    const auto& items = m_client.Shown().items;
    return m_index < static_cast<int>(items.size()) ? &items[m_index] : nullptr;
}

bool ItemInterface::isValid() const
{
    const ReadableItem* item = Item();
    // Where the table stands, the client offers the TableInterface in place of this item.
    return item && item->role != ReadableItem::Role::Table;
}

QAccessibleInterface* ItemInterface::parent() const { return &m_client; }

QString ItemInterface::text(QAccessible::Text t) const
{
    const ReadableItem* item = Item();
    return item && t == QAccessible::Name ? FromUtf8(item->text) : QString();
}

QAccessible::Role ItemInterface::role() const
{
    const ReadableItem* item = Item();
    if (!item)
        return QAccessible::NoRole;
    switch (item->role) {
    case ReadableItem::Role::Heading:
        return QAccessible::Heading;
    case ReadableItem::Role::Picture:
        return QAccessible::Graphic;
    default:
        return QAccessible::StaticText;
    }
}

bool CellInterface::isValid() const
{
    const ReadableTable& table = m_client.Shown().table;
    // The header row, -1, passes the row test even in a table without rows. Cells left over from a
    // longer table stay in the client's list but turn invalid here.
    return m_column < static_cast<int>(table.headings.size()) && m_row < static_cast<int>(table.rows.size());
}

QAccessibleInterface* CellInterface::parent() const { return m_client.Table(); }
QAccessibleInterface* CellInterface::table() const { return m_client.Table(); }

QString CellInterface::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    const ReadableTable& table = m_client.Shown().table;
    if (m_row < 0)
        return FromUtf8(table.headings[m_column]);
    const std::vector<std::string>& row = table.rows[m_row];
    // A row may hold fewer texts than there are headings; the missing ones read as empty.
    return m_column < static_cast<int>(row.size()) ? FromUtf8(row[m_column]) : QString();
}

QList<QAccessibleInterface*> CellInterface::columnHeaderCells() const
{
    return m_row < 0 ? QList<QAccessibleInterface*>{} : QList{m_client.Cell(-1, m_column)};
}

bool TableInterface::isValid() const
{
    const auto& items = m_client.Shown().items;
    // The interface exists in windows without a table too, so it is valid only while some item has
    // that role.
    return std::any_of(items.begin(), items.end(),
                       [](const ReadableItem& item) { return item.role == ReadableItem::Role::Table; });
}

QAccessibleInterface* TableInterface::parent() const { return &m_client; }

int TableInterface::columnCount() const { return static_cast<int>(m_client.Shown().table.headings.size()); }
int TableInterface::rowCount() const { return static_cast<int>(m_client.Shown().table.rows.size()); }
// The header row counts as a row of children: 2 columns and 3 rows make 8.
int TableInterface::childCount() const { return columnCount() * (rowCount() + 1); }

QAccessibleInterface* TableInterface::child(int index) const
{
    const int columns = columnCount();
    // Also keeps the division below from a zero divisor, as a table without columns has no
    // children. With 3 columns, index 5 is row 5 / 3 - 1 = 0, column 2.
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_client.Cell(index / columns - 1, index % columns);
}

int TableInterface::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

// The table takes its name from the window's title, by way of the client.
QString TableInterface::text(QAccessible::Text t) const { return m_client.text(t); }

QAccessibleInterface* TableInterface::cellAt(int row, int column) const
{
    // Rows here are body rows from 0; header cells are reached through child() or a cell's
    // columnHeaderCells().
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return m_client.Cell(row, column);
}

QString TableInterface::columnDescription(int column) const
{
    const auto& headings = m_client.Shown().table.headings;
    return column >= 0 && column < static_cast<int>(headings.size()) ? FromUtf8(headings[column]) : QString();
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* client = qobject_cast<QWidget*>(object);
    // Returning nullptr leaves the object to Qt's other factories, so ordinary widgets keep their
    // usual interfaces.
    return client && OwnerOf(client) ? new ClientInterface(client) : nullptr;
}

}  // namespace

// Returns a reference so that a caller can set the function, or clear it by assigning an empty
// one.
std::function<void(QAccessibleEvent*)>& AccessibleEventSpy()
{
    static std::function<void(QAccessibleEvent*)> spy;
    return spy;
}

void InstallAccessibleFactory()
{
    // The static makes repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void UpdateReadable(QWidget* client)
{
    // Without an interface there is nothing to bring up to date: one made later reads the window's
    // description as it is constructed.
    if (ClientInterface* found = Clients().value(client))
        found->Update();
}

// Qt tells of the focus on the client itself once the client has taken it;
// the first item is told after that, so that it is what a screen reader
// reads.
void ScrolledReadable(QWidget* client)
{
    // To be called once the new offset is in force, since the items' places are worked out from it
    // here.
    if (ClientInterface* found = Clients().value(client))
        found->Scrolled();
}

void ReadFirst(QWidget* client)
{
    // The client is also the context of the queued call, so the call is dropped if the client is
    // destroyed first.
    QMetaObject::invokeMethod(
        client,
        [client] {
            // Looked up when the call runs, not when it was queued: by then the interface may have
            // been made or the focus moved on.
            if (ClientInterface* found = Clients().value(client); found && client->hasFocus())
                found->Read(0);
        },
        Qt::QueuedConnection);
}

bool MoveReading(QWidget* client, int step)
{
    ClientInterface* found = Clients().value(client);
    if (!found || found->Shown().items.empty())
        return false;
    // A negative step goes back. Read keeps the position in range, so the result is true at either
    // end as well; false means that there is no interface or no item.
    found->Read(found->Reading() + step);
    return true;
}

}  // namespace platform::qt
