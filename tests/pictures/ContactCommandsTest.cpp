// The contacts: the window with or without a photo and the commands 114 and
// 145 to 147, reached as the menu reaches them.
#include "PictureFixture.h"

#include "pictures/ContactWindow.h"
#include "pictures/PhotoPath.h"
#include "pictures/PrintWindow.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QMdiSubWindow>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using platform::RGB;
using platform::testing::DialogDriver;
using platform::testing::RecordPaint;
using platform::testing::Script;

namespace {

// Runs the contact commands with scripted answers and checks what they leave in the store, in the
// window and in the record file. A test queues its answers on a Script in the order the command
// will ask, runs the command, and then reads the Script's log. Contacts, NumContact, SelContact
// and PCntcWin are globals shared with the commands, so their values after a command are its
// result. Where a change must last, the test calls Reload and checks the store again.
constexpr platform::COLORREF kBlue = RGB(0, 0, 255);

class ContactCommandsTest : public PictureCommandFixture {
protected:
    static std::string Relationship(int index) { return std::string(FieldText(Contacts[index]->Relationship)); }
    static std::string File(int index) { return std::string(FieldText(Contacts[index]->File)); }

    // Answers "Contact Information" with the relationship typed and OK.
    static void Describe(Script& script, std::string relationship)
    {
        // The relationship is captured by value because the lambda runs when the dialog opens,
        // after Describe has returned. 1511 is the relationship field, and button 1 is OK.
        script.AnswerDialog([relationship](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Caption(), "Contact Information");
            dialog.Type(1511, relationship);
            dialog.Press(1);
        });
    }
};

// Details, change and delete refuse alike when the store has no contact: one message owned by the
// frame, and no window opened. Command 145 is left out because adding needs no contact.
TEST_F(ContactCommandsTest, CommandsNeedingAContactOnlySaySoWithoutOne)
{
    for (int id : {114, 146, 147}) {
        // A new Script for each command, so that a log size of 1 speaks for that command alone.
        Script script;
        Command(id);
        ASSERT_EQ(script.Log().size(), 1u) << id;
        EXPECT_EQ(script.Log()[0].text, "Use 'Updates' To Add Contact") << id;
        EXPECT_EQ(script.Log()[0].caption, "No Contacts Found") << id;
        EXPECT_EQ(script.Log()[0].owner, &frame()) << id;
        EXPECT_EQ(PCntcWin, nullptr) << id;
    }
    EXPECT_FALSE(FileWritten());
}

TEST_F(ContactCommandsTest, AddingAtTenRefusesBeforeThePhotoQuestion)
{
    AddContacts(10);
    // A selection other than the last contact shows that the refusal does not move it.
    SelContact = 2;
    Script script;
    Command(145);

    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].text, "Too Many Contacts");
    EXPECT_EQ(script.Log()[0].caption, "Delete One And Try Again");
    // The refusal belongs to the contact window, not to the frame, so that window is open although
    // nothing was added.
    EXPECT_EQ(script.Log()[0].owner, PCntcWin);
    EXPECT_NE(PCntcWin, nullptr);
    EXPECT_EQ(NumContact, 10);
    EXPECT_EQ(SelContact, 2);
    EXPECT_FALSE(FileWritten());
}

// How the user answers the photo question and the file dialog after Yes.
struct PhotoCase {
    const char* name;
    // The button pressed on the photo question; chosen is read just when this is IDYES.
    int answer;
    std::optional<std::string> chosen;  // nothing: the file dialog is cancelled
    std::string file;                   // what the contact stores
    bool noPhotoShown;
};

class ContactPhotoTest : public ContactCommandsTest, public ::testing::WithParamInterface<PhotoCase> {};

