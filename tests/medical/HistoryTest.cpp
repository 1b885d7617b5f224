// Allergies, identifying marks and history: the line-break walk, the page
// layout, the text dialogs and the show command.
#include "MedicalFixture.h"

#include "medical/HistoryWindow.h"
#include "platform/MessageBox.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstring>

using platform::testing::DialogDriver;
using platform::testing::RecordPaint;
using platform::testing::Script;

struct WordWrapCase {
    // The name becomes the last part of the generated test's name, so it must be unique within the
    // list and made of letters, digits or underscores only.
    const char* name;
    std::string stored;
    std::string shown;
};

// Takes no window or record store: the walk works on a plain string, so these cases need nothing
// from MedicalFixture.
class RemoveWordWrapTest : public ::testing::TestWithParam<WordWrapCase> {};

TEST_P(RemoveWordWrapTest, RestoresTheEditBoxLines)
{
    // RemoveWordWrap edits its argument in place and the parameter is const, so the test works on
    // a copy.
    std::string text = GetParam().stored;
    RemoveWordWrap(text);
    EXPECT_EQ(text, GetParam().shown);
}

// A soft wrap is stored as two carriage returns and a newline and comes back with one; a typed
// break has one and comes back as a bare newline. Three carriage returns also come back as one, so
// the walk does not simply drop the first of a run. A carriage return at the very start is kept,
// while the same break later in the text loses it, and one at the very end is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveWordWrapTest,
    ::testing::Values(WordWrapCase{"SoftWrap", "one\r\r\ntwo", "one\r\ntwo"},
                      WordWrapCase{"TypedBreak", "one\r\ntwo", "one\ntwo"},
                      WordWrapCase{"ThreeCRs", "one\r\r\r\ntwo", "one\r\ntwo"},
                      WordWrapCase{"NoCRs", "one two\nthree", "one two\nthree"},
                      WordWrapCase{"Empty", "", ""},
                      WordWrapCase{"LeadingCR", "\r\nx", "\r\nx"},
                      WordWrapCase{"TrailingCR", "x\r", "x"},
                      WordWrapCase{"MixedBreaks", "a b\r\r\nc\r\nd", "a b\r\nc\nd"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The same text can be passed to DrawText twice, once with DT_CALCRECT to measure it and once to
// draw it. The measuring argument picks which of the two is wanted. The text must match exactly,
// with its breaks already converted. The result points into calls, so that vector must outlive it;
// it is null when nothing matches.
const platform::testing::DrawCall* FindDrawText(const std::vector<DrawCall>& calls,
                                                const std::string& text, bool measuring)
{
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::DrawText && call.text == text &&
            ((call.format & platform::DT_CALCRECT) != 0) == measuring)
            return &call;
    }
    return nullptr;
}

}  // namespace

class HistoryTest : public MedicalFixture {
protected:
    THistoryWindow& Open()
    {
        // CMHistory shows a message when there is nothing to show, as in the tests that set no
        // text, so a Script has to be in place before the command runs.
        Script script;
        frame().CMHistory();
        EXPECT_NE(PHistWin, nullptr);
        return *PHistWin;
    }
};

TEST_F(HistoryTest, LongerAllergiesPushHistoryBelowThem)
{
    // Holds one typed break and one soft wrap, so the drawn text below shows that the page passes
    // the stored text through RemoveWordWrap.
    SetField(AllergyTxt, "Penicillin\r\nPollen\r\r\nCats");
    SetField(MarkTxt, "Scar");
    SetField(HistTxt, "Born early");
    const auto calls = RecordPaint(Open());

    const DrawCall* allergies = FindText(calls, "Allergies:");
    ASSERT_NE(allergies, nullptr);
    EXPECT_EQ(std::pair(allergies->x, allergies->y), std::pair(20, 90));
    EXPECT_EQ(allergies->textColor, platform::RGB(0, 0, 0));
    EXPECT_EQ(allergies->font.height, 30);
    const DrawCall* marks = FindText(calls, "Identifying Marks:");
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(std::pair(marks->x, marks->y), std::pair(320, 90));

    // Three lines of 20 below the 30 high label.
    const DrawCall* allergyText = FindDrawText(calls, "Penicillin\nPollen\r\nCats", false);
    ASSERT_NE(allergyText, nullptr);
    EXPECT_EQ(allergyText->x, 20);
    EXPECT_EQ(allergyText->y, 120);
    // The text starts at 90 + 30 = 120 and its three lines of 20 end it at 180.
    EXPECT_EQ(allergyText->y2, 180);
    EXPECT_EQ(allergyText->textColor, platform::RGB(0, 0, 255));
    EXPECT_EQ(allergyText->font.height, 20);
    // The measuring call must carry the same converted text as the drawing call, or the height
    // found would belong to other line breaks.
    EXPECT_NE(FindDrawText(calls, "Penicillin\nPollen\r\nCats", true), nullptr);
    const DrawCall* markText = FindDrawText(calls, "Scar", false);
    ASSERT_NE(markText, nullptr);
    EXPECT_EQ(std::pair(markText->x, markText->y), std::pair(320, 120));

    const DrawCall* history = FindText(calls, "History:");
    ASSERT_NE(history, nullptr);
    // The label starts where the taller column ends, here the allergies at 180; its own text
    // follows 30 lower, at 210.
    EXPECT_EQ(std::pair(history->x, history->y), std::pair(20, 180));
    const DrawCall* historyText = FindDrawText(calls, "Born early", false);
    ASSERT_NE(historyText, nullptr);
    EXPECT_EQ(std::pair(historyText->x, historyText->y), std::pair(20, 210));
}

