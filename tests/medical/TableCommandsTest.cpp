// The add, change, delete and show commands of the medical tables.
#include "MedicalFixture.h"

#include "medical/GrowthWindow.h"
#include "medical/ImmunizeWindow.h"
#include "medical/MedicalWindow.h"
#include "platform/MessageBox.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/support/RecordFileOnDisk.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

using platform::testing::DialogDriver;
using platform::testing::Script;
using platform::testing::Shown;

namespace {

// For a dialog the log's caption is matched against the template name, such as "ImmunizeDlg", and
// not against the title that DialogDriver::Caption() gives, such as "Immunization Record".
int DialogsShown(const Script& script, const std::string& templateName)
{
    int count = 0;
    for (const Shown& shown : script.Log()) {
        if (shown.kind == Shown::Kind::Dialog && shown.caption == templateName)
            ++count;
    }
    return count;
}

}  // namespace

using TableCommandsTest = MedicalFixture;

// The table holds 32 records at most. With 31 present the add loop takes one more, then meets the
// limit and shows the message instead of a second dialog, so one dialog answer is enough.
TEST_F(TableCommandsTest, AddingToThirtyOneKeepsOneThenRefusesOnce)
{
    AddImmunizations(31);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Immunization Record");
        EXPECT_EQ(dialog.Text(2001), "");
        dialog.Type(2001, "Measles");
        dialog.Type(2005, "1994-03-01");
        dialog.Press(1);
    });
    frame().CMAddImmunize();

    EXPECT_EQ(NumImmunize, 32);
    // Records are indexed from 0, so the 32nd is at 31.
    EXPECT_EQ(FieldText(Immunizations[31]->Vaccine), "Measles");
    EXPECT_EQ(FieldText(Immunizations[31]->Applied), "1994-03-01");
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Too Many Immunizations");
    EXPECT_EQ(messages[0].caption, "Delete One And Try Again");
    EXPECT_EQ(messages[0].owner, static_cast<const platform::Window*>(PImmWin));
    EXPECT_EQ(DialogsShown(script, "ImmunizeDlg"), 1);

    // The accepted record reached the file.
    frame().ReleaseMemory();
    // ReleaseMemory has dropped the records held in memory, so the count and the text checked
    // below can only come from the file.
    LoadInitialData();
    ASSERT_EQ(NumImmunize, 32);
    EXPECT_EQ(FieldText(Immunizations[31]->Vaccine), "Measles");
}

TEST_F(TableCommandsTest, AddLoopRunsUntilQuit)
{
    Script script;
    // Each handler captures its vaccine by value, because it runs later, inside CMAddImmunize,
    // when the loop variable is gone.
    for (const char* vaccine : {"Polio", "Tetanus"}) {
        script.AnswerDialog([vaccine](DialogDriver& dialog) {
            dialog.Type(2001, vaccine);
            dialog.Press(1);
        });
    }
    // The loop asks again after each kept record, so two records need three dialogs, the last of
    // them cancelled.
    script.AnswerDialog(platform::IDCANCEL);
    frame().CMAddImmunize();

    ASSERT_EQ(NumImmunize, 2);
    EXPECT_EQ(FieldText(Immunizations[0]->Vaccine), "Polio");
    EXPECT_EQ(FieldText(Immunizations[1]->Vaccine), "Tetanus");
    EXPECT_EQ(DialogsShown(script, "ImmunizeDlg"), 3);
    EXPECT_TRUE(FileWritten());
    EXPECT_NE(PImmWin, nullptr);
}

TEST_F(TableCommandsTest, AddWithQuitAtOnceKeepsNothing)
{
    AddImmunizations(2);
    Script script;
    script.AnswerDialog(platform::IDCANCEL);
    frame().CMAddImmunize();
    EXPECT_EQ(NumImmunize, 2);
    // AddImmunizations numbers its texts from 1, so index 1 holds "V2".
    EXPECT_EQ(FieldText(Immunizations[1]->Vaccine), "V2");
    // AddImmunizations fills the store without writing the file, so a file found here could only
    // come from the command.
    EXPECT_FALSE(FileWritten());
}

