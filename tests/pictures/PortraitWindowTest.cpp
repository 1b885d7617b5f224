// The portrait window: the shared picture layout and the portrait's texts.
#include "PictureFixture.h"

#include "pictures/PortraitWindow.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtSurface.h"
#include "shell/Registry.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstring>
#include <filesystem>

using platform::RGB;
using platform::testing::RecordPaint;
using platform::testing::Script;

namespace {

// Blue is expected for the picture frame's pen and for the portrait's own values, white for the
// text area's pen and the background of the texts.
constexpr platform::COLORREF kBlue = RGB(0, 0, 255);
constexpr platform::COLORREF kWhite = RGB(255, 255, 255);

// A picture size with the placement expected for it. The six numbers of place run: source x and y,
// then destination x and y, then the width and height that are copied.
struct PlacementCase {
    int width, height;
    PicturePlacement place;
};

class PlacePictureTest : public ::testing::TestWithParam<PlacementCase> {};

// Each axis is placed on its own, so a picture may be cropped across and centred down at the same
// time.
TEST_P(PlacePictureTest, LargePicturesShowTheirCentreSmallOnesAreCentred)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PlacePicture(c.width, c.height), c.place);
}

// The box is 240 by 300 at (25, 80). At 640 by 480 the copy starts at (640 - 240) / 2 = 200 and
// (480 - 300) / 2 = 90. At 100 by 100 it lands at 25 + 70 = 95 and 80 + 100 = 180. 1000 by 51
// mixes both: source x is 380, and y is 80 + 249 / 2 = 204 with the half dropped. 241 by 299 is
// one pixel off on each axis, and both halves round down to 0.
INSTANTIATE_TEST_SUITE_P(Sizes, PlacePictureTest,
                         ::testing::Values(PlacementCase{640, 480, {200, 90, 25, 80, 240, 300}},
                                           PlacementCase{100, 100, {0, 0, 95, 180, 100, 100}},
                                           PlacementCase{240, 300, {0, 0, 25, 80, 240, 300}},
                                           PlacementCase{1000, 51, {380, 0, 25, 204, 240, 51}},
                                           PlacementCase{241, 299, {0, 0, 25, 80, 240, 299}}));

// Only a count of exactly two inverts; three is the nearest value that must not.
TEST(ModeForColors, TwoColourDisplaysInvert)
{
    EXPECT_EQ(ModeForColors(2), platform::NOTSRCCOPY);
    EXPECT_EQ(ModeForColors(3), platform::SRCCOPY);
    EXPECT_EQ(ModeForColors(16), platform::SRCCOPY);
    EXPECT_EQ(ModeForColors(1 << 24), platform::SRCCOPY);
}

// Paint events that reach the window's client area.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on to the widget. Returning true would swallow it, and the
    // window would never paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class PortraitWindowTest : public PictureFixture {
protected:
    // The base fixture is set up first, then Start runs, and the 30 by 30 photo is written last. A
    // test that wants another picture writes over photo.bmp before it calls Open, because the
    // photo is loaded while the window opens.
    void SetUp() override
    {
        PictureFixture::SetUp();
        Start();
        WritePhoto("photo.bmp", 30, 30);
    }

    // Opens the window through the frame's menu command and hands back the one registered in
    // PPortWin. The check is an EXPECT because the ASSERT macros need a function that returns
    // void.
    TPortraitWindow& Open()
    {
        frame().CMPortraitWin();
        EXPECT_NE(PPortWin, nullptr);
        return *PPortWin;
    }

    // The values all differ, so a drawn text can be traced back to its field. Narrative is left
    // alone.
    static void Describe(Portrait& p)
    {
        SetField(p.Name, "Anna");
        SetField(p.Title, "First Day");
        SetField(p.Date, "1995-09-01");
        SetField(p.Age, "5");
        SetField(p.Race, "Human");
        SetField(p.Gender, "Girl");
        SetField(p.Height, "110 cm");
        SetField(p.Weight, "19 kg");
        SetField(p.Hair, "Brown");
        SetField(p.Eyes, "Green");
        SetField(p.BirthDate, "1990-02-03");
    }
};

// A DrawCall holds two corners, not a size, which is why the expected rectangles are written as
// start plus extent.
platform::Rect RectOf(const DrawCall& call) { return {call.x, call.y, call.x2, call.y2}; }

