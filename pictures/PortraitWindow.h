// The portrait window: the selected portrait's photo with the child's
// description at the time, or its narrative.
#pragma once

#include "pictures/BmpTxtWindow.h"

extern const PictureKind PortraitKind;

class TPortraitWindow : public TBmpTxtWindow {
public:
    explicit TPortraitWindow(TKidFrame* parent);
    ~TPortraitWindow() override;

    void SetupWindow() override;
    void Paint(platform::Surface& dc) override;
};

// Layout of the portrait's texts.
namespace portrait {
constexpr int TitleCentre = 450;      // x the headings are centred on
constexpr int NameY = 35;
constexpr int DateY = 300 + 87;       // under the picture box
constexpr double LineFactor = 1.2;    // line step and title offset, times the font height
constexpr double ColumnFactor = 1.05; // value column, times the width of "Weight:"
}  // namespace portrait
