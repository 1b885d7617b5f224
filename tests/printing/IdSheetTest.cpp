// The child identification sheet, saved as a PDF on a machine without a
// printer: its texts, its two photos, a photo that does not load, and the
// portrait window's context menu that reaches it.
#include "PrintFixture.h"

#include "pictures/PortraitWindow.h"
#include "platform/Photo.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"


#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using platform::testing::Script;

namespace {

// Writes a two-coloured JPEG whose pixel size identifies it later. ASSERT_TRUE returns from the
// function it stands in, so this helper has to return void, and a failure ends the helper but not
// its caller.
void WritePhoto(const std::string& path, int width, int height)
{
    // The cast comes before the multiplication, so the product is computed as std::size_t and not
    // as int.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The remainder i % width is the pixel's column: at width 300, columns 0 to 149 get the first
    // colour and 150 to 299 the second.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % width) < static_cast<std::size_t>(width / 2) ? 0x3366CCu : 0xCC9966u;
    ASSERT_TRUE(platform::WriteJpeg(path, width, height, pixels.data()));
}

// The "WIDTH x HEIGHT" of every picture in the PDF, as pdfimages lists them.
std::vector<std::string> PdfImageSizes(const std::string& pdf)
{
    std::istringstream lines(RunProgram("pdfimages", {"-list", pdf}).out);
    std::vector<std::string> sizes;
    std::string line;
    std::getline(lines, line);  // the column names
    std::getline(lines, line);  // the rule under them
    // The loop ends at the first row that does not begin with two integers, which includes the end
    // of the output. No rows give an empty list.
    for (int page, number, width, height; lines >> page >> number;) {
        std::string type;
        // The type is a word, so it has to be taken as a string before the two numbers after it
        // can be read.
        lines >> type >> width >> height;
        sizes.push_back(std::to_string(width) + " x " + std::to_string(height));
        // Drops the row's remaining columns; otherwise the next page number would be read from the
        // middle of this row.
        std::getline(lines, line);
    }
    return sizes;
}

// Compares the whole string. The sizes are the stored pixels, not the printed measure, so a
// picture printed smaller still matches.
bool Holds(const std::vector<std::string>& sizes, const std::string& size)
{
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

// A word of the PDF's text and its box in points from the page's top left,
// as pdftotext -bbox gives them.
struct Word {
    std::string text;
    double left, top, right, bottom;
};

// The width stays 0 when the output has no page element, which a caller can test for.
struct PdfPage {
    double width = 0;
    std::vector<Word> words;
};

// Picks the values out by plain string search, without an XML parser. The width is that of the
// first page, while the words of all pages go into one list, so positions are only comparable in a
// one-page document.
PdfPage PageOf(const std::string& pdf)
{
    const std::string html = RunProgram("pdftotext", {"-bbox", pdf, "-"}).out;
    PdfPage page;
    // Skips the name, the equals sign and the opening quote, 6 characters for xMin; std::stod then
    // stops at the closing quote. A missing attribute gives 0.
    const auto number = [](const std::string& tag, const std::string& name) {
        const std::size_t at = tag.find(name + "=\"");
        return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + name.size() + 2));
    };
    if (const std::size_t at = html.find("<page "); at != std::string::npos)
        page.width = number(html.substr(at, html.find('>', at) - at), "width");
    for (std::size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
        const std::size_t close = html.find('>', at);
        const std::size_t end = html.find("</word>", close);
        const std::string tag = html.substr(at, close - at);
        page.words.push_back({html.substr(close + 1, end - close - 1), number(tag, "xMin"),
                              number(tag, "yMin"), number(tag, "xMax"), number(tag, "yMax")});
        // Resumes at the closing tag, so each word is taken once and the search moves forward.
        at = end;
    }
    return page;
}

// Finds the first word that matches exactly, so a text with blanks in it cannot be looked up. The
// pointer leads into page.words and is valid only while that page lives unchanged; nullptr means
// no match.
const Word* FindWord(const PdfPage& page, const std::string& text)
{
    for (const Word& word : page.words)
        if (word.text == text)
            return &word;
    return nullptr;
}

}  // namespace

class IdSheetTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the values below are written over whatever it leaves.
        FrameFixture::SetUp();
        SetField(KidInfo->Age, "9 years");
        SetField(KidInfo->BirthDate, "March 3, 2017");
        SetField(KidInfo->Gender, "Female");
        SetField(KidInfo->Race, "White");
        SetField(KidInfo->Height, "4 ft 3 in");
        SetField(KidInfo->Weight, "62 lb");
        SetField(KidInfo->Hair, "Auburn");
        SetField(KidInfo->Eyes, "Green");
        SetField(KidInfo->Street, "12 Elm Street");
        SetField(KidInfo->City, "Springfield");
        SetField(KidInfo->St, "Ohio");
        SetField(KidInfo->Zip, "45501");
        SetField(KidInfo->Phone, "555-0142");
        // The edit box wrapped the allergies after "and ".
        SetField(AllergyTxt, "Peanuts and \r\r\nbee stings");
        SetField(MarkTxt, "Mole on the left cheek");

        // The two pictures differ in size so that the tests can tell photo and card apart in the
        // PDF's picture list.
        WritePhoto(Scratch("anna.jpg"), 300, 375);
        WritePhoto(Scratch("card.jpg"), 400, 250);
        AddPortraits(1);
        SetField(Portraits[0]->File, "anna.jpg");
        SetField(Portraits[0]->Date, "June 1, 2026");
        SetField(Portraits[0]->Narrative, "Taken at the lake on her birthday.");
        AddPrints(1);
        SetField(Prints[0]->File, "card.jpg");
        // One contact more than the sheet shows: the first gets real values here, the second and
        // third are looked for as R2 and N3, and N4 must be absent.
        AddContacts(4);
        SetField(Contacts[0]->Relationship, "Mother");
        SetField(Contacts[0]->Name, "Jane Example");
        SetField(Contacts[0]->Phone, "555-0100");
        SelPortrait = 0;
    }

    // Saves the sheet through the frame's command; the PDF's path.
    static std::string SaveSheet()
    {
        // The script has to exist and know its answer before the command runs, because the save
        // dialog opens inside OnCommand.
        Script script;
        // Every call writes the same file, so a test must read one sheet before it saves the next.
        const std::string pdf = Scratch("sheet.pdf");
        script.ChooseFile(pdf);
        frame().OnCommand(CM_SaveIdSheet);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the latter. The
        // path is returned even if a message was shown.
        EXPECT_TRUE(script.Messages().empty());
        return pdf;
    }
};

