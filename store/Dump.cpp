#include "store/Dump.h"

#include "platform/MessageBox.h"
#include "platform/Types.h"
#include "platform/Win1252.h"
#include "store/RecordFile.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

namespace {

struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
};

#define NURVEL_FIELD(Record, name) Field{#name, offsetof(Record, name), sizeof(Record::name)}

constexpr Field kPersonalFields[] = {
    NURVEL_FIELD(Personal, Name), NURVEL_FIELD(Personal, Street), NURVEL_FIELD(Personal, City),
    NURVEL_FIELD(Personal, St), NURVEL_FIELD(Personal, Zip), NURVEL_FIELD(Personal, Phone),
    NURVEL_FIELD(Personal, Age), NURVEL_FIELD(Personal, Race), NURVEL_FIELD(Personal, Height),
    NURVEL_FIELD(Personal, Weight), NURVEL_FIELD(Personal, Gender), NURVEL_FIELD(Personal, Hair),
    NURVEL_FIELD(Personal, Eyes), NURVEL_FIELD(Personal, BirthDate),
};
constexpr Field kPortraitFields[] = {
    NURVEL_FIELD(Portrait, Name), NURVEL_FIELD(Portrait, Title), NURVEL_FIELD(Portrait, Date),
    NURVEL_FIELD(Portrait, File), NURVEL_FIELD(Portrait, Age), NURVEL_FIELD(Portrait, Race),
    NURVEL_FIELD(Portrait, Height), NURVEL_FIELD(Portrait, Weight), NURVEL_FIELD(Portrait, Gender),
    NURVEL_FIELD(Portrait, Hair), NURVEL_FIELD(Portrait, Eyes), NURVEL_FIELD(Portrait, BirthDate),
    NURVEL_FIELD(Portrait, Narrative),
};
constexpr Field kPrintFields[] = {
    NURVEL_FIELD(Print, Title), NURVEL_FIELD(Print, Date), NURVEL_FIELD(Print, File),
    NURVEL_FIELD(Print, Narrative),
};
constexpr Field kContactFields[] = {
    NURVEL_FIELD(Contact, Name), NURVEL_FIELD(Contact, Relationship), NURVEL_FIELD(Contact, Street),
    NURVEL_FIELD(Contact, City), NURVEL_FIELD(Contact, St), NURVEL_FIELD(Contact, Zip),
    NURVEL_FIELD(Contact, Phone), NURVEL_FIELD(Contact, Date), NURVEL_FIELD(Contact, File),
    NURVEL_FIELD(Contact, Age), NURVEL_FIELD(Contact, Race), NURVEL_FIELD(Contact, Height),
    NURVEL_FIELD(Contact, Weight), NURVEL_FIELD(Contact, Gender), NURVEL_FIELD(Contact, Hair),
    NURVEL_FIELD(Contact, Eyes), NURVEL_FIELD(Contact, BirthDate), NURVEL_FIELD(Contact, Narrative),
};
constexpr Field kImmunizationFields[] = {
    NURVEL_FIELD(Immunization, Vaccine), NURVEL_FIELD(Immunization, Type), NURVEL_FIELD(Immunization, Applied),
    NURVEL_FIELD(Immunization, Reaction), NURVEL_FIELD(Immunization, Doctor),
};
constexpr Field kMedicalTestFields[] = {
    NURVEL_FIELD(MedicalTest, Name), NURVEL_FIELD(MedicalTest, Applied), NURVEL_FIELD(MedicalTest, Reaction),
    NURVEL_FIELD(MedicalTest, Doctor),
};
constexpr Field kGrowthRecordFields[] = {
    NURVEL_FIELD(GrowthRecord, Date), NURVEL_FIELD(GrowthRecord, Age), NURVEL_FIELD(GrowthRecord, Height),
    NURVEL_FIELD(GrowthRecord, Weight),
};

#undef NURVEL_FIELD

// The JSON name and fields of each kind, in record-file order.
struct DumpedKind {
    const char* name;
    std::span<const Field> fields;
};
const DumpedKind kDumpedKinds[6] = {
    {"Portraits", kPortraitFields},
    {"Prints", kPrintFields},
    {"Contacts", kContactFields},
    {"Immunizations", kImmunizationFields},
    {"MedicalTests", kMedicalTestFields},
    {"GrowthRecords", kGrowthRecordFields},
};

void WriteString(std::ostream& out, std::string_view win1252)
{
    out << '"';
    for (const char c : platform::Win1252ToUtf8(win1252)) {
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\r': out << "\\r"; break;
        case '\n': out << "\\n"; break;
        default:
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
    const auto* bytes = static_cast<const char*>(record);
    out << '{';
    const char* separator = "";
    for (const Field& field : fields) {
        out << separator << '"' << field.name << "\": ";
        WriteString(out, FieldText(bytes + field.offset, field.width));
        separator = ", ";
    }
    out << '}';
}

void WriteStore(std::ostream& out)
{
    out << "{\n  \"KidInfo\": ";
    if (KidInfo)
        WriteRecord(out, KidInfo, kPersonalFields);
    else
        out << "null";
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        out << ",\n  \"" << kDumpedKinds[k].name << "\": [";
        for (int i = 0; i < *info.count; ++i) {
            out << (i == 0 ? "\n    " : ",\n    ");
            WriteRecord(out, info.entry(i), kDumpedKinds[k].fields);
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

void WriteMessage(std::ostream& err, std::string_view captionUtf8, std::string_view textUtf8)
{
    err << captionUtf8 << ": " << textUtf8 << '\n';
}

}  // namespace

int LoadRecordFile(const std::string& path, std::ostream& err)
{
    EmptyStore();
    const auto name = platform::Utf8ToWin1252(path);
    if (!name || name->empty() || name->size() >= sizeof FileName) {
        const char* why = !name ? "The name holds a character a record file name cannot hold"
                                : "A record file name has 1 to 79 characters";
        WriteMessage(err, "Error Opening " + path + " Nurvel File", why);
        return 1;
    }
    SetField(FileName, *name);

    int shown = 0;
    const auto previous = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        WriteMessageLine(err, request.caption, request.text);
        ++shown;
        return platform::IDOK;
    });
    LoadInitialData();
    platform::SetMessageBoxHandler(previous);
    return shown > 0 ? 1 : 0;
}

void WriteMessageLine(std::ostream& err, std::string_view caption, std::string_view text)
{
    WriteMessage(err, platform::Win1252ToUtf8(caption), platform::Win1252ToUtf8(text));
}

int DumpRecordFile(const std::string& path, std::ostream& out, std::ostream& err)
{
    const int result = LoadRecordFile(path, err);
    WriteStore(out);
    return result;
}
