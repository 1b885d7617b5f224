// The ten menus, item by item, and the command table behind them.
#include "ShellFixture.h"

#include "platform/Resources.h"
#include "platform/Window.h"

#include <ostream>
#include <string>
#include <vector>

using platform::MenuItem;

namespace {

// One line per item, indented by popup depth: "id text", "-" for a
// separator, "text:" for a popup.
void Flatten(const std::vector<MenuItem>& items, int depth, std::string& out)
{
    for (const MenuItem& item : items) {
        out += std::string(2 * depth, ' ');
        if (item.separator) {
            out += "-\n";
        } else if (item.IsPopup()) {
            out += item.text + ":\n";
            Flatten(item.popup, depth + 1, out);
        } else {
            out += std::to_string(item.id) + " " + item.text + "\n";
        }
    }
}

std::string Flat(const std::vector<MenuItem>& items)
{
    std::string out;
    Flatten(items, 0, out);
    return out;
}

const std::vector<MenuItem>& Bar(const char* name)
{
    const platform::MenuTemplate* menu = platform::FindMenu(name);
    static const std::vector<MenuItem> none;
    return menu ? menu->bar : none;
}

const char* const kPrintItems =
    "1100 &KidInfo\n"
    "1101 Contact &Addresses\n"
    "1102 All &Medical\n"
    "-\n"
    "1103 &Portrait Index\n"
    "1104 &Contact Index\n"
    "1105 &Fingerprint Index\n"
    "1106 All &Index\n";

const char* const kUpdatePopups =
    "&Portraits:\n  152 &Add\n  153 &Change\n  154 &Delete\n"
    "&Immunizations:\n  121 &Add\n  122 &Change\n  123 &Delete\n"
    "&Medical Tests:\n  125 &Add\n  126 &Change\n  127 &Delete\n"
    "&History/Notes:\n  162 &Allergies\n  163 &Identifying Marks\n  164 &History\n"
    "&Growth Records:\n  129 &Add\n  130 &Change\n  131 &Delete\n"
    "&Contacts:\n  145 &Add\n  146 &Change\n  147 &Delete\n"
    "&Fingerprints:\n  141 &Add\n  142 &Change\n  143 &Delete\n";

std::string Indented(const std::string& lines, int depth)
{
    std::string out;
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        out += std::string(2 * depth, ' ') + lines.substr(start, end - start + 1);
        start = end + 1;
    }
    return out;
}

}  // namespace

using MenuTest = ShellFixture;

TEST_F(MenuTest, MainMenu)
{
    const std::string expected = "&File:\n"
                                 "  102 &Welcome\n"
                                 "  -\n"
                                 "  100 Setup &New Kid\n"
                                 "  101 &Select Another Kid\n"
                                 "  -\n"
                                 "  &Print...:\n" +
                                 Indented(kPrintItems, 2) +
                                 "  1123 &Setup Printer\n"
                                 "  -\n"
                                 "  103 E&xit\n"
                                 "  -\n"
                                 "  -\n"
                                 "  24338 &Close All Windows\n"
                                 "150 &KidInfo\n"
                                 "&Portraits:\n"
                                 "  111 &Current\n"
                                 "  112 &Album\n"
                                 "&Medical:\n"
                                 "  120 &Immunizations\n"
                                 "  124 &Medical Tests\n"
                                 "  128 &Growth Record\n"
                                 "  132 &History/Notes\n"
                                 "&Contacts:\n"
                                 "  113 &Addresses\n"
                                 "  114 &Details\n"
                                 "140 Fi&ngerprints\n"
                                 "&Updates:\n" +
                                 Indented(kUpdatePopups, 1) +
                                 "&Help:\n"
                                 "  170 &Contents\n"
                                 "  -\n"
                                 "  171 &Using Help\n"
                                 "  -\n"
                                 "  188 &About Nurvel\n";
    EXPECT_EQ(Flat(Bar("MainMenu")), expected);
}

TEST_F(MenuTest, WelcomeMenu)
{
    EXPECT_EQ(Flat(Bar("WelcomeMenu")), "&File:\n"
                                        "  100 Setup &New Kid\n"
                                        "  101 &Select Another Kid\n"
                                        "  -\n"
                                        "  165 &Main Menu\n"
                                        "  -\n"
                                        "  103 E&xit\n"
                                        "182 &Readme\n"
                                        "106 &Setup\n"
                                        "&Examples:\n"
                                        "  108 &16 Colors\n"
                                        "  109 &256 Colors\n"
                                        "100 &Begin\n"
                                        "&Help:\n"
                                        "  170 &Contents\n"
                                        "  182 &Getting Started\n"
                                        "  -\n"
                                        "  171 &Using Help\n"
                                        "  -\n"
                                        "  188 &About Nurvel\n");
}

struct RecordMenuCase {
    const char* name;
    const char* printItem;
    const char* updates;
    const char* helpTopics;
    const char* fingerprints;
};

void PrintTo(const RecordMenuCase& c, std::ostream* os) { *os << c.name; }

class RecordMenuTest : public ShellFixture, public ::testing::WithParamInterface<RecordMenuCase> {};

