#include "pictures/PictureCommands.h"

#include "pictures/BmpTxtWindow.h"
#include "pictures/PhotoPath.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "shell/KidFrame.h"
#include "store/Store.h"
#include "store/Text.h"

#include <optional>
#include <string>
#include <utility>

namespace pictures {

namespace {

// Bitmaps first, as ever, then the photos of phones and screenshots.
constexpr char kPhotoSpec[] = "*.bmp;;Photos (*.jpg *.jpeg *.png)";
constexpr char kNoPhoto[] = "NONE";

const platform::Window* WindowOrFrame(TKidFrame& frame, const PictureKind& kind)
{
    if (const TBmpTxtWindow* window = kind.window())
        return window;
    return &frame;
}

bool NoRecords(TKidFrame& frame, const PictureKind& kind, const platform::Window* owner)
{
    if (*kind.count > 0)
        return false;
    platform::MessageBox(owner ? owner : &frame, kind.noneText, kind.noneCaption, platform::MB_OK);
    return true;
}

bool RunDialog(TKidFrame& frame, DialogFactory factory, const char* templateName)
{
    return platform::ExecDialog(factory(&frame, templateName)) == platform::IDOK;
}

// The path to store for a photo the user picks, copied beside the record file
// when it lies elsewhere; nothing when the dialog was cancelled or the photo
// cannot be kept (the user has been told).
std::optional<std::string> ChoosePhoto(TKidFrame& frame, const PictureKind& kind)
{
    std::string chosen;
    if (platform::RunFileDialog(&frame, platform::FileDialogKind::Open, kPhotoSpec, kind.photoCaption, chosen) !=
        platform::IDOK)
        return std::nullopt;
    TakenPhoto taken = TakePhoto(chosen, std::string(FieldText(FileName)));
    if (!taken.stored)
        platform::MessageBox(WindowOrFrame(frame, kind), taken.text, taken.caption, platform::MB_OK);
    return std::move(taken.stored);
}

void SetFile(const PictureKind& kind, std::string_view file)
{
    if (char* record = SelectedRecord(kind))
        StoreText(record, kind.file, file);
}

void Repaint(const PictureKind& kind)
{
    if (TBmpTxtWindow* window = kind.window())
        window->Invalidate(true);
}

void ShowView(const PictureKind& kind, int showFeatures)
{
    TBmpTxtWindow* window = kind.window();
    if (window && !kind.description.empty())
        window->ShowFeatures = showFeatures;
}

void SelectLast(const PictureKind& kind)
{
    *kind.selection = static_cast<std::int16_t>(*kind.count - 1);
}

// A new record's picture: chosen first, and without one nothing is made.
bool StartWithPhoto(TKidFrame& frame, const PictureKind& kind)
{
    const std::optional<std::string> photo = ChoosePhoto(frame, kind);
    if (!photo || !kind.makeEmpty())
        return false;
    SetFile(kind, *photo);
    return true;
}

// A new record first, then its photo when the user says there is one.
bool StartAndAskForPhoto(TKidFrame& frame, const PictureKind& kind)
{
    if (!kind.makeEmpty())
        return false;
    if (platform::MessageBox(&frame, kind.photoQuestion, kind.photoQuestionCaption, platform::MB_YESNO) ==
        platform::IDYES) {
        if (const std::optional<std::string> photo = ChoosePhoto(frame, kind)) {
            SetFile(kind, *photo);
        } else {
            SetFile(kind, kNoPhoto);
            if (TBmpTxtWindow* window = kind.window())
                window->ClearPicture();
        }
    }
    return true;
}

// The question names the record, so that it is not taken on trust from a
// picture the user may not see.
std::string DeleteQuestion(const PictureKind& kind)
{
    std::string question = kind.deleteText;
    const char* record = SelectedRecord(kind);
    if (!record)
        return question;
    std::string said;
    for (const std::string_view part : {TextOf(record, kind.heading), TextOf(record, kind.date)}) {
        if (part.empty())
            continue;
        said += said.empty() ? "" : ", ";
        said += part;
    }
    return said.empty() ? question : question + "\n\n" + said;
}

}  // namespace

// A window shows the selected record's picture by itself when it is made
// (loadsAtSetup) or activated (reloadsOnActivation): loading it here as well
// would report a failing file twice.
void ShowSelected(TKidFrame& frame, const PictureKind& kind)
{
    const TBmpTxtWindow* before = kind.window();
    const bool wasActive = before && frame.ActiveChild() == before;
    (frame.*kind.init)();
    TBmpTxtWindow* window = kind.window();
    if (!window)
        return;
    const bool showsItself = kind.reloadsOnActivation ? !wasActive : !before && kind.loadsAtSetup;
    if (!showsItself)
        window->ShowSelectedPicture();
    window->Invalidate(true);
    window->ShowMaximized();
}

void Open(TKidFrame& frame, const PictureKind& kind)
{
    switch (kind.open) {
    case OpenStyle::Newest:
        if (NoRecords(frame, kind, &frame))
            return;
        SelectLast(kind);
        ShowSelected(frame, kind);
        return;
    case OpenStyle::WindowThenList:
        ShowSelected(frame, kind);
        if (NoRecords(frame, kind, kind.window()))
            return;
        break;
    case OpenStyle::ListThenWindow:
        if (NoRecords(frame, kind, &frame))
            return;
        break;
    }
    if (RunDialog(frame, kind.selectionDialog, kind.selectionTemplate))
        ShowSelected(frame, kind);
}

void Add(TKidFrame& frame, const PictureKind& kind)
{
    (frame.*kind.init)();
    if (TBmpTxtWindow* window = kind.window())
        window->ShowMaximized();
    const bool started =
        kind.add == AddStyle::PhotoFirst ? StartWithPhoto(frame, kind) : StartAndAskForPhoto(frame, kind);
    if (!started)
        return;
    ShowSelected(frame, kind);
    const bool described = RunDialog(frame, kind.descriptionDialog, kind.descriptionTemplate);
    if (!described && kind.add == AddStyle::PhotoQuestion) {
        kind.remove();
        kind.close();
        SelectLast(kind);
        return;
    }
    RunDialog(frame, kind.narrativeDialog, kind.narrativeTemplate);
    Repaint(kind);
    frame.WriteNurvel();
    // The work goes on at the new record, not at the button pressed last.
    if (TBmpTxtWindow* window = kind.window())
        window->Focus();
}

// Photo, description and narrative in this order, each as the modification
// dialog asked; each accepted change is written at once.
void Change(TKidFrame& frame, const PictureKind& kind)
{
    if (NoRecords(frame, kind, &frame) || !RunDialog(frame, kind.changeDialog, kind.changeTemplate))
        return;
    ShowSelected(frame, kind);
    if (ModPhoto) {
        if (const std::optional<std::string> photo = ChoosePhoto(frame, kind)) {
            SetFile(kind, *photo);
            if (TBmpTxtWindow* window = kind.window())
                window->LoadBitmapFile(*photo);
            Repaint(kind);
            frame.WriteNurvel();
        }
    }
    if (ModFeature && RunDialog(frame, kind.descriptionDialog, kind.descriptionTemplate)) {
        ShowView(kind, 1);
        Repaint(kind);
        frame.WriteNurvel();
    }
    if (ModNarrative && RunDialog(frame, kind.narrativeDialog, kind.narrativeTemplate)) {
        ShowView(kind, 0);
        Repaint(kind);
        frame.WriteNurvel();
    }
}

void Delete(TKidFrame& frame, const PictureKind& kind)
{
    if (NoRecords(frame, kind, &frame) || !RunDialog(frame, kind.selectionDialog, kind.selectionTemplate))
        return;
    ShowSelected(frame, kind);
    if (platform::MessageBox(kind.window(), DeleteQuestion(kind), "Confirm Delete", platform::MB_OKCANCEL) !=
        platform::IDOK)
        return;
    kind.close();
    kind.remove();
    SelectLast(kind);
    if (kind.reopenAfterDelete && *kind.count > 0)
        ShowSelected(frame, kind);
    frame.WriteNurvel();
}

}  // namespace pictures