TEST_F(PortraitWindowTest, LargePictureShowsItsCentreInTheFrame)
{
    WriteTwoColourPhoto("photo.bmp", 640, 480, RGB(0, 0, 0), kWhite);
    AddPortraits(1);
    const auto calls = RecordPaint(Open());

    // The logo is drawn before the picture, so the picture is the second blit here and in the
    // tests below.
    const auto blits = CallsOf(calls, DrawCall::Op::BitBlt);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(RectOf(blits[0]), (platform::Rect{10, 0, 10 + 215, 71}));  // the logo
    const DrawCall& picture = blits[1];
    EXPECT_EQ(RectOf(picture), (platform::Rect{25, 80, 25 + 240, 80 + 300}));
    EXPECT_EQ(picture.sx, 200);
    EXPECT_EQ(picture.sy, 90);
    EXPECT_EQ(picture.rop, platform::SRCCOPY);

    // The text area in white, the picture frame in blue, drawn again under
    // the picture.
    const auto rectangles = CallsOf(calls, DrawCall::Op::Rectangle);
    ASSERT_EQ(rectangles.size(), 3u);
    EXPECT_EQ(RectOf(rectangles[0]), (platform::Rect{290, 110, 635, 380}));
    EXPECT_EQ(rectangles[0].pen.color, kWhite);
    for (int i : {1, 2}) {
        EXPECT_EQ(RectOf(rectangles[i]), (platform::Rect{20, 75, 270, 385}));
        EXPECT_EQ(rectangles[i].pen.color, kBlue);
    }
}

TEST_F(PortraitWindowTest, SmallPictureIsCentredInTheBox)
{
    WritePhoto("photo.bmp", 100, 100, RGB(10, 200, 30));
    AddPortraits(1);
    TPortraitWindow& window = Open();
    const auto blits = CallsOf(RecordPaint(window), DrawCall::Op::BitBlt);
    ASSERT_EQ(blits.size(), 2u);
    // The right and bottom edges are exclusive: 95 + 100 = 195 and 180 + 100 = 280.
    EXPECT_EQ(RectOf(blits[1]), (platform::Rect{95, 180, 195, 280}));
    EXPECT_EQ(blits[1].sx, 0);
    EXPECT_EQ(blits[1].sy, 0);

    // A second paint goes to a real surface to check pixels as well as calls. (194, 279) is the
    // picture's last pixel, while (195, 280) and (94, 180) lie just outside and must stay white.
    platform::qt::QtSurface surface(640, 480);
    window.Paint(surface);
    const QImage& image = *surface.Image();
    EXPECT_EQ(image.pixel(95, 180), qRgb(10, 200, 30));
    EXPECT_EQ(image.pixel(194, 279), qRgb(10, 200, 30));
    EXPECT_EQ(image.pixel(195, 280), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(94, 180), qRgb(255, 255, 255));
}

TEST_F(PortraitWindowTest, WithoutPictureOnlyTheFrameShows)
{
    AddPortraits(1, "missing.bmp");
    Script script;
    const auto calls = RecordPaint(Open());
    EXPECT_EQ(CallsOf(calls, DrawCall::Op::BitBlt).size(), 1u);  // the logo alone
    // One fewer than with a picture: the text area and the frame remain, and the second drawing of
    // the frame goes with the picture.
    EXPECT_EQ(CallsOf(calls, DrawCall::Op::Rectangle).size(), 2u);
}

