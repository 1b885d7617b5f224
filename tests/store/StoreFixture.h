// A clean store for every test, the message boxes it shows, and small file
// helpers. Files go to the scratch working directory of the test binary.
#pragma once

#include "platform/Memory.h"
#include "platform/MessageBox.h"
#include "platform/testing/Script.h"
#include "store/Fields.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace store_test {

// Stand-ins for the windows that own messages; only their addresses count.
inline const platform::Window* FakeOwner(RecordKind kind)
{
    static char windows[7];
    return reinterpret_cast<const platform::Window*>(&windows[static_cast<int>(kind)]);
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::array<int, 6> Counts()
{
    std::array<int, 6> counts{};
    for (int k = 0; k < 6; ++k)
        counts[k] = *RecordKinds[k].count;
    return counts;
}

// Every record of the store without its handle, and the three texts: what
// a round trip through the record file must keep.
inline std::vector<std::string> Contents()
{
    std::vector<std::string> contents;
    if (KidInfo)
        contents.push_back(HeldContent(PersonalFields(), KidInfo));
    for (const RecordKindInfo& info : RecordKinds) {
        for (int i = 0; i < *info.count; ++i)
            contents.push_back(HeldContent(KindFields(static_cast<int>(info.kind)), info.entry(i)));
    }
    const void* const texts[3] = {&AllergyTxt, &MarkTxt, &HistTxt};
    for (int t = 0; t < 3; ++t)
        contents.push_back(HeldContent(TextFields().subspan(t, 1), texts[t]));
    return contents;
}

// A field as a record file's fixed layout gives it: Windows-1252 bytes,
// those it leaves undefined included.
template <std::size_t N>
void SetFixed(Text<N>& field, std::string_view win1252)
{
    const std::string bytes(win1252);
    TextField(field).ReadFixed(bytes.c_str(), bytes.size() + 1);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EmptyStore();
        SetField(FileName, "NONE");
        SetMessageOwner(FakeOwner);
        m_liveBlocks = platform::GlobalLiveBlocks();
    }

    void TearDown() override
    {
        EmptyStore();
        SetMessageOwner(nullptr);
        platform::testing::FailAllocation(0);
        EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks) << "a record block outlived the store";
    }

    std::vector<platform::testing::Shown> Messages() const { return m_script.Messages(); }

    // One record of every kind and every text, each field telling its kind
    // and place, with characters of the whole Windows-1252 range as a
    // record file gives them.
    void FillStore()
    {
        ASSERT_EQ(MakeEmptyKidInfo(), 1);
        SetFixed(KidInfo->Name, "Zo\xEB M\x9Cller");
        SetFixed(KidInfo->Race, "\x80 race");
        SetField(KidInfo->BirthDate, "1990-02-03");
        ASSERT_EQ(MakeEmptyPortrait(), 1);
        SetFixed(Portraits[0]->Title, "First \x93smile\x94");
        SetFixed(Portraits[0]->Narrative, "Line one\r\r\nwrapped\r\nend \x81\x8D\x8F\x90\x9D");
        ASSERT_EQ(MakeEmptyPrint(), 1);
        SetField(Prints[0]->File, "C:\\KIDS\\CARD.BMP");
        ASSERT_EQ(MakeEmptyContact(), 1);
        SetFixed(Contacts[0]->Name, "Grandma \x8A");
        ASSERT_EQ(MakeEmptyImmunize(), 1);
        SetField(Immunizations[0]->Vaccine, "Polio");
        ASSERT_EQ(MakeEmptyMedical(), 1);
        SetFixed(MedicalTests[0]->Doctor, "Dr. \xC9mile");
        ASSERT_EQ(MakeEmptyGrowth(), 1);
        SetField(GrowthRecords[0]->Weight, "12 kg");
        SetField(AllergyTxt, "Peanuts");
        SetFixed(MarkTxt, "Mole \xB0");
        SetFixed(HistTxt, "Born \x85 at home");
    }

    platform::testing::Script m_script;
    std::size_t m_liveBlocks = 0;
};

}  // namespace store_test
