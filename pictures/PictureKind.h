// Portraits, fingerprint cards and contacts are one design: a window with a
// picture and the record's texts, dialogs that describe, narrate and choose
// a record, and the commands that show, add, change and delete one. A kind
// is the data that tells them apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Dialog;
class Font;
class Window;
}  // namespace platform

class TKidFrame;
class TBmpTxtWindow;

// A text field of a record: where it lies in the record and how wide it is,
// its NUL included.
struct RecordText {
    std::size_t offset;
    std::size_t width;
};

#define NURVEL_FIELD(Record, name) \
    RecordText { offsetof(Record, name), decltype(Record::name)::kWidth }

std::string_view TextOf(const char* record, RecordText field);
// Keeps at most width - 1 characters.
void StoreText(char* record, RecordText field, std::string_view text);

// An edit control of a dialog and the record field it edits.
struct FieldBinding {
    int id;
    RecordText field;
};

#define NURVEL_BIND(id, Record, name) \
    FieldBinding { id, NURVEL_FIELD(Record, name) }

// A line of the description view: the label and the value beside it.
struct DescriptionRow {
    const char* label;
    RecordText field;
};

// How the open command of the kind shows a record.
enum class OpenStyle {
    Newest,          // the newest record, without a list; none is a message
    WindowThenList,  // the window, empty when there are none, then the list
    ListThenWindow,  // the list, then the window on the record chosen
};

// How an added record starts.
enum class AddStyle {
    // The file dialog first; cancelled, nothing is made. The new record
    // stays whatever its two dialogs return.
    PhotoFirst,
    // The record first, then a question whether a photo exists; no photo is
    // "NONE". A record whose description dialog is cancelled goes again.
    PhotoQuestion,
};

// The check boxes and the list of a modification dialog.
struct ChangeControls {
    int list;
    int photo, feature, narrative;
};

using DialogFactory = platform::Dialog* (*)(platform::Window* parent, const char* templateName);

struct PictureKind {
    // The window.
    const char* title;
    const char* className;
    const char* icon;
    const char* menu;
    // Under the title: the child's name (drawn with no record selected too)
    // or the record's own name; then the record's heading.
    bool headedByChild;
    RecordText name;
    RecordText heading;
    RecordText date;
    RecordText file;
    RecordText narrative;
    // The description view; a kind without one shows its narrative only and
    // has no "Features" and "Narrative" buttons.
    std::span<const DescriptionRow> description;
    // The narrative box's font at set-up; nullptr leaves the control's own.
    const platform::Font* const* setupFont;
    bool loadsAtSetup;         // the selected record's picture, when the window is made
    bool reloadsOnActivation;  // ... and again at every activation change
    bool narrativeFirstInExamples;
    // Drawn in the empty frame of a record whose file is "NONE"; nullptr
    // when every record names a picture.
    const char* noPhotoText;

    // The records.
    std::int16_t* count;
    std::int16_t* selection;
    int (*makeEmpty)();
    void (*remove)();
    char* (*record)(int index);
    // Its line in the selection and modification lists: these fields joined
    // by " - ".
    std::span<const RecordText> listLine;

    // The dialogs.
    const char* descriptionTemplate;
    std::span<const FieldBinding> descriptionFields;
    DialogFactory descriptionDialog;
    const char* narrativeTemplate;
    FieldBinding narrativeEdit;
    DialogFactory narrativeDialog;
    const char* changeTemplate;
    ChangeControls changeControls;
    DialogFactory changeDialog;
    const char* selectionTemplate;
    int selectionList;
    DialogFactory selectionDialog;

    // The commands.
    OpenStyle open;
    AddStyle add;
    bool reopenAfterDelete;  // on the last record left
    const char* photoCaption;
    const char* photoQuestion;
    const char* photoQuestionCaption;
    const char* noneText;
    const char* noneCaption;
    const char* deleteText;

    // The window in the registry.
    void (TKidFrame::*init)();
    TBmpTxtWindow* (*window)();
    void (*close)();
};

// The record at an index of a table, as the fields' offsets see it.
template <auto& Table>
char* RecordAt(int index)
{
    return reinterpret_cast<char*>(Table[index]);
}

namespace pictures {

// The record the kind's selection names, nullptr when it names none.
char* SelectedRecord(const PictureKind& kind);
// The record's line in the kind's lists.
std::string ListLine(const PictureKind& kind, int index);

}  // namespace pictures
