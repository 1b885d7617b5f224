#include "ShellFixture.h"

#include "../support/RecordFileOnDisk.h"
#include "../support/Records.h"
#include "platform/MessageBox.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Registry.h"
#include "store/Merge.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDir>
#include <QProcess>
#include <QtTest/QTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <optional>

using platform::testing::DialogDriver;
using platform::testing::Script;
namespace fs = std::filesystem;

namespace {

constexpr char kKid[] = "kid.kid";

std::vector<std::string> VaccinesOnDisk(const std::string& path)
{
    return RecordFileOnDisk(path).Vaccines();
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a new version of the file as a sync service does: beside it, then
// renamed over it.
void ReplaceOnDisk(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << bytes;
    fs::rename(temporary, path);
}

// The file with one more immunization, or its first one renamed.
std::string WithVaccine(const std::string& path, const std::string& vaccine, bool renameFirst = false)
{
    StoreImage image = *ParseRecordFile(ReadBytes(path));
    Immunization record{};
    if (renameFirst)
        std::memcpy(&record, image.records[3][0].data(), sizeof record);
    SetField(record.Vaccine, vaccine);
    const std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    if (renameFirst)
        image.records[3][0] = bytes;
    else
        image.records[3].push_back(bytes);
    return RecordFileBytes(image);
}

// The second Nurvel, in a process of its own.
class SecondNurvel {
public:
    SecondNurvel(const std::string& file, const char* answer)
    {
        m_process.setProgram(NURVEL_SECOND_NURVEL);
        m_process.setArguments({QDir::currentPath(), QString::fromStdString(file), answer});
        m_process.start();
    }
    ~SecondNurvel()
    {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitCode(), 0);
    }
    // The messages shown up to the end of the step.
    std::vector<std::string> Step()
    {
        std::vector<std::string> shown;
        for (;;) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(30000))
                return {"no answer"};
            while (m_process.canReadLine()) {
                const std::string line = m_process.readLine().trimmed().toStdString();
                if (line == "done")
                    return shown;
                shown.push_back(line);
            }
        }
    }
    std::vector<std::string> Add(const std::string& vaccine)
    {
        m_process.write(QByteArray::fromStdString("add " + vaccine + "\n"));
        return Step();
    }

private:
    QProcess m_process;
};

// Adds an immunization through the menu: the record window's own when it
// is open, the main menu's otherwise.
void AddHere(const std::string& vaccine, std::vector<std::string> menu = {"&Updates", "&Immunizations", "&Add"})
{
    Script script;
    script.AnswerDialog([vaccine](DialogDriver& dialog) {
        dialog.Type(2001, vaccine);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) { dialog.PressKey(platform::testing::Key::Escape); });
    ASSERT_TRUE(platform::testing::ChooseMenu(*Frame(), menu));
}

const std::vector<std::string> kWindowsAdd = {"&Updates", "&Add Immunization"};

// What a second Nurvel is told of this one, from this Nurvel's line of the
// lock, wherever a Nurvel that opened anyway has put its own line.
std::string InUseText()
{
    std::ifstream lock(".~lock.kid.kid#");
    std::string line;
    while (std::getline(lock, line)) {
        std::istringstream fields(line);
        std::string user, host, pid, time;
        std::getline(fields, user, ',');
        std::getline(fields, host, ',');
        std::getline(fields, pid, ',');
        std::getline(fields, time, ';');
        if (pid == std::to_string(::getpid()))
            return "Record File In Use|kid.kid is open in Nurvel by " + user + " on " + host + " since " + time + ".";
    }
    ADD_FAILURE() << "the lock holds no line of this Nurvel";
    return {};
}

class SharingTest : public ShellFixture {
protected:
    // Waits for the frame to take in a change on disk.
    static bool Shows(int immunizations)
    {
        return QTest::qWaitFor([immunizations] { return NumImmunize == immunizations; }, 20000);
    }
};

TEST_F(SharingTest, ASecondNurvelIsToldWhoHoldsTheFileAndReadOnlyWritesNothing)
{
    MakeRecordFile(kKid, "Dana", 1);
    Start(kKid);
    const std::string before = ReadBytes(kKid);
    SecondNurvel second(kKid, "yes");
    EXPECT_EQ(second.Step(), std::vector<std::string>{InUseText()});
    EXPECT_EQ(second.Add("there"), std::vector<std::string>{"Read-Only|kid.kid is open read-only."});
    EXPECT_EQ(ReadBytes(kKid), before);
}

