// Dialog templates of the immunization, medical test and growth tables and
// of the allergies, identifying marks and history texts.
#include "resources/MedicalDialogs.h"

#include "platform/Resources.h"
#include "platform/Window.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// The styles of a one-line entry. The picture dialogs have their own constant of this name, which
// adds ES_AUTOHSCROLL; both sit in unnamed namespaces, so a change here leaves the other dialogs
// as they are.
constexpr unsigned kFieldEdit = platform::WS_BORDER | platform::WS_TABSTOP;
// ES_WANTRETURN lets the Enter key start a new line in the text; without it Enter would go to the
// dialog's default button instead.
constexpr unsigned kTextEdit =
    platform::ES_MULTILINE | platform::ES_WANTRETURN | platform::WS_BORDER | platform::WS_TABSTOP;

// Labels take the id -1 because no code needs to address them, and no style bits, so the Tab key
// passes them by. The kind sets the alignment of the text within cx.
ControlTemplate Label(ControlKind kind, const char* text, int x, int y, int cx, int cy)
{
    return {kind, -1, text, x, y, cx, cy, 0};
}

// The edit starts empty; its id is what tells it apart from the dialog's other fields, so it must
// be unique within one dialog, though not across dialogs.
ControlTemplate FieldEdit(int id, int x, int y, int cx, int cy)
{
    return {ControlKind::Edit, id, "", x, y, cx, cy, kFieldEdit};
}

// The kind decides whether Enter presses the button: DefPushButton makes it the default,
// PushButton does not. The dialogs here give OK the id 1 and Cancel or Quit the id 2, the standard
// IDOK and IDCANCEL.
ControlTemplate Button(ControlKind kind, int id, const char* text, int x, int y, int cx, int cy)
{
    return {kind, id, text, x, y, cx, cy, platform::WS_TABSTOP};
}

// One multiline edit from the left edge at y 4, with OK and Cancel on one row beneath. Nothing
// checks the numbers, so the caller must keep buttonY at or below 4 + editCy and buttonY + 14
// within cy. For AllergyDlg the edit ends at 4 + 48 = 52, the buttons run from 58 to 72, and the
// dialog is 76 high.
DialogTemplate TextDialog(const char* name, const char* caption, int x, int y, int cx, int cy,
                          int editId, int editCx, int editCy, int okX, int cancelX, int buttonY)
{
    return {name,
            caption,
            x,
            y,
            cx,
            cy,
            platform::DS_SYSMENU,
            {
                {ControlKind::Edit, editId, "", 0, 4, editCx, editCy, kTextEdit},
                Button(ControlKind::PushButton, 1, "OK", okX, buttonY, 29, 14),
                Button(ControlKind::PushButton, 2, "Cancel", cancelX, buttonY, 29, 14),
            }};
}

}  // namespace

