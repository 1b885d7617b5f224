/*
 * Checks what DumpRecordFile prints, reports and returns for sound, damaged, missing and unusable
 * files. The tests build a record file through the global store, empty the store and dump the
 * file, so that what is printed can only come from the disk. A dump loads into that same store and
 * leaves it filled, which the tests use to check FileName and the record counts afterwards.
 */
#include "StoreFixture.h"

#include "store/Dump.h"
#include "store/RecordFile.h"

#include <sstream>
#include <string>

using namespace store_test;

namespace {

// Holds the two streams a dump writes to. They gather text across calls, so a test that dumps more
// than once must clear a stream before comparing it again.
class DumpTest : public StoreTest {
protected:
    int Dump(const std::string& path)
    {
        return DumpRecordFile(path, m_out, m_err);
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(DumpTest, PrintsTheLoadedStoreAsJson)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetFixed(KidInfo->Name, "Ann \"Jo\" \\\x80");
    SetFixed(KidInfo->Eyes, "a\tb\x01");
    ASSERT_EQ(MakeEmptyGrowth(), 1);
    SetField(GrowthRecords[0]->Date, "1995");
    SetFixed(GrowthRecords[0]->Weight, "\x81");
    // Left blank on purpose: an empty record must still be printed, with its fields as empty
    // strings, and be counted.
    ASSERT_EQ(MakeEmptyGrowth(), 1);
    SetField(HistTxt, "one\r\r\ntwo\r\n");
    SetField(FileName, "tiny.kid");
    ASSERT_TRUE(WriteNurvel());
    EmptyStore();

    EXPECT_EQ(Dump("tiny.kid"), 0);

    EXPECT_EQ(m_err.str(), "");
    EXPECT_EQ(m_out.str(),
              "{\n"
              "  \"KidInfo\": {\"Name\": \"Ann \\\"Jo\\\" \\\\\xE2\x82\xAC\", \"Street\": \"\", \"City\": \"\", "
              "\"St\": \"\", \"Zip\": \"\", \"Phone\": \"\", \"Age\": \"\", \"Race\": \"\", \"Height\": \"\", "
              "\"Weight\": \"\", \"Gender\": \"\", \"Hair\": \"\", \"Eyes\": \"a\\u0009b\\u0001\", "
              "\"BirthDate\": \"\"},\n"
              "  \"Portraits\": [],\n"
              "  \"Prints\": [],\n"
              "  \"Contacts\": [],\n"
              "  \"Immunizations\": [],\n"
              "  \"MedicalTests\": [],\n"
              "  \"GrowthRecords\": [\n"
              "    {\"Date\": \"1995\", \"Age\": \"\", \"Height\": \"\", \"Weight\": \"\xC2\x81\"},\n"
              "    {\"Date\": \"\", \"Age\": \"\", \"Height\": \"\", \"Weight\": \"\"}\n"
              "  ],\n"
              "  \"AllergyTxt\": \"\",\n"
              "  \"MarkTxt\": \"\",\n"
              "  \"HistTxt\": \"one\\r\\r\\ntwo\\r\\n\"\n"
              "}\n");
    EXPECT_EQ(FieldText(FileName), "tiny.kid");
    EXPECT_EQ(NumGrowth, 2);
}

TEST_F(DumpTest, DamagedFileShowsItsMessageAndWhatWasLoaded)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, "Ann");
    SetField(FileName, "whole.kid");
    ASSERT_TRUE(WriteNurvel());
    EmptyStore();
    // The first 295 bytes are enough for the personal record to load but not for the portrait
    // count read after it, so the dump reports the error and still prints Ann. The accented name
    // also takes a non-ASCII path through the dump and into FileName.
    WriteBytes("d\xC3\xA9j\xC3\xA0.kid", ReadBytes("whole.kid").substr(0, 295));

    EXPECT_EQ(Dump("d\xC3\xA9j\xC3\xA0.kid"), 1);

    EXPECT_EQ(m_err.str(), "Read Error - Portrait Count: See Help on 'Nurvel Files'\n");
    EXPECT_NE(m_out.str().find("\"KidInfo\": {\"Name\": \"Ann\""), std::string::npos);
    EXPECT_NE(m_out.str().find("\"Portraits\": [],"), std::string::npos);
    EXPECT_EQ(FieldText(FileName), "d\xC3\xA9j\xC3\xA0.kid");
    // The dump's own handler is gone again.
    EXPECT_TRUE(Messages().empty());
    platform::MessageBox(nullptr, "after", "Dump", platform::MB_OK);
    EXPECT_EQ(Messages().size(), 1u);
}

// The cuts are counted from the end of the file, where the texts take up the last 800 bytes.
// Dropping 750 leaves 50 bytes of them, which ends inside the allergies. The zeros have the full
// length, so the right size alone must not pass.
TEST_F(DumpTest, AFileOfZerosOrWithItsTextsCutIsDamaged)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, "Ann");
    SetField(HistTxt, "born at home");
    SetField(FileName, "whole.kid");
    ASSERT_TRUE(WriteNurvel());
    EmptyStore();
    const std::string whole = ReadBytes("whole.kid");
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"zeros", std::string(whole.size(), '\0')},
        {"cut inside the history", whole.substr(0, whole.size() - 1)},
        {"cut inside the allergies", whole.substr(0, whole.size() - 750)},
        {"cut right before the texts", whole.substr(0, whole.size() - 800)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("damaged.kid", c.file);
        m_err.str("");
        EXPECT_EQ(Dump("damaged.kid"), 1);
        EXPECT_EQ(m_err.str(), "Damaged damaged.kid Nurvel File: See Help on 'Nurvel Files'\n");
    }
    m_err.str("");
    // The uncut file must still load without a message, which shows that the cuts caused the
    // failures above.
    EXPECT_EQ(Dump("whole.kid"), 0);
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(DumpTest, MissingFileHasNoPersonalRecord)
{
    EXPECT_EQ(Dump("gone.kid"), 1);
    EXPECT_EQ(m_err.str(), "Error Opening gone.kid Nurvel File: See Help on 'Nurvel Files'\n");
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // output begins.
    EXPECT_EQ(m_out.str().rfind("{\n  \"KidInfo\": null,\n  \"Portraits\": [],", 0), 0u);
}

// The limit is 79 bytes: 76 + 4 is one too many, 75 + 4 just fits. Byte FF never occurs in valid
// UTF-8. A refused name leaves FileName as it was, while a usable name replaces it even when the
// file can't be opened.
TEST_F(DumpTest, NameThatCannotBeAFileNameIsRefused)
{
    SetField(FileName, "kept.kid");
    const std::string tooLong = std::string(76, 'x') + ".kid";
    for (const std::string& path : {tooLong, std::string("bad\xFF.kid")}) {
        m_err.str("");
        m_out.str("");
        EXPECT_EQ(Dump(path), 1) << path;
        EXPECT_EQ(m_err.str().rfind("Error Opening " + path + " Nurvel File: ", 0), 0u) << m_err.str();
        EXPECT_EQ(m_out.str().rfind("{\n  \"KidInfo\": null,", 0), 0u);
        EXPECT_EQ(FieldText(FileName), "kept.kid");
    }
    // 79 characters still name a file, here a missing one.
    m_err.str("");
    const std::string longest = std::string(75, 'x') + ".kid";
    EXPECT_EQ(Dump(longest), 1);
    EXPECT_EQ(m_err.str(), "Error Opening " + longest + " Nurvel File: See Help on 'Nurvel Files'\n");
    EXPECT_EQ(FieldText(FileName), longest);
}

}  // namespace
