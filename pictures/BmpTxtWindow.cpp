/*
 * Shows a picture record as a photo in a frame with its description or narrative beside it.
 * SetupWindow makes the controls, ShowSelectedPicture finds the selected record's file, and
 * LoadBitmapFile puts bitmap, palette and size into the members that GeneralPaint copies from.
 * Paint draws the texts over that and shows or hides the controls for the view in ShowFeatures, 1
 * for the description and 0 for the narrative. The buttons therefore just change ShowFeatures and
 * ask for a repaint. Record texts are looked up at each paint, but the picture changes only when
 * it is loaded or cleared.
 */
#include "pictures/BmpTxtWindow.h"

#include "pictures/DibReader.h"
#include "pictures/PhotoPath.h"
#include "platform/MessageBox.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace bmptxt;

namespace {

// Counts only for a kind that has a noPhotoText; for the others it is a file name like any other.
constexpr char kNoPhoto[] = "NONE";

bool IsExampleFile()
{
    return std::strcmp(FileName, "ex16clr.kid") == 0 || std::strcmp(FileName, "ex256clr.kid") == 0;
}

constexpr platform::COLORREF kWhite = platform::RGB(255, 255, 255);
constexpr platform::COLORREF kBlack = platform::RGB(0, 0, 0);

platform::COLORREF EntryColor(const platform::PaletteEntry& entry)
{
    return platform::RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

void DrawPictureFrame(platform::Surface& dc)
{
    dc.Rectangle(FrameLeft, FrameTop, FrameRight, FrameBottom);
}

}  // namespace

// Each axis is handled on its own. A 400 x 200 picture in the 240 x 300 box is copied from (80, 0)
// to (25, 130), 240 wide and 200 high.
PicturePlacement PlacePicture(int pixelWidth, int pixelHeight)
{
    return {
        pixelWidth > BoxWidth ? (pixelWidth - BoxWidth) / 2 : 0,
        pixelHeight > BoxHeight ? (pixelHeight - BoxHeight) / 2 : 0,
        pixelWidth < BoxWidth ? BoxX + (BoxWidth - pixelWidth) / 2 : BoxX,
        pixelHeight < BoxHeight ? BoxY + (BoxHeight - pixelHeight) / 2 : BoxY,
        std::min(pixelWidth, BoxWidth),
        std::min(pixelHeight, BoxHeight),
    };
}

unsigned long ModeForColors(int numColors)
{
    return numColors >= 3 ? platform::SRCCOPY : platform::NOTSRCCOPY;
}

TBmpTxtWindow::TBmpTxtWindow(TKidFrame* parent, const PictureKind& kind)
    : TKidChildWindow(parent, kind.title, kind.menu), m_kind(kind)
{
}

// The narrative's edit control is read-only: narratives change through
// their dialog only.
void TBmpTxtWindow::SetupWindow()
{
    // A kind without description rows gets no buttons; Features and Narrative then stay null,
    // which is why the code that shows them tests them.
    if (!m_kind.description.empty()) {
        Features = CreateButton(FeaturesBtnId, "Features", ButtonX, ButtonY, ButtonWidth, ButtonHeight);
        Narrative = CreateButton(NarrativeBtnId, "Narrative", ButtonX, ButtonY, ButtonWidth, ButtonHeight);
    }
    // Without word wrap the control breaks lines only where the stored
    // narrative does, which is where its dialog wrapped them. A narrative
    // longer than the box scrolls; the scroll bar leaves the lines their
    // width.
    NarrBuff = CreateEdit(NarrBuffId, "", NarrX, NarrY, NarrWidth, NarrHeight, 600,
                          platform::ES_MULTILINE | platform::ES_AUTOHSCROLL | platform::ES_READONLY
                              | platform::WS_VSCROLL);
    if (NarrBuff)
        NarrBuff->SetName("Narrative");
    if (NarrBuff && m_kind.setupFont)
        NarrBuff->SetFont(*m_kind.setupFont, true);
    if (m_kind.loadsAtSetup)
        ShowSelectedPicture();
    // The example record files show off their narratives first.
    ShowFeatures = m_kind.narrativeFirstInExamples && IsExampleFile() ? 0 : 1;
    TKidChildWindow::SetupWindow();
}

void TBmpTxtWindow::WMMDIActivate(bool activated)
{
    TKidChildWindow::WMMDIActivate(activated);
    // LoadBitmapFile keeps the old picture when it fails, so that picture is dropped first. The
    // activated flag is not looked at here, so losing the activation reloads too.
    if (m_kind.reloadsOnActivation)
        ClearPicture();
    if (const auto dc = GetDC())
        Mode = ModeForColors(dc->GetDeviceCaps(platform::NUMCOLORS));
    if (m_kind.reloadsOnActivation)
        ShowSelectedPicture();
}

void TBmpTxtWindow::OnControl(int id, int code)
{
    if (code != platform::BN_CLICKED)
        return;
    if (id == FeaturesBtnId)
        HandleFeatBtn();
    else if (id == NarrativeBtnId)
        HandleNarrBtn();
}

int TBmpTxtWindow::LoadBitmapFile(const std::string& Name)
{
    LoadedPicture picture;
    std::string message;
    // The :: reaches the free reader, which this method's name hides. It fills locals, so a
    // failure leaves the members untouched.
    if (!::LoadBitmapFile(ResolvePhotoPath(Name, std::string(FieldText(FileName))), picture, message,
                          {BoxWidth, BoxHeight})) {
        platform::MessageBox(this, message, Name, platform::MB_OK);
        return 0;
    }
    BitmapHandle = std::move(picture.Bitmap);
    hPal = std::move(picture.Pal);
    PixelWidth = picture.PixelWidth;
    PixelHeight = picture.PixelHeight;
    Colors = picture.Colors;
    Invalidate(false);
    return 1;
}

void TBmpTxtWindow::ClearPicture()
{
    BitmapHandle.reset();
    hPal.reset();
    PixelWidth = PixelHeight = 0;
    Colors = 0;
    Invalidate(true);
}

void TBmpTxtWindow::ShowSelectedPicture()
{
    const char* record = pictures::SelectedRecord(m_kind);
    const std::string file = record ? std::string(TextOf(record, m_kind.file)) : std::string();
    if (!record || (m_kind.noPhotoText && file == kNoPhoto))
        ClearPicture();
    else
        LoadBitmapFile(file);
}

void TBmpTxtWindow::ShowStore()
{
    ShowSelectedPicture();
    // A successful load repaints without erasing and a failed one not at all, yet the texts may
    // now belong to another record.
    Invalidate(true);
}

void TBmpTxtWindow::GeneralPaint(platform::Surface& dc)
{
    draw::PaintLogo(dc, LogoX, LogoY);

    const platform::Pen oldPen = dc.SelectPen({kWhite, 1});
    // This fill also wipes the previous view's texts, since the buttons invalidate without
    // erasing.
    dc.Rectangle(TextLeft, TextTop, TextRight, TextBottom);
    dc.SelectPen({draw::Blue, 1});
    DrawPictureFrame(dc);

    if (BitmapHandle) {
        const platform::Palette* oldPalette = hPal ? dc.SelectPalette(hPal.get()) : nullptr;
        // The colours a two-colour picture takes are put back after the copy,
        // so that the kind's texts keep the colours they find.
        const platform::COLORREF oldText = dc.GetTextColor();
        const platform::COLORREF oldBk = dc.GetBkColor();
        if (Mode == platform::SRCCOPY && Colors == 2) {
            // BitBlt draws the 0 bits of a monochrome bitmap in the text colour and the 1 bits in
            // the background colour, so entry 0 goes to the text and entry 1 to the background.
            // Without two entries, 0 bits become white and 1 bits black.
            if (hPal && hPal->Entries().size() >= 2) {
                dc.SetTextColor(EntryColor(hPal->Entries()[0]));
                dc.SetBkColor(EntryColor(hPal->Entries()[1]));
            } else {
                dc.SetBkColor(kBlack);
                dc.SetTextColor(kWhite);
            }
        }
        DrawPictureFrame(dc);
        const PicturePlacement place = PlacePicture(PixelWidth, PixelHeight);
        dc.BitBlt(place.x, place.y, place.width, place.height, *BitmapHandle, place.sourceX, place.sourceY,
                  Mode);
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBk);
        // The picture's palette must not stay selected, as the next load or clear destroys it.
        if (hPal)
            dc.SelectPalette(oldPalette);
    }
    dc.SelectPen(oldPen);
}