TEST_F(SharingTest, OpenAnywayThenChangesOnBothSidesAreMerged)
{
    MakeRecordFile(kKid, "Dana", 1);
    Start(kKid);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Medical", "&Immunizations"}));
    platform::Window* window = frame().ActiveChild();
    ASSERT_NE(window, nullptr);
    SecondNurvel second(kKid, "no");
    EXPECT_EQ(second.Step(), std::vector<std::string>{InUseText()});

    AddHere("here", kWindowsAdd);
    EXPECT_EQ(second.Add("there"), std::vector<std::string>{});
    EXPECT_EQ(VaccinesOnDisk(kKid), (std::vector<std::string>{"V0", "here", "there"}));
    // This Nurvel takes the other's change in and redraws, its window still
    // the active one.
    ASSERT_TRUE(Shows(3));
    EXPECT_EQ(frame().ActiveChild(), window);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*window), "there"), nullptr);

    AddHere("again", kWindowsAdd);
    EXPECT_EQ(VaccinesOnDisk(kKid), (std::vector<std::string>{"V0", "here", "there", "again"}));
}

TEST_F(SharingTest, ANurvelThatOpenedAnywayLeavesTheLockToTheFirstWhenItQuits)
{
    MakeRecordFile(kKid, "Dana", 1);
    Start(kKid);
    const std::string firstLock = ReadBytes(".~lock.kid.kid#");
    {
        SecondNurvel second(kKid, "no");
        EXPECT_EQ(second.Step(), std::vector<std::string>{InUseText()});
        // The second Nurvel's line goes first, the first Nurvel's behind it.
        const std::string both = ReadBytes(".~lock.kid.kid#");
        EXPECT_TRUE(both.ends_with(firstLock)) << both;
        EXPECT_NE(both, firstLock);
    }
    EXPECT_EQ(ReadBytes(".~lock.kid.kid#"), firstLock);
    SecondNurvel third(kKid, "yes");
    EXPECT_EQ(third.Step(), std::vector<std::string>{InUseText()});
}

TEST_F(SharingTest, ARecordChangedOnBothSidesKeepsBoth)
{
    MakeRecordFile(kKid, "Dana", 2);
    Start(kKid);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(2000, 0);
        dialog.Press(1);
    });
    // The other side's change arrives while the dialog is open; it is not
    // taken in under the dialog, but merged when the change is accepted.
    script.AnswerDialog([](DialogDriver& dialog) {
        ReplaceOnDisk(kKid, WithVaccine(kKid, "V0 there", true));
        QTest::qWait(0);
        dialog.Clear(2001);
        dialog.Type(2001, "V0 here");
        dialog.Press(1);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Change"}));
    // The other side's version stands right behind this side's.
    EXPECT_EQ(VaccinesOnDisk(kKid), (std::vector<std::string>{"V0 here", "V0 there", "V1"}));
    const auto shown = script.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Changes Merged");
    EXPECT_EQ(shown[0].text, "kid.kid was also changed elsewhere, and those changes were taken in. Changed on both "
                             "sides: 1 immunization; both versions are kept, this one's first.");
}

TEST_F(SharingTest, AFileReplacedOnDiskIsShownAndTheNextChangeKeepsBoth)
{
    MakeRecordFile(kKid, "Dana", 1);
    Start(kKid);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Medical", "&Immunizations"}));
    platform::Window* window = frame().ActiveChild();
    ReplaceOnDisk(kKid, WithVaccine(kKid, "synced"));
    ASSERT_TRUE(Shows(2));
    EXPECT_EQ(frame().ActiveChild(), window);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*window), "synced"), nullptr);
    AddHere("here", kWindowsAdd);
    EXPECT_EQ(VaccinesOnDisk(kKid), (std::vector<std::string>{"V0", "synced", "here"}));
}

