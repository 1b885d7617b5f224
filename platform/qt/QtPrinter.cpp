/*
 * Prints documents to a print-system printer or a PDF file through one drawing interface, and
 * keeps the page settings of each between runs. CreateDC and CreatePdfDC settle the page layout
 * first and then attach the device to a drawing surface. The caller brackets its drawing with
 * StartDoc and EndDoc and ends pages with NewFrame; after a failed start or end, Error() gives the
 * reason. PrinterSetup stores the layout that later documents start from. Whatever needs the print
 * system goes through LoadPrintSupport(), which may give null.
 */
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtPrintSupport.h"
#include "platform/qt/QtSurface.h"

#include "platform/Printer.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

using qt::DefaultPrinter;
using qt::LoadPrintSupport;
using qt::PrintQueue;
using qt::PrintSupport;

// Page settings live per printer, the PDF page's under a name no printer
// queue can have.
QString SettingsGroup(std::string_view device)
{
    // A printer "office" gets the group "printer office". QSettings reads a slash in the name as a
    // subgroup, which works because saving and loading build the group the same way.
    return device.empty() ? QStringLiteral("pdf page")
                          : QStringLiteral("printer ") + qt::FromUtf8(device);
}

// QSettings can be neither copied nor moved, hence the pointer. Its destructor writes pending
// changes out.
std::unique_ptr<QSettings> PrinterSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Nurvel"), QStringLiteral("printers"));
}

// The keys and units must match those SavedLayout() reads. The size is stored in the units it was
// defined in, so that a size in millimetres or inches is not rounded through points.
void SaveLayout(std::string_view device, const QPageLayout& layout)
{
    const auto settings = PrinterSettings();
    settings->beginGroup(SettingsGroup(device));
    const QPageSize size = layout.pageSize();
    settings->setValue("pageWidth", size.definitionSize().width());
    settings->setValue("pageHeight", size.definitionSize().height());
    settings->setValue("pageUnits", static_cast<int>(size.definitionUnits()));
    settings->setValue("orientation", static_cast<int>(layout.orientation()));
    settings->setValue("marginUnits", static_cast<int>(layout.units()));
    const QMarginsF margins = layout.margins();
    settings->setValue("marginLeft", margins.left());
    settings->setValue("marginTop", margins.top());
    settings->setValue("marginRight", margins.right());
    settings->setValue("marginBottom", margins.bottom());
    settings->endGroup();
}

std::optional<QPageLayout> SavedLayout(std::string_view device)
{
    const auto settings = PrinterSettings();
    settings->beginGroup(SettingsGroup(device));
    // The width stands for the whole record: without it nothing was saved. The other keys are not
    // tested, and a missing one would read as 0.
    if (!settings->contains("pageWidth"))
        return std::nullopt;
    const auto number = [&](const char* key) { return settings->value(key).toDouble(); };
    // A standard size comes back as itself: the size is matched to it.
    const QPageSize size(QSizeF(number("pageWidth"), number("pageHeight")),
                         static_cast<QPageSize::Unit>(settings->value("pageUnits").toInt()));
    return QPageLayout(
        size, static_cast<QPageLayout::Orientation>(settings->value("orientation").toInt()),
        QMarginsF(number("marginLeft"), number("marginTop"), number("marginRight"),
                  number("marginBottom")),
        static_cast<QPageLayout::Unit>(settings->value("marginUnits").toInt()));
}

// A PDF has no unprintable edge of its own; the printer it is printed on
// later has one, which 10 mm clears on every home printer. The margin is a
// millimetre more: a line's glyphs may stand a little above the top of its
// text cell.
QPageLayout WithPdfMargins(QPageLayout layout)
{
    // 11 mm in points: 11 * 72 / 25.4 is about 31.18.
    constexpr double least = 11 * 72 / 25.4;
    // Converts the margins to points before they are compared with least. A 5 mm margin, about
    // 14.17 points, is raised to 31.18; one of 20 mm, about 56.69, stays.
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.margins();
    layout.setMinimumMargins(QMarginsF(least, least, least, least));
    layout.setMargins(QMarginsF(std::max(margins.left(), least), std::max(margins.top(), least),
                                std::max(margins.right(), least), std::max(margins.bottom(), least)));
    return layout;
}