TEST_F(HistoryTest, LongerMarksPushHistoryBelowThem)
{
    SetField(AllergyTxt, "None");
    // Four lines reach 120 + 4 * 20 = 200, while the single allergy line ends at 140, so this time
    // the right column sets where the history begins.
    SetField(MarkTxt, "Mole\r\nScar\r\nFreckles\r\nBirthmark");
    SetField(HistTxt, "Notes");
    const auto calls = RecordPaint(Open());
    const DrawCall* history = FindText(calls, "History:");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(std::pair(history->x, history->y), std::pair(20, 200));
}

TEST_F(HistoryTest, TitleAndNameAreCentred)
{
    const auto calls = RecordPaint(Open());
    EXPECT_TRUE(DrawsBanner(calls, 25, 5));
    const DrawCall* title = FindText(calls, "History/Notes");
    ASSERT_NE(title, nullptr);
    // Centring on x = 426 means starting half the text's width to the left of it. The width is
    // measured in the title's font and not written as a number, so the check follows the font in
    // use.
    EXPECT_EQ(std::pair(title->x, title->y),
              std::pair(426 - TextWidth(hKidFont40, "History/Notes") / 2, 0));
    const DrawCall* name = FindText(calls, "Anna Example");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 35);
    EXPECT_EQ(name->textColor, platform::RGB(0, 0, 255));
}

TEST_F(HistoryTest, EmptyHistorySaysHowToAddOnceAndStaysOpen)
{
    // Opened here and not through Open(), whose Script ends with the call, because the messages
    // are read afterwards.
    Script script;
    frame().CMHistory();
    ASSERT_NE(PHistWin, nullptr);
    auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Use 'Updates' To Add History/Notes");
    EXPECT_EQ(messages[0].caption, "No History/Notes Found");
    // The cast makes both sides pointers to the same base class before they are compared.
    EXPECT_EQ(messages[0].owner, static_cast<const platform::Window*>(PHistWin));
    EXPECT_EQ(frame().GetMenuName(), "HistMenu");

    const auto calls = RecordPaint(*PHistWin);
    for (const char* label : {"Allergies:", "Identifying Marks:", "History:"})
        EXPECT_NE(FindText(calls, label), nullptr) << label;

    // One filled text out of the three is enough to stop the message. The log is cleared first,
    // since it still holds the message from the first call.
    SetField(HistTxt, "x");
    script.ClearLog();
    frame().CMHistory();
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(HistoryTest, UpdateWithWindowClosedWritesAndOpensNothing)
{
    Script script;
    // The answer is set up before the command, because the dialog opens and closes inside
    // CMUpAllergy.
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Allergy Update");
        dialog.Type(2006, "Peanuts");
        // Button 1 is OK and button 2, used in the cancel test, is Cancel, the values of IDOK and
        // IDCANCEL.
        dialog.Press(1);
    });
    frame().CMUpAllergy();
    EXPECT_EQ(FieldText(AllergyTxt), "Peanuts");
    EXPECT_EQ(PHistWin, nullptr);
    EXPECT_TRUE(FileWritten());
}

TEST_F(HistoryTest, CancelLeavesTextAndFile)
{
    SetField(MarkTxt, "Scar");
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        // The dialog opens with the stored text, so the edit below really differs from what Cancel
        // must leave in place.
        EXPECT_EQ(dialog.Text(2007), "Scar");
        dialog.Clear(2007);
        dialog.Type(2007, "changed");
        dialog.Press(2);
    });
    frame().CMUpMarks();
    EXPECT_EQ(FieldText(MarkTxt), "Scar");
    EXPECT_FALSE(FileWritten());
}

// A long paragraph comes back with a wrap mark at each place the box broke
// it; text and marks together stay within the 599 characters.
TEST_F(HistoryTest, HistoryKeepsTheBoxWrapsWithinTheLimit)
{
    // The loop stops at 600 characters and the cut to 598 leaves a last word of "wor". With the
    // typed break and "end" the input is 603 characters, already over the limit before a wrap mark
    // is added.
    std::string paragraph;
    while (paragraph.size() < 598)
        paragraph += "word ";
    paragraph.resize(598);
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        dialog.Type(2008, paragraph + "\r\nend");
        dialog.Press(1);
    });
    frame().CMUpHistory();
    const std::string stored(FieldText(HistTxt));
    EXPECT_LE(stored.size(), 599u);
    EXPECT_NE(stored.find("\r\r\n"), std::string::npos);
    std::string unwrapped = stored;
    // Removes the wrap marks whole, all three characters. The spaces at which the box broke the
    // lines stay, so what is left can be compared with the typed paragraph.
    for (std::size_t at; (at = unwrapped.find("\r\r\n")) != std::string::npos;)
        unwrapped.erase(at, 3);
    // Marks use up part of the limit, so the text is cut short by their length: four marks take 12
    // characters and leave at most 587 of the paragraph. Comparing with a prefix of that length
    // accepts any number of marks but fails on a lost or changed character.
    EXPECT_EQ(unwrapped, paragraph.substr(0, unwrapped.size()));
}