TEST_F(SharingTest, AFullTableKeepsTheOtherSidesRecordsInAConflictCopy)
{
    MakeRecordFile(kKid, "Dana", 31);
    Start(kKid);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        ReplaceOnDisk(kKid, WithVaccine(kKid, "there"));
        dialog.Type(2001, "here");
        dialog.Press(1);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Add"}));
    std::string copy;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().starts_with("kid (conflict "))
            copy = entry.path().filename().string();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(VaccinesOnDisk(copy), std::vector<std::string>{"there"});
    EXPECT_EQ(VaccinesOnDisk(kKid).size(), 32u);
    EXPECT_EQ(VaccinesOnDisk(kKid).back(), "here");
    const auto shown = script.Messages();
    // The add loop goes on and finds the table full.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Too Many Immunizations");
    EXPECT_EQ(shown[0].caption, "Changes Merged");
    EXPECT_EQ(shown[0].text, "kid.kid was also changed elsewhere, and those changes were taken in. Did not fit "
                             "(the tables are full): 1 immunization. The other side's version of what could not be "
                             "merged was kept in " + copy + ".");
}

TEST_F(SharingTest, ConflictCopiesOfEveryFormAreOfferedAndMerged)
{
    const char* forms[] = {"kid.sync-conflict-20261216-120000-ABCDEFG.kid", "kid (conflicted copy 2026-12-16).kid",
                           "kid (1).kid", "kid (conflict 2026-12-18 022730).kid"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        SetUp();
        MakeRecordFile(form, "Dana", 2);
        ReplaceOnDisk(form, WithVaccine(form, "copy"));
        MakeRecordFile(kKid, "Dana", 1);
        Script script;
        script.AnswerMessage(platform::IDYES);
        Start(kKid);
        EXPECT_EQ(VaccinesOnDisk(kKid), (std::vector<std::string>{"V0", "V1", "copy"}));
        EXPECT_TRUE(Exists(std::string(form) + ".merged"));
        EXPECT_FALSE(Exists(form));
        const auto shown = script.Messages();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].caption, "Conflicting Copy Found");
        EXPECT_EQ(shown[0].text, "A conflicting copy of kid.kid was found: " + std::string(form)
                                     + ", with Dana's records. Merging it adds 2 immunizations. Merge it into "
                                       "kid.kid?");
        EXPECT_EQ(shown[0].style, platform::MB_YESNO);
        EXPECT_EQ(shown[1].caption, "Conflicting Copy Merged");
        EXPECT_EQ(shown[1].text, "Added from " + std::string(form) + ": 2 immunizations.");
        TearDown();
    }
}

TEST_F(SharingTest, OnlyAWholeCopyOfTheSameChildIsOffered)
{
    struct Case {
        const char* what;
        const char* name;
        const char* birthDate;
        int immunizations;
        bool offered;
    } cases[] = {
        {"another child", "Ben", "2020-01-01", 0, false},
        {"the same name", "Dana", "2020-01-01", 0, true},
        {"the same birth date", "Dee", "2019-05-05", 0, true},
        {"a record in common", "Dee", "", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MakeRecordFile("kid (2).kid", c.name, c.immunizations);
        StoreImage copy = *ParseRecordFile(ReadBytes("kid (2).kid"));
        TextField(reinterpret_cast<Personal*>(copy.personal.data())->BirthDate).Set(c.birthDate);
        ReplaceOnDisk("kid (2).kid", RecordFileBytes(copy));
        MakeRecordFile(kKid, "Dana", 1);
        StoreImage here = *ParseRecordFile(ReadBytes(kKid));
        TextField(reinterpret_cast<Personal*>(here.personal.data())->BirthDate).Set("2019-05-05");
        ReplaceOnDisk(kKid, RecordFileBytes(here));
        const std::string before = ReadBytes(kKid);
        Script script;
        script.AnswerMessage(platform::IDNO);
        Start(kKid);
        const auto shown = script.Messages();
        ASSERT_EQ(shown.size(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_EQ(shown[0].text, "A conflicting copy of kid.kid was found: kid (2).kid, with Dana's records. It "
                                     "holds no record that kid.kid lacks. Merge it into kid.kid?");
        }
        EXPECT_EQ(ReadBytes(kKid), before);
        EXPECT_TRUE(Exists("kid (2).kid"));
        TearDown();
    }
}

TEST_F(SharingTest, ACopyNotMergedIsLeftAndAskedAgain)
{
    MakeRecordFile("kid (1).kid", "Dana", 2);
    MakeRecordFile(kKid, "Dana", 1);
    Script script;
    script.AnswerMessage(platform::IDNO);
    Start(kKid);
    EXPECT_EQ(VaccinesOnDisk(kKid), std::vector<std::string>{"V0"});
    EXPECT_TRUE(Exists("kid (1).kid"));
    EXPECT_EQ(script.Messages().size(), 1u);
}

TEST_F(SharingTest, AStaleLockOfAGoneProcessIsTakenOverSilently)
{
    MakeRecordFile(kKid, "Dana", 1);
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::ofstream(".~lock.kid.kid#") << "someone," << host << "," << gone << ",2026-12-16 12:00;\n";
    Script script;
    Start(kKid);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(FieldText(KidInfo->Name), "Dana");
    EXPECT_NE(ReadBytes(".~lock.kid.kid#").find("," + std::to_string(::getpid()) + ","), std::string::npos);
    Stop();
    EXPECT_FALSE(Exists(".~lock.kid.kid#"));
}

// Another Nurvel that is running on this host holds the lock of path.
void LockedByAnother(const std::string& path)
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::ofstream(".~lock." + path + "#") << "someone," << host << ",1,2026-12-16 12:00;\n";
}

// Choosing a file that another Nurvel holds and cancelling the question
// leaves the file chosen before as it was: its lock and its mode.
TEST_F(SharingTest, ACancelledChoiceKeepsTheFileChosenBefore)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        MakeRecordFile(kKid, "Dana", 1);
        MakeRecordFile("other.kid", "Eli", 1);
        LockedByAnother("other.kid");
        if (readOnly)
            LockedByAnother(kKid);
        {
            Script script;
            script.AnswerMessage(readOnly ? platform::IDYES : platform::IDOK);
            Start(kKid);
        }
        const std::string lockBefore = ReadBytes(".~lock.kid.kid#");

        Script script;
        script.ChooseFile("other.kid").AnswerMessage(platform::IDCANCEL);
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&File", "&Select Another Kid"}));
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(script.Messages()[0].caption, "Record File In Use");
        EXPECT_STREQ(FileName, kKid);
        EXPECT_EQ(FieldText(KidInfo->Name), "Dana");
        EXPECT_EQ(ReadBytes(".~lock.kid.kid#"), lockBefore);

        AddHere("Polio");
        EXPECT_EQ(VaccinesOnDisk(kKid).size(), readOnly ? 1u : 2u);
        Stop();
        fs::remove(".~lock.kid.kid#");
        fs::remove(".~lock.other.kid#");
    }
}