// For every kind an added record stays only when its key field holds text,
// whatever the other fields hold.
struct AddCase {
    const char* name;
    // A pointer to member lets one test body run the add command of every kind.
    void (TKidFrame::*add)();
    const char* templateName;
    // The control that must hold text for the record to stay. It is not the same for each kind:
    // 2001, 2002 and 1525.
    int keyId;
    int otherId;
    // Points at the store's own counter, so a test reads the count as it is after the command and
    // not as it was when the case was set up.
    const std::int16_t* count;
};

// GoogleTest finds this function by its name and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class KeyFieldTest : public MedicalFixture, public ::testing::WithParamInterface<AddCase> {};

TEST_P(KeyFieldTest, RecordWithEmptyKeyFieldNeverStays)
{
    const AddCase& kind = GetParam();
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.TemplateName(), kind.templateName);
        // Text in another field makes the record not wholly empty, which is what brings up the
        // question answered below.
        dialog.Type(kind.otherId, "filled");
        dialog.Press(1);
    });
    // IDNO means leaving without the record. The message count at the end shows that the question
    // was put once.
    script.AnswerMessage(platform::IDNO);
    (frame().*kind.add)();
    EXPECT_EQ(*kind.count, 0);
    EXPECT_FALSE(FileWritten());
    EXPECT_EQ(script.Messages().size(), 1u);
}

TEST_P(KeyFieldTest, RecordWithKeyFieldStaysAndIsWritten)
{
    const AddCase& kind = GetParam();
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        dialog.Type(kind.keyId, "key");
        dialog.Press(1);
    });
    (frame().*kind.add)();
    EXPECT_EQ(*kind.count, 1);
    EXPECT_TRUE(FileWritten());
}

// The last argument turns the case name into the end of the test name, as in
// Kinds/KeyFieldTest.RecordWithKeyFieldStaysAndIsWritten/Growth. The names must therefore be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KeyFieldTest,
    ::testing::Values(
        AddCase{"Immunization", &TKidFrame::CMAddImmunize, "ImmunizeDlg", 2001, 2002, &NumImmunize},
        AddCase{"MedicalTest", &TKidFrame::CMAddMedical, "MedicalTestDlg", 2002, 2003, &NumMedical},
        AddCase{"Growth", &TKidFrame::CMAddGrowth, "GrowthDlg", 1525, 1517, &NumGrowth}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog accepts 30 characters, but 19 of them reach the record, in the key field as well as
// in an ordinary one.
TEST_F(TableCommandsTest, FieldsAreCutToTheirWidth)
{
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1525, std::string(30, 'd'));
        dialog.Type(1521, std::string(30, 'w'));
        dialog.Press(1);
    });
    frame().CMAddGrowth();
    ASSERT_EQ(NumGrowth, 1);
    EXPECT_EQ(FieldText(GrowthRecords[0]->Date), std::string(19, 'd'));
    EXPECT_EQ(FieldText(GrowthRecords[0]->Weight), std::string(19, 'w'));
}

// A change takes two dialogs: the list that picks the record, then the edit dialog filled from it.
// Leaving the second one keeps the record as it was, yet the selection made in the first one
// stays.
TEST_F(TableCommandsTest, ChangeEndedWithQuitWritesNothing)
{
    AddImmunizations(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(2000, 1);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(2001), "V2");
        // The field opens with the old text, so it is emptied before the new text is typed.
        dialog.Clear(2001);
        dialog.Type(2001, "changed");
        // Button 2 is IDCANCEL and button 1 is IDOK, as in any Windows dialog.
        dialog.Press(2);
    });
    frame().CMModImmunize();
    EXPECT_EQ(SelImmunize, 1);
    EXPECT_EQ(FieldText(Immunizations[1]->Vaccine), "V2");
    EXPECT_FALSE(FileWritten());
}

TEST_F(TableCommandsTest, ChangeAcceptedStoresTheChosenRecord)
{
    AddMedicalTests(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(2000, 0);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        // "A1" shows that the edit dialog opened on the chosen record 0 and not on the one added
        // last.
        EXPECT_EQ(dialog.Text(2005), "A1");
        dialog.Clear(2004);
        dialog.Type(2004, "Dr. Who");
        dialog.Press(1);
    });
    frame().CMModMedical();
    EXPECT_EQ(FieldText(MedicalTests[0]->Doctor), "Dr. Who");
    // A record that was not chosen keeps its text.
    EXPECT_EQ(FieldText(MedicalTests[2]->Doctor), "D3");
    EXPECT_TRUE(FileWritten());
}