// The queue follows the command's order: photo question, file dialog after Yes, information,
// narrative. With "No" no file dialog may appear, so none is scripted.
TEST_P(ContactPhotoTest, AddedContactStoresItsPhotoOrNone)
{
    const PhotoCase& c = GetParam();
    Script script;
    script.AnswerMessage(c.answer);
    if (c.answer == IDYES) {
        if (c.chosen)
            script.ChooseFile(*c.chosen);
        else
            script.CancelFile();
    }
    Describe(script, "Aunt");
    // Cancels the narrative dialog, which does not undo the added contact.
    script.AnswerDialog(IDCANCEL);
    Command(145);

    const auto messages = script.Messages();
    // One message in all three cases: cancelling the file dialog counts as having no photo and
    // brings no further question or error.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Does Photo Exist for Contact");
    EXPECT_EQ(messages[0].caption, "Contact Photo");
    // The mask drops the icon and default button bits, so that the comparison covers the set of
    // buttons alone.
    EXPECT_EQ(messages[0].style & platform::MB_TYPEMASK, platform::MB_YESNO);
    EXPECT_EQ(messages[0].owner, &frame());
    EXPECT_EQ(FileDialogsShown(script), c.answer == IDYES ? 1 : 0);
    for (const Shown& shown : script.Log()) {
        if (shown.kind == Shown::Kind::FileDialog) {
            EXPECT_EQ(shown.caption, "Select Contact Photo");
        }
    }

    ASSERT_EQ(NumContact, 1);
    EXPECT_EQ(File(0), c.file);
    ASSERT_NE(PCntcWin, nullptr);
    EXPECT_EQ(frame().GetMenuName(), "ContactMenu");
    const auto calls = RecordPaint(*PCntcWin);
    const DrawCall* noPhoto = FindText(calls, "No Photo Available");
    EXPECT_EQ(noPhoto != nullptr, c.noPhotoShown);
    if (noPhoto) {
        // The picture box begins at x 25 and is 240 wide, so its right edge is 265. Text starting
        // at 38 fits up to a width of 227.
        EXPECT_EQ(noPhoto->x, 38);
        EXPECT_EQ(noPhoto->y, 200);
        EXPECT_EQ(noPhoto->textColor, kBlue);
        // Inside the picture box, in the larger of the two fonts that fits.
        const platform::Font* font = noPhoto->font.height == 30 ? hKidFont30 : hKidFont20;
        // Compares the whole font description. A font of a height other than 30 is compared with
        // the 20 one, so a third font would fail here.
        EXPECT_EQ(noPhoto->font, font->Description());
        EXPECT_LE(38 + TextWidth(font, "No Photo Available"), 25 + 240);
        // The small font is right only if the large one would run past 265. Measuring both keeps
        // the check independent of the fonts installed.
        if (font == hKidFont20) {
            EXPECT_GT(38 + TextWidth(hKidFont30, "No Photo Available"), 25 + 240);
        }
        EXPECT_EQ(CallsOf(calls, DrawCall::Op::BitBlt).size(), 1u);  // the logo; the frame stays empty
    } else {
        EXPECT_EQ(PCntcWin->PixelWidth, 30);
    }
    // The values above came from memory; the same ones are now expected from the record file.
    Reload();
    ASSERT_EQ(NumContact, 1);
    EXPECT_EQ(File(0), c.file);
    EXPECT_EQ(Relationship(0), "Aunt");
}

// "No" and a cancelled file dialog must end alike, with "NONE" stored and the text painted in
// place of the photo.
INSTANTIATE_TEST_SUITE_P(Answers, ContactPhotoTest,
                         ::testing::Values(PhotoCase{"No", IDNO, std::nullopt, "NONE", true},
                                           PhotoCase{"YesThenCancel", IDYES, std::nullopt, "NONE", true},
                                           PhotoCase{"YesThenPhoto", IDYES, "photo.bmp", "photo.bmp", false}),
                         [](const ::testing::TestParamInfo<PhotoCase>& info) { return std::string(info.param.name); });