// Each template is filled by position: name, caption, x, y, cx, cy, style, controls. Swapping two
// of the numbers still compiles and only shows as a misplaced dialog.
void RegisterMedicalDialogs()
{
    using enum ControlKind;

    // The five edits touch, each starting where the one before ends: 1 + 61 = 62, 62 + 61 = 123,
    // 123 + 70 = 193, 193 + 52 = 245. Widening one means moving all to its right, and the last
    // ends at 306 of 310. The ids do not follow the columns: the date, third in the row, is 2005.
    platform::RegisterDialogTemplate({"ImmunizeDlg",
                                      "Immunization Record",
                                      3,
                                      148,
                                      310,
                                      52,
                                      0,
                                      {
                                          Label(CentredText, "Vaccine", 18, 3, 26, 8),
                                          FieldEdit(2001, 1, 14, 61, 12),
                                          Label(CentredText, "Type", 83, 4, 18, 8),
                                          FieldEdit(2002, 62, 14, 61, 12),
                                          Label(CentredText, "Date Applied", 135, 4, 43, 8),
                                          FieldEdit(2005, 123, 14, 70, 12),
                                          Label(CentredText, "Reaction", 202, 4, 36, 8),
                                          FieldEdit(2003, 193, 14, 52, 12),
                                          Label(CentredText, "Doctor", 266, 3, 23, 8),
                                          FieldEdit(2004, 245, 14, 61, 12),
                                          Button(PushButton, 1, "OK", 94, 35, 28, 13),
                                          Button(PushButton, 2, "Quit", 183, 35, 28, 14),
                                      }});

    // LBS_NOTIFY makes the list report selections and double clicks to the dialog. OK is the
    // default button here, unlike in the other dialogs of this function, so Enter accepts the
    // selected line.
    platform::RegisterDialogTemplate(
        {"MedicalDlg",
         "Medical Data",
         5,
         18,
         302,
         164,
         platform::DS_SYSMENU,
         {
             {ListBox, 2000, "", 3, 16, 296, 126,
              platform::WS_BORDER | platform::WS_VSCROLL | platform::LBS_NOTIFY | platform::WS_TABSTOP},
             Button(DefPushButton, 1, "OK", 105, 147, 27, 14),
             Button(PushButton, 2, "Cancel", 170, 147, 27, 14),
             Label(CentredText, "Select One of The Following", 103, 4, 96, 8),
         }});

    // Ids 2003, 2004 and 2005 mean reaction, doctor and date as in ImmunizeDlg, but 2002 is the
    // test here and the type there. The edits stand 5 units apart, such as 5 + 68 + 5 = 78.
    platform::RegisterDialogTemplate({"MedicalTestDlg",
                                      "Medical Tests Record",
                                      5,
                                      146,
                                      301,
                                      54,
                                      0,
                                      {
                                          Label(LeftText, "Test", 30, 4, 17, 8),
                                          FieldEdit(2002, 5, 16, 68, 12),
                                          Label(LeftText, "Date Applied", 91, 4, 43, 8),
                                          FieldEdit(2005, 78, 16, 70, 12),
                                          Label(LeftText, "Reaction", 169, 4, 36, 8),
                                          FieldEdit(2003, 153, 16, 68, 12),
                                          Label(CentredText, "Doctor", 249, 4, 23, 8),
                                          FieldEdit(2004, 226, 16, 68, 12),
                                          Button(PushButton, 1, "OK", 91, 37, 28, 13),
                                          Button(PushButton, 2, "Quit", 180, 37, 28, 14),
                                      }});

    // The date, age, height and weight carry the same ids as these fields in PortDescDlg and
    // ContactInfo, not the 2000 range of the other medical dialogs.
    platform::RegisterDialogTemplate({"GrowthDlg",
                                      "Growth Record",
                                      5,
                                      142,
                                      302,
                                      58,
                                      0,
                                      {
                                          Label(CentredText, "Date", 30, 5, 18, 8),
                                          FieldEdit(1525, 3, 17, 73, 12),
                                          Label(CentredText, "Age", 105, 5, 17, 8),
                                          FieldEdit(1517, 77, 17, 73, 12),
                                          Label(CentredText, "Height", 174, 5, 27, 8),
                                          FieldEdit(1520, 151, 17, 73, 12),
                                          Label(CentredText, "Weight", 249, 5, 25, 8),
                                          FieldEdit(1521, 225, 17, 73, 12),
                                          Button(PushButton, 1, "OK", 92, 39, 28, 13),
                                          Button(PushButton, 2, "Quit", 181, 39, 28, 14),
                                      }});

    // This dialog and MarksDlg have one size and one y. This one spans x 5 to 145 and the other
    // starts at 160, so they can stand side by side.
    platform::RegisterDialogTemplate(
        TextDialog("AllergyDlg", "Allergy Update", 5, 108, 140, 76, 2006, 140, 48, 26, 92, 58));
    platform::RegisterDialogTemplate(TextDialog("MarksDlg", "Identifying Marks Update", 160, 108,
                                                140, 76, 2007, 140, 48, 26, 92, 58));
    // The wide variant: the edit ends at 4 + 107 = 111, above the buttons at 120, which end at 134
    // of 137.
    platform::RegisterDialogTemplate(TextDialog("HistoryDlg", "History Update", 5, 74, 305, 137,
                                                2008, 305, 107, 109, 175, 120));
}
