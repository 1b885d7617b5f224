// The personal information dialog through command 150.
#include "ShellFixture.h"

#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using platform::testing::DialogDriver;
using platform::testing::Script;

namespace {

// Ties a dialog control to the record field it edits, so that one loop can cover the whole dialog.
struct Field {
    int id;
    // A function instead of a stored reference: KidInfo is looked up at each call, so the table
    // can be built before a record exists and follows the pointer when it changes.
    TextField (*field)();
    // One more than the number of characters the field keeps.
    std::size_t width;
};

// The lambda captures nothing, so it converts to the plain function pointer, and the width comes
// from the field's type without needing a record.
#define FIELD(id, name) \
    Field { id, [] { return TextField(KidInfo->name); }, decltype(Personal::name)::kWidth }

// Name has to stay first: the tests use kFields[0] for it.
const Field kFields[] = {
    FIELD(1510, Name),   FIELD(1512, Street), FIELD(1513, City),   FIELD(1514, St),
    FIELD(1515, Zip),    FIELD(1516, Phone),  FIELD(1517, Age),    FIELD(1518, Race),
    FIELD(1519, Gender), FIELD(1520, Height), FIELD(1521, Weight), FIELD(1522, Hair),
    FIELD(1523, Eyes),   FIELD(1524, BirthDate),
};

#undef FIELD

// A text longer than any field, different for every control.
std::string LongText(int id) { return std::to_string(id) + std::string(40, static_cast<char>('a' + id % 26)); }

std::string FieldString(const Field& f) { return std::string(f.field().Get()); }

// A file that cannot be opened gives an empty vector, which the size checks then report.
std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Each test starts with Dana's record loaded and its file gone from the folder, so a kid.kid found
// later was written by the dialog command.
class KidInfoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, before files are made and the frame is started.
        ShellFixture::SetUp();
        MakeRecordFile("kid.kid", "Dana");
        WriteSystemFile("kid.kid");
        Start();
        // Only after Start, which needs the file to load the record from.
        std::filesystem::remove("kid.kid");
    }
};

TEST_F(KidInfoTest, TypingKeepsWhatEachFieldHoldsAndAcceptingWritesIt)
{
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "KidInfo");
        for (const Field& f : kFields) {
            // The controls open with the record's values, so they are emptied before typing.
            dialog.Clear(f.id);
            dialog.Type(f.id, LongText(f.id));
        }
        dialog.Press(platform::IDOK);
    });
    // 1 means accepted; a cancelled dialog gives 0.
    EXPECT_EQ(frame().CMUpKidInfo(), 1);
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.id);
        // For the name, 1510 gives "1510" and 40 times "c", 44 characters in all. With a width of
        // 26 the field keeps the first 25, the digits and 21 letters. The letter differs for each
        // control, so a text stored in the wrong field is noticed.
        EXPECT_EQ(FieldString(f), LongText(f.id).substr(0, f.width - 1));
    }
    // Thirty characters typed into the name keep twenty-five.
    EXPECT_EQ(FieldString(kFields[0]).size(), 25u);

    const std::vector<char> bytes = FileBytes("kid.kid");
    // Must hold before the next line reads at an offset into the bytes.
    ASSERT_EQ(bytes.size(), 1107u);
    // The name begins at the third byte of the file and is read up to its terminating zero.
    EXPECT_EQ(std::string(bytes.data() + 2), FieldString(kFields[0]));
    EXPECT_EQ(SystemFileName(), "kid.kid");
}

TEST_F(KidInfoTest, DialogStartsFromTheRecord)
{
    // Set in memory only, so the dialog can have these values from nowhere but the record. Each
    // contains its control's number, which shows up mixed-up fields.
    for (const Field& f : kFields)
        f.field().Set("v" + std::to_string(f.id));
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        for (const Field& f : kFields)
            EXPECT_EQ(dialog.Text(f.id), "v" + std::to_string(f.id)) << f.id;
        dialog.Press(platform::IDOK);
    });
    EXPECT_EQ(frame().CMUpKidInfo(), 1);
    // Accepting without a change still writes the whole file.
    EXPECT_EQ(FileBytes("kid.kid").size(), 1107u);
    // The pointer to the dialog is cleared once it has closed.
    EXPECT_EQ(PUpKidDlg, nullptr);
}

TEST_F(KidInfoTest, CancellingKeepsTheRecordAndWritesNothing)
{
    // In the second round the handler returns without pressing a button, and that must count as
    // cancelling as well.
    for (const bool pressCancel : {true, false}) {
        Script script;
        script.AnswerDialog([pressCancel](DialogDriver& dialog) {
            dialog.Type(1510, "Zed");
            if (pressCancel)
                dialog.Press(platform::IDCANCEL);
        });
        EXPECT_EQ(frame().CMUpKidInfo(), 0);
        EXPECT_EQ(FieldText(KidInfo->Name), "Dana");
        // The file was removed during set-up, so its absence shows that nothing was written.
        EXPECT_FALSE(Exists("kid.kid"));
        EXPECT_EQ(PUpKidDlg, nullptr);
    }
}

TEST_F(KidInfoTest, AcceptedValuesShowTheNextTime)
{
    Script script;
    std::string shown;
    // Two answers for two runs, used in this order: the first changes the field, the second only
    // reads what the dialog then shows.
    script
        .AnswerDialog([](DialogDriver& dialog) {
            dialog.Clear(1519);
            dialog.Type(1519, "Female");
            dialog.Press(platform::IDOK);
        })
        .AnswerDialog([&shown](DialogDriver& dialog) { shown = dialog.Text(1519); });
    // Goes through the command number here, where the other tests call the frame's method
    // directly.
    frame().OnCommand(150);
    frame().OnCommand(150);
    EXPECT_EQ(shown, "Female");
}
