/*
 * Builds constant tables that describe the text fields of each record, and moves records between
 * memory and their fixed file layout by walking those tables. The tables are expanded from one
 * field list per record, so the functions below name no field themselves and a change to a list
 * reaches reading, writing and comparing alike.
 */
#include "store/Fields.h"

#include "store/Records.h"
#include "store/Store.h"

#include <algorithm>
#include <cstring>

namespace {

// Each entry takes one offset from the record in memory and one from the struct of the same name
// in layout, so a listed field must exist in both.
#define NURVEL_FIELD(Record, name, width)                                                                    \
    Field{#name, offsetof(Record, name), width, offsetof(layout::Record, name)},
#define NURVEL_PERSONAL(name, width) NURVEL_FIELD(Personal, name, width)
#define NURVEL_PORTRAIT(name, width) NURVEL_FIELD(Portrait, name, width)
#define NURVEL_PRINT(name, width) NURVEL_FIELD(Print, name, width)
#define NURVEL_CONTACT(name, width) NURVEL_FIELD(Contact, name, width)
#define NURVEL_IMMUNIZATION(name, width) NURVEL_FIELD(Immunization, name, width)
#define NURVEL_MEDICAL_TEST(name, width) NURVEL_FIELD(MedicalTest, name, width)
#define NURVEL_GROWTH_RECORD(name, width) NURVEL_FIELD(GrowthRecord, name, width)

constexpr Field kPersonalFields[] = {NURVEL_PERSONAL_FIELDS(NURVEL_PERSONAL)};
constexpr Field kPortraitFields[] = {NURVEL_PORTRAIT_FIELDS(NURVEL_PORTRAIT)};
constexpr Field kPrintFields[] = {NURVEL_PRINT_FIELDS(NURVEL_PRINT)};
constexpr Field kContactFields[] = {NURVEL_CONTACT_FIELDS(NURVEL_CONTACT)};
constexpr Field kImmunizationFields[] = {NURVEL_IMMUNIZATION_FIELDS(NURVEL_IMMUNIZATION)};
constexpr Field kMedicalTestFields[] = {NURVEL_MEDICAL_TEST_FIELDS(NURVEL_MEDICAL_TEST)};
constexpr Field kGrowthRecordFields[] = {NURVEL_GROWTH_RECORD_FIELDS(NURVEL_GROWTH_RECORD)};

#undef NURVEL_FIELD
#undef NURVEL_PERSONAL
#undef NURVEL_PORTRAIT
#undef NURVEL_PRINT
#undef NURVEL_CONTACT
#undef NURVEL_IMMUNIZATION
#undef NURVEL_MEDICAL_TEST
#undef NURVEL_GROWTH_RECORD

// The index is the kind's number, so this order must agree with RecordKinds. The arrays are
// static, which keeps the returned spans valid for the whole run.
constexpr std::span<const Field> kKindFields[6] = {
    kPortraitFields, kPrintFields, kContactFields, kImmunizationFields, kMedicalTestFields, kGrowthRecordFields,
};

// Each text is a record of its own, hence the zero offsets. Callers pair one text with a one-field
// subspan.
constexpr Field kTextFields[3] = {
    {"AllergyTxt", 0, decltype(AllergyTxt)::kWidth, 0},
    {"MarkTxt", 0, decltype(MarkTxt)::kWidth, 0},
    {"HistTxt", 0, decltype(HistTxt)::kWidth, 0},
};

}  // namespace

std::span<const Field> PersonalFields() { return kPersonalFields; }

std::span<const Field> KindFields(int kind) { return kKindFields[kind]; }

std::span<const Field> TextFields() { return kTextFields; }

void ReadFixedRecord(std::span<const Field> fields, const char* bytes, std::size_t count, void* record)
{
    // A field that begins at or past the cut is left alone, and one that straddles it gets what
    // remains: with count 10, a field at 8 is given 2 bytes.
    for (const Field& field : fields)
        if (field.fileOffset < count)
            field.Of(record).ReadFixed(bytes + field.fileOffset, count - field.fileOffset);
}

// The caller must still settle the texts afterwards, with ApplyCarried where there is a block and
// then TextsFromFixed.
void TakeFixedRecord(std::span<const Field> fields, const char* bytes, std::size_t count, void* record)
{
    for (const Field& field : fields)
        if (field.fileOffset < count)
            field.Of(record).TakeFixed(bytes + field.fileOffset, count - field.fileOffset);
}

// No size is passed, so bytes must have room for the whole fixed layout.
void WriteFixedRecord(std::span<const Field> fields, const void* record, char* bytes)
{
    for (const Field& field : fields)
        field.Of(const_cast<void*>(record)).WriteFixed(bytes + field.fileOffset);
}

std::string HeldContent(std::span<const Field> fields, const void* record)
{
    std::string held;
    for (const Field& field : fields) {
        // An offset is kept, not a pointer, because append may move the string's buffer. A field
        // of width 10 holding "Ann" adds 10 fixed bytes, 3 of text and a NUL, 14 in all.
        const std::size_t at = held.size();
        held.append(field.width, '\0');
        field.Of(const_cast<void*>(record)).WriteFixed(held.data() + at);
        held += field.In(record);
        held += '\0';
    }
    return held;
}
