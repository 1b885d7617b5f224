/*
 * Supplies what makes a picture record a contact. ContactKind holds the field tables, dialog
 * templates, texts and functions, and the classes below pass it to their shared bases. Globals
 * point to the contact window and to its update dialogs; the kind's functions set the dialog ones,
 * and each destructor clears its own. The frame's commands hand the frame and the kind to the
 * pictures functions. The kind asks for no picture at setup or activation, so one appears after a
 * call such as ShowStore.
 */
#include "pictures/ContactWindow.h"

#include "pictures/PictureCommands.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

#define FIELD(name) NURVEL_FIELD(Contact, name)

// The rows are painted in this order from y 110. The text area ends at 380, so the eight rows stay
// inside it while the line step is at most 33.
constexpr DescriptionRow Description[] = {
    {"Age:", FIELD(Age)},       {"Race:", FIELD(Race)},     {"Sex:", FIELD(Gender)},
    {"Height:", FIELD(Height)}, {"Weight:", FIELD(Weight)}, {"Hair:", FIELD(Hair)},
    {"Eyes:", FIELD(Eyes)},     {"Born:", FIELD(BirthDate)},
};

constexpr RecordText ListLine[] = {FIELD(Relationship)};

// Pairs control ids of the ContactInfo template with Contact fields; an id changed in one must
// change in the other. Narrative has its own dialog and binding, 1526, and File is not bound here.
constexpr FieldBinding DescriptionFields[] = {
    NURVEL_BIND(1511, Contact, Relationship), NURVEL_BIND(1510, Contact, Name),
    NURVEL_BIND(1512, Contact, Street),       NURVEL_BIND(1513, Contact, City),
    NURVEL_BIND(1514, Contact, St),           NURVEL_BIND(1515, Contact, Zip),
    NURVEL_BIND(1516, Contact, Phone),        NURVEL_BIND(1524, Contact, BirthDate),
    NURVEL_BIND(1517, Contact, Age),          NURVEL_BIND(1518, Contact, Race),
    NURVEL_BIND(1519, Contact, Gender),       NURVEL_BIND(1520, Contact, Height),
    NURVEL_BIND(1521, Contact, Weight),       NURVEL_BIND(1522, Contact, Hair),
    NURVEL_BIND(1523, Contact, Eyes),         NURVEL_BIND(1525, Contact, Date),
};

}  // namespace

// A contact's photo is optional: "NONE" stands for none, chosen by a
// question when the contact is added.
const PictureKind ContactKind = {
    .title = "Contact",
    .className = "TContactWindow",
    .icon = "PortraitIcon",
    .menu = "ContactMenu",
    .headedByChild = false,
    .name = FIELD(Name),
    .heading = FIELD(Relationship),
    .date = FIELD(Date),
    .file = FIELD(File),
    .narrative = FIELD(Narrative),
    .description = Description,
    .setupFont = nullptr,
    .loadsAtSetup = false,
    .reloadsOnActivation = false,
    .narrativeFirstInExamples = false,
    .noPhotoText = "No Photo Available",

    .count = &NumContact,
    .selection = &SelContact,
    .makeEmpty = &TContactWindow::MakeEmptyContact,
    .remove = &TContactWindow::DeleteContact,
    .record = RecordAt<Contacts>,
    .listLine = ListLine,

    .descriptionTemplate = "ContactInfo",
    .descriptionFields = DescriptionFields,
    .descriptionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        // The dialog is entered in its global as it is made, and the same pointer goes back to the
        // caller.
        return PUpCntcDlg = new TUpContactDlg(parent, name);
    },
    .narrativeTemplate = "CntcNoteDlg",
    .narrativeEdit = NURVEL_BIND(1526, Contact, Narrative),
    .narrativeDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return PUpCntcNarrDlg = new TUpCntcNarrDlg(parent, name);
    },
    .changeTemplate = "CntcChangeDlg",
    .changeControls = {1010, 1011, 1012, 1013},
    .changeDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return PCntcModSelDlg = new TCntcModSelDlg(parent, name);
    },
    .selectionTemplate = "ContactDlg",
    .selectionList = 1000,
    .selectionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        // Unlike the three dialogs above, this one is entered in no global here; the caller gets
        // the sole pointer this function hands out.
        return new TContactDlg(parent, name);
    },

    .open = OpenStyle::ListThenWindow,
    .add = AddStyle::PhotoQuestion,
    .reopenAfterDelete = false,
    .photoCaption = "Select Contact Photo",
    .photoQuestion = "Does Photo Exist for Contact",
    .photoQuestionCaption = "Contact Photo",
    .noneText = "Use 'Updates' To Add Contact",
    .noneCaption = "No Contacts Found",
    .deleteText = "Delete This Contact?",

    .init = &TKidFrame::InitCntcWindow,
    .window = []() -> TBmpTxtWindow* { return PCntcWin; },
    .close = [] { CloseRegistered(PCntcWin); },
};

#undef FIELD

TContactWindow::TContactWindow(TKidFrame* parent) : TBmpTxtWindow(parent, ContactKind) {}

// Clears the global that the kind's window function returns, so that function does not hand out a
// destroyed window.
TContactWindow::~TContactWindow() { PCntcWin = nullptr; }

// The :: calls the free function of the same name; without it the method would call itself without
// end.
int TContactWindow::MakeEmptyContact() { return ::MakeEmptyContact(); }

void TContactWindow::DeleteContact() { ::DeleteContact(); }

TContactDlg::TContactDlg(platform::Window* parent, const char* name) : TPictureSelDlg(parent, name, ContactKind)
{
}

TUpContactDlg::TUpContactDlg(platform::Window* parent, const char* name)
    : TRecordFieldsDlg(parent, name, ContactKind)
{
}

// Relies on one such dialog at a time: destroying an older one would also clear the pointer to a
// newer.
TUpContactDlg::~TUpContactDlg() { PUpCntcDlg = nullptr; }

TUpCntcNarrDlg::TUpCntcNarrDlg(platform::Window* parent, const char* name)
    : TNarrativeDlg(parent, name, ContactKind)
{
}

TUpCntcNarrDlg::~TUpCntcNarrDlg() { PUpCntcNarrDlg = nullptr; }

TCntcModSelDlg::TCntcModSelDlg(platform::Window* parent, const char* name)
    : TModSelDlg(parent, name, ContactKind)
{
}

TCntcModSelDlg::~TCntcModSelDlg() { PCntcModSelDlg = nullptr; }

void TKidFrame::InitCntcWindow() { MakeChildWindow(this, PCntcWin); }

void TKidFrame::ShowSelectedContact() { pictures::ShowSelected(*this, ContactKind); }

// This command and the three below differ only in the function called; what is special to
// contacts, such as the photo question, stands in ContactKind.
void TKidFrame::CMContactWin() { pictures::Open(*this, ContactKind); }

void TKidFrame::CMAddContact() { pictures::Add(*this, ContactKind); }

void TKidFrame::CMModContact() { pictures::Change(*this, ContactKind); }

void TKidFrame::CMDelContact() { pictures::Delete(*this, ContactKind); }
