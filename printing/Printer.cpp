#include "printing/Printer.h"

#include "platform/Application.h"
#include "platform/Printer.h"
#include "shell/KidFrame.h"

#include <future>
#include <utility>

std::string Device;
std::string Driver;
std::string Port;

PrinterIdentity SplitProfileEntry(std::string_view entry,
                                  const std::function<bool(std::string_view)>& isPrinter)
{
    PrinterIdentity identity;
    std::size_t i = entry.find(',');
    if (isPrinter && i != 0 && i != std::string_view::npos && !isPrinter(entry.substr(0, i)))
        for (std::size_t comma = entry.find(',', i + 1); comma != std::string_view::npos;
             comma = entry.find(',', comma + 1))
            if (isPrinter(entry.substr(0, comma))) {
                i = comma;
                break;
            }
    identity.device = entry.substr(0, i);
    if (i == std::string_view::npos)
        return identity;
    entry.remove_prefix(i + 1);
    i = entry.find_first_of(", ");
    identity.driver = entry.substr(0, i);
    if (i == std::string_view::npos)
        return identity;
    identity.port = entry.substr(i + 1);
    return identity;
}

namespace {

// Asking the print system loads it and may wait on its server.
PrinterIdentity DefaultPrinterIdentity()
{
    return SplitProfileEntry(platform::GetDefaultPrinterEntry(), platform::PrinterExists);
}

void Take(PrinterIdentity identity)
{
    Device = std::move(identity.device);
    Driver = std::move(identity.driver);
    Port = std::move(identity.port);
}

bool g_asked = false;
std::future<PrinterIdentity> g_answer;

void AskPrinter()
{
    if (std::exchange(g_asked, false))
        g_answer = std::async(std::launch::async, DefaultPrinterIdentity);
}

}  // namespace

void TKidFrame::IdPrinter()
{
    g_asked = false;
    g_answer = {};
    Take(DefaultPrinterIdentity());
}

void TKidFrame::IdPrinterAfterPaint()
{
    g_answer = {};
    Take({});
    g_asked = true;
    platform::AfterFirstPaint(AskPrinter);
}

void TKidFrame::KnowPrinter()
{
    AskPrinter();
    if (g_answer.valid())
        Take(g_answer.get());
}

// The print system's page set-up stands for the driver's own set-up dialog;
// without a printer it sets up the page of the PDF a report can be saved as.
void TKidFrame::CMPrnSetup()
{
    KnowPrinter();
    platform::PrinterSetup(this, Device);
}