TEST_F(PortraitWindowTest, TwoColourPictureTakesItsPaletteAndLeavesTheTextColoursAlone)
{
    // Index 0 white and index 1 black: the picture's colours must not leak
    // into the texts painted after it.
    WriteTwoColourPhoto("photo.bmp", 40, 20, kWhite, RGB(0, 0, 0));
    AddPortraits(1);
    TPortraitWindow& window = Open();
    EXPECT_EQ(window.Colors, 2);

    platform::qt::QtSurface surface(640, 480);
    // The recorder paints through to the surface, so a single paint gives both the pixels and the
    // calls checked below.
    platform::testing::RecordingSurface recorder(surface);
    window.Paint(recorder);
    const QImage& image = *surface.Image();
    // The centred 40 by 20 picture starts at 25 + 100 = 125 and 80 + 140 = 220.
    const int left = 25 + (240 - 40) / 2, top = 80 + (300 - 20) / 2;
    EXPECT_EQ(image.pixel(left + 5, top + 5), qRgb(255, 255, 255));  // index 0
    EXPECT_EQ(image.pixel(left + 30, top + 5), qRgb(0, 0, 0));       // index 1

    for (const char* text : {"Portrait", "Age:", "Born:"}) {
        const DrawCall* call = FindText(recorder.Calls(), text);
        ASSERT_NE(call, nullptr) << text;
        EXPECT_EQ(call->textColor, RGB(0, 0, 0)) << text;
        EXPECT_EQ(call->bkColor, kWhite) << text;
    }
}

TEST_F(PortraitWindowTest, TwoColourDisplayShowsThePictureInverted)
{
    WritePhoto("photo.bmp", 10, 10, RGB(255, 255, 255));
    AddPortraits(1);
    TPortraitWindow& window = Open();
    // Mode is set by hand after opening, so the test does not depend on the colours of the display
    // it runs on. Painting uses it as the raster operation of the picture.
    window.Mode = ModeForColors(2);
    const auto blits = CallsOf(RecordPaint(window), DrawCall::Op::BitBlt);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[1].rop, platform::NOTSRCCOPY);
}

TEST_F(PortraitWindowTest, DescriptionRowsStepByThirtyFive)
{
    AddPortraits(1);
    Describe(*Portraits[0]);
    Script script;
    const auto calls = RecordPaint(Open());

    const char* labels[] = {"Age:", "Race:", "Sex:", "Height:", "Weight:", "Hair:", "Eyes:", "Born:"};
    const char* values[] = {"5", "Human", "Girl", "110 cm", "19 kg", "Brown", "Green", "1990-02-03"};
    // The values share one column, set by the width of "Weight:" plus five per cent, with the
    // fraction dropped. A label 100 wide would put them at 290 + 105 = 395.
    const int valueX = static_cast<int>(290 + static_cast<long double>(1.05) * TextWidth(hKidFont30, "Weight:"));
    for (int row = 0; row < 8; ++row) {
        const int y = 110 + 35 * row;
        const DrawCall* label = FindText(calls, labels[row]);
        ASSERT_NE(label, nullptr) << labels[row];
        EXPECT_EQ(label->x, 290) << labels[row];
        EXPECT_EQ(label->y, y) << labels[row];
        EXPECT_EQ(label->textColor, RGB(0, 0, 0)) << labels[row];
        EXPECT_EQ(label->font.height, 30) << labels[row];
        const DrawCall* value = FindText(calls, values[row]);
        ASSERT_NE(value, nullptr) << values[row];
        EXPECT_EQ(value->x, valueX) << values[row];
        EXPECT_EQ(value->y, y) << values[row];
        EXPECT_EQ(value->textColor, kBlue) << values[row];
    }
    // The last row as a plain number, 110 + 35 * 7, to check the formula in the loop.
    EXPECT_EQ(FindText(calls, "Born:")->y, 355);
}

TEST_F(PortraitWindowTest, HeadingsAreCentredWithTheTitleAtSeventy)
{
    AddPortraits(1);
    Describe(*Portraits[0]);
    Script script;
    const auto calls = RecordPaint(Open());

    const DrawCall* heading = FindText(calls, "Portrait");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->y, 0);
    // The headings are centred on x = 450, whatever their font; half the text width is an integer
    // division.
    EXPECT_EQ(heading->x, 450 - TextWidth(hKidFont40, "Portrait") / 2);
    EXPECT_EQ(heading->font.height, 40);

    const DrawCall* name = FindText(calls, "Anna");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 35);
    EXPECT_EQ(name->x, 450 - TextWidth(hKidFont30, "Anna") / 2);

    const DrawCall* title = FindText(calls, "First Day");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 70);
    EXPECT_EQ(title->x, 450 - TextWidth(hKidFont30, "First Day") / 2);
    EXPECT_EQ(title->textColor, kBlue);

    const DrawCall* date = FindText(calls, "1995-09-01");
    ASSERT_NE(date, nullptr);
    // The date sits just below the frame, whose bottom edge is 385, and is centred on the picture
    // box rather than on 450.
    EXPECT_EQ(date->y, 387);
    EXPECT_EQ(date->x, 25 + (240 - TextWidth(hKidFont30, "1995-09-01")) / 2);
}