TEST_F(ContactCommandsTest, APhotoPathThatDoesNotFitLeavesTheContactWithoutPhoto)
{
    Script script;
    script.AnswerMessage(IDYES);
    // 46 letters and the four characters of ".bmp" make 50, which is too long to store.
    script.ChooseFile(std::string(46, 'p') + ".bmp");  // 50 characters beside the record file
    Describe(script, "Aunt");
    Command(145);
    // The refusal costs the contact its photo but does not stop the command: the contact is still
    // added and written, with "NONE" as its file.
    const auto refusals = MessagesWith(script, PhotoPathTooLongText);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].caption, PhotoPathTooLongCaption);
    EXPECT_EQ(refusals[0].owner, PCntcWin);
    Reload();
    ASSERT_EQ(NumContact, 1);
    EXPECT_EQ(File(0), "NONE");
}

// The contact window is already open with the first contact's bitmap when the second is added. If
// the handle were kept, the new contact would appear with the other one's photo.
TEST_F(ContactCommandsTest, YesThenCancelClearsThePictureShownBefore)
{
    AddContacts(1, "photo.bmp");
    Script script;
    script.AnswerDialog(IDOK);
    Command(114);
    ASSERT_NE(PCntcWin, nullptr);
    ASSERT_NE(PCntcWin->BitmapHandle, nullptr);

    // The same Script goes on: these answers are queued after the first command has used up its
    // own.
    script.AnswerMessage(IDYES);
    script.CancelFile();
    Describe(script, "Uncle");
    Command(145);
    EXPECT_EQ(PCntcWin->BitmapHandle, nullptr);
    EXPECT_EQ(File(1), "NONE");
}

// Cancelling the information dialog takes back the whole addition: the count, the selection and
// the last contact are as before, the window stays closed, the narrative is not asked for, and
// nothing is written.
TEST_F(ContactCommandsTest, CancelledInformationRemovesTheNewContact)
{
    AddContacts(2);
    Script script;
    script.AnswerMessage(IDNO);
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1511, "Neighbour");
        dialog.Press(2);
    });
    Command(145);

    EXPECT_EQ(NumContact, 2);
    EXPECT_EQ(SelContact, 1);
    EXPECT_EQ(Relationship(1), "R2");
    EXPECT_EQ(PCntcWin, nullptr);
    EXPECT_EQ(DialogsShown(script, "CntcNoteDlg"), 0);
    EXPECT_FALSE(FileWritten());
}

// By the time the narrative is asked for, the contact is accepted. Cancel drops just the typed
// text, so the contact is reloaded with its relationship and an empty narrative.
TEST_F(ContactCommandsTest, CancelledNarrativeKeepsTheNewContactAndWrites)
{
    Script script;
    script.AnswerMessage(IDNO);
    Describe(script, "Doctor");
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Contact Narrative");
        dialog.Type(1526, "Never stored");
        dialog.Press(2);
    });
    Command(145);

    EXPECT_EQ(NumContact, 1);
    EXPECT_NE(PCntcWin, nullptr);
    Reload();
    ASSERT_EQ(NumContact, 1);
    EXPECT_EQ(Relationship(0), "Doctor");
    EXPECT_EQ(FieldText(Contacts[0]->Narrative), "");
}

