/*
 * Describes the portraits as one PictureKind and binds the window, the dialogs and the frame's
 * commands to it. A menu command enters through TKidFrame, which hands PortraitKind to the shared
 * functions in pictures; these come back through its function pointers to make, find and close the
 * window, run the dialogs and change the table. The registry pointers, such as PPortWin, are the
 * shared state: they are set when an object is made and cleared by its destructor.
 */
#include "pictures/PortraitWindow.h"

#include "pictures/PictureCommands.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

#define FIELD(name) NURVEL_FIELD(Portrait, name)

// Each label stands beside the field it names; Name, Title and Date are not here because the kind
// names them separately.
constexpr DescriptionRow Description[] = {
    {"Age:", FIELD(Age)},       {"Race:", FIELD(Race)},     {"Sex:", FIELD(Gender)},
    {"Height:", FIELD(Height)}, {"Weight:", FIELD(Weight)}, {"Hair:", FIELD(Hair)},
    {"Eyes:", FIELD(Eyes)},     {"Born:", FIELD(BirthDate)},
};

// The order counts: ListLine joins the fields as they stand, so date "May 3" and title "Beach"
// read "May 3 - Beach".
constexpr RecordText ListLine[] = {FIELD(Date), FIELD(Title)};

constexpr FieldBinding DescriptionFields[] = {
    NURVEL_BIND(1510, Portrait, Name),   NURVEL_BIND(1511, Portrait, Title),
    NURVEL_BIND(1517, Portrait, Age),    NURVEL_BIND(1518, Portrait, Race),
    NURVEL_BIND(1519, Portrait, Gender), NURVEL_BIND(1520, Portrait, Height),
    NURVEL_BIND(1521, Portrait, Weight), NURVEL_BIND(1522, Portrait, Hair),
    NURVEL_BIND(1523, Portrait, Eyes),   NURVEL_BIND(1524, Portrait, BirthDate),
    NURVEL_BIND(1525, Portrait, Date),
};

}  // namespace

// Designated initializers must follow the order in which PictureKind declares its members, so a
// new member takes the same place here. Count, selection and font are given by address, which lets
// the shared code see their present values.
const PictureKind PortraitKind = {
    .title = "Portrait",
    .className = "TPortraitWindow",
    .icon = "PortraitIcon",
    .menu = "PortMenu",
    .headedByChild = false,
    .name = FIELD(Name),
    .heading = FIELD(Title),
    .date = FIELD(Date),
    .file = FIELD(File),
    .narrative = FIELD(Narrative),
    .description = Description,
    .setupFont = &hKidFixed,
    .loadsAtSetup = true,
    .reloadsOnActivation = false,
    .narrativeFirstInExamples = true,
    .noPhotoText = nullptr,

    .count = &NumPortrait,
    .selection = &SelPortrait,
    .makeEmpty = &TPortraitWindow::MakeEmptyPortrait,
    .remove = &TPortraitWindow::DeletePortrait,
    .record = RecordAt<Portraits>,
    .listLine = ListLine,

    .descriptionTemplate = "PortDescDlg",
    .descriptionFields = DescriptionFields,
    .descriptionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        // Sets the registry pointer and returns the dialog in one step; the dialog's destructor
        // sets it back to nullptr.
        return PUpPortDlg = new TUpPortraitDlg(parent, name);
    },
    .narrativeTemplate = "PortNoteDlg",
    .narrativeEdit = NURVEL_BIND(1526, Portrait, Narrative),
    .narrativeDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return PUpNarrDlg = new TUpPortNarrDlg(parent, name);
    },
    .changeTemplate = "PortChangeDlg",
    .changeControls = {1010, 1011, 1012, 1013},
    .changeDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return PPortModSelDlg = new TPortModSelDlg(parent, name);
    },
    .selectionTemplate = "AlbumDlg",
    .selectionList = 1009,
    .selectionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        // The album has no registry pointer, so the new dialog is simply returned.
        return new TAlbumDlg(parent, name);
    },

    .open = OpenStyle::Newest,
    .add = AddStyle::PhotoFirst,
    .reopenAfterDelete = true,
    .photoCaption = "Select Kid Photo File",
    .photoQuestion = nullptr,
    .photoQuestionCaption = nullptr,
    .noneText = "Use 'Updates' To Add Portrait",
    .noneCaption = "No Portraits Found",
    .deleteText = "Delete This Portrait?",

    .init = &TKidFrame::InitPortWindow,
    .window = []() -> TBmpTxtWindow* { return PPortWin; },
    .close = [] { CloseRegistered(PPortWin); },
};

#undef FIELD

TPortraitWindow::TPortraitWindow(TKidFrame* parent) : TBmpTxtWindow(parent, PortraitKind) {}

// Once this is cleared, the kind's window() gives nullptr and the shared commands see that no
// window is open.
TPortraitWindow::~TPortraitWindow() { PPortWin = nullptr; }

std::vector<platform::ContextItem> TPortraitWindow::ContextMenu() const
{
    return {{CM_PrintIdSheet, "Print Identification Sheet"},
            {CM_SaveIdSheet, "Save Identification Sheet as PDF..."}};
}

// The menu's ids are commands of the frame, so the window passes them on instead of handling them.
void TPortraitWindow::OnContextCommand(int id) { Frame()->OnCommand(id); }

// The leading :: reaches the global function; without it this member would call itself without
// end. The same holds for DeletePortrait below.
int TPortraitWindow::MakeEmptyPortrait() { return ::MakeEmptyPortrait(); }

void TPortraitWindow::DeletePortrait() { ::DeletePortrait(); }

TUpPortraitDlg::TUpPortraitDlg(platform::Window* parent, const char* name)
    : TRecordFieldsDlg(parent, name, PortraitKind)
{
}

TUpPortraitDlg::~TUpPortraitDlg() { PUpPortDlg = nullptr; }

TUpPortNarrDlg::TUpPortNarrDlg(platform::Window* parent, const char* name)
    : TNarrativeDlg(parent, name, PortraitKind)
{
}

TUpPortNarrDlg::~TUpPortNarrDlg() { PUpNarrDlg = nullptr; }

TPortModSelDlg::TPortModSelDlg(platform::Window* parent, const char* name)
    : TModSelDlg(parent, name, PortraitKind)
{
}

TPortModSelDlg::~TPortModSelDlg() { PPortModSelDlg = nullptr; }

TAlbumDlg::TAlbumDlg(platform::Window* parent, const char* name) : TPictureSelDlg(parent, name, PortraitKind) {}

// pictures::ShowSelected calls this through the kind's init, then reads PPortWin through window()
// and stops if it is still null.
void TKidFrame::InitPortWindow() { MakeChildWindow(this, PPortWin); }

void TKidFrame::ShowSelectedPortrait() { pictures::ShowSelected(*this, PortraitKind); }

// With OpenStyle::Newest this selects the last portrait and shows it without a list.
void TKidFrame::CMPortraitWin() { pictures::Open(*this, PortraitKind); }

// With AddStyle::PhotoFirst a cancelled file dialog makes no record, while a cancelled description
// dialog leaves the new one in place.
void TKidFrame::CMAddPortrait() { pictures::Add(*this, PortraitKind); }

void TKidFrame::CMModPortrait() { pictures::Change(*this, PortraitKind); }

// Afterwards the selection is the count less one: 2 with three portraits left, -1 with none, when
// the window also stays closed.
void TKidFrame::CMDelPortrait() { pictures::Delete(*this, PortraitKind); }

bool TKidFrame::RunAlbum() { return platform::ExecDialog(new TAlbumDlg(this, "AlbumDlg")) == platform::IDOK; }