// A folder no lock file can be made in, even by an administrator: mounted
// read-only in a mount namespace of this thread alone, its files mounted
// writable again; for others, without write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder) : m_folder(fs::absolute(folder))
    {
        if (::geteuid() != 0) {
            fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
            return;
        }
        m_home = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        m_workingFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_unshared = m_home >= 0 && m_workingFolder >= 0 && ::unshare(CLONE_NEWNS) == 0;
        m_ready = m_unshared && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                  && ::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        // The files in it stay writable, as they do for a user without
        // write permission on the folder: each is mounted on itself before
        // the folder becomes read-only, whose flags a mount would copy.
        for (const auto& entry : fs::directory_iterator(m_folder))
            m_ready = m_ready && ::mount(entry.path().c_str(), entry.path().c_str(), nullptr, MS_BIND, nullptr) == 0;
        m_ready = m_ready
                  && ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_unshared) {
            // The frame's threads may share this thread's file system view,
            // which then cannot go home: the mounts go instead.
            EXPECT_EQ(::umount2(m_folder.c_str(), MNT_DETACH), 0);
            if (::setns(m_home, CLONE_NEWNS) == 0) {
                EXPECT_EQ(::fchdir(m_workingFolder), 0);
            }
        } else if (::geteuid() != 0) {
            fs::permissions(m_folder, fs::perms::owner_all);
        }
        if (m_home >= 0)
            ::close(m_home);
        if (m_workingFolder >= 0)
            ::close(m_workingFolder);
    }
    bool Ready() const { return ::geteuid() != 0 || m_ready; }

private:
    fs::path m_folder;
    int m_home = -1;
    int m_workingFolder = -1;
    bool m_unshared = false;
    bool m_ready = false;
};

TEST_F(SharingTest, CancellingTheStartFileThatTheSystemFileNamesTooIsFinal)
{
    MakeRecordFile(kKid, "Dana", 1);
    WriteSystemFile(kKid);
    LockedByAnother(kKid);
    Script script;
    script.AnswerMessage(platform::IDCANCEL);
    Start(kKid);
    const auto shown = script.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Record File In Use");
    EXPECT_NE(PWelcomeWin, nullptr);
    EXPECT_EQ(NumImmunize, 0);
}

