// The printer: the print system's default printer as the profile names it,
// read once at start-up.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The printer identity, empty until IdPrinter runs. Each keeps its whole
// name: a cut name would name another printer, or none.
extern std::string Device;
extern std::string Driver;
extern std::string Port;

struct PrinterIdentity {
    std::string device;
    std::string driver;
    std::string port;
    friend bool operator==(const PrinterIdentity&, const PrinterIdentity&) = default;
};

// Splits a profile entry "DEVICE,DRIVER,PORT": the device up to the first
// comma, the driver up to the next comma or blank, the port all the rest,
// unchanged. Each separator is skipped once; nothing is trimmed. A print
// queue's name may hold commas: where the text up to the first comma names
// no printer that isPrinter knows, the device runs on to the first comma
// up to which it does.
PrinterIdentity SplitProfileEntry(std::string_view entry,
                                  const std::function<bool(std::string_view)>& isPrinter = {});