// Every field of the information dialog, typed longer than the field holds.
TEST_F(ContactCommandsTest, InformationDialogFillsAndStoresAllSixteenFields)
{
    // Ties a dialog control to the contact field behind it. The accessor takes the contact as an
    // argument, so the same table serves the contact before the command and the one found after
    // Reload.
    struct Field {
        int id;
        TextField (*text)(Contact&);
        std::size_t width;
    };
// A macro because the member's name is needed twice, for the accessor and for its width. The
// lambda captures nothing and therefore converts to a plain function pointer.
#define CONTACT_FIELD(id, name) \
    Field { id, [](Contact& c) { return TextField(c.name); }, decltype(Contact::name)::kWidth }
    const Field fields[] = {
        CONTACT_FIELD(1511, Relationship), CONTACT_FIELD(1510, Name),    CONTACT_FIELD(1512, Street),
        CONTACT_FIELD(1513, City),         CONTACT_FIELD(1514, St),      CONTACT_FIELD(1515, Zip),
        CONTACT_FIELD(1516, Phone),        CONTACT_FIELD(1524, BirthDate), CONTACT_FIELD(1517, Age),
        CONTACT_FIELD(1518, Race),         CONTACT_FIELD(1519, Gender),  CONTACT_FIELD(1520, Height),
        CONTACT_FIELD(1521, Weight),       CONTACT_FIELD(1522, Hair),    CONTACT_FIELD(1523, Eyes),
        CONTACT_FIELD(1525, Date),
    };
#undef CONTACT_FIELD
    AddContacts(1);
    // Gives each field its own text, "old1511" for example, so that two controls swapped in the
    // dialog would show up. The dialog must show these seven characters whole.
    for (const Field& field : fields)
        field.text(*Contacts[0]).Set("old" + std::to_string(field.id));

    Script script;
    // The selection dialog comes first; box 1012 asks for the information dialog to follow.
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Check(1012);
        dialog.Press(1);
    });
    script.AnswerDialog([&](DialogDriver& dialog) {
        for (const Field& field : fields) {
            EXPECT_EQ(dialog.Text(field.id), "old" + std::to_string(field.id)) << field.id;
            // Clears the old text first, because the expected value is made of the typed text
            // alone.
            dialog.Clear(field.id);
            dialog.Type(field.id, std::to_string(field.id) + std::string(40, 'x'));
        }
        dialog.Press(1);
    });
    Command(146);

    Reload();
    ASSERT_EQ(NumContact, 1);
    for (const Field& field : fields) {
        // The typed text is 44 characters long, and a field keeps one less than its width, leaving
        // room for the terminator. A width of 10 would keep "1511xxxxx", nine characters; a width
        // above 44 keeps the text whole.
        const std::string expected = (std::to_string(field.id) + std::string(40, 'x')).substr(0, field.width - 1);
        EXPECT_EQ(field.text(*Contacts[0]).Get(), expected) << field.id;
    }
    // The photo box 1011 was not checked, so the file name must be untouched.
    EXPECT_EQ(File(0), "NONE");
}

// Both lists must show the relationships in store order, so that a line number is also the
// contact's index. The delete and change tests select by that number.
TEST_F(ContactCommandsTest, ListsShowRelationshipsWhateverTheNames)
{
    AddContacts(2);
    SetField(Contacts[0]->Relationship, "Aunt");
    SetField(Contacts[1]->Relationship, "Doctor");
    const std::vector<std::string> lines{"Aunt", "Doctor"};
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Contacts");
        EXPECT_EQ(dialog.Lines(1000), lines);
        dialog.Press(2);
    });
    Command(114);
    script.AnswerDialog([&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Contact Modification Selection");
        EXPECT_EQ(dialog.Lines(1010), lines);
        dialog.Press(2);
    });
    Command(146);
    // Each command must have opened its own dialog once; otherwise the checks inside the lambdas
    // might not have run.
    EXPECT_EQ(DialogsShown(script, "ContactDlg"), 1);
    EXPECT_EQ(DialogsShown(script, "CntcChangeDlg"), 1);
}

// The list opens on the current selection, the last of three. Just the first contact has a photo,
// so a bitmap 30 wide shows that the window took the chosen line and not the old selection.
TEST_F(ContactCommandsTest, DetailsShowTheContactChosenInTheList)
{
    AddContacts(3);
    SetField(Contacts[0]->File, "photo.bmp");
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Selection(1000), 2);
        dialog.Select(1000, 0);
        dialog.Press(1);
    });
    Command(114);
    EXPECT_EQ(SelContact, 0);
    ASSERT_NE(PCntcWin, nullptr);
    EXPECT_EQ(PCntcWin->PixelWidth, 30);
    EXPECT_EQ(frame().GetMenuName(), "ContactMenu");
    EXPECT_FALSE(FileWritten());
}