TEST_P(RecordMenuTest, DiffersFromTheMainMenuOnlyAsTheTableSays)
{
    const RecordMenuCase& c = GetParam();
    const std::string expected = std::string("&File:\n"
                                             "  102 &Welcome\n"
                                             "  -\n"
                                             "  100 Setup &New Kid\n"
                                             "  101 &Select Another Kid\n"
                                             "  -\n") +
                                 Indented(c.printItem, 1) + "  Print &More...:\n" +
                                 Indented(kPrintItems, 2) +
                                 "  1123 &Setup Printer\n"
                                 "  -\n"
                                 "  103 E&xit\n"
                                 "  -\n"
                                 "  -\n"
                                 "  24338 &Close All Windows\n"
                                 "150 &KidInfo\n"
                                 "&Portraits:\n"
                                 "  111 &Current\n"
                                 "  112 &Album\n"
                                 "&Medical:\n"
                                 "  120 &Immunizations\n"
                                 "  124 &Medical Tests\n"
                                 "  128 &Growth Record\n"
                                 "  132 &History/Notes\n"
                                 "&Contacts:\n"
                                 "  113 &Addresses\n"
                                 "  114 &Details\n" +
                                 std::string(c.fingerprints) + "\n&Updates:\n" + Indented(c.updates, 1) +
                                 "  -\n  &More Updates...:\n" + Indented(kUpdatePopups, 2) +
                                 "&Help:\n"
                                 "  170 &Contents\n" +
                                 Indented(c.helpTopics, 1) +
                                 "  -\n"
                                 "  171 &Using Help\n"
                                 "  -\n"
                                 "  188 &About Nurvel\n";
    EXPECT_EQ(Flat(Bar(c.name)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, RecordMenuTest,
    ::testing::Values(
        RecordMenuCase{"PortMenu", "1103 &Print Portrait Index\n",
                       "152 &Add Portrait\n153 &Change Portrait\n154 &Delete Portrait\n",
                       "172 &Portrait\n", "140 Fi&ngerprints"},
        RecordMenuCase{"FPrintMenu", "1105 &Print Fingerprint Index\n",
                       "141 &Add Fingerprint\n142 &Change Fingerprint\n143 &Delete Fingerprint\n",
                       "180 &Fingerprints\n", "140 Fi&ngerprints"},
        RecordMenuCase{"ContactMenu", "1101 &Print Contact Index\n",
                       "145 &Add Contact\n146 &Change Contact\n147 &Delete Contact\n",
                       "181 Contact &Details\n", "140 Fi&ngerprints"},
        RecordMenuCase{"AddressMenu", "1101 &Print Contact Addresses\n",
                       "145 &Add Contact\n146 &Change Contact\n147 &Delete Contact\n",
                       "173 Contact &Addresses\n", "140 Fi&ngerprints"},
        RecordMenuCase{"ImmunizeMenu", "1107 &Print Immunizations\n",
                       "121 &Add Immunization\n122 &Change Immunization\n123 &Delete Immunization\n",
                       "174 &Immunizations\n", "140 &Fingerprints"},
        RecordMenuCase{"MedicalMenu", "1108 &Print Medical Tests\n",
                       "125 &Add Medical Test\n126 &Change Medical Test\n127 &Delete Medical Test\n",
                       "175 &Medical Tests\n", "140 Fi&ngerprints"},
        RecordMenuCase{"GrowthMenu", "1109 &Print Growth Records\n",
                       "129 &Add Growth Record\n130 &Change Growth Record\n131 &Delete Growth Record\n",
                       "176 &Growth Records\n", "140 Fi&ngerprints"},
        RecordMenuCase{"HistMenu", "1100 &KidInfo\n",
                       "162 &Allergies\n163 &Identifying Marks\n164 &History\n",
                       "177 &Allergies\n178 &Identifying Marks\n179 &History\n", "140 Fi&ngerprints"}),
    [](const ::testing::TestParamInfo<RecordMenuCase>& info) { return std::string(info.param.name); });

namespace {

void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids)
{
    for (const MenuItem& item : items) {
        if (item.IsPopup())
            CollectIds(item.popup, ids);
        else if (!item.separator)
            ids.push_back(item.id);
    }
}

}  // namespace

TEST_F(MenuTest, EveryItemReachesAHandler)
{
    for (const char* name : {"MainMenu", "WelcomeMenu", "PortMenu", "FPrintMenu", "ContactMenu",
                             "AddressMenu", "ImmunizeMenu", "MedicalMenu", "GrowthMenu", "HistMenu"}) {
        SCOPED_TRACE(name);
        std::vector<int> ids;
        CollectIds(Bar(name), ids);
        ASSERT_FALSE(ids.empty());
        for (int id : ids)
            EXPECT_TRUE(TKidFrame::HasCommand(id) || id == platform::MDIFrame::CM_CLOSECHILDREN) << id;
    }
    // The handlers without a menu item are bound too.
    EXPECT_TRUE(TKidFrame::HasCommand(104));
    EXPECT_TRUE(TKidFrame::HasCommand(1114));
    EXPECT_FALSE(TKidFrame::HasCommand(105));
}
