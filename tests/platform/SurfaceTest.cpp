// The drawing surface keeps the conventions of a Windows device context.
#include "platform/Gdi.h"
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtSurface.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace platform;

namespace {

bool Ink(const QImage& image, int x, int y) { return image.pixelColor(x, y) != Qt::white; }

}  // namespace

TEST(Surface, LineExcludesItsEndPoint)
{
    qt::QtSurface surface(40, 40);
    surface.MoveTo(5, 10);
    surface.LineTo(15, 10);
    surface.MoveTo(20, 5);
    surface.LineTo(20, 25);
    const QImage& image = *surface.Image();
    EXPECT_TRUE(Ink(image, 5, 10));
    EXPECT_TRUE(Ink(image, 14, 10));
    EXPECT_FALSE(Ink(image, 15, 10));
    EXPECT_TRUE(Ink(image, 20, 24));
    EXPECT_FALSE(Ink(image, 20, 25));
}

TEST(Surface, RectangleExcludesRightAndBottomEdges)
{
    qt::QtSurface surface(40, 40);
    surface.SelectPen({RGB(0, 0, 255), 1, false});
    surface.SelectBrush({RGB(255, 0, 0), false});
    surface.Rectangle(10, 10, 20, 30);
    const QImage& image = *surface.Image();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(19, 29), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(15, 20), QColor(255, 0, 0));
    EXPECT_FALSE(Ink(image, 20, 20));
    EXPECT_FALSE(Ink(image, 15, 30));
}

TEST(Surface, BoldFontsHaveTheCellHeightsAsked)
{
    qt::QtSurface surface(100, 100);
    for (const int cell : {20, 30, 40}) {
        LogFont description = GetStockLogFont(StockFont::AnsiVar);
        description.height = cell;
        description.weight = FW_BOLD;
        const Font font(description);
        surface.SelectFont(&font);
        EXPECT_EQ(surface.GetTextExtent("Weight:").cy, cell) << cell;
    }
}

// The size is the largest whose line height fits the cell, whichever side of
// it the search starts from, for both faces.
TEST(Surface, FontsTakeTheLargestPixelSizeThatFitsTheCell)
{
    for (const StockFont stock : {StockFont::AnsiVar, StockFont::AnsiFixed}) {
        for (const int cell : {2, 8, 13, 16, 20, 30, 40, 64}) {
            SCOPED_TRACE(testing::Message() << (stock == StockFont::AnsiVar ? "var " : "fixed ")
                                            << cell);
            LogFont description = GetStockLogFont(stock);
            description.height = cell;
            description.weight = FW_BOLD;
            const Font font(description);
            QFont probe = font.impl().QtFont();
            const int size = probe.pixelSize();
            const auto heightAt = [&probe](int pixels) {
                probe.setPixelSize(pixels);
                return QFontMetrics(probe).height();
            };
            ASSERT_GE(size, 1);
            ASSERT_LE(size, cell);
            if (size > 1) {
                EXPECT_LE(heightAt(size), cell);
            }
            if (size < cell) {
                EXPECT_GT(heightAt(size + 1), cell);
            }
        }
    }
}

TEST(Surface, TextHangsFromItsTopLeftOnAnOpaqueBackground)
{
    qt::QtSurface surface(200, 60);
    surface.SetBkColor(RGB(0, 255, 0));
    surface.TextOut(10, 20, "Hj");
    const Size extent = surface.GetTextExtent("Hj");
    const QImage& image = *surface.Image();
    EXPECT_FALSE(Ink(image, 9, 20));
    EXPECT_TRUE(Ink(image, 10, 20));
    EXPECT_TRUE(Ink(image, 10 + extent.cx - 1, 20 + extent.cy - 1));
    EXPECT_FALSE(Ink(image, 10, 20 + extent.cy));
}

TEST(Surface, DrawTextMeasuresOneLinePerBreak)
{
    qt::QtSurface surface(300, 300);
    const int line = surface.GetTextExtent("x").cy;
    struct Case {
        const char* text;
        int lines;
    };
    for (const Case c : {Case{"one", 1}, Case{"one\r\ntwo", 2}, Case{"a\nb\nc", 3},
                         Case{"a\r\nb\r\n", 3}, Case{"", 0}}) {
        Rect rect{20, 30, 280, 200};
        surface.DrawText(c.text, rect, DT_LEFT | DT_CALCRECT);
        EXPECT_EQ(rect.bottom, 30 + c.lines * line) << c.text;
    }
}

TEST(Surface, TrueColourDisplayReportsManyColours)
{
    qt::QtSurface surface(10, 10);
    EXPECT_GE(surface.GetDeviceCaps(NUMCOLORS), 3);
}
