// nurvel --merge, run as a parent runs it, and read back with --dump.
#include "store/Merge.h"
#include "store/Records.h"
#include "store/Text.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the nurvel program as a child process and checks what --merge does to record files in the
// working folder. WriteRecordFile builds small inputs, Nurvel returns the exit code and standard
// output of one run, and the target file is then judged through a --dump run or by its raw bytes.
// The tests expect exit code 0 when all new records fit, 1 when some do not, and 2 when the
// command line or a file is refused.
struct Finished {
    int exitCode;
    std::string out;
};

Finished Nurvel(const QStringList& arguments)
{
    QProcess process;
    process.start(NURVEL_PROGRAM, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash becomes -1, which is none of the exit codes the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record file of a child with these immunizations and as many contacts.
void WriteRecordFile(const std::string& path, std::vector<std::string> vaccines, int contacts)
{
    StoreImage image;
    image.personal.assign(sizeof(Personal), '\0');
    for (const std::string& vaccine : vaccines) {
        // Zeroed first, because the whole struct goes into the image as raw bytes, unset fields
        // included.
        Immunization record{};
        SetField(record.Vaccine, vaccine);
        image.records[3].emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
    }
    for (int i = 0; i < contacts; ++i) {
        Contact record{};
        // The path in the name keeps the contacts of two files apart: copy.kid0 never equals
        // into.kid0.
        SetField(record.Name, path + std::to_string(i));
        image.records[2].emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
    }
    image.texts = {std::string(100, '\0'), std::string(100, '\0'), std::string(600, '\0')};
    std::ofstream(path, std::ios::binary | std::ios::trunc) << RecordFileBytes(image);
}

TEST(MergeCommandTest, AddsWhatTheFileLacksAndSaysSo)
{
    struct Case {
        const char* what;
        std::vector<std::string> copyVaccines;
        int copyContacts;
        int intoContacts;
        int exitCode;
        std::string out;
        std::vector<std::string> inDump;
    } cases[] = {
        {"new records", {"Polio", "Measles", "Mumps"}, 0, 0, 0, "Added from copy.kid: 2 immunizations.\n",
         {"\"Vaccine\": \"Polio\"", "\"Vaccine\": \"Measles\"", "\"Vaccine\": \"Mumps\""}},
        {"a full table", {"Polio"}, 3, 9, 1,
         "Added from copy.kid: 1 contact. Did not fit (the tables are full): 2 contacts.\n",
         {"\"Name\": \"copy.kid0\"", "\"Name\": \"into.kid8\""}},
    };
    // In the second case the target holds nine contacts and the copy brings three: one is added,
    // two are left over. Polio is in both files, so the message names no immunization.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecordFile("copy.kid", c.copyVaccines, c.copyContacts);
        WriteRecordFile("into.kid", {"Polio"}, c.intoContacts);
        const Finished merged = Nurvel({"--merge", "copy.kid", "into.kid"});
        EXPECT_EQ(merged.exitCode, c.exitCode);
        EXPECT_EQ(merged.out, c.out);
        const Finished dump = Nurvel({"--dump", "into.kid"});
        EXPECT_EQ(dump.exitCode, 0);
        for (const std::string& text : c.inDump)
            EXPECT_NE(dump.out.find(text), std::string::npos) << text;
        // Equal first and last positions mean Polio is not listed twice, so the shared record was
        // not added again.
        EXPECT_EQ(dump.out.find("\"Vaccine\": \"Polio\""), dump.out.rfind("\"Vaccine\": \"Polio\""));
    }
}

TEST(MergeCommandTest, AWrongCommandLineOrAnUnreadableFileChangesNothing)
{
    WriteRecordFile("into.kid", {"Polio"}, 0);
    std::ofstream("broken.kid") << "not a record file";
    const std::string before = ReadBytes("into.kid");
    // In turn: too few names, an absent source, a source that is no record file, and too many
    // names.
    const QStringList commands[] = {
        {"--merge", "into.kid"},
        {"--merge", "missing.kid", "into.kid"},
        {"--merge", "broken.kid", "into.kid"},
        {"--merge", "into.kid", "into.kid", "more.kid"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        EXPECT_EQ(Nurvel(command).exitCode, 2);
        // Compared after each command, so a failing one is named by its own trace.
        EXPECT_EQ(ReadBytes("into.kid"), before);
    }
}

}  // namespace
