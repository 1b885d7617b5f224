// The window shared by the three picture records (portraits, fingerprint
// cards, contacts): a photo in a framed box on the left, the record's
// description or narrative on the right, and the buttons that switch
// between them. The kind gives its names, headings and views.
#pragma once

#include "pictures/PictureKind.h"
#include "platform/Gdi.h"
#include "platform/Window.h"
#include "shell/ChildWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class TKidFrame;

// Child ids of the window's controls.
constexpr int FeaturesBtnId = 1500;
constexpr int NarrativeBtnId = 1501;
constexpr int NarrBuffId = 1502;

// The layout the windows are drawn at, whatever their size.
namespace bmptxt {
constexpr int LayoutWidth = 640;
constexpr int LogoX = 10, LogoY = 0;
constexpr int TextLeft = LayoutWidth / 2 - 30, TextTop = 110, TextRight = LayoutWidth - 5, TextBottom = 380;
constexpr int BoxX = 25, BoxY = 80, BoxWidth = 240, BoxHeight = 300;
constexpr int FrameLeft = 20, FrameTop = 75, FrameRight = BoxWidth + 30, FrameBottom = BoxHeight + 85;
constexpr int NarrX = 310, NarrY = 110, NarrWidth = 280, NarrHeight = 280;
constexpr int ButtonX = 400, ButtonY = 400, ButtonWidth = 80, ButtonHeight = 25;
// The texts.
constexpr int TitleCentre = 450;       // x the headings are centred on
constexpr int NameY = 35;
constexpr int DateY = BoxHeight + 87;  // under the picture box
constexpr int NoPhotoX = 38, NoPhotoY = 200;
constexpr double LineFactor = 1.2;     // line step and heading offset, times the font height
constexpr double ColumnFactor = 1.05;  // value column, times the width of "Weight:"
}  // namespace bmptxt

// Where a picture of that size is copied from and to: a large picture shows
// its centre, a small one is centred in the box.
struct PicturePlacement {
    int sourceX, sourceY;
    int x, y;
    int width, height;
    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};
PicturePlacement PlacePicture(int pixelWidth, int pixelHeight);

// The raster operation for a display of that many colours: a two-colour
// display shows every picture inverted.
unsigned long ModeForColors(int numColors);

class TBmpTxtWindow : public TKidChildWindow {
public:
    TBmpTxtWindow(TKidFrame* parent, const PictureKind& kind);

    std::string GetClassName() const override { return m_kind.className; }
    std::string GetIconName() const override { return m_kind.icon; }
    // The controls of the kind's views; the picture when the kind loads it
    // here.
    void SetupWindow() override;
    // The common part, then the kind's texts over it.
    void Paint(platform::Surface& dc) override;
    // Puts the kind's menu on the frame and takes Mode from the display; a
    // kind that reloads its picture at every activation change does so.
    void WMMDIActivate(bool activated) override;
    void OnControl(int id, int code) override;
    // The texts and the picture that Paint shows, in reading order.
    platform::Readable Describe() const override;
    // The selected record's picture and texts.
    void ShowStore() override;
    // No WMSetFocus: on the true-colour displays this runs on there is no
    // palette to realize; Paint selects the picture's palette itself.

    // Loads the bitmap file a record names (found as PhotoPath resolves it)
    // in place of the window's picture. 1 when replaced; 0 when not, after
    // a message box captioned with Name, the picture staying as it was.
    int LoadBitmapFile(const std::string& Name);
    void ClearPicture();
    // The selected record's picture: none without a record, or when the
    // kind's photos are optional and its file is "NONE"; otherwise its file
    // loaded.
    void ShowSelectedPicture();

    // The logo, the text area and the picture in its frame.
    void GeneralPaint(platform::Surface& dc);

    void HandleFeatBtn();
    void HandleNarrBtn();

    platform::Button* Features = nullptr;
    platform::Button* Narrative = nullptr;
    platform::Edit* NarrBuff = nullptr;
    int ShowFeatures = 1;
    std::unique_ptr<platform::Bitmap> BitmapHandle;
    std::unique_ptr<platform::Palette> hPal;
    std::uint16_t PixelHeight = 0;
    std::uint16_t PixelWidth = 0;
    int Colors = 0;
    unsigned long Mode = platform::SRCCOPY;

private:
    void PaintNoPhoto(platform::Surface& dc);
    void PaintDescription(platform::Surface& dc, const char* record, int lineStep,
                          platform::COLORREF labelColor);
    void ShowNarrative(const char* record);

    const PictureKind& m_kind;
};
