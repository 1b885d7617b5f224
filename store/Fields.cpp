#include "store/Fields.h"

#include "store/Records.h"

namespace {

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

constexpr std::span<const Field> kKindFields[6] = {
    kPortraitFields, kPrintFields, kContactFields, kImmunizationFields, kMedicalTestFields, kGrowthRecordFields,
};

}  // namespace

std::span<const Field> PersonalFields() { return kPersonalFields; }

std::span<const Field> KindFields(int kind) { return kKindFields[kind]; }