TEST_F(TableCommandsTest, SelectionLinesPutTheDateLast)
{
    AddImmunizations(1);
    AddMedicalTests(1);
    ASSERT_TRUE(MakeEmptyGrowth());
    SetField(GrowthRecords[0]->Date, "1995-01-01");
    SetField(GrowthRecords[0]->Age, "2");
    SetField(GrowthRecords[0]->Height, "90 cm");
    SetField(GrowthRecords[0]->Weight, "13");
    // Four separators with nothing between them make the line " -  -  -  - ", so empty fields are
    // not skipped.
    ASSERT_TRUE(MakeEmptyImmunize());  // all fields empty

    std::vector<std::string> immunizations, tests, growth;
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Medical Data");
        immunizations = dialog.Lines(2000);
        // The list opens on the record added last, here index 1 of two.
        EXPECT_EQ(dialog.Selection(2000), 1);
    });
    script.AnswerDialog([&](DialogDriver& dialog) { tests = dialog.Lines(2000); });
    script.AnswerDialog([&](DialogDriver& dialog) { growth = dialog.Lines(2000); });
    frame().CMModImmunize();
    frame().CMModMedical();
    frame().CMModGrowth();

    // A1 is the date applied and stands last here and in the medical test line. The growth line
    // begins with its date.
    EXPECT_EQ(immunizations, (std::vector<std::string>{"V1 - T1 - R1 - D1 - A1", " -  -  -  - "}));
    EXPECT_EQ(tests, (std::vector<std::string>{"N1 - R1 - D1 - A1"}));
    EXPECT_EQ(growth, (std::vector<std::string>{"1995-01-01 - 2 - 90 cm - 13"}));
}

TEST_F(TableCommandsTest, DeletingTheLastRecordLeavesSelectionPastTheEnd)
{
    AddImmunizations(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(2000, 2);
        dialog.Press(1);
    });
    frame().CMDelImmunize();
    EXPECT_EQ(NumImmunize, 2);
    // The selection is not moved back: with two records left the valid indexes are 0 and 1, so
    // code that reads SelImmunize has to compare it with NumImmunize first.
    EXPECT_EQ(SelImmunize, 2);
    EXPECT_TRUE(FileWritten());
}

// With the selection past the end and no line chosen, accepting the list
// leaves every record alone.
TEST_F(TableCommandsTest, AcceptingWithoutChoiceWhileNothingIsSelectedDoesNothing)
{
    AddImmunizations(2);
    // The state that deleting the last of three records leaves behind, set here directly.
    SelImmunize = 2;
    Script script;
    script.AnswerDialog(platform::IDOK);
    script.AnswerDialog(platform::IDOK);
    frame().CMDelImmunize();
    frame().CMModImmunize();
    EXPECT_EQ(NumImmunize, 2);
    EXPECT_EQ(DialogsShown(script, "MedicalDlg"), 2);
    // Both commands show the list, but the change command stops there because it has no record to
    // edit.
    EXPECT_EQ(DialogsShown(script, "ImmunizeDlg"), 0);
    EXPECT_FALSE(FileWritten());
}

// Adding moves the selection to the new record, so a plain OK in the list deletes "V3" and "V2"
// becomes the last one.
TEST_F(TableCommandsTest, AcceptingWithoutChoiceActsOnTheRecordAddedLast)
{
    AddImmunizations(3);
    Script script;
    script.AnswerDialog(platform::IDOK);
    frame().CMDelImmunize();
    ASSERT_EQ(NumImmunize, 2);
    EXPECT_EQ(FieldText(Immunizations[1]->Vaccine), "V2");
}

TEST_F(TableCommandsTest, CancelledSelectionChangesNothing)
{
    AddImmunizations(2);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        // A line is chosen before the cancel, so the test shows that the choice alone deletes
        // nothing.
        dialog.Select(2000, 0);
        dialog.Press(2);
    });
    frame().CMDelImmunize();
    EXPECT_EQ(NumImmunize, 2);
    EXPECT_FALSE(FileWritten());
}