TEST_F(ContactCommandsTest, DetailsClickThenCancelChangesNothing)
{
    AddContacts(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1000, 1);
        dialog.Press(2);
    });
    Command(114);
    EXPECT_EQ(SelContact, 2);
    EXPECT_EQ(PCntcWin, nullptr);
}

TEST_F(ContactCommandsTest, TheWindowShowsNameRelationshipDateAndFeatures)
{
    AddContacts(1, "photo.bmp");
    Contact& c = *Contacts[0];
    SetField(c.Name, "Rosa Alvarez");
    SetField(c.Relationship, "Doctor");
    SetField(c.Date, "2001-02-03");
    SetField(c.Age, "51");
    SetField(c.Gender, "Female");
    SetField(c.BirthDate, "1950-01-01");
    SetField(c.Narrative, "Family doctor");
    Script script;
    script.AnswerDialog(IDOK);
    Command(114);
    ASSERT_NE(PCntcWin, nullptr);

    auto calls = RecordPaint(*PCntcWin);
    const DrawCall* title = FindText(calls, "Contact");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 0);
    // Centred on x 450: half the text's width is taken off, so a title 100 wide starts at 400.
    EXPECT_EQ(title->x, 450 - TextWidth(hKidFont40, "Contact") / 2);
    // Name and relationship are centred on 450 like the title. The date is centred in the picture
    // box, 240 wide from x 25: a date 100 wide starts at 25 + 70 = 95.
    const struct {
        const char* text;
        int x, y;
    } lines[] = {
        {"Rosa Alvarez", 450 - TextWidth(hKidFont30, "Rosa Alvarez") / 2, 35},
        {"Doctor", 450 - TextWidth(hKidFont30, "Doctor") / 2, 70},
        {"2001-02-03", 25 + (240 - TextWidth(hKidFont30, "2001-02-03")) / 2, 387},
    };
    for (const auto& line : lines) {
        const DrawCall* call = FindText(calls, line.text);
        ASSERT_NE(call, nullptr) << line.text;
        EXPECT_EQ(call->x, line.x) << line.text;
        EXPECT_EQ(call->y, line.y) << line.text;
        EXPECT_EQ(call->textColor, kBlue) << line.text;
    }
    EXPECT_EQ(FindText(calls, "No Photo Available"), nullptr);
    // The values share one column, 1.05 times the width of "Weight:" to the right of the labels,
    // with the sum truncated. For a width of 90 that is 290 + 94.5 = 384.5, so 384.
    const int valueX = static_cast<int>(290 + static_cast<long double>(1.05) * TextWidth(hKidFont30, "Weight:"));
    // The rows are 35 apart, so these three, at 110, 180 and 355, are rows 0, 2 and 7.
    for (const auto& [label, value, y] : {std::tuple{"Age:", "51", 110}, std::tuple{"Sex:", "Female", 180},
                                         std::tuple{"Born:", "1950-01-01", 355}}) {
        const DrawCall* labelCall = FindText(calls, label);
        const DrawCall* valueCall = FindText(calls, value);
        ASSERT_NE(labelCall, nullptr) << label;
        ASSERT_NE(valueCall, nullptr) << value;
        EXPECT_EQ(labelCall->x, 290) << label;
        EXPECT_EQ(labelCall->y, y) << label;
        EXPECT_EQ(valueCall->x, valueX) << value;
        EXPECT_EQ(valueCall->y, y) << value;
    }
    EXPECT_FALSE(PCntcWin->NarrBuff->IsVisible());

    // The button swaps the two views: the features are no longer painted and the narrative control
    // becomes visible with the stored text.
    PCntcWin->HandleNarrBtn();
    calls = RecordPaint(*PCntcWin);
    EXPECT_EQ(FindText(calls, "Age:"), nullptr);
    EXPECT_TRUE(PCntcWin->NarrBuff->IsVisible());
    EXPECT_EQ(PCntcWin->NarrBuff->GetText(600), "Family doctor");
}

