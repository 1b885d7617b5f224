// Dialog templates of the portraits, album, fingerprints and contacts.
#include "resources/PictureDialogs.h"

#include "platform/Resources.h"
#include "platform/Window.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// ES_AUTOHSCROLL scrolls the text sideways as it is typed, so a value may be longer than its box
// shows.
constexpr unsigned kFieldEdit = platform::WS_BORDER | platform::WS_TABSTOP | platform::ES_AUTOHSCROLL;
// LBS_NOTIFY is what makes a list tell its dialog of selections and double clicks.
constexpr unsigned kList =
    platform::WS_BORDER | platform::WS_VSCROLL | platform::LBS_NOTIFY | platform::WS_TABSTOP;

// The fixed height of 8 is one line of text, so a label must fit its cx in a single line.
ControlTemplate Label(ControlKind kind, const char* text, int x, int y, int cx)
{
    return {kind, -1, text, x, y, cx, 8, 0};
}

// The height of 12 is what AddField counts on when it lines up the label.
ControlTemplate FieldEdit(int id, int x, int y, int cx)
{
    return {ControlKind::Edit, id, "", x, y, cx, 12, kFieldEdit};
}

// All buttons are 40 by 14, so callers only pick a position; two on one row need x values at least
// 40 apart.
ControlTemplate Button(ControlKind kind, int id, const char* text, int x, int y)
{
    return {kind, id, text, x, y, 40, 14, platform::WS_TABSTOP};
}

// The id is needed to read the box's state later.
ControlTemplate Check(int id, const char* text, int x, int y)
{
    return {ControlKind::CheckBox, id, text, x, y, 60, 10, platform::WS_TABSTOP};
}

// A label right-aligned against its edit control, on the edit's text line.
void AddField(DialogTemplate& dialog, const char* label, int id, int labelX, int editX, int y, int editCx)
{
    // The label is 8 high and the edit 12, so y + 2 centres one on the other. The width leaves a
    // gap of 4 before the edit: with labelX 4 and editX 70 it is 62, and the label ends at 66.
    // editX must therefore exceed labelX by more than 4.
    dialog.controls.push_back(Label(ControlKind::RightText, label, labelX, y + 2, editX - labelX - 4));
    dialog.controls.push_back(FieldEdit(id, editX, y, editCx));
}

// The description: the portrait's own fields on top, the child's features
// in two columns below, in the order the window lists them.
DialogTemplate PortDescDlg()
{
    // The dialog starts without controls and each push_back adds to the end. By the Win32 rules
    // Tab moves through the controls in this order, so moving a line changes the tabbing too.
    DialogTemplate dialog{"PortDescDlg", "Portrait Description", 20, 20, 262, 176, platform::DS_SYSMENU, {}};
    AddField(dialog, "Name:", 1510, 4, 70, 8, 130);
    AddField(dialog, "Portrait Title:", 1511, 4, 70, 26, 130);
    AddField(dialog, "Portrait Date:", 1525, 4, 70, 44, 84);
    // The frame spans x 4 to 258 and y 64 to 146; the last row of features, at 124, ends at 136
    // within it.
    dialog.controls.push_back({ControlKind::GroupBox, -1, "Features", 4, 64, 254, 82, 0});
    AddField(dialog, "Age:", 1517, 8, 52, 76, 78);
    AddField(dialog, "Race:", 1518, 8, 52, 92, 78);
    AddField(dialog, "Sex:", 1519, 8, 52, 108, 78);
    AddField(dialog, "Height:", 1520, 8, 52, 124, 78);
    // The left column ends at 52 + 78 = 130, so the right one starts at 134 and ends at 254,
    // inside the frame.
    AddField(dialog, "Weight:", 1521, 134, 174, 76, 80);
    AddField(dialog, "Hair:", 1522, 134, 174, 92, 80);
    AddField(dialog, "Eyes:", 1523, 134, 174, 108, 80);
    AddField(dialog, "Born:", 1524, 134, 174, 124, 80);
    dialog.controls.push_back(Button(ControlKind::DefPushButton, 1, "OK", 80, 154));
    dialog.controls.push_back(Button(ControlKind::PushButton, 2, "Cancel", 142, 154));
    return dialog;
}

