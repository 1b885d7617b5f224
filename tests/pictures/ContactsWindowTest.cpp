// The contact address list: command 113 and the page it paints.
#include "PictureFixture.h"

#include "pictures/ContactsWindow.h"
#include "platform/MessageBox.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

using platform::IDCANCEL;
using platform::RGB;
using platform::testing::RecordPaint;
using platform::testing::Script;

namespace {

// Opens the address list with command 113 and compares the recorded drawing calls with computed
// positions. The page has the child's name and address at the top and the contacts below, two to a
// row. Other tests cover the scroll position and how it reacts to another window opening. The page
// paints from the global store, so a test can fill in fields and contacts before or after opening
// it.
constexpr platform::COLORREF kBlue = RGB(0, 0, 255);
constexpr platform::COLORREF kBlack = RGB(0, 0, 0);
constexpr int kYinc = 18;  // 0.95 x 20, truncated

class ContactsWindowTest : public PictureFixture {
protected:
    // The base set-up and Start come first, because the address goes into the KidInfo record,
    // which must exist by then.
    void SetUp() override
    {
        PictureFixture::SetUp();
        Start();
        SetField(KidInfo->Street, "27 Maple Street");
        SetField(KidInfo->City, "Dayton");
        SetField(KidInfo->St, "OH");
        SetField(KidInfo->Zip, "45402");
        SetField(KidInfo->Phone, "555-0118");
    }

    // Uses EXPECT because ASSERT does not compile in a function that returns a value.
    TContactsWindow& Open()
    {
        frame().OnCommand(113);
        EXPECT_NE(PContWin, nullptr);
        return *PContWin;
    }

    // Looks a call up by its exact text, so a text that is to be checked must be painted once on
    // the page.
    static void ExpectText(const std::vector<DrawCall>& calls, const std::string& text, int x, int y,
                           platform::COLORREF color, int fontHeight)
    {
        const DrawCall* call = FindText(calls, text);
        ASSERT_NE(call, nullptr) << text;
        EXPECT_EQ(call->x, x) << text;
        EXPECT_EQ(call->y, y) << text;
        EXPECT_EQ(call->textColor, color) << text;
        EXPECT_EQ(call->font.height, fontHeight) << text;
    }
};

TEST_F(ContactsWindowTest, WithoutContactsTheChildsAddressStandsAlone)
{
    Script script;
    TContactsWindow& window = Open();
    EXPECT_TRUE(script.Log().empty());
    EXPECT_EQ(frame().GetMenuName(), "AddressMenu");
    EXPECT_EQ(window.Title(), "Contacts");
    EXPECT_EQ(window.GetClassName(), "TContactsWindow");
    EXPECT_EQ(window.GetIconName(), "ContactIcon");

    const auto calls = RecordPaint(window);
    const auto blits = CallsOf(calls, DrawCall::Op::BitBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].x, 25);
    EXPECT_EQ(blits[0].y, 5);
    EXPECT_EQ(blits[0].x2 - blits[0].x, 215);
    EXPECT_EQ(blits[0].y2 - blits[0].y, 71);

    ExpectText(calls, "Contacts", 55, 75, kBlack, 40);
    // The name is centred on 426 and then moved 10 to the left; a name 100 wide starts at 366.
    ExpectText(calls, "Anna Example", 426 - TextWidth(hKidFont30, "Anna Example") / 2 - 10, 5, kBlack, 30);
    const char* address[] = {"27 Maple Street", "Dayton, OH", "45402", "555-0118"};
    // The four lines are centred on 426 without that shift, at y 30, 48, 66 and 84.
    for (int line = 0; line < 4; ++line)
        ExpectText(calls, address[line], 426 - TextWidth(hKidFont20, address[line]) / 2, 30 + line * kYinc, kBlue, 20);
    // The title, the name and four address lines: nothing else may be painted as text.
    EXPECT_EQ(CallsOf(calls, DrawCall::Op::Text).size(), 6u);
}

