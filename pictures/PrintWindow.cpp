/*
 * Ties fingerprint cards to the shared picture code. PrintKind is a table of record fields,
 * template names, control ids, texts and callbacks, and the window and dialog classes here do
 * little more than pass it to their base classes. A TKidFrame command hands the table to the
 * matching function in pictures, which needs no knowledge of the Print types. The window and three
 * of the dialogs also have global pointers, which their destructors reset to null.
 */
#include "pictures/PrintWindow.h"

#include "pictures/PictureCommands.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

#define FIELD(name) NURVEL_FIELD(Print, name)

// The fields for a card's line in the lists, date before title.
constexpr RecordText ListLine[] = {FIELD(Date), FIELD(Title)};

// Each control id is paired with the field it edits. An id missing from PrntDescDlg makes GetEdit
// return null, and TRecordFieldsDlg then neither shows nor stores that field.
constexpr FieldBinding DescriptionFields[] = {
    NURVEL_BIND(1005, Print, Title),
    NURVEL_BIND(1006, Print, Date),
};

}  // namespace

// A card has no description view and no name of its own: the window heads
// it with the child's name and always shows its narrative.
const PictureKind PrintKind = {
    .title = "Prints",
    .className = "TPrintWindow",
    .icon = "PrintIcon",
    .menu = "FPrintMenu",
    .headedByChild = true,
    .name = {},
    .heading = FIELD(Title),
    .date = FIELD(Date),
    .file = FIELD(File),
    .narrative = FIELD(Narrative),
    .description = {},
    .setupFont = &hKidFont30,
    .loadsAtSetup = false,
    .reloadsOnActivation = true,
    .narrativeFirstInExamples = false,
    .noPhotoText = nullptr,

    .count = &NumPrint,
    .selection = &SelPrint,
    .makeEmpty = &TPrintWindow::MakeEmptyPrint,
    .remove = &TPrintWindow::DeletePrint,
    .record = RecordAt<Prints>,
    .listLine = ListLine,

    .descriptionTemplate = "PrntDescDlg",
    .descriptionFields = DescriptionFields,
    .descriptionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        // The global pointer is set here and reset by the dialog's destructor, so the two must be
        // changed together.
        return PUpPrntDlg = new TUpPrintDlg(parent, name);
    },
    .narrativeTemplate = "PrntNoteDlg",
    .narrativeEdit = NURVEL_BIND(1004, Print, Narrative),
    .narrativeDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return PUpPrntNarrDlg = new TUpPrntNarrDlg(parent, name);
    },
    .changeTemplate = "PrntChangeDlg",
    .changeControls = {1000, 1001, 1002, 1003},
    .changeDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return PPrntModSelDlg = new TPrntModSelDlg(parent, name);
    },
    .selectionTemplate = "PrintDlg",
    .selectionList = 1000,
    .selectionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        // No global pointer is kept for this dialog, so TPrintDlg has no destructor to reset one.
        return new TPrintDlg(parent, name);
    },

    .open = OpenStyle::WindowThenList,
    .add = AddStyle::PhotoFirst,
    .reopenAfterDelete = false,
    .photoCaption = "Select Print Photo",
    .photoQuestion = nullptr,
    .photoQuestionCaption = nullptr,
    .noneText = "Use 'Updates' To Add Fingerprint",
    .noneCaption = "No Fingerprints Found",
    .deleteText = "Delete This Print?",

    .init = &TKidFrame::InitPrntWindow,
    .window = []() -> TBmpTxtWindow* { return PPrntWin; },
    .close = [] { CloseRegistered(PPrntWin); },
};

#undef FIELD

TPrintWindow::TPrintWindow(TKidFrame* parent) : TBmpTxtWindow(parent, PrintKind) {}

// The table's .window callback returns PPrntWin, which must not go on pointing at a destroyed
// window.
TPrintWindow::~TPrintWindow() { PPrntWin = nullptr; }

// The leading :: selects the free function; without it the call would find this member again and
// recurse without end.
int TPrintWindow::MakeEmptyPrint() { return ::MakeEmptyPrint(); }

// Needs the :: for the same reason as MakeEmptyPrint.
void TPrintWindow::DeletePrint() { ::DeletePrint(); }

TPrintDlg::TPrintDlg(platform::Window* parent, const char* name) : TPictureSelDlg(parent, name, PrintKind) {}

TUpPrintDlg::TUpPrintDlg(platform::Window* parent, const char* name) : TRecordFieldsDlg(parent, name, PrintKind) {}

TUpPrintDlg::~TUpPrintDlg() { PUpPrntDlg = nullptr; }

TUpPrntNarrDlg::TUpPrntNarrDlg(platform::Window* parent, const char* name)
    : TNarrativeDlg(parent, name, PrintKind)
{
}

TUpPrntNarrDlg::~TUpPrntNarrDlg() { PUpPrntNarrDlg = nullptr; }

TPrntModSelDlg::TPrntModSelDlg(platform::Window* parent, const char* name) : TModSelDlg(parent, name, PrintKind)
{
}

TPrntModSelDlg::~TPrntModSelDlg() { PPrntModSelDlg = nullptr; }

// Serves as the table's .init, which lets shared code make this window without naming its type.
void TKidFrame::InitPrntWindow() { MakeChildWindow(this, PPrntWin); }

void TKidFrame::ShowSelectedPrint() { pictures::ShowSelected(*this, PrintKind); }

void TKidFrame::CMPrintWin() { pictures::Open(*this, PrintKind); }

void TKidFrame::CMAddPrint() { pictures::Add(*this, PrintKind); }

void TKidFrame::CMModPrint() { pictures::Change(*this, PrintKind); }

void TKidFrame::CMDelPrint() { pictures::Delete(*this, PrintKind); }