TEST_F(TableCommandsTest, NoRecordsMessagesBelongToFrameOrWindow)
{
    Script script;
    frame().CMModGrowth();
    frame().CMDelGrowth();
    // The change and delete commands report from the frame and open no list. The show command
    // opens its window first, so its message belongs to that window.
    frame().CMGrowthWin();
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 3u);
    for (const Shown& message : messages) {
        EXPECT_EQ(message.text, "Use 'Updates' To Add Growth Record");
        EXPECT_EQ(message.caption, "No Growth Records Found");
        EXPECT_EQ(message.style, platform::MB_OK);
    }
    ASSERT_NE(PGrowthWin, nullptr);
    // The owner is kept as a pointer to the base class, so both sides are compared as
    // platform::Window pointers.
    EXPECT_EQ(messages[0].owner, static_cast<const platform::Window*>(&frame()));
    EXPECT_EQ(messages[1].owner, static_cast<const platform::Window*>(&frame()));
    EXPECT_EQ(messages[2].owner, static_cast<const platform::Window*>(PGrowthWin));
    EXPECT_EQ(DialogsShown(script, "MedicalDlg"), 0);
}

TEST_F(TableCommandsTest, ShowReusesTheOpenWindow)
{
    AddImmunizations(1);
    Script script;
    frame().CMImmunizeWin();
    TImmunizeWindow* first = PImmWin;
    ASSERT_NE(first, nullptr);
    frame().CMImmunizeWin();
    // The same pointer after the second command means that no second window was made.
    EXPECT_EQ(PImmWin, first);
    EXPECT_TRUE(script.Messages().empty());
}

// On the user's path: the menus chosen with the mouse, the record file read
// back from the disk.

std::vector<std::string> VaccinesOnDisk(const char* path)
{
    // Reads the file and not the store, so a record that is only in memory does not appear in the
    // result.
    return RecordFileOnDisk(path).Vaccines();
}

TEST_F(TableCommandsTest, AddLoopWritesEachRecordUntilTheUserQuits)
{
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(2001, "Measles");
        dialog.Press(1);
    });
    // The first record is accepted with the OK button and this one with the Enter key; both have
    // to keep the record and go on to the next dialog.
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(2001, "Polio");
        dialog.PressKey(platform::testing::Key::Enter);
    });
    script.AnswerDialog([](DialogDriver& dialog) { dialog.PressKey(platform::testing::Key::Escape); });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Add"}));
    // No answer left over means that all three dialogs were shown.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(VaccinesOnDisk(KidFile), (std::vector<std::string>{"Measles", "Polio"}));
}

// OK on a new record whose first field is empty while another holds text
// asks before the record is dropped; keeping on editing leaves the dialog
// open on the empty field. A wholly empty OK ends the loop unasked, and each
// dialog after a kept record says so.
TEST_F(TableCommandsTest, AnEmptyFirstFieldAsksBeforeTheRecordIsDropped)
{
    using platform::testing::Key;
    struct Case {
        const char* name;
        int answer;
        // The vaccines expected on the disk afterwards, in file order.
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"KeepEditing", platform::IDYES, {"Measles", "Polio"}},
        {"LeaveWithoutIt", platform::IDNO, {"Measles"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one SetUp, so the store is emptied and given a new record for each. The
        // file of the first case stays on the disk, and the second case has to replace it to end
        // with "Measles" alone.
        frame().ReleaseMemory();
        ASSERT_TRUE(MakeEmptyKidInfo());
        Script script;
        script.AnswerDialog([](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Description(), "");
            dialog.Type(2001, "Measles");
            dialog.PressKey(Key::Enter);
        });
        script.AnswerDialog([&c](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Description(), "Record 1 kept");
            dialog.Type(2002, "oral");
            dialog.Type(2005, "1995-06-01");
            dialog.PressKey(Key::Enter);
            // After IDNO the dialog has closed and the handler must not touch it again. After
            // IDYES the same dialog is still open, so the handler goes on in it.
            if (c.answer == platform::IDNO)
                return;
            EXPECT_EQ(dialog.FocusId(), 2001);
            EXPECT_EQ(dialog.Text(2002), "oral");
            dialog.Type(2001, "Polio");
            dialog.PressKey(Key::Enter);
        });
        // Only a second kept record leads to a third dialog. Queued for the other case as well,
        // this answer would stay unused and Pending() would not be 0.
        if (c.answer == platform::IDYES)
            script.AnswerDialog([](DialogDriver& dialog) {
                EXPECT_EQ(dialog.Description(), "Record 2 kept");
                dialog.PressKey(Key::Enter);
            });
        // The answer is queued before the menu is chosen, because the question comes up while the
        // second handler is still running.
        script.AnswerMessage(c.answer);
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Add"}));
        EXPECT_EQ(script.Pending(), 0u);
        const auto messages = script.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Immunizations");
        EXPECT_EQ(messages[0].labels, (std::vector<std::string>{"&Keep Editing", "&Leave Without It"}));
        EXPECT_EQ(VaccinesOnDisk(KidFile), c.kept);
        if (c.answer == platform::IDYES) {
            // The type was typed before the question came up. Finding it in record 1 on the disk
            // shows that going on with editing lost nothing.
            const RecordFileOnDisk disk(KidFile);
            EXPECT_EQ(disk.Field(RecordFileOnDisk::Immunizations, 1, offsetof(layout::Immunization, Type),
                                 decltype(Immunization::Type)::kWidth),
                      "oral");
        }
    }
}

