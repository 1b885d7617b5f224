// The records: each text field is a Text of its record-file width (the NUL
// included), behind the handle of the record's own block. One list per
// record gives its fields in record-file order; the record file's fixed
// layout is made from the same list below and checked here byte for byte.
#pragma once

#include "store/Text.h"

#include <cstddef>
#include <cstdint>

#define NURVEL_PERSONAL_FIELDS(X) \
    X(Name, 26) X(Street, 33) X(City, 33) X(St, 18) X(Zip, 13) X(Phone, 25) X(Age, 18) X(Race, 18) \
    X(Height, 18) X(Weight, 18) X(Gender, 18) X(Hair, 18) X(Eyes, 18) X(BirthDate, 19)
#define NURVEL_PORTRAIT_FIELDS(X) \
    X(Name, 26) X(Title, 25) X(Date, 19) X(File, 50) X(Age, 18) X(Race, 18) X(Height, 18) X(Weight, 18) \
    X(Gender, 18) X(Hair, 18) X(Eyes, 18) X(BirthDate, 19) X(Narrative, 600)
#define NURVEL_PRINT_FIELDS(X) \
    X(Title, 25) X(Date, 19) X(File, 50) X(Narrative, 600)
#define NURVEL_CONTACT_FIELDS(X) \
    X(Name, 26) X(Relationship, 25) X(Street, 33) X(City, 33) X(St, 18) X(Zip, 13) X(Phone, 25) \
    X(Date, 19) X(File, 50) X(Age, 18) X(Race, 18) X(Height, 18) X(Weight, 18) X(Gender, 18) \
    X(Hair, 18) X(Eyes, 18) X(BirthDate, 19) X(Narrative, 600)
#define NURVEL_IMMUNIZATION_FIELDS(X) \
    X(Vaccine, 25) X(Type, 25) X(Applied, 20) X(Reaction, 25) X(Doctor, 25)
#define NURVEL_MEDICAL_TEST_FIELDS(X) \
    X(Name, 25) X(Applied, 20) X(Reaction, 25) X(Doctor, 25)
#define NURVEL_GROWTH_RECORD_FIELDS(X) \
    X(Date, 20) X(Age, 20) X(Height, 20) X(Weight, 20)

#define NURVEL_TEXT_MEMBER(name, width) Text<width> name;

struct Personal {
    std::uint16_t MemHandle;
    NURVEL_PERSONAL_FIELDS(NURVEL_TEXT_MEMBER)
};

struct Portrait {
    std::uint16_t MemHandle;
    NURVEL_PORTRAIT_FIELDS(NURVEL_TEXT_MEMBER)
};

struct Print {
    std::uint16_t MemHandle;
    NURVEL_PRINT_FIELDS(NURVEL_TEXT_MEMBER)
};

struct Contact {
    std::uint16_t MemHandle;
    NURVEL_CONTACT_FIELDS(NURVEL_TEXT_MEMBER)
};

struct Immunization {
    std::uint16_t MemHandle;
    NURVEL_IMMUNIZATION_FIELDS(NURVEL_TEXT_MEMBER)
};

struct MedicalTest {
    std::uint16_t MemHandle;
    NURVEL_MEDICAL_TEST_FIELDS(NURVEL_TEXT_MEMBER)
};

struct GrowthRecord {
    std::uint16_t MemHandle;
    NURVEL_GROWTH_RECORD_FIELDS(NURVEL_TEXT_MEMBER)
};