TEST_F(SharingTest, AFolderWithoutLocksIsToldOnceAndTheFileStillOpens)
{
    fs::create_directory("shelf");
    MakeRecordFile("shelf/anna.kid", "Anna");
    MakeRecordFile("shelf/ben.kid", "Ben");
    ReadOnlyFolder readOnly("shelf");
    ASSERT_TRUE(readOnly.Ready());
    Script script;
    Start("shelf/anna.kid");
    EXPECT_EQ(FieldText(KidInfo->Name), "Anna");
    script.ChooseFile("shelf/ben.kid");
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&File", "&Select Another Kid"}));
    EXPECT_EQ(FieldText(KidInfo->Name), "Ben");
    const auto shown = script.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Record File Not Locked");
    EXPECT_EQ(shown[0].text, "No lock file can be made beside anna.kid, so another Nurvel opening it will not "
                             "know that it is open here.");
}

}  // namespace

namespace {

std::string NameOnDisk(const std::string& path)
{
    return RecordFileOnDisk(path).Personal(offsetof(layout::Personal, Name), decltype(Personal::Name)::kWidth);
}

// The files in a folder, by name.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for a scope, and puts the old value back.
class Environment {
public:
    Environment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

// A field both sides changed, in a folder that takes no new file: this
// side's save goes ahead in place, and the other side's version goes to the
// user's data folder when that can be written.
TEST_F(SharingTest, AFolderWithoutNewFilesSavesAndKeepsTheOtherSideAmongTheUsersData)
{
    struct Case {
        const char* shelf;
        const char* data;  // XDG_DATA_HOME, under the test's folder
        bool kept;
    };
    const Case cases[] = {
        {"shelf1", "data", true},
        {"shelf2", "shelf2/data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shelf);
        const std::string kid = std::string(c.shelf) + "/kid.kid";
        fs::create_directory(c.shelf);
        MakeRecordFile(kid, "Dana", 1);
        MakeRecordFile("there.kid", "Dara", 1);
        const std::string there = ReadBytes("there.kid");
        const fs::path data = fs::absolute(c.data);
        const fs::path conflicts = data / "Nurvel" / "conflicts";
        const Environment environment("XDG_DATA_HOME", data.string());
        {
            ReadOnlyFolder readOnly(c.shelf);
            ASSERT_TRUE(readOnly.Ready());
            {
                Script opening;
                Start(kid);
            }
            Script script;
            script.AnswerDialog([&](DialogDriver& dialog) {
                // The other side renames the child, in place, while this
                // side types.
                std::ofstream(kid, std::ios::binary | std::ios::trunc) << there;
                dialog.Clear(1510);
                dialog.Type(1510, "Zed");
                dialog.Clear(1519);
                dialog.Type(1519, "Female");
                dialog.Press(platform::IDOK);
            });
            ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&KidInfo"}));
            EXPECT_EQ(NameOnDisk(kid), "Zed");
            EXPECT_EQ(RecordFileOnDisk(kid).Personal(offsetof(layout::Personal, Gender), decltype(Personal::Gender)::kWidth), "Female");
            EXPECT_EQ(VaccinesOnDisk(kid), std::vector<std::string>{"V0"});
            EXPECT_EQ(FilesIn(c.shelf), std::vector<std::string>{"kid.kid"});
            const auto shown = script.Messages();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, "Changes Merged");
            const std::string said = "kid.kid was also changed elsewhere, and those changes were taken in. Where "
                                     "both sides changed the same field, this one's value was kept. ";
            if (c.kept) {
                const std::vector<std::string> copies = FilesIn(conflicts);
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_TRUE(copies[0].starts_with("kid (conflict ")) << copies[0];
                EXPECT_EQ(NameOnDisk((conflicts / copies[0]).string()), "Dara");
                EXPECT_EQ(shown[0].text, said + "The other side's version of what could not be merged was kept in "
                                             + (conflicts / copies[0]).string() + ".");
            } else {
                EXPECT_FALSE(fs::exists(conflicts));
                EXPECT_EQ(shown[0].text, said + "The other side's version of what could not be merged was not kept: "
                                                "no new file can be made beside kid.kid or in Nurvel's folder of "
                                                "your data.");
            }
            Stop();
        }
    }
}

// A record file named after the child in the child's script: chosen with
// the file dialog, opened again by the next start, locked against a second
// Nurvel and merged with its conflicting copy, every message naming it.
TEST_F(SharingTest, ARecordFileNamedInAnyScriptOpensComesBackIsLockedAndMerged)
{
    struct Case {
        const char* stem;
        const char* kid;
    };
    const Case cases[] = {
        {"\u0141ucja", "\u0141ucja \u017b\u00f3\u0142kiewska"},
        {"\u738b\u5c0f\u660e", "\u738b\u5c0f\u660e"},
        {"\u0645\u062d\u0645\u062f", "\u0645\u062d\u0645\u062f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        SetUp();
        const std::string file = std::string(c.stem) + ".kid";
        MakeRecordFile(file, c.kid, 1);
        MakeRecordFile("anna.kid", "Anna");
        WriteSystemFile("anna.kid");
        Start();
        {
            Script script;
            script.ChooseFile(file);
            ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&File", "&Select Another Kid"}));
            EXPECT_TRUE(script.Messages().empty()) << script.Messages()[0].caption << ": " << script.Messages()[0].text;
        }
        EXPECT_EQ(std::string(FileName), file);
        EXPECT_EQ(FieldText(KidInfo->Name), c.kid);
        EXPECT_TRUE(Exists(".~lock." + file + "#"));

        Stop();
        EmptyStore();
        Start();
        EXPECT_EQ(std::string(FileName), file);
        EXPECT_EQ(FieldText(KidInfo->Name), c.kid);
        {
            SecondNurvel second(file, "yes");
            const std::vector<std::string> told = second.Step();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].starts_with("Record File In Use|" + file + " is open in Nurvel by ")) << told[0];
        }
        Stop();

        const std::string copy = std::string(c.stem) + " (1).kid";
        MakeRecordFile(copy, c.kid, 1);
        ReplaceOnDisk(copy, WithVaccine(copy, "copy"));
        Script script;
        script.AnswerMessage(platform::IDYES);
        Start();
        EXPECT_EQ(VaccinesOnDisk(file), (std::vector<std::string>{"V0", "copy"}));
        EXPECT_EQ(FieldText(KidInfo->Name), c.kid);
        EXPECT_TRUE(Exists(copy + ".merged"));
        const auto shown = script.Messages();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].caption, "Conflicting Copy Found");
        EXPECT_EQ(shown[0].text, "A conflicting copy of " + file + " was found: " + copy + ", with " + c.kid
                                     + "'s records. Merging it adds 1 immunization. Merge it into " + file + "?");
        EXPECT_EQ(shown[1].text, "Added from " + copy + ": 1 immunization.");
        TearDown();
    }
}