TEST_F(PortraitWindowTest, ButtonsAndNarrativeFollowShowFeatures)
{
    AddPortraits(1);
    // "\r\r\n" is a break made by wrapping and "\r\n" one that was typed; the stored text holds
    // one of each.
    SetField(Portraits[0]->Narrative, "First line\r\r\nwrapped\r\nTyped");
    Script script;
    TPortraitWindow& window = Open();
    ASSERT_EQ(window.ShowFeatures, 1);
    // Painting is what shows and hides the controls, so it must come before the visibility checks.
    // The visible button is the one for the text not shown at the moment.
    RecordPaint(window);
    EXPECT_TRUE(window.Narrative->IsVisible());
    EXPECT_FALSE(window.Features->IsVisible());
    EXPECT_FALSE(window.NarrBuff->IsVisible());

    ASSERT_TRUE(platform::testing::ClickButton(window, NarrativeBtnId));
    ASSERT_EQ(window.ShowFeatures, 0);
    const auto calls = RecordPaint(window);
    EXPECT_FALSE(window.Narrative->IsVisible());
    EXPECT_TRUE(window.Features->IsVisible());
    EXPECT_TRUE(window.NarrBuff->IsVisible());
    EXPECT_EQ(FindText(calls, "Age:"), nullptr);
    // The window's box shows the dialog's wrap as a line break of its own.
    EXPECT_EQ(window.NarrBuff->GetText(600), "First line\r\nwrapped\r\nTyped");

    ASSERT_TRUE(platform::testing::ClickButton(window, FeaturesBtnId));
    EXPECT_EQ(window.ShowFeatures, 1);
}