TEST_F(IdSheetTest, HoldsTheChildsTextsOnOnePage)
{
    const std::string pdf = SaveSheet();
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Nurvel Child Identification");
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    const std::string text = PdfText(pdf);
    for (const char* shown :
         {"Child Identification", "Anna Example", "June 1, 2026", "9 years", "March 3, 2017", "Female",
          "White", "4 ft 3 in", "62 lb", "Auburn", "Green", "12 Elm Street", "Springfield, Ohio 45501",
          "555-0142", "Peanuts and bee stings", "Mole on the left cheek",
          "Taken at the lake on her birthday.", "Mother", "Jane Example", "555-0100", "R2", "N3",
          "Printed"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " is not on\n" << text;
    // Three contacts at most.
    EXPECT_EQ(text.find("N4"), std::string::npos) << text;
}

TEST_F(IdSheetTest, PrintsThePhotoAndTheFingerprintCard)
{
    const std::vector<std::string> sizes = PdfImageSizes(SaveSheet());
    EXPECT_TRUE(Holds(sizes, "300 x 375")) << ::testing::PrintToString(sizes);
    EXPECT_TRUE(Holds(sizes, "400 x 250")) << ::testing::PrintToString(sizes);
}

TEST_F(IdSheetTest, PrintsTheSelectedPortraitElseTheLast)
{
    // Adds a second portrait with its own date, so the date in the text tells which portrait was
    // printed. The case -1, nothing selected, must give the same date as the last index.
    AddPortraits(1);
    SetField(Portraits[1]->Date, "July 2, 2026");
    for (const auto& [selected, date] : {std::pair{0, "June 1, 2026"}, std::pair{1, "July 2, 2026"},
                                         std::pair{-1, "July 2, 2026"}}) {
        SelPortrait = static_cast<std::int16_t>(selected);
        EXPECT_NE(PdfText(SaveSheet()).find(date), std::string::npos) << selected;
    }
}

// The longest values the record holds stay on the page, in their columns
// and above the foot: a city line that runs past the margin wraps, the
// contacts' columns make room for their widest entry, and allergies typed
// as a long list are printed whole, the fingerprint card giving way to them
// in its size, never the other way round.
TEST_F(IdSheetTest, TheLongestValuesStayInTheirPlaces)
{
    SetField(KidInfo->City, "Llanfairpwllgwyngyll Upper Wards");
    SetField(KidInfo->St, "Montgomery County");
    SetField(KidInfo->Zip, "45501-123456");
    SetField(Contacts[0]->Relationship, "WWWWWWWWWWWW Grandmother");
    SetField(Contacts[0]->Name, "MMMMMMMMMM Wolfeschlegel");
    std::string list;
    int lines = 0;
    // Each entry is 6 characters, and one is added while the total stays under 99: 16 entries, 96
    // characters. The count in lines is compared with the words found in the PDF.
    for (; list.size() + 6 < 99; ++lines)
        list += "Milk\r\n";
    SetField(AllergyTxt, list);

    const std::string pdf = SaveSheet();
    const PdfPage page = PageOf(pdf);
    // Also stops the test when no page was parsed, since the width would then be 0 and the margin
    // checks meaningless.
    ASSERT_GT(page.width, 500);
    // 12 mm in points, about 34.0; the checks below allow one point of slack either way.
    constexpr double margin = 12 * 72 / 25.4;
    for (const Word& word : page.words) {
        EXPECT_GE(word.left, margin - 1) << word.text;
        EXPECT_LE(word.right, page.width - margin + 1) << word.text;
    }
    // The last word of one column's entry is compared with the first word of the next column's, so
    // an overlap shows as a right edge beyond a left one.
    const Word* relationship = FindWord(page, "Grandmother");
    const Word* name = FindWord(page, "MMMMMMMMMM");
    const Word* surname = FindWord(page, "Wolfeschlegel");
    const Word* phone = FindWord(page, "555-0100");
    // The pointers are dereferenced below, so a word that is missing or was split has to end the
    // test here.
    ASSERT_TRUE(relationship && name && surname && phone);
    EXPECT_LT(relationship->right, name->left);
    EXPECT_LT(surname->right, phone->left);
    const auto milk = std::count_if(page.words.begin(), page.words.end(),
                                    [](const Word& word) { return word.text == "Milk"; });
    EXPECT_EQ(milk, lines) << "the allergies are cut";
    // A shortened list would end in an ellipsis joined to its last word, which the count above
    // would merely miss.
    EXPECT_EQ(FindWord(page, "Milk..."), nullptr);
    // The card follows the contacts, smaller, and stays above "Printed".
    const Word* cardHeading = FindWord(page, "Fingerprints:");
    const Word* printed = FindWord(page, "Printed");
    ASSERT_TRUE(cardHeading && printed);
    // Tops and bottoms grow down the page, so a greater top means further down.
    EXPECT_GT(cardHeading->top, phone->bottom);
    EXPECT_LT(cardHeading->bottom, printed->top);
    EXPECT_TRUE(Holds(PdfImageSizes(pdf), "400 x 250"));
}

struct BrokenPhoto {
    const char* name;
    // A std::string and not a C string, because JPEG data may contain zero bytes.
    std::string bytes;
    const char* message;
};

TEST_F(IdSheetTest, APhotoThatDoesNotLoadLeavesItsMessage)
{
    std::string jpeg;
    {
        std::ifstream in(Scratch("anna.jpg"), std::ios::binary);
        // Stream buffer iterators copy the raw bytes; formatted extraction would skip whitespace.
        // The enclosing block closes the file afterwards.
        jpeg.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first case keeps the start of a real JPEG but loses half its data, the second is plain
    // text; each has its own message.
    const BrokenPhoto cases[] = {
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "Could not create bitmap"},
        {"letter.jpg", "Dear Anna, this is no picture at all.", "Not a Windows 3.x bitmap file"},
    };
    for (const BrokenPhoto& broken : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the sheet reads it.
        std::ofstream(Scratch(broken.name), std::ios::binary) << broken.bytes;
        SetField(Portraits[0]->File, broken.name);
        const std::string pdf = SaveSheet();
        EXPECT_EQ(PdfInfo(pdf, "Pages"), "1") << broken.name;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(broken.message), std::string::npos) << broken.name << '\n' << text;
        EXPECT_NE(text.find("Mole on the left cheek"), std::string::npos) << broken.name;
        const std::vector<std::string> sizes = PdfImageSizes(pdf);
        // The photo must be gone altogether, while the intact card is still printed: one bad
        // picture does not cost the other.
        EXPECT_FALSE(Holds(sizes, "300 x 375")) << broken.name;
        EXPECT_TRUE(Holds(sizes, "400 x 250")) << broken.name;
    }
}

// Both items of the portrait window's context menu end in the save dialog
// on a machine without a printer.
TEST_F(IdSheetTest, ReachedFromThePortraitWindowsContextMenu)
{
    for (const char* item : {"Print Identification Sheet", "Save Identification Sheet as PDF..."}) {
        frame().CMPortraitWin();
        // The window is dereferenced below, so the test cannot go on without it.
        ASSERT_NE(PPortWin, nullptr);
        Script script;
        const std::string pdf = Scratch("menu.pdf");
        // Both passes use the same path; without this, the second could pass on the PDF left by
        // the first. Removing a file that does not exist is no error.
        std::filesystem::remove(pdf);
        script.ChooseFile(pdf);
        ASSERT_TRUE(platform::testing::ChooseContextMenu(*PPortWin, item)) << item;
        // Exactly one thing may be shown, the file dialog. ASSERT also guards the Log()[0]
        // accesses that follow.
        ASSERT_EQ(script.Log().size(), 1u) << item;
        EXPECT_EQ(script.Log()[0].kind, platform::testing::Shown::Kind::FileDialog) << item;
        // The dialog belongs to the frame, although the menu was opened on the portrait window.
        EXPECT_EQ(script.Log()[0].owner, &frame()) << item;
        EXPECT_EQ(PdfInfo(pdf, "Title"), "Nurvel Child Identification") << item;
        // Closes the window so that the next pass opens its own.
        CloseRegistered(PPortWin);
    }
}
