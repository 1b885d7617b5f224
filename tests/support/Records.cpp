/*
 * Fills the store with numbered records and picks out drawing calls by kind. Each Add function
 * calls the store's own MakeEmpty function, which selects the record it appends, and writes the
 * fields through that selection, so the last new record is left selected. The records are global
 * state, and a second call numbers on from the first. A failed ASSERT ends only the Add function,
 * not the test that called it.
 */
#include "Records.h"

#include "store/Store.h"
#include "store/Text.h"

#include <gtest/gtest.h>

namespace {

// 'V' and 12 give "V12".
std::string Numbered(char letter, int number) { return letter + std::to_string(number); }

}  // namespace

void AddImmunizations(int count)
{
    // last is fixed before the loop because MakeEmptyImmunize raises NumImmunize: with 2 records
    // there and a count of 3, n runs through 3, 4 and 5.
    for (int n = NumImmunize + 1, last = NumImmunize + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyImmunize());
        Immunization& record = *Immunizations[SelImmunize];
        SetField(record.Vaccine, Numbered('V', n));
        SetField(record.Type, Numbered('T', n));
        SetField(record.Applied, Numbered('A', n));
        SetField(record.Reaction, Numbered('R', n));
        SetField(record.Doctor, Numbered('D', n));
    }
}

void AddMedicalTests(int count)
{
    for (int n = NumMedical + 1, last = NumMedical + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyMedical());
        MedicalTest& record = *MedicalTests[SelMedical];
        SetField(record.Name, Numbered('N', n));
        SetField(record.Applied, Numbered('A', n));
        SetField(record.Reaction, Numbered('R', n));
        SetField(record.Doctor, Numbered('D', n));
    }
}

void AddGrowthRecords(int count)
{
    for (int n = NumGrowth + 1, last = NumGrowth + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyGrowth());
        GrowthRecord& record = *GrowthRecords[SelGrowth];
        SetField(record.Date, Numbered('D', n));
        SetField(record.Age, Numbered('A', n));
        SetField(record.Height, Numbered('H', n));
        SetField(record.Weight, Numbered('W', n));
    }
}

void AddPortraits(int count)
{
    for (int n = NumPortrait + 1, last = NumPortrait + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyPortrait());
        Portrait& record = *Portraits[SelPortrait];
        // The fields that describe the child are left alone, as MakeEmptyPortrait has filled them
        // from the personal record if there is one.
        SetField(record.Title, Numbered('T', n));
        SetField(record.Date, Numbered('D', n));
        SetField(record.File, Numbered('F', n));
    }
}

void AddContacts(int count)
{
    for (int n = NumContact + 1, last = NumContact + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyContact());
        Contact& record = *Contacts[SelContact];
        SetField(record.Relationship, Numbered('R', n));
        SetField(record.Name, Numbered('N', n));
        SetField(record.Street, Numbered('S', n));
        SetField(record.City, Numbered('C', n));
        SetField(record.St, Numbered('T', n));
        SetField(record.Zip, Numbered('Z', n));
        SetField(record.Phone, Numbered('P', n));
        SetField(record.Date, Numbered('D', n));
        // Replaces the "NONE" that a new contact starts with.
        SetField(record.File, Numbered('F', n));
    }
}

void AddPrints(int count)
{
    for (int n = NumPrint + 1, last = NumPrint + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyPrint());
        Print& record = *Prints[SelPrint];
        SetField(record.Title, Numbered('T', n));
        SetField(record.Date, Numbered('D', n));
        SetField(record.File, Numbered('F', n));
    }
}

std::vector<DrawCall> TextCalls(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> texts;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Text)
            texts.push_back(call);
    return texts;
}

std::vector<DrawCall> LineCalls(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> lines;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Line)
            lines.push_back(call);
    return lines;
}

// The result points into calls, so it holds only while that vector is neither changed nor
// destroyed; don't pass a temporary and keep the pointer.
const DrawCall* FindText(const std::vector<DrawCall>& calls, const std::string& text)
{
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Text && call.text == text)
            return &call;
    return nullptr;
}
