/*
 * Gives the printing tests two settings to work in: a whole running frame over a scratch folder,
 * and single reports drawn on a printer that records. A test runs a command or a report, then
 * reads the result from the logged steps and drawing calls, or from the PDF through pdfinfo and
 * pdftotext. Both fixtures use the same global store and empty it when a test ends. Scratch paths
 * hang on the current folder, which the frame fixture clears at the start, so two such tests
 * cannot share a folder at the same time.
 */
#include "PrintFixture.h"

#include "printing/ReportFrame.h"
#include "resources/Resources.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <QtTest/QTest>

#include <filesystem>
#include <sstream>

std::string Scratch(const std::string& name)
{
    return QDir::currentPath().toStdString() + '/' + name;
}

void FrameFixture::SetUp()
{
    // A Qt application goes on using argc and argv for as long as it lives, and m_app outlives
    // this call, so they are static.
    static int argc = 1;
    static char name[] = "nurvel_printing_tests";
    static char* argv[] = {name, nullptr};
    // This deletes whatever lies in the current folder, so the tests must be run in a folder kept
    // for them.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    RegisterResources();
    // Cleared before the application starts, so that settings left by an earlier test do not reach
    // this one.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Nurvel", "printers").clear();
    m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    Frame()->ReleaseMemory();
    ASSERT_TRUE(Frame()->MakeEmptyKidInfo());
    SetField(KidInfo->Name, "Anna Example");
    SetField(FileName, Scratch("anna.kid"));
}

void FrameFixture::TearDown()
{
    // The application goes first, so no frame is left over the store when it is emptied.
    m_app.reset();
    EmptyStore();
}

platform::Size TestPrinter::GetTextExtent(std::string_view text)
{
    platform::Size extent = m_recorder.GetTextExtent(text);
    // Only the width is replaced; the height stays real. A scaled copy is another font object, so
    // the yardstick text is measured truly in it.
    if (text == report::DateYardstick && CurrentFont() == hKidFont30)
        extent.cx = m_yardstick;
    return extent;
}

int TestPrinter::GetDeviceCaps(int index) const
{
    switch (index) {
    case platform::HORZRES:
        return m_width;
    case platform::VERTRES:
        return m_height;
    default:
        return m_recorder.GetDeviceCaps(index);
    }
}

bool TestPrinter::NewFrame()
{
    steps.push_back("NewFrame");
    m_recorder.NewFrame();
    return true;
}

bool TestPrinter::StartDoc(std::string_view docName)
{
    // Logged before the result is given, so a refused start still shows as a step.
    steps.push_back("StartDoc " + std::string(docName));
    return !startFails;
}

bool TestPrinter::EndDoc()
{
    steps.push_back("EndDoc");
    return !endFails;
}

void ReportFixture::SetUp()
{
    RegisterResources();
    EmptyStore();
    m_fonts = MakeKidFonts();
    ASSERT_TRUE(MakeEmptyKidInfo());
    SetField(KidInfo->Name, "Anna Example");
}

void ReportFixture::TearDown() { EmptyStore(); }

std::vector<DrawCall> ReportFixture::Record(TestPrinter& printer,
                                            int (*report)(platform::Surface&, int), int ypos,
                                            int* next)
{
    const int y = report(printer, ypos);
    if (next)
        *next = y;
    // Returns a copy of the printer's whole record, which stays valid when the printer is gone.
    return printer.Calls();
}

platform::LogFont Scaled(const platform::Font* frameFont, int adjust)
{
    platform::LogFont font = frameFont->Description();
    font.height *= adjust;
    font.width *= adjust;
    return font;
}

platform::Size Extent(const platform::LogFont& font, const std::string& text)
{
    // Declared before the surface so that it is destroyed after it: the surface has this font
    // selected. One pixel is enough, as nothing is drawn.
    const platform::Font made(font);
    platform::qt::QtSurface surface(1, 1);
    surface.SelectFont(&made);
    return surface.GetTextExtent(text);
}

int LineHeight(const platform::LogFont& font) { return Extent(font, "TEST").cy; }

// Looks for the dialog every 10 ms, since the caller is blocked while it is open. The orientation
// text is kept as a pointer and must outlive this object; a string literal does.
PageSetupAnswer::PageSetupAnswer(const char* orientation, QDialogButtonBox::StandardButton button)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this, orientation, button] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the wait below, which runs the event loop: another tick there would enter
        // this handler a second time.
        m_timer.stop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* radio = dialog->findChild<QRadioButton*>(orientation);
        ASSERT_NE(radio, nullptr);
        // Clicks near the left edge, on the round mark, because the middle of a wide button can
        // lie beyond its label.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
        EXPECT_TRUE(radio->isChecked());
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(button), Qt::LeftButton);
        // Set last, so a failed assertion above leaves Answered() false.
        m_answered = true;
    });
    m_timer.start(10);
}

Finished RunNurvel(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment)
{
    return RunProgram(NURVEL_PROGRAM, arguments, environment);
}

std::string PdfInfo(const std::string& pdf, const std::string& key)
{
    std::istringstream lines(RunProgram("pdfinfo", {pdf}).out);
    for (std::string line; std::getline(lines, line);) {
        // Matches only at the start of a line, and the colon keeps "Page" from matching "Pages".
        // For "Pages:   1" the search for the value starts at 6, after the colon, and gives "1". A
        // missing key and an empty value both give an empty string.
        if (line.rfind(key + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

std::string WithoutBlanks(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f')
            out += c;
    return out;
}

namespace {

std::string PdfToText(const std::string& pdf, const char* mode)
{
    std::string text = RunProgram("pdftotext", {mode, pdf, "-"}).out;
    for (std::size_t at; (at = text.find("\xEF\xAC\x81")) != std::string::npos;)
        text.replace(at, 3, "fi");
    return text;
}

}  // namespace

std::string PdfDrawnText(const std::string& pdf) { return WithoutBlanks(PdfToText(pdf, "-raw")); }

std::vector<std::string> PdfDrawnPages(const std::string& pdf)
{
    std::vector<std::string> pages;
    const std::string raw = PdfToText(pdf, "-raw");
    // pdftotext ends each page with a form feed, so "A\fB\f" gives "A" and "B". A blank page gives
    // an empty string, which keeps index and page number in step.
    for (std::size_t start = 0, end; (end = raw.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(WithoutBlanks(raw.substr(start, end - start)));
    return pages;
}

std::string PdfText(const std::string& pdf) { return PdfToText(pdf, "-layout"); }

DrawCall TextCall(const std::vector<DrawCall>& calls, const std::string& text)
{
    const DrawCall* call = FindText(calls, text);
    // The check does not end the test, so an empty call is returned in place of reading through a
    // null pointer.
    EXPECT_NE(call, nullptr) << '"' << text << "\" was not drawn";
    return call ? *call : DrawCall{};
}
