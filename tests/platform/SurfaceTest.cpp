// The drawing surface keeps the conventions of a Windows device context.
#include "platform/Gdi.h"
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtSurface.h"

#include "tests/platform/ScriptNames.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

// Every script has real glyphs in the fonts windows and dialogs draw with:
// where DejaVu has none, Qt's fallback through fontconfig finds a font that
// has them. Glyph 0 is the empty box of a font lacking the character.
TEST(Surface, EveryScriptIsDrawnWithRealGlyphs)
{
    std::vector<QFont> fonts;
    for (const StockFont stock : {StockFont::AnsiVar, StockFont::AnsiFixed, StockFont::System})
        fonts.push_back(qt::MakeQFont(GetStockLogFont(stock)));
    fonts.push_back(qt::DialogFont().impl().QtFont());
    for (const QFont& font : fonts) {
        for (const auto& [script, text] : kScriptNames) {
            QTextLayout layout(QString::fromUtf8(text), font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            std::size_t glyphs = 0;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (const quint32 glyph : run.glyphIndexes()) {
                    EXPECT_NE(glyph, 0u) << script << " in " << font.family().toStdString() << " from "
                                         << run.rawFont().familyName().toStdString();
                    ++glyphs;
                }
            }
            EXPECT_GT(glyphs, 0u) << script;
        }
    }
}

namespace {

// The text drawn on a surface of its own.
QImage Drawn(const std::vector<std::pair<int, std::string>>& pieces)
{
    qt::QtSurface surface(200, 30);
    for (const auto& [x, text] : pieces)
        surface.TextOut(x, 5, text);
    return *surface.Image();
}

int Width(const std::string& text) { return qt::QtSurface(1, 1).GetTextExtent(text).cx; }

// How far two drawings lie apart, column by column: the ink of each column
// summed, so that a letter drawn a fraction of a pixel aside (the
// advances are fractional, the pieces are placed at whole pixels) counts
// little and a letter in another place counts much.
int Apart(const QImage& a, const QImage& b)
{
    int apart = 0;
    for (int x = 0; x < a.width(); ++x) {
        int column = 0;
        for (int y = 0; y < a.height(); ++y)
            column += qGray(b.pixel(x, y)) - qGray(a.pixel(x, y));
        apart += std::abs(column);
    }
    return apart;
}

}  // namespace

// A right-to-left word reads right to left from where it is drawn: its
// first letter on the right. A line takes the direction of its first
// letter that has one, as the edit it was typed in showed it, so a
// Hebrew name followed by a Latin one reads from the right too; a line
// that starts in Latin keeps its Latin on the left. Measuring agrees.
TEST(Surface, RightToLeftTextReadsRightToLeftInTheOrderWritten)
{
    const std::string shin = "\u05E9";
    const std::string vav = "\u05D5";
    struct Case {
        std::string text;
        std::vector<std::string> shown;  // left to right
    };
    const Case cases[] = {
        {shin + vav, {vav, shin}},
        {"Ali " + shin + vav, {"Ali ", vav, shin}},
        {shin + vav + " Ali", {"Ali", " ", vav, shin}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> inOrder;
        std::vector<std::pair<int, std::string>> reversed;
        int x = 10;
        int widths = 0;
        for (const std::string& piece : c.shown) {
            inOrder.emplace_back(x, piece);
            x += Width(piece);
            widths += Width(piece);
        }
        x = 10;
        for (auto piece = c.shown.rbegin(); piece != c.shown.rend(); ++piece) {
            reversed.emplace_back(x, *piece);
            x += Width(*piece);
        }
        const QImage line = Drawn({{10, c.text}});
        const int wrong = Apart(line, Drawn(reversed));
        EXPECT_GT(wrong, 1000) << c.text;
        EXPECT_LT(Apart(line, Drawn(inOrder)), wrong / 4) << c.text;
        EXPECT_NEAR(Width(c.text), widths, 1) << c.text;
    }
}

// Word breaks fall between characters as they are drawn: a line of emoji
// or of Devanagari syllables without blanks breaks between two of them,
// never inside a surrogate pair or a syllable, and each piece is drawn as
// it would be on its own line.
TEST(Surface, WordBreaksFallBetweenWholeCharacters)
{
    for (const std::string unit : {"\U0001F600", "\u0915\u093F", "\u0915\u094D\u0937\u093F", "\u0E2A\u0E35\u0E48"}) {
        const std::string three = unit + unit + unit;
        qt::QtSurface wrapped(300, 200);
        // Room for nearly four: a part of the fourth must not be taken.
        Rect rect{10, 10, 10 + wrapped.GetTextExtent(three).cx + wrapped.GetTextExtent(unit).cx * 9 / 10, 200};
        // Unclipped: Thai marks stack above the cell.
        const int height = wrapped.DrawText(three + three + unit, rect, DT_WORDBREAK | DT_NOCLIP);
        qt::QtSurface lines(300, 200);
        const int line = lines.GetTextExtent(three).cy;
        lines.TextOut(10, 10, three);
        lines.TextOut(10, 10 + line, three);
        lines.TextOut(10, 10 + 2 * line, unit);
        EXPECT_EQ(height, 3 * line) << unit;
        EXPECT_TRUE(*wrapped.Image() == *lines.Image()) << unit;
    }
}
