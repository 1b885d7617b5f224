// The module nurvel-print: Qt Print Support and CUPS behind the table the
// program loads at its first print (platform/qt/QtPrintSupport.h).
#include "platform/qt/QtPrintSupport.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace platform::qt {
namespace {

class CupsQueue final : public PrintQueue {
public:
    explicit CupsQueue(const QPrinterInfo& info) : m_printer(info, QPrinter::HighResolution) {}

    QPagedPaintDevice& Device() override { return m_printer; }

    void NameDocument(const QString& docName) override
    {
        m_printer.setDocName(docName);
        m_printer.setCreator(QStringLiteral("Nurvel"));
    }

    // Qt hands the spooled document to CUPS as the painter ends and drops
    // CUPS's answer; CUPS keeps the last answer for this thread.
    std::optional<QString> Refusal() override
    {
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            return QString::fromUtf8(cupsLastErrorString());
        if (m_printer.printerState() == QPrinter::Error)
            return QStringLiteral("The print system reported an error.");
        return std::nullopt;
    }

private:
    QPrinter m_printer;
};

// QPageSetupDialog warns that it is meant for print-system printers, and
// serves a PDF printer all the same.
QtMessageHandler g_previousHandler = nullptr;

void QuietPdfWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QPageSetupDialog: Cannot be used on non-native")))
        g_previousHandler(type, context, message);
}

class Cups final : public PrintSupport {
public:
    // Asked of CUPS itself (the user's and the system's lpoptions, then the
    // server), as Qt's print plugin would, so that learning the default
    // printer does not load that plugin. The device URI is the queue's
    // device for a local queue, none for another.
    std::optional<DefaultPrinter> FindDefaultPrinter() override
    {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest)
            return std::nullopt;
        DefaultPrinter printer{QString::fromLocal8Bit(dest->name), std::nullopt};
        if (dest->instance)
            printer.name += u'/' + QString::fromLocal8Bit(dest->instance);
        if (const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options))
            printer.deviceUri = QString::fromUtf8(uri);
        cupsFreeDests(1, dest);
        return printer;
    }

    bool PrinterExists(const QString& name) override
    {
        const qsizetype slash = name.indexOf(u'/');
        const QByteArray queue = name.left(slash).toLocal8Bit();
        const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toLocal8Bit();
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                             slash < 0 ? nullptr : instance.constData());
        cupsFreeDests(dest ? 1 : 0, dest);
        return dest != nullptr;
    }

    std::unique_ptr<PrintQueue> OpenPrinter(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<CupsQueue>(info);
    }

    QPageLayout PdfPrinterLayout() override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        return printer.pageLayout();
    }

    std::optional<QPageLayout> PageSetup(QWidget* parent, const QString& name,
                                         const std::optional<QPageLayout>& start) override
    {
        std::optional<QPrinter> printer;
        if (name.isEmpty()) {
            printer.emplace(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
        } else {
            const QPrinterInfo info = QPrinterInfo::printerInfo(name);
            if (info.isNull())
                return std::nullopt;
            printer.emplace(info, QPrinter::HighResolution);
        }
        if (start)
            printer->setPageLayout(*start);
        g_previousHandler = qInstallMessageHandler(QuietPdfWarning);
        QPageSetupDialog dialog(&*printer, parent);
        qInstallMessageHandler(g_previousHandler);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return printer->pageLayout();
    }
};

}  // namespace
}  // namespace platform::qt

extern "C" Q_DECL_EXPORT platform::qt::PrintSupport* NurvelPrintSupport()
{
    static platform::qt::Cups cups;
    return &cups;
}
