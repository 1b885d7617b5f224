// A person at the real program: menu commands chosen with the mouse,
// dialogs answered with clicks and keys, the record file read back from the
// disk.
#include "ShellFixture.h"

#include "shell/Registry.h"
#include "shell/WelcomeWindow.h"
#include "store/Records.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/support/RecordFileOnDisk.h"

#include <cstddef>
#include <filesystem>
#include <string>

using platform::testing::ChooseMenu;
using platform::testing::DialogDriver;
using platform::testing::Key;
using platform::testing::Script;

namespace {

class UserPathTest : public ShellFixture {
protected:
    void StartOnAnna()
    {
        MakeRecordFile("anna.kid", "Anna");
        WriteSystemFile("anna.kid");
        Start();
    }

    static std::string StreetOnDisk()
    {
        return RecordFileOnDisk("anna.kid").Personal(offsetof(layout::Personal, Street), decltype(Personal::Street)::kWidth);
    }
};

void TabTo(DialogDriver& dialog, int id)
{
    for (int i = 0; i < 20 && dialog.FocusId() != id; ++i)
        dialog.PressKey(Key::Tab);
}

TEST_F(UserPathTest, PersonalInformationIsTypedAndWritten)
{
    StartOnAnna();
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(1510), "Anna");
        dialog.Clear(1510);
        dialog.Type(1510, "Cleo");
        dialog.Type(1512, "Main Street");
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(ChooseMenu(frame(), {"&KidInfo"}));
    EXPECT_EQ(script.Pending(), 0u);
    const RecordFileOnDisk file("anna.kid");
    EXPECT_EQ(file.Personal(offsetof(layout::Personal, Name), decltype(Personal::Name)::kWidth), "Cleo");
    EXPECT_EQ(StreetOnDisk(), "Main Street");
}

// The dialog has no default button: Enter presses the button that has the
// focus, and OK from an edit; Escape cancels.
TEST_F(UserPathTest, KeysEndThePersonalInformationAsTheyShould)
{
    struct Case {
        const char* name;
        void (*end)(DialogDriver&);
        bool written;
    };
    const Case cases[] = {
        {"EnterInAField", [](DialogDriver& d) { d.PressKey(Key::Enter); }, true},
        {"EnterOnCancel", [](DialogDriver& d) { TabTo(d, platform::IDCANCEL); d.PressKey(Key::Enter); }, false},
        {"EnterOnOk", [](DialogDriver& d) { TabTo(d, platform::IDOK); d.PressKey(Key::Enter); }, true},
        {"SpaceOnCancel", [](DialogDriver& d) { TabTo(d, platform::IDCANCEL); d.PressKey(Key::Space); }, false},
        {"Escape", [](DialogDriver& d) { d.PressKey(Key::Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnAnna();
        Script script;
        script.AnswerDialog([&c](DialogDriver& dialog) {
            dialog.Type(1512, "Main Street");
            c.end(dialog);
        });
        ASSERT_TRUE(ChooseMenu(frame(), {"&KidInfo"}));
        EXPECT_EQ(StreetOnDisk(), c.written ? "Main Street" : "");
        EXPECT_EQ(std::string(FieldText(KidInfo->Street)), c.written ? "Main Street" : "");
        Stop();
        EmptyStore();
    }
}

// Before a record file is chosen nothing can be written where it would
// be found again: every command that changes a record says so first.
TEST_F(UserPathTest, ChangesBeforeAnyRecordFileIsChosenAreRefused)
{
    Start();
    ASSERT_NE(PWelcomeWin, nullptr);
    Script script;
    PWelcomeWin->CloseWindow();
    ASSERT_TRUE(ChooseMenu(frame(), {"&KidInfo"}));
    for (const int id : {121, 122, 123, 125, 126, 127, 129, 130, 131, 141, 142, 143, 145, 146, 147,
                         150, 152, 153, 154, 162, 163, 164})
        frame().OnCommand(id);

    for (const platform::testing::Shown& shown : script.Log()) {
        EXPECT_EQ(shown.kind, platform::testing::Shown::Kind::Message);
        EXPECT_EQ(shown.text, "You Must 'Begin' or 'Setup New Kid'");
        EXPECT_EQ(shown.caption, "No Kid Selected");
        EXPECT_EQ(shown.owner, Frame());
    }
    EXPECT_EQ(script.Log().size(), 23u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 0);
}

}  // namespace
