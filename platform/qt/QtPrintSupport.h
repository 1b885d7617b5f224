// Qt Print Support and the print system (CUPS) sit in a module of their own,
// loaded at the first print, page set-up or printer question: a start that
// prints nothing maps neither, nor the many libraries CUPS pulls in.
#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace platform::qt {

// One document on a print-system printer, at high resolution.
class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    virtual QPagedPaintDevice& Device() = 0;
    // Names the job in the print queue.
    virtual void NameDocument(const QString& docName) = 0;
    // After the painter has ended: why the print system did not take the
    // document, or nothing when it did.
    virtual std::optional<QString> Refusal() = 0;
};

struct DefaultPrinter {
    QString name;  // an instance follows the queue's name after a slash
    std::optional<QString> deviceUri;
};

class PrintSupport {
public:
    virtual std::optional<DefaultPrinter> FindDefaultPrinter() = 0;
    virtual bool PrinterExists(const QString& name) = 0;
    // nullptr when the print system has no such printer.
    virtual std::unique_ptr<PrintQueue> OpenPrinter(const QString& name) = 0;
    // Qt's page for a PDF printer.
    virtual QPageLayout PdfPrinterLayout() = 0;
    // The page set-up dialog on the named printer from its own page or from
    // start, or on a PDF printer (empty name) from start; the page accepted,
    // nothing when the printer is unknown or the dialog was cancelled.
    virtual std::optional<QPageLayout> PageSetup(QWidget* parent, const QString& printer,
                                                 const std::optional<QPageLayout>& start) = 0;

protected:
    ~PrintSupport() = default;
};

// The module's print support, loaded once, from any thread; nullptr when
// the module cannot be loaded, which is told on stderr once.
PrintSupport* LoadPrintSupport();

}  // namespace platform::qt