TEST_F(ContactCommandsTest, ChangeSetsThePhotoAndSwitchesTheViewAfterEachDialog)
{
    AddContacts(2);
    Script script;
    // With both boxes checked, the photo is asked for before the information. The file dialog is
    // therefore entry 1 of the log, right after the selection dialog.
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1010, 0);
        dialog.Check(1011);
        dialog.Check(1012);
        dialog.Press(1);
    });
    script.ChooseFile("photo.bmp");
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Clear(1511);
        dialog.Type(1511, "Godmother");
        dialog.Press(1);
    });
    Command(146);
    ASSERT_NE(PCntcWin, nullptr);
    EXPECT_EQ(PCntcWin->PixelWidth, 30);
    EXPECT_EQ(PCntcWin->ShowFeatures, 1);
    EXPECT_EQ(script.Log()[1].caption, "Select Contact Photo");

    PCntcWin->HandleNarrBtn();
    // No line is selected this time: the first contact is still the current one from the change
    // before, and its narrative is the one checked after Reload.
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Check(1013);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1526, "Visits at Easter");
        dialog.Press(1);
    });
    Command(146);
    EXPECT_EQ(PCntcWin->ShowFeatures, 0);

    Reload();
    EXPECT_EQ(File(0), "photo.bmp");
    EXPECT_EQ(Relationship(0), "Godmother");
    EXPECT_EQ(FieldText(Contacts[0]->Narrative), "Visits at Easter");
    // The contact that was not chosen must come through both changes untouched.
    EXPECT_EQ(File(1), "NONE");
}

// Which contact goes, and which one is selected after it.
struct DeleteCase {
    const char* name;
    int count;
    // Zero-based line in the list, which is also the index of the contact to delete.
    int line;
    // Index of the last contact left, or -1 when none is.
    int selection;
};

class ContactDeleteTest : public ContactCommandsTest, public ::testing::WithParamInterface<DeleteCase> {};

// The window closes even if contacts remain, and the selection goes to the last of them rather
// than to a neighbour of the deleted one.
TEST_P(ContactDeleteTest, DeletingSelectsTheLastContactLeftAndClosesTheWindow)
{
    const DeleteCase& c = GetParam();
    AddContacts(c.count);
    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        dialog.Select(1000, c.line);
        dialog.Press(1);
    });
    script.AnswerMessage(IDOK);
    Command(147);

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string n = std::to_string(c.line + 1);
    EXPECT_EQ(messages[0].text, "Delete This Contact?\n\nR" + n);
    EXPECT_EQ(messages[0].caption, "Confirm Delete");
    EXPECT_EQ(messages[0].style & platform::MB_TYPEMASK, platform::MB_OKCANCEL);
    EXPECT_NE(messages[0].owner, &frame());
    EXPECT_NE(messages[0].owner, nullptr);
    EXPECT_EQ(NumContact, c.count - 1);
    EXPECT_EQ(SelContact, c.selection);
    EXPECT_EQ(PCntcWin, nullptr);
    // The count alone would not show which contact went, so the deleted relationship must be
    // absent from those left.
    for (int i = 0; i < NumContact; ++i)
        EXPECT_NE(Relationship(i), "R" + std::to_string(c.line + 1));
    ASSERT_TRUE(FileWritten());
    Reload();
    EXPECT_EQ(NumContact, c.count - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactDeleteTest,
                         ::testing::Values(DeleteCase{"TheLastOfThree", 3, 2, 1}, DeleteCase{"TheFirstOfThree", 3, 0, 1},
                                           DeleteCase{"TheOnlyOne", 1, 0, -1}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The choice in the list stands even when the deletion is refused: the first contact is now
// selected and its window is open, but the store and the file are unchanged.
TEST_F(ContactCommandsTest, DeleteNotConfirmedKeepsEverything)
{
    AddContacts(2);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1000, 0);
        dialog.Press(1);
    });
    script.AnswerMessage(IDCANCEL);
    Command(147);
    EXPECT_EQ(NumContact, 2);
    EXPECT_EQ(SelContact, 0);
    EXPECT_NE(PCntcWin, nullptr);
    EXPECT_FALSE(FileWritten());
}

}  // namespace