void TBmpTxtWindow::HandleFeatBtn()
{
    if (ShowFeatures == 0) {
        ShowFeatures = 1;
        Invalidate(false);
    }
}

void TBmpTxtWindow::HandleNarrBtn()
{
    if (ShowFeatures == 1) {
        ShowFeatures = 0;
        Invalidate(false);
    }
}

void TBmpTxtWindow::Paint(platform::Surface& dc)
{
    // Comes first, because its filled rectangles would cover the texts.
    GeneralPaint(dc);

    const platform::Font* oldFont = dc.SelectFont(hKidFont40);
    draw::TextOutCentred(dc, TitleCentre, 0, m_kind.title);
    const platform::COLORREF oldColor = dc.SetTextColor(draw::Blue);
    const int h = hKidFont30 ? hKidFont30->Description().height : 0;
    // A font height of 30 makes a step of about 36, which puts the heading near y 71; without the
    // font the step is 0.
    const int lineStep = draw::Scaled(h, LineFactor);

    const char* record = pictures::SelectedRecord(m_kind);
    // The child's name and the record's name share the line at NameY, so headedByChild lets just
    // one of them be drawn.
    if (m_kind.headedByChild) {
        dc.SelectFont(hKidFont30);
        if (KidInfo)
            draw::TextOutCentred(dc, TitleCentre, NameY, FieldText(KidInfo->Name));
    }
    if (record) {
        dc.SelectFont(hKidFont30);
        if (!m_kind.headedByChild)
            draw::TextOutCentred(dc, TitleCentre, NameY, TextOf(record, m_kind.name));
        if (m_kind.noPhotoText && TextOf(record, m_kind.file) == kNoPhoto)
            PaintNoPhoto(dc);
        draw::TextOutCentred(dc, TitleCentre, NameY + lineStep, TextOf(record, m_kind.heading));
        const std::string_view date = TextOf(record, m_kind.date);
        // A date 80 pixels wide starts at 25 + (240 - 80) / 2 = 105, centred under the box.
        dc.TextOut(BoxX + (BoxWidth - dc.GetTextExtent(date).cx) / 2, DateY, date);

        // A kind without description rows shows its narrative whatever ShowFeatures holds.
        if (!m_kind.description.empty() && ShowFeatures == 1)
            PaintDescription(dc, record, lineStep, oldColor);
        else
            ShowNarrative(record);
    }

    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColor);
}