// The other side's change that does not fit goes to a conflict copy named
// after the record file, and keeps its real text there.
TEST_F(SharingTest, AConflictCopyOfAFileNamedInAnyScriptKeepsTheOtherSidesRealText)
{
    const char* stems[] = {"\u0141ucja", "\u738b\u5c0f\u660e"};
    const std::string there = "\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432";
    for (const char* stem : stems) {
        SCOPED_TRACE(stem);
        SetUp();
        const std::string file = std::string(stem) + ".kid";
        MakeRecordFile(file, stem, 31);
        Start(file);
        Script script;
        script.AnswerDialog([&](DialogDriver& dialog) {
            ReplaceOnDisk(file, WithVaccine(file, there));
            dialog.Type(2001, "\u738b\u5c0f\u660e");
            dialog.Press(1);
        });
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Add"}));
        std::string copy;
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename().string().starts_with(std::string(stem) + " (conflict "))
                copy = entry.path().filename().string();
        ASSERT_FALSE(copy.empty());
        // An older reader sees the stand-in; this one the real text.
        EXPECT_EQ(VaccinesOnDisk(copy), std::vector<std::string>{"Ivan Petrov"});
        const std::optional<StoreImage> image = ParseRecordFile(ReadBytes(copy));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->records[3].size(), 1u);
        Immunization record{};
        std::memcpy(&record, image->records[3][0].data(), sizeof record);
        EXPECT_EQ(FieldText(record.Vaccine), there);
        EXPECT_EQ(VaccinesOnDisk(file).back(), "wang xiao ming");
        const auto shown = script.Messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].caption, "Changes Merged");
        EXPECT_TRUE(shown[0].text.starts_with(file + " was also changed elsewhere")) << shown[0].text;
        EXPECT_TRUE(shown[0].text.ends_with("was kept in " + copy + ".")) << shown[0].text;
        TearDown();
    }
}
