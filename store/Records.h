// The record structures: fixed-width, NUL-terminated Windows-1252 text
// fields behind the handle of the record's own block. The layout is also
// the layout of the record file, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct Personal {
    std::uint16_t MemHandle;
    char Name[26];
    char Street[33];
    char City[33];
    char St[18];
    char Zip[13];
    char Phone[25];
    char Age[18];
    char Race[18];
    char Height[18];
    char Weight[18];
    char Gender[18];
    char Hair[18];
    char Eyes[18];
    char BirthDate[19];
};

struct Portrait {
    std::uint16_t MemHandle;
    char Name[26];
    char Title[25];
    char Date[19];
    char File[50];
    char Age[18];
    char Race[18];
    char Height[18];
    char Weight[18];
    char Gender[18];
    char Hair[18];
    char Eyes[18];
    char BirthDate[19];
    char Narrative[600];
};

struct Print {
    std::uint16_t MemHandle;
    char Title[25];
    char Date[19];
    char File[50];
    char Narrative[600];
};

struct Contact {
    std::uint16_t MemHandle;
    char Name[26];
    char Relationship[25];
    char Street[33];
    char City[33];
    char St[18];
    char Zip[13];
    char Phone[25];
    char Date[19];
    char File[50];
    char Age[18];
    char Race[18];
    char Height[18];
    char Weight[18];
    char Gender[18];
    char Hair[18];
    char Eyes[18];
    char BirthDate[19];
    char Narrative[600];
};

struct Immunization {
    std::uint16_t MemHandle;
    char Vaccine[25];
    char Type[25];
    char Applied[20];
    char Reaction[25];
    char Doctor[25];
};

struct MedicalTest {
    std::uint16_t MemHandle;
    char Name[25];
    char Applied[20];
    char Reaction[25];
    char Doctor[25];
};

struct GrowthRecord {
    std::uint16_t MemHandle;
    char Date[20];
    char Age[20];
    char Height[20];
    char Weight[20];
};

#pragma pack(pop)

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