platform::Readable TBmpTxtWindow::Describe() const
{
    platform::Readable readable;
    readable.Heading(m_kind.title);
    if (m_kind.headedByChild && KidInfo)
        readable.Text(std::string(FieldText(KidInfo->Name)));
    const char* record = pictures::SelectedRecord(m_kind);
    if (!record)
        return readable;
    if (!m_kind.headedByChild)
        readable.Text(std::string(TextOf(record, m_kind.name)));
    const std::string heading(TextOf(record, m_kind.heading));
    readable.Text(heading);
    // A record without a photo is told by the kind's notice; when a photo is named but no bitmap
    // is loaded, no picture entry is added.
    if (m_kind.noPhotoText && TextOf(record, m_kind.file) == kNoPhoto)
        readable.Picture(m_kind.noPhotoText);
    else if (BitmapHandle)
        readable.Picture(heading);
    readable.Text(std::string(TextOf(record, m_kind.date)));
    if (!m_kind.description.empty() && ShowFeatures == 1)
        for (const DescriptionRow& row : m_kind.description)
            readable.Text(std::string(row.label) + " " + std::string(TextOf(record, row.field)));
    return readable;
}

// In the picture box: the smaller font when the text would run out of it
// in the larger one, where the labels beside the box would cut it off.
void TBmpTxtWindow::PaintNoPhoto(platform::Surface& dc)
{
    const std::string_view text = m_kind.noPhotoText;
    // Measures in the font the caller has selected, which must be hKidFont30 as in Paint. Text up
    // to 227 pixels wide stays in the box, ending at 38 + 227 = 265.
    const bool fits = NoPhotoX + dc.GetTextExtent(text).cx <= BoxX + BoxWidth;
    const platform::Font* font = dc.SelectFont(fits ? hKidFont30 : hKidFont20);
    dc.TextOut(NoPhotoX, NoPhotoY, text);
    dc.SelectFont(font);
}

// The values in blue, then the labels in the colour the paint found.
void TBmpTxtWindow::PaintDescription(platform::Surface& dc, const char* record, int lineStep,
                                     platform::COLORREF labelColor)
{
    if (NarrBuff)
        NarrBuff->Show(false);
    if (Features)
        Features->Show(false);
    if (Narrative)
        Narrative->Show(true);
    // Selected before measuring, since the value column starts 1.05 times the width of "Weight:"
    // right of TextLeft; a width of 100 puts it at about 395.
    dc.SelectFont(hKidFont30);
    const int valueX = TextLeft + draw::Scaled(dc.GetTextExtent("Weight:").cx, ColumnFactor);
    int y = TextTop;
    for (const DescriptionRow& row : m_kind.description) {
        dc.TextOut(valueX, y, TextOf(record, row.field));
        y += lineStep;
    }
    // Values and labels go in two passes so the colour changes once; both start at TextTop with
    // the same step, which keeps each label level with its value.
    dc.SetTextColor(labelColor);
    y = TextTop;
    for (const DescriptionRow& row : m_kind.description) {
        dc.TextOut(TextLeft, y, row.label);
        y += lineStep;
    }
}

void TBmpTxtWindow::ShowNarrative(const char* record)
{
    if (NarrBuff) {
        // Set anew at each paint of the narrative view, so a changed narrative appears with the
        // next repaint.
        NarrBuff->SetText(TextOf(record, m_kind.narrative));
        NarrBuff->SetFont(hKidFont30, true);
    }
    if (Features)
        Features->Show(true);
    if (Narrative)
        Narrative->Show(false);
    if (NarrBuff)
        NarrBuff->Show(true);
}
