// The lists that choose a fingerprint card, a contact or the record to
// change: the line highlighted is the record that OK acts on.
#include "PictureFixture.h"

#include "pictures/ContactWindow.h"
#include "pictures/PrintWindow.h"
#include "platform/MessageBox.h"
#include "store/Store.h"

#include <string>
#include <vector>

using platform::testing::ChooseMenu;
using platform::testing::DialogDriver;
using platform::testing::Key;
using platform::testing::Script;

namespace {

struct ListCase {
    // Becomes the end of the test's name, so no spaces or punctuation.
    const char* name;
    bool prints;  // fingerprint cards, else contacts
    // Captions from the menu bar down to the item, with the & of the access key included.
    std::vector<std::string> menu;
    // Control id of the list in the dialog this menu path opens; it is not the same in all of
    // them.
    int list;
};

const ListCase kLists[] = {
    {"FingerPrints", true, {"Fi&ngerprints"}, 1000},
    {"Contacts", false, {"&Contacts", "&Details"}, 1000},
    {"ChangeFingerprint", true, {"&Updates", "&Fingerprints", "&Change"}, 1000},
    {"ChangeContact", false, {"&Updates", "&Contacts", "&Change"}, 1010},
};

class SelectionListTest : public PictureCommandFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override
    {
        // The base sets up first; the cards or contacts are added to what it prepared.
        PictureCommandFixture::SetUp();
        if (GetParam().prints)
            AddPrints(3);
        else
            AddContacts(3);
    }
    // A reference, so that a test can set the selection as well as read it.
    static std::int16_t& Selected() { return GetParam().prints ? SelPrint : SelContact; }
};

TEST_P(SelectionListTest, OpensOnTheSelectedLineAndOkTakesTheLineClicked)
{
    const ListCase& c = GetParam();
    // The middle of three, which neither a default to the first row nor one to the last could
    // produce.
    Selected() = 1;
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Highlighted(c.list), 1);
        dialog.Select(c.list, 2);
        EXPECT_EQ(dialog.Highlighted(c.list), 2);
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(ChooseMenu(frame(), c.menu));
    EXPECT_EQ(Selected(), 2);
}

TEST_P(SelectionListTest, NoSelectionHighlightsNoLineEvenWithTheFocus)
{
    const ListCase& c = GetParam();
    Selected() = -1;
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        // At most eight tabs, so a list that never gets the focus fails the check below instead of
        // looping for ever.
        for (int tab = 0; tab < 8 && dialog.FocusId() != c.list; ++tab)
            dialog.PressKey(Key::Tab);
        EXPECT_EQ(dialog.FocusId(), c.list);
        EXPECT_EQ(dialog.Highlighted(c.list), -1);
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(ChooseMenu(frame(), c.menu));
    // OK with no row highlighted must not turn into a choice of row 0.
    EXPECT_EQ(Selected(), -1);
}

INSTANTIATE_TEST_SUITE_P(Lists, SelectionListTest, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