// The command refuses only when the child's record is missing as well; the child alone is enough
// to open the page.
TEST_F(ContactsWindowTest, WithoutContactsOrChildTheCommandSaysSo)
{
    frame().ReleaseMemory();
    Script script;
    frame().OnCommand(113);
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].text, "Use 'Updates' To Add Contact");
    EXPECT_EQ(script.Log()[0].caption, "No Contacts Found");
    EXPECT_EQ(script.Log()[0].owner, &frame());
    EXPECT_EQ(PContWin, nullptr);
}

TEST_F(ContactsWindowTest, ContactsStandTwoARowSevenLinesApart)
{
    AddContacts(5);
    SetField(Contacts[2]->Street, "800 Clinic Drive");
    SetField(Contacts[2]->City, "Springfield");
    SetField(Contacts[2]->St, "IL");
    SetField(Contacts[2]->Zip, "62701");
    SetField(Contacts[2]->Phone, "555-0190");
    Script script;
    const auto calls = RecordPaint(Open());

    // A row is 7 x 18 = 126 high, so the rows start at 139, 265 and 391; the odd fifth contact
    // stands alone on the left.
    const struct {
        int x, y;
    } places[] = {{20, 139}, {320, 139}, {20, 265}, {320, 265}, {20, 391}};
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        ExpectText(calls, "R" + n, places[i].x, places[i].y, kBlack, 20);
        ExpectText(calls, "N" + n, places[i].x + 10, places[i].y + kYinc, kBlue, 20);
    }
    // Contact 2 is the first of the second row, so its name starts at x 30 and y 265 + 18. The
    // street follows at 301 and the phone at 355.
    const int x = 20 + 10;
    const int y = 139 + 7 * kYinc;
    ExpectText(calls, "800 Clinic Drive", x, y + 2 * kYinc, kBlue, 20);
    ExpectText(calls, "Springfield, IL", x, y + 3 * kYinc, kBlue, 20);
    ExpectText(calls, "62701", x, y + 4 * kYinc, kBlue, 20);
    ExpectText(calls, "555-0190", x, y + 5 * kYinc, kBlue, 20);
    // The empty fields of the others are drawn as empty lines.
    EXPECT_EQ(CallsOf(calls, DrawCall::Op::Text).size(), 6u + 5 * 6);
}

TEST_F(ContactsWindowTest, ThePageScrollsByItsUnitsWithinItsRanges)
{
    TContactsWindow& window = Open();
    EXPECT_EQ(window.ScrollPosition(), (platform::Size{0, 0}));
    // Both values lie beyond the range and are cut to its ends, 2 across and 20 down.
    window.ScrollTo(5, 50);
    EXPECT_EQ(window.ScrollPosition(), (platform::Size{2, 20}));
}

TEST_F(ContactsWindowTest, AnActivationChangeScrollsBackToTheTopLeft)
{
    AddContacts(8);
    TContactsWindow& window = Open();
    window.ScrollTo(1, 7);
    // A repaint alone must not move the page.
    window.Invalidate(true);
    EXPECT_EQ(window.ScrollPosition(), (platform::Size{1, 7}));

    Script script;
    script.AnswerDialog(IDCANCEL);
    frame().OnCommand(114);  // the list only: no window opens
    EXPECT_EQ(window.ScrollPosition(), (platform::Size{1, 7}));

    // This time the contact window opens and takes the activation, which sends the page back to 0,
    // 0. Command 113 then brings the page up again with the same effect.
    script.AnswerDialog(platform::IDOK);
    frame().OnCommand(114);
    ASSERT_NE(PCntcWin, nullptr);
    EXPECT_EQ(window.ScrollPosition(), (platform::Size{0, 0}));
    window.ScrollTo(1, 7);
    frame().OnCommand(113);
    EXPECT_EQ(window.ScrollPosition(), (platform::Size{0, 0}));
    EXPECT_EQ(frame().GetMenuName(), "AddressMenu");
}

// The contact is added while the page is open, and the next paint shows it without the command
// being run again.
TEST_F(ContactsWindowTest, ThePageShowsChangesAtItsNextPaint)
{
    TContactsWindow& window = Open();
    EXPECT_EQ(FindText(RecordPaint(window), "R1"), nullptr);
    AddContacts(1);
    EXPECT_NE(FindText(RecordPaint(window), "R1"), nullptr);
}

}  // namespace
