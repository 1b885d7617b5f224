// Text in every script printed to a PDF: drawn with real fonts, every font
// embedded, and the text readable back from the file.
#include "platform/Gdi.h"
#include "platform/Printer.h"

#include "tests/platform/ScriptNames.h"
#include "tests/support/RunProgram.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace platform;

namespace {

// pdftotext gives back each glyph's characters, so a glyph that joins
// several (a Devanagari conjunct) or that lies beyond the Basic
// Multilingual Plane (the emoji) does not come back: those lines are only
// looked at.
bool ReadsBack(std::string_view script) { return script != "Hindi" && script != "Emoji"; }

// Text as pdftotext gives it compared as it was written: without blanks,
// line breaks and the embedding marks it puts around right-to-left
// letters, and in form KC, which takes the Arabic glyphs' presentation
// forms and the CJK radicals that share a glyph with an ideograph back to
// the letters drawn.
std::string Comparable(const std::string& text)
{
    QString result = QString::fromUtf8(text).normalized(QString::NormalizationForm_KC);
    for (const QChar c : {QChar(u' '), QChar(u'\n'), QChar(u'\f'), QChar(0x202B), QChar(0x202C), QChar(0x202A)})
        result.remove(c);
    return result.toStdString();
}

// The fonts pdffonts lists: the name and whether the file embeds it.
struct PdfFont {
    std::string name;
    bool embedded;
};

std::vector<PdfFont> PdfFonts(const std::string& pdf)
{
    std::vector<PdfFont> fonts;
    std::istringstream lines(RunProgram("pdffonts", {pdf}).out);
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // its rule
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;)
            columns.push_back(word);
        // name type [subtype] encoding emb sub uni object ID
        if (columns.size() >= 7)
            fonts.push_back({columns[0], columns[columns.size() - 5] == "yes"});
    }
    return fonts;
}

}  // namespace

// Each script in the reports' three stock faces, as a report prints them.
TEST(ScriptsPdf, EveryScriptIsPrintedWithEmbeddedFontsAndReadsBack)
{
    const std::string pdf = (std::filesystem::temp_directory_path() / "nurvel-scripts.pdf").string();
    std::filesystem::remove(pdf);
    {
        const std::unique_ptr<PrinterDC> dc = CreatePdfDC(pdf);
        ASSERT_NE(dc, nullptr);
        ASSERT_TRUE(dc->StartDoc("\u0141ucja \u738B\u5C0F\u660E"));
        int y = 0;
        for (const StockFont stock : {StockFont::AnsiVar, StockFont::AnsiFixed, StockFont::System}) {
            LogFont description = GetStockLogFont(stock);
            description.height = 100;
            const Font font(description);
            dc->SelectFont(&font);
            for (const ScriptName& line : kScriptNames) {
                dc->TextOut(0, y, std::string(line.script) + ": " + line.text);
                y += dc->GetTextExtent(line.text).cy;
            }
            dc->SelectFont(nullptr);
        }
        ASSERT_TRUE(dc->EndDoc()) << dc->Error();
    }

    // Qt found the Noto fonts through fontconfig for the scripts DejaVu
    // lacks, and Symbola for the emoji, and embedded every font.
    const std::vector<PdfFont> fonts = PdfFonts(pdf);
    std::string names;
    for (const PdfFont& font : fonts) {
        EXPECT_TRUE(font.embedded) << font.name;
        names += font.name + "\n";
    }
    for (const char* family : {"DejaVuSans\n", "DejaVuSans-Bold\n", "DejaVuSansMono\n", "NotoSansDevanagari",
                               "NotoSansThai", "NotoSansCJK", "Symbola\n"})
        EXPECT_NE(names.find(family), std::string::npos) << family << '\n' << names;
    // A colour emoji font would be embedded and draw nothing on the page.
    EXPECT_EQ(names.find("ColorEmoji"), std::string::npos) << names;

    const std::string text = Comparable(RunProgram("pdftotext", {"-raw", pdf, "-"}).out);
    for (const ScriptName& line : kScriptNames) {
        if (!ReadsBack(line.script))
            continue;
        const std::string written = Comparable(std::string(line.script) + ":" + line.text);
        std::size_t found = 0;
        for (std::size_t at = 0; (at = text.find(written, at)) != std::string::npos; at += written.size())
            ++found;
        EXPECT_EQ(found, 3u) << line.script << '\n' << text;
    }
}
