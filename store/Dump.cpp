/*
 * Loads a record file through the program's own loader and prints the resulting store as one JSON
 * object. While loading, message boxes are turned into lines on the error stream. The store is
 * printed whatever the result was, so a failed load still gives a complete object.
 */
#include "store/Dump.h"

#include "platform/MessageBox.h"
#include "platform/Types.h"
#include "store/Fields.h"
#include "store/RecordFile.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"
#include "store/Unicode.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

namespace {


// The JSON name of each kind, in record-file order.
constexpr const char* kDumpedKinds[6] = {
    "Portraits", "Prints", "Contacts", "Immunizations", "MedicalTests", "GrowthRecords",
};

// Quotes, backslashes and characters below 0x20 are escaped, as JSON requires. All other bytes
// pass unchanged, which keeps multi-byte UTF-8 characters whole.
void WriteString(std::ostream& out, std::string_view utf8)
{
    out << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\r': out << "\\r"; break;
        case '\n': out << "\\n"; break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                out << escaped;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

void WriteRecord(std::ostream& out, const void* record, std::span<const Field> fields)
{
    out << '{';
    const char* separator = "";
    for (const Field& field : fields) {
        out << separator << '"' << field.name << "\": ";
        WriteString(out, field.In(record));
        separator = ", ";
    }
    out << '}';
}

void WriteStore(std::ostream& out)
{
    out << "{\n  \"KidInfo\": ";
    if (KidInfo)
        WriteRecord(out, KidInfo, PersonalFields());
    else
        out << "null";
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        out << ",\n  \"" << kDumpedKinds[k] << "\": [";
        for (int i = 0; i < *info.count; ++i) {
            // The line break comes with each record, so a kind without records prints as [] on one
            // line.
            out << (i == 0 ? "\n    " : ",\n    ");
            WriteRecord(out, info.entry(i), KindFields(k));
        }
        out << (*info.count > 0 ? "\n  ]" : "]");
    }
    out << ",\n  \"AllergyTxt\": ";
    WriteString(out, FieldText(AllergyTxt));
    out << ",\n  \"MarkTxt\": ";
    WriteString(out, FieldText(MarkTxt));
    out << ",\n  \"HistTxt\": ";
    WriteString(out, FieldText(HistTxt));
    out << "\n}\n";
}

void WriteMessage(std::ostream& err, std::string_view caption, std::string_view text)
{
    err << caption << ": " << text << '\n';
}

}  // namespace

int LoadRecordFile(const std::string& path, std::ostream& err)
{
    // The store is emptied before the path is checked, so a refused path does not leave an earlier
    // file's records to be dumped.
    EmptyStore();
    if (path.empty() || !ValidUtf8(path) || CountChars(path) > kFileNameChars) {
        WriteMessage(err, "Error Opening " + path + " Nurvel File", "A record file name has 1 to 79 characters");
        return 1;
    }
    SetField(FileName, path);

    int shown = 0;
    // Answering IDOK at once keeps a command-line run from waiting for a user. The handler refers
    // to locals of this function, so the previous one must be back in place before it returns.
    const auto previous = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        WriteMessageLine(err, request.caption, request.text);
        ++shown;
        return platform::IDOK;
    });
    LoadInitialData();
    platform::SetMessageBoxHandler(previous);
    // Any message makes the result 1, whatever it says.
    return shown > 0 ? 1 : 0;
}

void WriteMessageLine(std::ostream& err, std::string_view caption, std::string_view text)
{
    WriteMessage(err, caption, text);
}

int DumpRecordFile(const std::string& path, std::ostream& out, std::ostream& err)
{
    const int result = LoadRecordFile(path, err);
    WriteStore(out);
    return result;
}