TEST_F(PortraitWindowTest, PressingTheButtonOfTheShownTextDoesNotRepaint)
{
    AddPortraits(1);
    TPortraitWindow& window = Open();
    QWidget* client = platform::qt::WidgetOf(&window);
    ASSERT_NE(client, nullptr);
    PaintCounter counter;
    client->installEventFilter(&counter);
    // A paint that shows or hides a control repaints what lay under it, so
    // the window is left to settle first.
    const auto settle = [&] {
        // One pass may post further paints, so several are run until none should be left.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    // Calls the handler directly and returns the paints it caused. The counter is cleared only
    // after settling, so that earlier paints are not counted.
    const auto paintsAfter = [&](void (TBmpTxtWindow::*press)()) {
        settle();
        counter.paints = 0;
        (window.*press)();
        QCoreApplication::processEvents();
        return counter.paints;
    };

    // The order matters, since each press starts from the text the last one left. The window opens
    // on the features, so the first press changes nothing.
    EXPECT_EQ(paintsAfter(&TBmpTxtWindow::HandleFeatBtn), 0);
    EXPECT_GT(paintsAfter(&TBmpTxtWindow::HandleNarrBtn), 0);
    EXPECT_EQ(paintsAfter(&TBmpTxtWindow::HandleNarrBtn), 0);
    EXPECT_GT(paintsAfter(&TBmpTxtWindow::HandleFeatBtn), 0);
    client->removeEventFilter(&counter);
}

TEST_F(PortraitWindowTest, ButtonClicksReachTheToggle)
{
    AddPortraits(1);
    TPortraitWindow& window = Open();
    // Each click follows a paint, because the paint brings up the button for the other text.
    RecordPaint(window);
    ASSERT_TRUE(platform::testing::ClickButton(window, NarrativeBtnId));
    EXPECT_EQ(window.ShowFeatures, 0);
    RecordPaint(window);
    ASSERT_TRUE(platform::testing::ClickButton(window, FeaturesBtnId));
    EXPECT_EQ(window.ShowFeatures, 1);
}

TEST_F(PortraitWindowTest, ExampleRecordFilesOpenOnTheNarrative)
{
    // The example names match only as the whole of FileName: with a directory in front, the same
    // name opens on the features.
    const struct {
        const char* fileName;
        int showFeatures;
    } cases[] = {{"ex16clr.kid", 0}, {"ex256clr.kid", 0}, {"other.kid", 1}, {"data/ex16clr.kid", 1}};
    AddPortraits(1);
    for (const auto& c : cases) {
        SetField(FileName, c.fileName);
        Open();
        EXPECT_EQ(PPortWin->ShowFeatures, c.showFeatures) << c.fileName;
        // Closing lets the next pass open a new window, which picks its text from the new
        // FileName.
        CloseRegistered(PPortWin);
    }
}

TEST_F(PortraitWindowTest, ActivationPutsThePortraitMenuOnTheFrame)
{
    AddPortraits(1);
    Open();
    EXPECT_EQ(frame().GetMenuName(), "PortMenu");
    EXPECT_EQ(PPortWin->Mode, platform::SRCCOPY);
    CloseRegistered(PPortWin);
    EXPECT_EQ(frame().GetMenuName(), "MainMenu");
}

TEST_F(PortraitWindowTest, FailedLoadIsReportedOnceAndKeepsThePicture)
{
    AddPortraits(1);
    TPortraitWindow& window = Open();
    const platform::Bitmap* before = window.BitmapHandle.get();
    ASSERT_NE(before, nullptr);

    // Declared after the window is open, so that the messages belong to the failed load below.
    Script script;
    // A failed load returns 0 and leaves both the old bitmap and its size in place; 30 is the
    // width of the photo from SetUp.
    EXPECT_EQ(window.LoadBitmapFile("gone.bmp"), 0);
    EXPECT_EQ(window.BitmapHandle.get(), before);
    EXPECT_EQ(window.PixelWidth, 30);
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Cannot open bitmap file");
    EXPECT_EQ(messages[0].caption, "gone.bmp");
    EXPECT_EQ(messages[0].owner, &window);
}

TEST_F(PortraitWindowTest, OpeningOnAMissingPhotoSaysSoOnce)
{
    AddPortraits(1, "C:\\KIDS\\GONE.BMP");
    Script script;
    Open();
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The caption gives the path as the record stores it.
    EXPECT_EQ(messages[0].caption, "C:\\KIDS\\GONE.BMP");
    EXPECT_EQ(messages[0].owner, PPortWin);
}

TEST_F(PortraitWindowTest, DosPathOfAnOldRecordFileFindsThePhotoBesideIt)
{
    std::filesystem::create_directory("kids");
    // The photo is found by the last part of the DOS path, in the directory of FileName, although
    // the letter case differs. Its size of 12 by 34 tells it from the 30 by 30 photo of SetUp.
    WritePhoto("kids/anna.bmp", 12, 34);
    AddPortraits(1, "C:\\KIDS\\ANNA.BMP");
    SetField(FileName, "kids/anna.kid");
    Script script;
    TPortraitWindow& window = Open();
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(window.PixelWidth, 12);
    EXPECT_EQ(window.PixelHeight, 34);
}

// Derives from PictureFixture directly because PortraitWindowTest already calls Start in SetUp,
// and here the files must exist before the program starts.
class StartUpTest : public PictureFixture {};

TEST_F(StartUpTest, OpensTheLastPortraitOfTheRecordFile)
{
    WritePhoto("photo.bmp", 20, 20);
    SetField(FileName, KidFile);
    ASSERT_TRUE(MakeEmptyKidInfo());
    AddPortraits(3);
    ASSERT_TRUE(WriteNurvel());
    // The store is emptied once the record file is written, so the portraits found after StartApp
    // come from the file.
    EmptyStore();
    ASSERT_TRUE(WriteSystem());

    Script script;
    StartApp();
    EXPECT_TRUE(script.Messages().empty());
    ASSERT_NE(PPortWin, nullptr);
    EXPECT_EQ(NumPortrait, 3);
    // The index counts from zero, so 2 is the last of three portraits, the one whose text "T3" is
    // looked for below.
    EXPECT_EQ(SelPortrait, 2);
    EXPECT_EQ(frame().GetMenuName(), "PortMenu");
    EXPECT_EQ(PPortWin->ShowFeatures, 1);
    EXPECT_EQ(PPortWin->PixelWidth, 20);
    EXPECT_NE(FindText(RecordPaint(*PPortWin), "T3"), nullptr);
}

}  // namespace