// The edit box has room for the window's narrative box beside its frame
// and scroll bar: it wraps its lines where that box would. Under it, 1527
// tells how many characters the narrative still takes.
DialogTemplate NoteDlg(const char* name, const char* caption, int editId)
{
    // The count line has the id 1527 in each narrative dialog, while the edit's id comes from the
    // caller and must differ from it. The count starts empty and is to be filled while the dialog
    // is open.
    return {name,
            caption,
            20,
            20,
            160,
            196,
            platform::DS_SYSMENU,
            {
                {ControlKind::Edit, editId, "", 4, 4, 152, 150,
                 platform::ES_MULTILINE | platform::ES_WANTRETURN | platform::WS_BORDER | platform::WS_VSCROLL |
                     platform::WS_TABSTOP},
                {ControlKind::LeftText, 1527, "", 4, 158, 152, 8, 0},
                Button(ControlKind::PushButton, 1, "OK", 32, 174),
                Button(ControlKind::PushButton, 2, "Cancel", 88, 174),
            }};
}

// The list of the records and the boxes that say what to change.
DialogTemplate ChangeDlg(const char* name, const char* caption, const char* label, int listId)
{
    // The check boxes take the three ids after the list's: with listId 1010 Photo is 1011,
    // Features 1012 and Narrative 1013. These must stay free within the dialog, and code reading
    // the boxes depends on this order.
    return {name,
            caption,
            20,
            20,
            254,
            132,
            platform::DS_SYSMENU,
            {
                Label(ControlKind::CentredText, label, 4, 4, 150),
                {ControlKind::ListBox, listId, "", 4, 14, 150, 110, kList},
                {ControlKind::GroupBox, -1, "Check Box To Change ", 160, 10, 90, 62, 0},
                Check(listId + 1, "Photo", 170, 24),
                Check(listId + 2, "Features", 170, 38),
                Check(listId + 3, "Narrative", 170, 52),
                Button(ControlKind::DefPushButton, 1, "OK", 185, 86),
                Button(ControlKind::PushButton, 2, "Cancel", 185, 106),
            }};
}

// The list from which a record is picked to be shown or deleted.
DialogTemplate SelectionDlg(const char* name, const char* caption, const char* label, int listId)
{
    // OK is the default button, so Enter accepts the selected record. The buttons leave 40 units
    // on either side of the 180.
    return {name,
            caption,
            20,
            20,
            180,
            150,
            platform::DS_SYSMENU,
            {
                Label(ControlKind::CentredText, label, 4, 4, 172),
                {ControlKind::ListBox, listId, "", 4, 14, 172, 110, kList},
                Button(ControlKind::DefPushButton, 1, "OK", 40, 130),
                Button(ControlKind::PushButton, 2, "Cancel", 100, 130),
            }};
}

// Has only a title and a date, since a print has no features of its own to describe.
DialogTemplate PrntDescDlg()
{
    DialogTemplate dialog{"PrntDescDlg", "Print Description", 20, 20, 190, 70, platform::DS_SYSMENU, {}};
    AddField(dialog, "Print Title:", 1005, 4, 56, 8, 130);
    AddField(dialog, "Print Date:", 1006, 4, 56, 26, 84);
    dialog.controls.push_back(Button(ControlKind::DefPushButton, 1, "OK", 44, 48));
    dialog.controls.push_back(Button(ControlKind::PushButton, 2, "Cancel", 106, 48));
    return dialog;
}