// The record file's fixed layout of each record: its text fields in
// Windows-1252, each NUL-terminated within its width.
namespace layout {

#define NURVEL_BYTES_MEMBER(name, width) char name[width];

#pragma pack(push, 1)
struct Personal {
    std::uint16_t MemHandle;
    NURVEL_PERSONAL_FIELDS(NURVEL_BYTES_MEMBER)
};
struct Portrait {
    std::uint16_t MemHandle;
    NURVEL_PORTRAIT_FIELDS(NURVEL_BYTES_MEMBER)
};
struct Print {
    std::uint16_t MemHandle;
    NURVEL_PRINT_FIELDS(NURVEL_BYTES_MEMBER)
};
struct Contact {
    std::uint16_t MemHandle;
    NURVEL_CONTACT_FIELDS(NURVEL_BYTES_MEMBER)
};
struct Immunization {
    std::uint16_t MemHandle;
    NURVEL_IMMUNIZATION_FIELDS(NURVEL_BYTES_MEMBER)
};
struct MedicalTest {
    std::uint16_t MemHandle;
    NURVEL_MEDICAL_TEST_FIELDS(NURVEL_BYTES_MEMBER)
};
struct GrowthRecord {
    std::uint16_t MemHandle;
    NURVEL_GROWTH_RECORD_FIELDS(NURVEL_BYTES_MEMBER)
};
#pragma pack(pop)

#undef NURVEL_BYTES_MEMBER

static_assert(sizeof(Personal) == 295);
static_assert(offsetof(Personal, Name) == 2 && offsetof(Personal, Street) == 28);
static_assert(offsetof(Personal, City) == 61 && offsetof(Personal, St) == 94);
static_assert(offsetof(Personal, Zip) == 112 && offsetof(Personal, Phone) == 125);
static_assert(offsetof(Personal, Age) == 150 && offsetof(Personal, Race) == 168);
static_assert(offsetof(Personal, Height) == 186 && offsetof(Personal, Weight) == 204);
static_assert(offsetof(Personal, Gender) == 222 && offsetof(Personal, Hair) == 240);
static_assert(offsetof(Personal, Eyes) == 258 && offsetof(Personal, BirthDate) == 276);

static_assert(sizeof(Portrait) == 867);
static_assert(offsetof(Portrait, Name) == 2 && offsetof(Portrait, Title) == 28);
static_assert(offsetof(Portrait, Date) == 53 && offsetof(Portrait, File) == 72);
static_assert(offsetof(Portrait, Age) == 122 && offsetof(Portrait, Race) == 140);
static_assert(offsetof(Portrait, Height) == 158 && offsetof(Portrait, Weight) == 176);
static_assert(offsetof(Portrait, Gender) == 194 && offsetof(Portrait, Hair) == 212);
static_assert(offsetof(Portrait, Eyes) == 230 && offsetof(Portrait, BirthDate) == 248);
static_assert(offsetof(Portrait, Narrative) == 267);

static_assert(sizeof(Print) == 696);
static_assert(offsetof(Print, Title) == 2 && offsetof(Print, Date) == 27);
static_assert(offsetof(Print, File) == 46 && offsetof(Print, Narrative) == 96);

static_assert(sizeof(Contact) == 989);
static_assert(offsetof(Contact, Name) == 2 && offsetof(Contact, Relationship) == 28);
static_assert(offsetof(Contact, Street) == 53 && offsetof(Contact, City) == 86);
static_assert(offsetof(Contact, St) == 119 && offsetof(Contact, Zip) == 137);
static_assert(offsetof(Contact, Phone) == 150 && offsetof(Contact, Date) == 175);
static_assert(offsetof(Contact, File) == 194 && offsetof(Contact, Age) == 244);
static_assert(offsetof(Contact, Race) == 262 && offsetof(Contact, Height) == 280);
static_assert(offsetof(Contact, Weight) == 298 && offsetof(Contact, Gender) == 316);
static_assert(offsetof(Contact, Hair) == 334 && offsetof(Contact, Eyes) == 352);
static_assert(offsetof(Contact, BirthDate) == 370 && offsetof(Contact, Narrative) == 389);

static_assert(sizeof(Immunization) == 122);
static_assert(offsetof(Immunization, Vaccine) == 2 && offsetof(Immunization, Type) == 27);
static_assert(offsetof(Immunization, Applied) == 52 && offsetof(Immunization, Reaction) == 72);
static_assert(offsetof(Immunization, Doctor) == 97);

static_assert(sizeof(MedicalTest) == 97);
static_assert(offsetof(MedicalTest, Name) == 2 && offsetof(MedicalTest, Applied) == 27);
static_assert(offsetof(MedicalTest, Reaction) == 47 && offsetof(MedicalTest, Doctor) == 72);

static_assert(sizeof(GrowthRecord) == 82);
static_assert(offsetof(GrowthRecord, Date) == 2 && offsetof(GrowthRecord, Age) == 22);
static_assert(offsetof(GrowthRecord, Height) == 42 && offsetof(GrowthRecord, Weight) == 62);

}  // namespace layout

#undef NURVEL_TEXT_MEMBER
