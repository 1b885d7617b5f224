#include "platform/qt/QtCommon.h"
#include "platform/qt/QtSurface.h"

#include "platform/Printer.h"

#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QSettings>

#include <cups/cups.h>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

// Page settings live per printer, the PDF page's under a name no printer
// queue can have.
QString SettingsGroup(std::string_view device)
{
    return device.empty() ? QStringLiteral("pdf page")
                          : QStringLiteral("printer ") + qt::FromWin1252(device);
}

std::unique_ptr<QSettings> PrinterSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Nurvel"), QStringLiteral("printers"));
}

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
    constexpr double least = 11 * 72 / 25.4;
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.margins();
    layout.setMinimumMargins(QMarginsF(least, least, least, least));
    layout.setMargins(QMarginsF(std::max(margins.left(), least), std::max(margins.top(), least),
                                std::max(margins.right(), least), std::max(margins.bottom(), least)));
    return layout;
}

// The PDF page: Qt's own for a PDF printer when no set-up was made.
QPageLayout PdfLayout()
{
    if (const auto saved = SavedLayout({}))
        return WithPdfMargins(*saved);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return WithPdfMargins(printer.pageLayout());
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

QPageLayout Chosen(QPageLayout layout, const PageChoice& page)
{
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
        return (format & DT_CALCRECT ? *m_surface : Page()).DrawText(text, rect, format);
    }

    bool NewFrame() override
    {
        if (!m_painter.isActive())
            return false;
        if (m_pageEnded && !m_device->newPage())
            return false;
        m_pageEnded = true;
        return true;
    }

    bool StartDoc(std::string_view docName) override
    {
        if (!Open(qt::FromWin1252(docName)))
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
        if (m_pageEnded && m_device->newPage())
            m_pageEnded = false;
        return *m_surface;
    }

    QPagedPaintDevice* m_device = nullptr;
    QPainter m_painter;
    std::unique_ptr<qt::QtSurface> m_surface;
    bool m_pageEnded = false;
};

class NativeDC final : public PagedDC {
public:
    NativeDC(const QPrinterInfo& info, const PageChoice& page)
        : m_printer(info, QPrinter::HighResolution)
    {
        if (const auto layout = SavedLayout(qt::ToWin1252(info.printerName())))
            m_printer.setPageLayout(*layout);
        m_printer.setPageLayout(Chosen(m_printer.pageLayout(), page));
        Attach(m_printer);
    }

private:
    bool Open(const QString& docName) override
    {
        m_printer.setDocName(docName);
        m_printer.setCreator(QStringLiteral("Nurvel"));
        return true;
    }

    // Qt hands the spooled document to CUPS as the painter ends and drops
    // CUPS's answer; CUPS keeps the last answer for this thread.
    bool Close() override
    {
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            m_error = qt::ToWin1252(QString::fromUtf8(cupsLastErrorString()));
            return false;
        }
        if (m_printer.printerState() == QPrinter::Error) {
            m_error = "The print system reported an error.";
            return false;
        }
        return true;
    }

    QPrinter m_printer;
};

class PdfDC final : public PagedDC {
public:
    PdfDC(const std::string& path, const PageChoice& page)
        : m_file(qt::FromWin1252(path)), m_writer(&m_file)
    {
        m_writer.setPageLayout(WithPdfMargins(Chosen(PdfLayout(), page)));
        Attach(m_writer);
    }

private:
    bool Open(const QString& docName) override
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_error = qt::ToWin1252(m_file.errorString());
            return false;
        }
        m_writer.setTitle(docName);
        m_writer.setCreator(QStringLiteral("Nurvel"));
        return true;
    }

    bool Close() override
    {
        if (!m_file.commit()) {
            m_error = qt::ToWin1252(m_file.errorString());
            return false;
        }
        return true;
    }

    QSaveFile m_file;
    QPdfWriter m_writer;
};

// QPageSetupDialog warns that it is meant for print-system printers, and
// serves a PDF printer all the same.
QtMessageHandler g_previousHandler = nullptr;

void QuietPdfWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QPageSetupDialog: Cannot be used on non-native")))
        g_previousHandler(type, context, message);
}

}  // namespace

// Asked of CUPS itself (the user's and the system's lpoptions, then the
// server), as Qt's print plugin would, so that a start-up does not load
// that plugin. The device URI is the queue's device for a local queue,
// empty for another; Qt names a printer's instance after a slash.
std::string GetDefaultPrinterEntry()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return ",,,";
    QString name = QString::fromLocal8Bit(dest->name);
    if (dest->instance)
        name += u'/' + QString::fromLocal8Bit(dest->instance);
    const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    std::string entry = qt::ToWin1252(name) + ",cups," +
                        (uri ? qt::ToWin1252(QString::fromUtf8(uri)) : std::string());
    cupsFreeDests(1, dest);
    return entry;
}

bool PrinterExists(std::string_view device)
{
    const QString name = qt::FromWin1252(device);
    const qsizetype slash = name.indexOf(u'/');
    const QByteArray queue = name.left(slash).toLocal8Bit();
    const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         slash < 0 ? nullptr : instance.constData());
    cupsFreeDests(dest ? 1 : 0, dest);
    return dest != nullptr;
}

std::unique_ptr<PrinterDC> CreateDC(std::string_view device, const PageChoice& page)
{
    if (device.empty())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(qt::FromWin1252(device));
    if (info.isNull())
        return nullptr;
    return std::make_unique<NativeDC>(info, page);
}

std::unique_ptr<PrinterDC> CreatePdfDC(const std::string& path, const PageChoice& page)
{
    return std::make_unique<PdfDC>(path, page);
}

bool PrinterSetup(Window* owner, std::string_view device)
{
    std::optional<QPrinter> printer;
    if (device.empty()) {
        printer.emplace(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageLayout(PdfLayout());
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(qt::FromWin1252(device));
        if (info.isNull())
            return false;
        printer.emplace(info, QPrinter::HighResolution);
        if (const auto layout = SavedLayout(device))
            printer->setPageLayout(*layout);
    }
    QWidget* widget = qt::WidgetOf(owner);
    g_previousHandler = qInstallMessageHandler(QuietPdfWarning);
    QPageSetupDialog dialog(&*printer, widget ? widget->window() : nullptr);
    qInstallMessageHandler(g_previousHandler);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SaveLayout(device, device.empty() ? WithPdfMargins(printer->pageLayout()) : printer->pageLayout());
    return true;
}

}  // namespace platform
