// The frame's portrait commands: show, add, change and delete a portrait,
// and the album.
#include "pictures/PhotoPath.h"
#include "pictures/PortraitDialogs.h"
#include "pictures/PortraitWindow.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <optional>
#include <string>

namespace {

constexpr char kPhotoSpec[] = "*.bmp";
constexpr char kPhotoCaption[] = "Select Kid Photo File";

// True means the user has been told and the command must stop. The commands call it before they
// index Portraits or open a list.
bool NoPortraits(TKidFrame* frame)
{
    if (NumPortrait > 0)
        return false;
    platform::MessageBox(frame, "Use 'Updates' To Add Portrait", "No Portraits Found", platform::MB_OK);
    return true;
}

// The path to store for a photo the user picks; nothing when the dialog was
// cancelled or the path cannot be kept (the user has been told).
std::optional<std::string> ChoosePhoto(TKidFrame* frame)
{
    std::string chosen;
    if (platform::RunFileDialog(frame, platform::FileDialogKind::Open, kPhotoSpec, kPhotoCaption, chosen) !=
        platform::IDOK)
        return std::nullopt;
    // Nothing comes back for a photo outside the record file's folder as well as for a path of
    // more than 49 characters; both end in the message below.
    auto stored = StoredPhotoPath(chosen, std::string(FieldText(FileName)));
    if (!stored) {
        // The message belongs to the portrait window when one is open, otherwise to the frame. The
        // cast gives both arms of the conditional one pointer type.
        const platform::Window* owner = PPortWin ? static_cast<const platform::Window*>(PPortWin) : frame;
        platform::MessageBox(owner, PhotoPathTooLongText, PhotoPathTooLongCaption, platform::MB_OK);
    }
    return stored;
}

void Repaint()
{
    if (PPortWin)
        PPortWin->Invalidate(true);
}

}  // namespace

void TKidFrame::InitPortWindow()
{
    // There is one portrait window at a time: an open one is kept with its state, so calling this
    // again is harmless.
    if (PPortWin)
        return;
    PPortWin = new TPortraitWindow(this);
    if (!PPortWin->Create())
        delete PPortWin;  // its destructor clears PPortWin
}

// A window made here has just loaded the selected portrait in its set-up:
// loading it again would show a failure twice.
void TKidFrame::ShowSelectedPortrait()
{
    // Must be read before InitPortWindow, which sets PPortWin and so hides whether the window is
    // new.
    const bool wasOpen = PPortWin != nullptr;
    InitPortWindow();
    if (!PPortWin)
        return;
    // The range check comes before Portraits is indexed: with a selection of -1 the window opens
    // with its picture cleared.
    if (SelPortrait >= 0 && SelPortrait < NumPortrait) {
        if (wasOpen)
            PPortWin->LoadBitmapFile(std::string(FieldText(Portraits[SelPortrait]->File)));
    } else {
        PPortWin->ClearPicture();
    }
    PPortWin->ShowMaximized();
}

void TKidFrame::CMPortraitWin()
{
    if (NoPortraits(this))
        return;
    // The newest portrait is the last in the table: with 3 portraits the selection becomes 2.
    SelPortrait = static_cast<std::int16_t>(NumPortrait - 1);
    ShowSelectedPortrait();
}

void TKidFrame::CMAddPortrait()
{
    InitPortWindow();
    if (PPortWin)
        PPortWin->ShowMaximized();
    // The photo comes before the record, so a cancelled file dialog leaves the table as it was.
    const std::optional<std::string> photo = ChoosePhoto(this);
    if (!photo || !MakeEmptyPortrait())
        return;
    // Writes through SelPortrait, and so relies on MakeEmptyPortrait having selected the new
    // record.
    SetField(Portraits[SelPortrait]->File, *photo);
    ShowSelectedPortrait();
    // The results of both dialogs are ignored here: the new portrait stays even when they are
    // cancelled, and it is written once, after the second.
    PUpPortDlg = new TUpPortraitDlg(this, "PortDescDlg");
    platform::ExecDialog(PUpPortDlg);
    PUpNarrDlg = new TUpPortNarrDlg(this, "PortNoteDlg");
    platform::ExecDialog(PUpNarrDlg);
    Repaint();
    WriteNurvel();
}

void TKidFrame::CMModPortrait()
{
    if (NoPortraits(this))
        return;
    PPortModSelDlg = new TPortModSelDlg(this, "PortChangeDlg");
    if (platform::ExecDialog(PPortModSelDlg) != platform::IDOK)
        return;
    ShowSelectedPortrait();
    if (ModPhoto) {
        // Cancelling the file dialog keeps the old photo, and the other changes asked for still
        // follow.
        if (const std::optional<std::string> photo = ChoosePhoto(this)) {
            SetField(Portraits[SelPortrait]->File, *photo);
            if (PPortWin)
                PPortWin->LoadBitmapFile(*photo);
            Repaint();
            WriteNurvel();
        }
    }
    if (ModFeature) {
        PUpPortDlg = new TUpPortraitDlg(this, "PortDescDlg");
        if (platform::ExecDialog(PUpPortDlg) == platform::IDOK) {
            // 1 turns the window to the description and 0, below, to the narrative, so the text
            // just edited is the one in view.
            if (PPortWin)
                PPortWin->ShowFeatures = 1;
            Repaint();
            WriteNurvel();
        }
    }
    if (ModNarrative) {
        PUpNarrDlg = new TUpPortNarrDlg(this, "PortNoteDlg");
        if (platform::ExecDialog(PUpNarrDlg) == platform::IDOK) {
            if (PPortWin)
                PPortWin->ShowFeatures = 0;
            Repaint();
            WriteNurvel();
        }
    }
}

void TKidFrame::CMDelPortrait()
{
    if (NoPortraits(this) || !RunAlbum())
        return;
    ShowSelectedPortrait();
    if (platform::MessageBox(PPortWin, "Delete This Portrait?", "Confirm Delete", platform::MB_OKCANCEL) !=
        platform::IDOK)
        return;
    // The window is closed before its record goes. ShowSelectedPortrait then makes a new one,
    // which loads the newest remaining portrait in its set-up.
    CloseRegistered(PPortWin);
    DeletePortrait();
    if (NumPortrait > 0) {
        SelPortrait = static_cast<std::int16_t>(NumPortrait - 1);
        ShowSelectedPortrait();
    } else {
        // -1 fails the range checks on the selection, so no code guarded by them indexes the empty
        // table.
        SelPortrait = -1;
    }
    WriteNurvel();
}

bool TKidFrame::RunAlbum()
{
    return platform::ExecDialog(new TAlbumDlg(this, "AlbumDlg")) == platform::IDOK;
}