// The delete list opens on the record the window has selected, and the
// line moved to with the arrow keys is the one deleted.
TEST_F(TableCommandsTest, DeleteListOpensOnTheSelectedLineAndTakesTheLineShown)
{
    using platform::testing::Key;
    struct Case {
        const char* name;
        int selectedBefore;
        std::vector<Key> keys;
        int marked;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"EnterAtOnce", 1, {}, 1, {"V1", "V3"}},
        {"DownOnce", 0, {Key::Down}, 1, {"V1", "V3"}},
        {"UpFromTheLast", 2, {Key::Up, Key::Up}, 0, {"V2", "V3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame().ReleaseMemory();
        ASSERT_TRUE(MakeEmptyKidInfo());
        AddImmunizations(3);
        // Has to follow AddImmunizations, which leaves the selection on the record added last.
        SelImmunize = static_cast<std::int16_t>(c.selectedBefore);
        Script script;
        script.AnswerDialog([&c](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Highlighted(2000), c.selectedBefore);
            EXPECT_EQ(dialog.Selection(2000), c.selectedBefore);
            EXPECT_EQ(dialog.FocusId(), 2000);
            for (const Key key : c.keys)
                dialog.PressKey(key);
            EXPECT_EQ(dialog.Highlighted(2000), c.marked);
            dialog.PressKey(Key::Enter);
        });
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Delete"}));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(VaccinesOnDisk(KidFile), c.left);
    }
}

// The selection list deletes the line clicked last, or, without a click,
// the record selected before the dialog opened.
TEST_F(TableCommandsTest, DeleteTakesTheLineClickedLastOrTheOneSelectedBefore)
{
    // The clicks are made in order and the last one counts: {0, 2} deletes "V3" and {2, 0} deletes
    // "V1". Without a click the record at selectedBefore, index 1, is deleted, which is "V2".
    struct Case {
        const char* name;
        std::vector<int> clicks;
        int selectedBefore;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"ClickedFirstThenThird", {0, 2}, 1, {"V1", "V2"}},
        {"ClickedThirdThenFirst", {2, 0}, 1, {"V2", "V3"}},
        {"NoClick", {}, 1, {"V1", "V3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame().ReleaseMemory();
        ASSERT_TRUE(MakeEmptyKidInfo());
        AddImmunizations(3);
        SelImmunize = static_cast<std::int16_t>(c.selectedBefore);
        Script script;
        script.AnswerDialog([&c](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Caption(), "Medical Data");
            for (const int line : c.clicks)
                dialog.Select(2000, line);
            dialog.Press(1);
        });
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Immunizations", "&Delete"}));
        EXPECT_EQ(VaccinesOnDisk(KidFile), c.left);
    }
}

TEST_F(TableCommandsTest, AllergiesTypedInTheirDialogReachTheFile)
{
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(2006, "Peanuts");
        dialog.Press(1);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&History/Notes", "&Allergies"}));
    // The width is taken from the type of the store's own variable, so the test follows a change
    // of that width.
    EXPECT_EQ(RecordFileOnDisk(KidFile).FreeText(0, decltype(AllergyTxt)::kWidth), "Peanuts");
}