// The PDF page: Qt's own for a PDF printer when no set-up was made, A4
// when the print support is missing.
QPageLayout PdfLayout()
{
    if (const auto saved = SavedLayout({}))
        return WithPdfMargins(*saved);
    if (PrintSupport* support = LoadPrintSupport())
        return WithPdfMargins(support->PdfPrinterLayout());
    return WithPdfMargins(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

QPageSize::PageSizeId PageSizeOf(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return QPageSize::A4;
    case Paper::Letter:
        return QPageSize::Letter;
    case Paper::Legal:
        return QPageSize::Legal;
    }
    return QPageSize::A4;
}

// Applies the choices made for one document; a choice left unset keeps what the layout has.
QPageLayout Chosen(QPageLayout layout, const PageChoice& page)
{
    // The minimum margins are passed along because setPageSize would otherwise reset them to zero.
    if (page.paper)
        layout.setPageSize(QPageSize(PageSizeOf(*page.paper)), layout.minimumMargins());
    if (page.landscape)
        layout.setOrientation(*page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout;
}

// A document on a paged device: the drawing surface a window has, with
// pages. A page ended by NEWFRAME is followed by a new one only when
// something is drawn, so the NEWFRAME that ends the last page leaves no
// empty page behind.
class PagedDC : public PrinterDC {
public:
    // Selecting, measuring and asking go straight to the surface, since they leave no mark on the
    // paper. Calls that draw go through Page(), which starts a page that is due.
    const Font* SelectFont(const Font* font) override { return m_surface->SelectFont(font); }
    const Font* CurrentFont() const override { return m_surface->CurrentFont(); }
    COLORREF SetTextColor(COLORREF c) override { return m_surface->SetTextColor(c); }
    COLORREF GetTextColor() const override { return m_surface->GetTextColor(); }
    COLORREF SetBkColor(COLORREF c) override { return m_surface->SetBkColor(c); }
    COLORREF GetBkColor() const override { return m_surface->GetBkColor(); }
    int SetBkMode(int mode) override { return m_surface->SetBkMode(mode); }
    Pen SelectPen(const Pen& pen) override { return m_surface->SelectPen(pen); }
    Brush SelectBrush(const Brush& brush) override { return m_surface->SelectBrush(brush); }
    const Palette* SelectPalette(const Palette* p) override { return m_surface->SelectPalette(p); }
    Size GetTextExtent(std::string_view text) override { return m_surface->GetTextExtent(text); }
    int GetDeviceCaps(int index) const override { return m_surface->GetDeviceCaps(index); }

    void TextOut(int x, int y, std::string_view text) override { Page().TextOut(x, y, text); }
    void MoveTo(int x, int y) override { m_surface->MoveTo(x, y); }
    void LineTo(int x, int y) override { Page().LineTo(x, y); }
    void Rectangle(int left, int top, int right, int bottom) override
    {
        Page().Rectangle(left, top, right, bottom);
    }
    void BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY, unsigned long rop) override
    {
        Page().BitBlt(x, y, width, height, source, sourceX, sourceY, rop);
    }
    void StretchBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, unsigned long rop) override
    {
        Page().StretchBlt(x, y, width, height, source, sourceX, sourceY, sourceWidth,
                          sourceHeight, rop);
    }
    int DrawText(std::string_view text, Rect& rect, unsigned format) override
    {
        // With DT_CALCRECT the text is only measured, so it must not start a new page.
        return (format & DT_CALCRECT ? *m_surface : Page()).DrawText(text, rect, format);
    }

    bool NewFrame() override
    {
        if (!m_painter.isActive())
            return false;
        // A page is already due here only if nothing was drawn since the last NewFrame, so this
        // one stands for a blank page. Draw, NewFrame, NewFrame, draw gives three pages with the
        // second empty.
        if (m_pageEnded && !m_device->newPage())
            return false;
        m_pageEnded = true;
        return true;
    }

    // Open() comes before the painter begins, because the job name or the PDF's file and title
    // must be in place when output starts.
    bool StartDoc(std::string_view docName) override
    {
        if (!Open(qt::FromUtf8(docName)))
            return false;
        if (!m_painter.begin(m_device)) {
            m_error = "The print system could not begin the document.";
            return false;
        }
        return true;
    }

    bool EndDoc() override
    {
        if (!m_painter.isActive())
            return false;
        // The painter must end before Close(): only then is the output complete and ready to be
        // committed or checked for a refusal.
        if (!m_painter.end()) {
            m_error = "The document could not be finished.";
            return false;
        }
        return Close();
    }

    std::string Error() const override { return m_error; }

protected:
    // The subclass makes its device first, then attaches it.
    void Attach(QPagedPaintDevice& device)
    {
        // The surface takes its width, height and resolution from the device at this moment, so
        // the page layout must be set before. The calls above use the surface unchecked, so a
        // subclass attaches in its constructor.
        m_device = &device;
        m_surface = std::make_unique<qt::QtSurface>(m_painter, device.width(), device.height(),
                                                    1 << 24, device.logicalDpiX());
    }
    // Readies the device for a document of that name.
    virtual bool Open(const QString& docName) = 0;
    // Hands the painted document over.
    virtual bool Close() = 0;

    std::string m_error;

private:
    qt::QtSurface& Page()
    {
        // The flag is cleared only when the new page was made; after a failure the next drawing
        // call tries again.
        if (m_pageEnded && m_device->newPage())
            m_pageEnded = false;
        return *m_surface;
    }

    QPagedPaintDevice* m_device = nullptr;
    QPainter m_painter;
    // Works on m_painter and is declared after it, so it is destroyed first.
    std::unique_ptr<qt::QtSurface> m_surface;
    // Set by NewFrame; the new page itself waits for the next drawing call.
    bool m_pageEnded = false;
};

