/*
 * Fills the store to its limits and reads a written file back as bytes. FillFullStore works from
 * the store's own field and table descriptions, so its loops follow them when a field is added or
 * a limit changes. A record that cannot be made ends the run through Fail.
 */
#include "bench/FullStore.h"

#include "bench/Scratch.h"
#include "store/Fields.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Unicode.h"

#include <fstream>
#include <iterator>

std::string FullText(std::span<const char* const> words, std::size_t first, std::size_t chars)
{
    std::string text;
    // The index wraps round the words, so there must be at least one: with the 19 Latin words and
    // first 17 the text begins "to penicillin. Renée ".
    for (std::size_t i = first; CountChars(text) < chars; ++i)
        text += words[i % words.size()];
    return std::string(CutChars(text, chars));
}

namespace {

const char* const kLatin[] = {"Renée ", "Müller ", "was ", "born ", "at ", "term ", "in ", "Zürich; ", "birth ",
                              "weight ", "3500 ", "grams, ", "immunizations ", "as ", "scheduled, ", "no ",
                              "allergy ", "to ", "penicillin. "};

void FillRecord(std::span<const Field> fields, void* record, std::span<const char* const> words, std::size_t first)
{
    for (const Field& field : fields)
        field.Of(record).Set(FullText(words, first++, field.width - 1));
}

}  // namespace

const std::span<const char* const> kLatinWords = kLatin;

void FillFullStore(std::span<const char* const> words)
{
    EmptyStore();
    if (!MakeEmptyKidInfo())
        Fail("no memory for the personal record");
    FillRecord(PersonalFields(), KidInfo, words, 0);
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        for (int i = 0; i < info.most; ++i) {
            if (!MakeEmptyRecord(info.kind))
                Fail("the store refused a record");
            // The store was emptied first, so the i-th record made is taken to be entry i.
            FillRecord(KindFields(k), info.entry(i), words, static_cast<std::size_t>(i + k));
        }
    }
    void* const texts[3] = {&AllergyTxt, &MarkTxt, &HistTxt};
    // Paired by position: texts must stand in the order of TextFields.
    for (int t = 0; t < 3; ++t)
        FillRecord(TextFields().subspan(t, 1), texts[t], words, static_cast<std::size_t>(t));
}

std::string FileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