// The contact's address on the left, its features and the photo's date on
// the right.
DialogTemplate ContactInfo()
{
    // Id 1511 holds the relationship here but the portrait's title in PortDescDlg; 1510 is the
    // name in both. Code shared by the two must not take 1511 for one meaning.
    DialogTemplate dialog{"ContactInfo", "Contact Information", 20, 20, 300, 178, platform::DS_SYSMENU, {}};
    AddField(dialog, "Relationship:", 1511, 4, 56, 8, 100);
    AddField(dialog, "Name:", 1510, 4, 56, 24, 100);
    dialog.controls.push_back({ControlKind::GroupBox, -1, "Address", 4, 42, 162, 84, 0});
    AddField(dialog, "Street:", 1512, 8, 40, 54, 122);
    AddField(dialog, "City:", 1513, 8, 40, 70, 122);
    AddField(dialog, "State:", 1514, 8, 40, 86, 60);
    // ZIP shares the row with the state, whose edit ends at 100; its label is just 118 - 102 - 4 =
    // 12 wide.
    AddField(dialog, "ZIP:", 1515, 102, 118, 86, 44);
    AddField(dialog, "Phone:", 1516, 8, 40, 106, 90);
    dialog.controls.push_back({ControlKind::GroupBox, -1, "Features", 172, 4, 124, 148, 0});
    // The table order is the order down the column, not that of the ids: Born, 1524, comes first.
    const struct {
        const char* label;
        int id;
    } features[] = {{"Born:", 1524},   {"Age:", 1517},  {"Race:", 1518}, {"Sex:", 1519},
                    {"Height:", 1520}, {"Weight:", 1521}, {"Hair:", 1522}, {"Eyes:", 1523}};
    int y = 16;
    for (const auto& feature : features) {
        AddField(dialog, feature.label, feature.id, 176, 216, y, 74);
        y += 15;
    }
    // After eight rows of 15, y is 16 + 120 = 136, so the date sits at 138 and ends at 150, just
    // inside the frame's 152. Another feature row would push it out unless the frame grows. Its
    // longer label moves the edit to 230, but it still ends at 290 like those above.
    AddField(dialog, "Portrait Date:", 1525, 176, 230, y + 2, 60);
    dialog.controls.push_back(Button(ControlKind::DefPushButton, 1, "OK", 48, 158));
    dialog.controls.push_back(Button(ControlKind::PushButton, 2, "Cancel", 110, 158));
    return dialog;
}

}  // namespace

// Portraits, prints and contacts get four templates each: a selection, a description, a narrative
// and a change dialog, built by shared functions where only names and ids differ.
void RegisterPictureDialogs()
{
    platform::RegisterDialogTemplate(PortDescDlg());
    platform::RegisterDialogTemplate(NoteDlg("PortNoteDlg", "Portrait Narrative", 1526));
    platform::RegisterDialogTemplate(
        ChangeDlg("PortChangeDlg", "Portrait Modification Selection", "Select Portrait", 1010));
    platform::RegisterDialogTemplate(SelectionDlg("AlbumDlg", "Portrait Album", "Select Desired Portrait", 1009));

    // List id 1000 serves this dialog, PrntChangeDlg and ContactDlg, so the id alone does not tell
    // which of them a list belongs to.
    platform::RegisterDialogTemplate(SelectionDlg("PrintDlg", "Finger Prints", "Select Desired Print", 1000));
    platform::RegisterDialogTemplate(PrntDescDlg());
    platform::RegisterDialogTemplate(NoteDlg("PrntNoteDlg", "Print Narrative", 1004));
    platform::RegisterDialogTemplate(ChangeDlg("PrntChangeDlg", "Print Modification Selection", "Select Print", 1000));

    platform::RegisterDialogTemplate(SelectionDlg("ContactDlg", "Contacts", "Select Contact", 1000));
    platform::RegisterDialogTemplate(ContactInfo());
    platform::RegisterDialogTemplate(NoteDlg("CntcNoteDlg", "Contact Narrative", 1526));
    platform::RegisterDialogTemplate(
        ChangeDlg("CntcChangeDlg", "Contact Modification Selection", "Select Contact", 1010));
}