// The queue must not be null, as the constructor uses its device at once.
class NativeDC final : public PagedDC {
public:
    NativeDC(std::unique_ptr<PrintQueue> queue, std::string_view device, const PageChoice& page)
        : m_queue(std::move(queue))
    {
        QPagedPaintDevice& printer = m_queue->Device();
        // The saved set-up replaces the printer's own page, and the choices for this document go
        // on top. Those choices are not saved.
        if (const auto layout = SavedLayout(device))
            printer.setPageLayout(*layout);
        printer.setPageLayout(Chosen(printer.pageLayout(), page));
        Attach(printer);
    }

private:
    bool Open(const QString& docName) override
    {
        m_queue->NameDocument(docName);
        return true;
    }

    bool Close() override
    {
        // Reached after the painter has ended, as Refusal() requires.
        if (const std::optional<QString> refusal = m_queue->Refusal()) {
            m_error = qt::ToUtf8(*refusal);
            return false;
        }
        return true;
    }

    std::unique_ptr<PrintQueue> m_queue;
};

// QSaveFile writes to a temporary file and puts it in place at commit, so a document that fails or
// is abandoned leaves an existing file of that name as it was.
class PdfDC final : public PagedDC {
public:
    PdfDC(const std::string& path, const PageChoice& page)
        : m_file(qt::FromUtf8(path)), m_writer(&m_file)
    {
        // The margins are checked once more after the choice, so that the least margin also holds
        // for the chosen paper and orientation.
        m_writer.setPageLayout(WithPdfMargins(Chosen(PdfLayout(), page)));
        Attach(m_writer);
    }

private:
    bool Open(const QString& docName) override
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_error = qt::ToUtf8(m_file.errorString());
            return false;
        }
        m_writer.setTitle(docName);
        m_writer.setCreator(QStringLiteral("Nurvel"));
        return true;
    }

    bool Close() override
    {
        if (!m_file.commit()) {
            m_error = qt::ToUtf8(m_file.errorString());
            return false;
        }
        return true;
    }

    // Declared before the writer, which keeps a pointer to it: the file is constructed first and
    // destroyed last.
    QSaveFile m_file;
    QPdfWriter m_writer;
};

}  // namespace

// A printer "office" without a known URI gives "office,cups,". No default printer, or no print
// support, gives only commas.
std::string GetDefaultPrinterEntry()
{
    PrintSupport* support = LoadPrintSupport();
    const std::optional<DefaultPrinter> printer = support ? support->FindDefaultPrinter() : std::nullopt;
    if (!printer)
        return ",,,";
    return qt::ToUtf8(printer->name) + ",cups," +
           (printer->deviceUri ? qt::ToUtf8(*printer->deviceUri) : std::string());
}

bool PrinterExists(std::string_view device)
{
    PrintSupport* support = LoadPrintSupport();
    return support && support->PrinterExists(qt::FromUtf8(device));
}

std::unique_ptr<PrinterDC> CreateDC(std::string_view device, const PageChoice& page)
{
    // An empty name means PDF elsewhere in this code, but here it gives null without loading the
    // print module.
    PrintSupport* support = device.empty() ? nullptr : LoadPrintSupport();
    if (!support)
        return nullptr;
    std::unique_ptr<PrintQueue> queue = support->OpenPrinter(qt::FromUtf8(device));
    if (!queue)
        return nullptr;
    return std::make_unique<NativeDC>(std::move(queue), device, page);
}

// Does not open the file yet: a path that cannot be written shows up as a failed StartDoc, not as
// null here.
std::unique_ptr<PrinterDC> CreatePdfDC(const std::string& path, const PageChoice& page)
{
    return std::make_unique<PdfDC>(path, page);
}

// An empty device name sets up the PDF page. A printer without a saved layout passes none, and the
// dialog then starts from the printer's own page. A cancelled dialog leaves the saved settings
// untouched.
bool PrinterSetup(Window* owner, std::string_view device)
{
    PrintSupport* support = LoadPrintSupport();
    if (!support)
        return false;
    QWidget* widget = qt::WidgetOf(owner);
    const std::optional<QPageLayout> layout =
        support->PageSetup(widget ? widget->window() : nullptr, qt::FromUtf8(device),
                           device.empty() ? PdfLayout() : SavedLayout(device));
    if (!layout)
        return false;
    // PDF margins are raised before saving, so the stored layout is the one documents will get.
    SaveLayout(device, device.empty() ? WithPdfMargins(*layout) : *layout);
    return true;
}

}  // namespace platform
