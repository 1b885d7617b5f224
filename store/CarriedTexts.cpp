/*
 * Ties the entries of a file's block of real texts to the fields they belong to. Reading decodes
 * the block with CarriedTexts, applies it with ApplyCarried and lets TextsFromFixed settle the
 * remaining fields, in that order; writing collects the entries with GatherCarried. The table
 * numbers of RecordsAt are also the ones stored in the entries.
 */
#include "store/CarriedTexts.h"

#include "store/Fields.h"
#include "store/RecordKinds.h"
#include "store/Store.h"

#include <algorithm>

namespace {

constexpr std::string_view kMagic = "NURVELU8";

// Tables 1 to 6 lie one above the kind's number: table 3 is kind 2, the contacts. The number is
// not checked here, so it must already be within 0 to 7.
std::span<const Field> FieldsOf(int table)
{
    if (table == 0)
        return PersonalFields();
    if (table == 7)
        return TextFields();
    return KindFields(table - 1);
}

// The field an entry names, or nothing.
std::optional<TextField> Named(const RealText& entry, const RecordsAt& records)
{
    // This test comes before FieldsOf and the table lookup, which both rely on the number being in
    // range.
    if (entry.table > 7)
        return std::nullopt;
    const std::span<const Field> fields = FieldsOf(entry.table);
    const std::vector<char*>& table = records.tables[entry.table];
    if (entry.field >= fields.size())
        return std::nullopt;
    // For the three texts the field number picks the row too: table 7, record 0, field 2 is
    // HistTxt.
    if (entry.table == 7)
        return entry.record == 0 ? std::optional(fields[entry.field].Of(table[entry.field])) : std::nullopt;
    if (entry.record >= table.size())
        return std::nullopt;
    return fields[entry.field].Of(table[entry.record]);
}

}  // namespace

RecordsAt StoreRecords()
{
    RecordsAt records;
    if (KidInfo)
        records.tables[0].push_back(reinterpret_cast<char*>(KidInfo));
    // These pointers lead into the store itself, so applying entries to them changes the store.
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < *RecordKinds[k].count; ++i)
            records.tables[k + 1].push_back(static_cast<char*>(RecordKinds[k].entry(i)));
    records.tables[7] = {reinterpret_cast<char*>(&AllergyTxt), reinterpret_cast<char*>(&MarkTxt),
                         reinterpret_cast<char*>(&HistTxt)};
    return records;
}

std::optional<std::vector<RealText>> CarriedTexts(std::string_view afterTexts)
{
    if (!afterTexts.starts_with(kMagic))
        return std::vector<RealText>();
    return DecodeRealTexts(afterTexts);
}

bool ApplyCarried(const std::vector<RealText>& entries, const RecordsAt& records)
{
    // Every entry is resolved before the first one is applied, so a bad entry at the end still
    // leaves all fields untouched.
    std::vector<TextField> fields;
    for (const RealText& entry : entries) {
        const std::optional<TextField> field = Named(entry, records);
        if (!field)
            return false;
        fields.push_back(*field);
    }
    for (std::size_t e = 0; e < entries.size(); ++e)
        if (fields[e].Fixed() == entries[e].standIn)
            fields[e].SetCarried(entries[e].text);
    return true;
}

void TextsFromFixed(const RecordsAt& records)
{
    for (int t = 0; t < 8; ++t) {
        const std::span<const Field> fields = FieldsOf(t);
        const std::vector<char*>& table = records.tables[t];
        for (std::size_t r = 0; r < table.size(); ++r)
            for (std::size_t f = 0; f < fields.size(); ++f)
                if (t != 7 || f == r)
                    fields[f].Of(table[r]).TextFromFixed();
    }
}

std::vector<RealText> GatherCarried(const RecordsAt& records)
{
    std::vector<RealText> entries;
    for (int t = 0; t < 8; ++t) {
        const std::span<const Field> fields = FieldsOf(t);
        const std::vector<char*>& table = records.tables[t];
        for (std::size_t r = 0; r < table.size(); ++r) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (t == 7 && f != r)
                    continue;
                const TextField field = fields[f].Of(table[r]);
                // A text's row is already told by its field number, so its record is written as 0,
                // which is what Named demands.
                if (field.StandsIn())
                    entries.push_back({static_cast<std::uint8_t>(t), static_cast<std::uint16_t>(t == 7 ? 0 : r),
                                       static_cast<std::uint8_t>(f), field.Fixed(), field.Get()});
            }
        }
    }
    return entries;
}
