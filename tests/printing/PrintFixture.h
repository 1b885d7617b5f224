// What the printing tests share: a printer of a given page size on which the
// date yardstick measures a given width, the shared fonts and the logo, and
// records made in code.
#pragma once

#include "platform/Printer.h"
#include "platform/qt/QtSurface.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/KidFrame.h"
#include "tests/support/Records.h"
#include "tests/support/RunProgram.h"

#include <QDialogButtonBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A printer page of width x height device units. The date yardstick
// measures yardstick units in the unscaled hKidFont30; every other text is
// measured in its real font. Every drawing call is recorded, and lands on a
// one-pixel image. The document's steps are logged: "StartDoc NAME",
// "NewFrame", "EndDoc".
class TestPrinter : public platform::PrinterDC {
public:
    TestPrinter(int width, int height, int yardstick)
        : m_width(width), m_height(height), m_yardstick(yardstick)
    {
    }

    const std::vector<platform::testing::DrawCall>& Calls() const { return m_recorder.Calls(); }
    std::vector<std::string> steps;
    bool startFails = false;
    bool endFails = false;

    platform::Size GetTextExtent(std::string_view text) override;
    int GetDeviceCaps(int index) const override;
    bool NewFrame() override;
    bool StartDoc(std::string_view docName) override;
    bool EndDoc() override;
    std::string Error() const override { return "out of paper"; }

    const platform::Font* SelectFont(const platform::Font* font) override
    {
        return m_recorder.SelectFont(font);
    }
    const platform::Font* CurrentFont() const override { return m_recorder.CurrentFont(); }
    platform::COLORREF SetTextColor(platform::COLORREF c) override { return m_recorder.SetTextColor(c); }
    platform::COLORREF GetTextColor() const override { return m_recorder.GetTextColor(); }
    platform::COLORREF SetBkColor(platform::COLORREF c) override { return m_recorder.SetBkColor(c); }
    platform::COLORREF GetBkColor() const override { return m_recorder.GetBkColor(); }
    int SetBkMode(int mode) override { return m_recorder.SetBkMode(mode); }
    platform::Pen SelectPen(const platform::Pen& pen) override { return m_recorder.SelectPen(pen); }
    platform::Brush SelectBrush(const platform::Brush& brush) override
    {
        return m_recorder.SelectBrush(brush);
    }
    const platform::Palette* SelectPalette(const platform::Palette* p) override
    {
        return m_recorder.SelectPalette(p);
    }
    void TextOut(int x, int y, std::string_view text) override { m_recorder.TextOut(x, y, text); }
    void MoveTo(int x, int y) override { m_recorder.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_recorder.LineTo(x, y); }
    void Rectangle(int left, int top, int right, int bottom) override
    {
        m_recorder.Rectangle(left, top, right, bottom);
    }
    void BitBlt(int x, int y, int width, int height, const platform::Bitmap& source, int sourceX,
                int sourceY, unsigned long rop) override
    {
        m_recorder.BitBlt(x, y, width, height, source, sourceX, sourceY, rop);
    }
    void StretchBlt(int x, int y, int width, int height, const platform::Bitmap& source,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                    unsigned long rop) override
    {
        m_recorder.StretchBlt(x, y, width, height, source, sourceX, sourceY, sourceWidth,
                              sourceHeight, rop);
    }
    int DrawText(std::string_view text, platform::Rect& rect, unsigned format) override
    {
        return m_recorder.DrawText(text, rect, format);
    }

private:
    platform::qt::QtSurface m_image{1, 1};
    platform::testing::RecordingSurface m_recorder{m_image};
    int m_width;
    int m_height;
    int m_yardstick;
};

// The shared fonts, the logo and an empty store with a named child.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a report on the printer; the calls it drew.
    static std::vector<DrawCall> Record(TestPrinter& printer,
                                        int (*report)(platform::Surface&, int), int ypos = 0,
                                        int* next = nullptr);

private:
    KidFonts m_fonts;
};

// A frame font's copy with height and width times adjust, as a report makes
// it, and measurements in it.
platform::LogFont Scaled(const platform::Font* frameFont, int adjust);
platform::Size Extent(const platform::LogFont& font, const std::string& text);
int LineHeight(const platform::LogFont& font);

// Acts on the page set-up dialog as soon as it shows: clicks the
// orientation's radio button, then the button of the button box.
class PageSetupAnswer {
public:
    PageSetupAnswer(const char* orientation, QDialogButtonBox::StandardButton button);
    bool Answered() const { return m_answered; }

private:
    QTimer m_timer;
    bool m_answered = false;
};

// The path of a file in the test's scratch folder.
std::string Scratch(const std::string& name);

// A running frame started in an emptied scratch folder with no printer set
// up, over a store holding only a personal record: "Anna Example", to be
// saved as anna.kid in the scratch folder.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static TKidFrame& frame() { return *Frame(); }

private:
    std::unique_ptr<TKidApp> m_app;
};

Finished RunNurvel(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {});
// What pdfinfo says of the file under that key; its text as pdftotext lays
// it out.
std::string PdfInfo(const std::string& pdf, const std::string& key);
// The fonts join f and i into one glyph, which pdftotext gives as U+FB01:
// it comes back as the two letters.
std::string PdfText(const std::string& pdf);

// The text with its blanks and line breaks taken out.
std::string WithoutBlanks(std::string_view text);
// The document's text in the order it was drawn (pdftotext -raw), without
// blanks and line breaks, so that a value wrapped over lines reads whole.
std::string PdfDrawnText(const std::string& pdf);
// The same, page by page.
std::vector<std::string> PdfDrawnPages(const std::string& pdf);

// The text's call; fails the test when it was not drawn.
DrawCall TextCall(const std::vector<DrawCall>& calls, const std::string& text);
