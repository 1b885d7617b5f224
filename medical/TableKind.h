// The immunization, medical test and growth tables are one design; a kind
// is the data that tells them apart.
#pragma once

#include "store/Text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Dialog;
class Window;
}  // namespace platform

class TKidFrame;
class TTableRecordDlg;
class TTableWindow;

// A text field of the record at an index of the kind's table.
using FieldAccess = TextField (*)(int index);

template <auto& Table, auto Member>
TextField RecordField(int index)
{
    return Table[index]->*Member;
}

namespace medical {
inline std::string_view TextOf(const TextField& field) { return field.Get(); }
// Stores at most maxChars characters of text.
void StoreText(const TextField& field, std::string_view text, std::size_t maxChars);
}  // namespace medical

struct TableColumn {
    const char* heading;
    // The heading is centred on c0x + horizsize * centre + shift.
    double centre;
    int shift;
    // How much wider than horizsize the column is; the next rule moves by it.
    int widen;
    FieldAccess field;
};

// An edit control of the record dialog and the field it edits; textLength
// counts the NUL.
struct EditBinding {
    int id;
    std::size_t textLength;
    FieldAccess field;
};

struct TableKind {
    const char* caption;
    const char* title;
    const char* menu;
    const char* icon;
    const char* className;
    double rightEdge;  // cmaxX is MaxX times this
    std::span<const TableColumn> columns;

    std::int16_t* count;
    std::int16_t* selection;
    int (*makeEmpty)();
    void (*remove)();
    // An added record whose key field is empty does not stay.
    FieldAccess key;

    const char* recordTemplate;
    std::span<const EditBinding> edits;
    // The fields of a selection line, joined by " - ".
    std::span<const FieldAccess> listLine;
    TTableRecordDlg* (*recordDialog)(platform::Window* parent, const char* templateName);
    platform::Dialog* (*selectionDialog)(platform::Window* parent, const char* templateName);

    void (TKidFrame::*show)();
    TTableWindow* (*window)();
    const char* noneText;
    const char* noneCaption;
};

// The selection template that the three kinds share.
inline constexpr char SelectionTemplate[] = "MedicalDlg";