// A save that fails leaves on screen what the record file keeps: the new
// contact goes, the one shown is the file's.
TEST_F(ContactCommandsTest, FailedSaveShowsWhatTheFileKeeps)
{
    AddContacts(1);
    // Puts the one contact into the record file first, so that there is a saved state to return to
    // when the next save fails.
    ASSERT_TRUE(frame().WriteNurvel());
    Script shown;
    shown.AnswerDialog(IDOK);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Contacts", "&Details"}));
    ASSERT_NE(PCntcWin, nullptr);
    // No write permission holds for an administrator too.
    std::filesystem::permissions(KidFile, std::filesystem::perms::owner_read);

    Script script;
    script.AnswerMessage(IDNO);
    Describe(script, "Neighbour");
    script.AnswerDialog(IDCANCEL);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Add Contact"}));
    // Write permission is given back before the checks below, because a failed ASSERT would leave
    // the test at once with the file still read-only.
    std::filesystem::permissions(KidFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const auto failures = MessagesWith(script, "See Help on 'Nurvel Files'");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].caption, std::string("Error Writing ") + KidFile + " Nurvel File");
    // The added contact is gone from memory too, and the window paints "N1", the contact the file
    // holds.
    ASSERT_EQ(NumContact, 1);
    EXPECT_EQ(SelContact, 0);
    EXPECT_EQ(Relationship(0), "R1");
    ASSERT_NE(PCntcWin, nullptr);
    const auto calls = RecordPaint(*PCntcWin);
    EXPECT_NE(FindText(calls, "N1"), nullptr);
    EXPECT_EQ(FindText(calls, "Neighbour"), nullptr);
    Reload();
    EXPECT_EQ(NumContact, 1);
}

// The children are shown maximized; closing one (the last card deleted)
// brings the next up as it was, and the frame's title names it.
TEST_F(ContactCommandsTest, ClosingAWindowLeavesTheNextMaximized)
{
    AddPrints(1);
    AddContacts(1);
    Script script;
    script.AnswerDialog(IDOK);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Contacts", "&Details"}));
    ASSERT_NE(PCntcWin, nullptr);
    // Remembers the window to prove later that the same one came back. PCntcWin is compared with
    // it before the pointer is used again.
    const platform::Window* contacts = PCntcWin;
    script.AnswerDialog(IDOK);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"Fi&ngerprints"}));
    ASSERT_NE(PPrntWin, nullptr);
    ASSERT_TRUE(PPrntWin->impl().sub->isMaximized());

    // The dialog chooses the card and the message confirms. It is the only print, so its window
    // closes with it.
    script.AnswerDialog(IDOK);
    script.AnswerMessage(IDOK);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Delete Fingerprint"}));
    EXPECT_EQ(PPrntWin, nullptr);
    EXPECT_EQ(NumPrint, 0);

    ASSERT_EQ(PCntcWin, contacts);
    EXPECT_EQ(frame().ActiveChild(), contacts);
    EXPECT_TRUE(contacts->impl().sub->isMaximized());
    // window() gives the top-level widget around the child, here the main window.
    const QWidget* main = contacts->impl().sub->window();
    // Qt puts a maximized child's title into the main window's title, so the test looks for it
    // anywhere in that text; indexOf gives -1 when it is absent.
    EXPECT_NE(main->windowTitle().indexOf(QString::fromLatin1(contacts->Title().c_str())), -1)
        << main->windowTitle().toStdString();
}
