// The stores the save tests write, built alike by a test and by the process
// it kills: a small one of a few kilobytes and a full one with every table
// at its limit. Each has two contents, which differ in every byte but the
// handles, in length and in the name the system file stores.
#pragma once

#include "store/Fields.h"
#include "store/RecordKinds.h"
#include "store/Store.h"

#include <cstddef>

namespace save_test {

enum class StoreSize { Small, Full };

// The names of the record file for the two contents: both stand for the
// same file, and the system file holds one or the other.
inline const char* SaveName(int content)
{
    return content == 0 ? "kid.kid" : "./kid.kid";
}

// The lengths of the record file of content 0.
constexpr std::size_t kSmallLength = 1107 + 2 * (867 + 696 + 989 + 122 + 97 + 82);
constexpr std::size_t kFullLength = 1107 + 19 * 867 + 14 * 696 + 10 * 989 + 32 * (122 + 97 + 82);

inline int RecordsOfEachKind(StoreSize size, const RecordKindInfo& info)
{
    return size == StoreSize::Full ? info.most : 2;
}

// Fills the empty store with the records of the size; false when a create
// operation refused (its message was shown).
inline bool BuildStore(StoreSize size)
{
    if (!MakeEmptyKidInfo())
        return false;
    for (const RecordKindInfo& info : RecordKinds) {
        while (*info.count < RecordsOfEachKind(size, info)) {
            if (!MakeEmptyRecord(info.kind))
                return false;
        }
    }
    return true;
}

// Every byte behind a handle, and every byte of the free texts, is a
// letter of a run that starts 13 letters later in content 1.
inline void FillLetters(char* bytes, std::size_t count, int content)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>('a' + (i + static_cast<std::size_t>(content) * 13) % 26);
}

// Puts content 0 or 1 into the store BuildStore(size) made. Content 1 leaves the last growth record out of the file by
// its count alone: the record keeps its block, and both contents their
// handles, however often they take turns.
inline void ShowContent(StoreSize size, int content)
{
    constexpr std::size_t handle = 2;
    const auto fill = [&](std::span<const Field> fields, std::size_t fileSize, void* record) {
        std::string bytes(fileSize, '\0');
        FillLetters(bytes.data() + handle, fileSize - handle, content);
        ReadFixedRecord(fields, bytes.data(), fileSize, record);
    };
    fill(PersonalFields(), sizeof(layout::Personal), KidInfo);
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        const int count = RecordsOfEachKind(size, info);
        for (int i = 0; i < count; ++i)
            fill(KindFields(k), info.fileSize, info.entry(i));
        *info.count = static_cast<std::int16_t>(info.kind == RecordKind::GrowthRecord ? count - content : count);
    }
    void* const texts[3] = {&AllergyTxt, &MarkTxt, &HistTxt};
    for (int t = 0; t < 3; ++t) {
        const Field& text = TextFields()[t];
        std::string bytes(text.width, '\0');
        FillLetters(bytes.data(), text.width, content);
        text.Of(texts[t]).ReadFixed(bytes.data(), text.width);
    }
}

}  // namespace save_test
