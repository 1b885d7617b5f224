// The welcome window's page, at the coordinates of its fixed layout.
#include "ShellFixture.h"

#include "platform/Resources.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Registry.h"
#include "shell/WelcomeWindow.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::testing::DrawCall;

namespace {

// Measures on a separate image surface, so the expected positions follow the font's real metrics
// instead of fixed pixel numbers.
platform::Size Extent(const platform::Font* font, const std::string& text)
{
    const auto surface = platform::testing::MakeImageSurface();
    surface->SelectFont(font);
    return surface->GetTextExtent(text);
}

// Keeps the text calls in the order they were painted; the title page test finds its lines by
// index and depends on that order.
std::vector<DrawCall> Texts(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> texts;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Text)
            texts.push_back(call);
    return texts;
}

}  // namespace

using WelcomeTest = ShellFixture;

// Expects twelve texts in a fixed order: the title at 0, the motto at 1, the five blue lines at 2
// to 6 and the five red names at 7 to 11. Painting a red name straight after its blue line would
// look the same but fail here.
TEST_F(WelcomeTest, PaintsTheTitlePage)
{
    Start();
    ASSERT_NE(PWelcomeWin, nullptr);
    const std::vector<DrawCall> calls = platform::testing::RecordPaint(*PWelcomeWin);
    const std::vector<DrawCall> texts = Texts(calls);
    ASSERT_EQ(texts.size(), 12u);

    const std::string title = "Halvergo Presents";
    const platform::Size titleSize = Extent(hKidFont30, title);
    const int h30 = titleSize.cy;
    EXPECT_EQ(texts[0].text, title);
    // Centred on x 320 with integer division: a title 201 wide starts at 320 - 100 = 220.
    EXPECT_EQ(texts[0].x, 320 - titleSize.cx / 2);
    EXPECT_EQ(texts[0].y, 0);
    EXPECT_EQ(texts[0].font, hKidFont30->Description());

    const auto logo = std::find_if(calls.begin(), calls.end(),
                                   [](const DrawCall& c) { return c.op == DrawCall::Op::BitBlt; });
    ASSERT_NE(logo, calls.end());
    // 213 centres the logo on the same axis, as half of its width of 215 is 107 and 213 + 107 =
    // 320.
    EXPECT_EQ(logo->x, 213);
    EXPECT_EQ(logo->y, h30 + 10);
    EXPECT_EQ(logo->x2 - logo->x, 215);
    EXPECT_EQ(logo->y2 - logo->y, 71);
    EXPECT_EQ(logo->sx, 0);
    EXPECT_EQ(logo->sy, 0);
    EXPECT_EQ(logo->rop, platform::SRCCOPY);

    const std::string motto = "The complete data control system for your family";
    const platform::Size mottoSize = Extent(hKidFont20, motto);
    const int h = mottoSize.cy;
    EXPECT_EQ(texts[1].text, motto);
    EXPECT_EQ(texts[1].x, 320 - mottoSize.cx / 2);
    EXPECT_EQ(texts[1].y, h30 + 80);
    EXPECT_EQ(texts[1].font, hKidFont20->Description());

    const char* const blue[] = {
        "Select                       from menu for Nurvel Introduction.",
        "Select                       from menu for Windows color setup information.",
        "Select                       from menu to check Windows color setup.",
        "Select                       from menu to start using Nurvel.",
        "Select                       from menu for general Nurvel help.",
    };
    const char* const red[] = {"'Readme'", "'Setup'", "'Examples'", "'Begin'", "'Help'"};
    // The list starts four motto line heights below the motto and leaves a blank line between
    // entries. With h30 at 30 and h at 20, y1 is 190 and the lines fall at 190, 230, 270, 310 and
    // 350.
    const int y1 = h30 + 80 + 4 * h;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const DrawCall& line = texts[static_cast<std::size_t>(2 + i)];
        EXPECT_EQ(line.text, blue[i]);
        EXPECT_EQ(line.x, 50);
        EXPECT_EQ(line.y, y1 + 2 * h * i);
        EXPECT_EQ(line.textColor, platform::RGB(0, 0, 255));
        EXPECT_EQ(line.font, hKidFont20->Description());
        // Each red name sits five places after its blue line: for i = 3, texts[5] is the line
        // about starting and texts[10] is 'Begin'.
        const DrawCall& name = texts[static_cast<std::size_t>(7 + i)];
        EXPECT_EQ(name.text, red[i]);
        EXPECT_EQ(name.x, 115);
        EXPECT_EQ(name.y, line.y);
        EXPECT_EQ(name.textColor, platform::RGB(255, 0, 0));
    }
}

// The blue lines leave a run of blanks after "Select", and the red names are painted over it at x
// 115. Measuring "Select" with and without the blanks gives the gap's two edges, so a change of
// font or of the number of blanks that makes a name touch its neighbours fails here.
TEST_F(WelcomeTest, RedNamesFitTheirBlankGaps)
{
    Start();
    const int gapStart = 50 + Extent(hKidFont20, "Select").cx;
    const int gapEnd = 50 + Extent(hKidFont20, "Select                       ").cx;
    for (const char* name : {"'Readme'", "'Setup'", "'Examples'", "'Begin'", "'Help'"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(115, gapStart);
        EXPECT_LE(115 + Extent(hKidFont20, name).cx, gapEnd);
    }
}

// Runs without Start, on the resources that SetUp registers. The size has to agree with the 215 by
// 71 area that the title page test expects to be copied.
TEST_F(WelcomeTest, LogoIsTheTwoColourPictureOfItsSize)
{
    const auto logo = platform::LoadBitmap("Nurvel");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Width(), 215);
    EXPECT_EQ(logo->Height(), 71);
    EXPECT_TRUE(logo->IsMonochrome());
    for (const char* icon : {"ANURVELICO", "PortraitIcon", "PrintIcon", "ContactIcon", "ImmunizeIcon",
                             "MedicalIcon", "GrowthIcon"})
        EXPECT_NE(platform::FindIconResource(icon), nullptr) << icon;
}
