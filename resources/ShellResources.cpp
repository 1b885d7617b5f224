// The frame's ten menus, the personal information and About dialogs, the
// logo and the icons.
#include "resources/Resources.h"

#include "platform/Resources.h"
#include "platform/Window.h"
#include "resources/Images.h"
#include "resources/Package.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::MenuItem;
using platform::MenuTemplate;

namespace {

using Items = std::vector<MenuItem>;

// In Windows menu texts the ampersand marks the letter that picks the item from the keyboard:
// "E&xit" answers to X.
MenuItem Item(int id, const char* text) { return MenuItem::Item(id, text); }
MenuItem Sep() { return MenuItem::Separator(); }

// Nine menus share this list: "MainMenu" puts it under "&Print..." and the eight record menus
// under "Print &More...", so a changed id or text shows in all of them.
Items PrintItems()
{
    return {Item(1100, "&KidInfo"),           Item(1101, "Contact &Addresses"),
            Item(1102, "All &Medical"),       Sep(),
            Item(1103, "&Portrait Index"),    Item(1104, "&Contact Index"),
            Item(1105, "&Fingerprint Index"), Item(1106, "All &Index")};
}

// The "&File" popup; printItems stands where the record menus put their own
// print item and "Print &More...".
MenuItem FilePopup(Items printItems)
{
    Items items = {Item(102, "&Welcome"), Sep(), Item(100, "Setup &New Kid"),
                   Item(101, "&Select Another Kid"), Sep()};
    // The caller's items land between the two separators around them: the one that ends the head
    // above and the one after "&Setup Printer" comes later, so that entry joins their group.
    items.insert(items.end(), printItems.begin(), printItems.end());
    const Items tail = {Item(1123, "&Setup Printer"), Sep(), Item(103, "E&xit"), Sep(), Sep(),
                        Item(platform::MDIFrame::CM_CLOSECHILDREN, "&Close All Windows")};
    items.insert(items.end(), tail.begin(), tail.end());
    return MenuItem::Popup("&File", std::move(items));
}

// The three ids must be consecutive: 152 gives Add 152, Change 153 and Delete 154. The rows of
// kRecordMenus spell the same ids out again, so renumbering a group means changing both places.
MenuItem AddChangeDelete(const char* text, int firstId)
{
    return MenuItem::Popup(text, {Item(firstId, "&Add"), Item(firstId + 1, "&Change"),
                                  Item(firstId + 2, "&Delete")});
}

// Serves as the whole "&Updates" popup of "MainMenu" and as the "&More Updates..." level of the
// record menus. "&History/Notes" is built by hand because its three commands open different texts
// instead of adding, changing and deleting one kind of record.
Items UpdatePopups()
{
    return {AddChangeDelete("&Portraits", 152),
            AddChangeDelete("&Immunizations", 121),
            AddChangeDelete("&Medical Tests", 125),
            MenuItem::Popup("&History/Notes", {Item(162, "&Allergies"),
                                               Item(163, "&Identifying Marks"),
                                               Item(164, "&History")}),
            AddChangeDelete("&Growth Records", 129),
            AddChangeDelete("&Contacts", 145),
            AddChangeDelete("&Fingerprints", 141)};
}

MenuItem HelpPopup(const Items& topics)
{
    // The topics follow "&Contents" directly, ahead of the first separator; an empty list, as
    // "MainMenu" passes, leaves "&Contents" alone in its group.
    Items items = {Item(170, "&Contents")};
    items.insert(items.end(), topics.begin(), topics.end());
    const Items tail = {Sep(), Item(171, "&Using Help"), Sep(), Item(188, "&About Nurvel")};
    items.insert(items.end(), tail.begin(), tail.end());
    return MenuItem::Popup("&Help", std::move(items));
}

// The bar common to "MainMenu" and the record windows' menus.
Items Bar(MenuItem file, Items updates, const Items& helpTopics, const char* fingerprints)
{
    // The file item and the updates are taken by value and moved into the list, so a caller that
    // has finished with its own can move them in. Only these two, the help topics and the
    // fingerprint text differ from menu to menu.
    return {std::move(file),
            Item(150, "&KidInfo"),
            MenuItem::Popup("&Portraits", {Item(111, "&Current"), Item(112, "&Album")}),
            MenuItem::Popup("&Medical", {Item(120, "&Immunizations"), Item(124, "&Medical Tests"),
                                         Item(128, "&Growth Record"),
                                         Item(132, "&History/Notes")}),
            MenuItem::Popup("&Contacts", {Item(113, "&Addresses"), Item(114, "&Details")}),
            Item(140, fingerprints),
            MenuItem::Popup("&Updates", std::move(updates)),
            HelpPopup(helpTopics)};
}

struct Entry {
    int id;
    const char* text;
};

// What a record window's menu has of its own.
struct RecordMenu {
    const char* name;
    Entry print;
    // Each row fills all three places. A row with fewer would leave entries with id 0 and a null
    // text, which RecordWindowMenu would still pass to Item.
    Entry updates[3];
    // A vector because the number varies: the "HistMenu" row has three topics, the other rows one.
    std::vector<Entry> helpTopics;
    // Rows that stop after their help topics get this text; the "ImmunizeMenu" row gives its own.
    const char* fingerprints = "Fi&ngerprints";
};

// The update ids repeat those of UpdatePopups, so a command carries the same id whether it is
// picked here or under "&More Updates...". The rows hold vectors, so the table is built during
// start-up; code that runs before that, such as another file's static initializer, must not call
// RegisterShellResources.
const RecordMenu kRecordMenus[] = {
    {"PortMenu",
     {1103, "&Print Portrait Index"},
     {{152, "&Add Portrait"}, {153, "&Change Portrait"}, {154, "&Delete Portrait"}},
     {{172, "&Portrait"}}},
    {"FPrintMenu",
     {1105, "&Print Fingerprint Index"},
     {{141, "&Add Fingerprint"}, {142, "&Change Fingerprint"}, {143, "&Delete Fingerprint"}},
     {{180, "&Fingerprints"}}},
    {"ContactMenu",
     {1101, "&Print Contact Index"},
     {{145, "&Add Contact"}, {146, "&Change Contact"}, {147, "&Delete Contact"}},
     {{181, "Contact &Details"}}},
    {"AddressMenu",
     {1101, "&Print Contact Addresses"},
     {{145, "&Add Contact"}, {146, "&Change Contact"}, {147, "&Delete Contact"}},
     {{173, "Contact &Addresses"}}},
    {"ImmunizeMenu",
     {1107, "&Print Immunizations"},
     {{121, "&Add Immunization"}, {122, "&Change Immunization"}, {123, "&Delete Immunization"}},
     {{174, "&Immunizations"}},
     "&Fingerprints"},
    {"MedicalMenu",
     {1108, "&Print Medical Tests"},
     {{125, "&Add Medical Test"}, {126, "&Change Medical Test"}, {127, "&Delete Medical Test"}},
     {{175, "&Medical Tests"}}},
    {"GrowthMenu",
     {1109, "&Print Growth Records"},
     {{129, "&Add Growth Record"}, {130, "&Change Growth Record"}, {131, "&Delete Growth Record"}},
     {{176, "&Growth Records"}}},
    {"HistMenu",
     {1100, "&KidInfo"},
     {{162, "&Allergies"}, {163, "&Identifying Marks"}, {164, "&History"}},
     {{177, "&Allergies"}, {178, "&Identifying Marks"}, {179, "&History"}}},
};

MenuTemplate MainMenu()
{
    // Here the print list is one nested popup inside "&File", and the update popups stand directly
    // under "&Updates" instead of one level down.
    return {"MainMenu",
            Bar(FilePopup({MenuItem::Popup("&Print...", PrintItems())}), UpdatePopups(), {},
                "Fi&ngerprints")};
}

// Puts the window's own three updates first and the full set a level below. For "PortMenu" the
// "&Updates" popup becomes 152, 153, 154, a separator and "&More Updates...", whose "&Portraits"
// popup holds 152 to 154 again.
MenuTemplate RecordWindowMenu(const RecordMenu& menu)
{
    Items updates;
    for (const Entry& entry : menu.updates)
        updates.push_back(Item(entry.id, entry.text));
    updates.push_back(Sep());
    updates.push_back(MenuItem::Popup("&More Updates...", UpdatePopups()));
    Items topics;
    for (const Entry& entry : menu.helpTopics)
        topics.push_back(Item(entry.id, entry.text));
    MenuItem file = FilePopup({Item(menu.print.id, menu.print.text),
                               MenuItem::Popup("Print &More...", PrintItems())});
    return {menu.name, Bar(std::move(file), std::move(updates), topics, menu.fingerprints)};
}

// Does not go through Bar. Two ids appear twice on purpose of sharing a command: 100 for "Setup
// &New Kid" and "&Begin", 182 for "&Readme" and "&Getting Started".
MenuTemplate WelcomeMenu()
{
    return {"WelcomeMenu",
            {MenuItem::Popup("&File", {Item(100, "Setup &New Kid"), Item(101, "&Select Another Kid"),
                                       Sep(), Item(165, "&Main Menu"), Sep(),
                                       Item(103, "E&xit")}),
             Item(182, "&Readme"),
             Item(106, "&Setup"),
             MenuItem::Popup("&Examples", {Item(108, "&16 Colors"), Item(109, "&256 Colors")}),
             Item(100, "&Begin"),
             MenuItem::Popup("&Help", {Item(170, "&Contents"), Item(182, "&Getting Started"), Sep(),
                                       Item(171, "&Using Help"), Sep(),
                                       Item(188, "&About Nurvel")})}};
}

constexpr unsigned kEditStyle = platform::WS_BORDER | platform::WS_TABSTOP | platform::ES_AUTOHSCROLL;

// Labels share the id -1, the Windows custom for controls the program never looks up, and have
// style 0, so they are no tab stops.
ControlTemplate Text(ControlKind kind, std::string text, int x, int y, int cx, int cy)
{
    return {kind, -1, std::move(text), x, y, cx, cy, 0};
}

// The fixed height of 12 goes with labels 8 high: placing a field 2 units above its label's y, as
// KidInfoDialog does throughout, centres the two on one line.
ControlTemplate FieldEdit(int id, int x, int y, int cx)
{
    return {ControlKind::Edit, id, "", x, y, cx, 12, kEditStyle};
}

// In a Windows dialog template the order of the controls is also the tab order, so moving a row
// changes how the user steps through the fields. The right-aligned labels of the right column end
// at the same x: "Born:" at 184 + 25 = 209 and "Weight:" at 182 + 27 = 209. Ids 1 and 2 are the
// standard OK and Cancel.
DialogTemplate KidInfoDialog()
{
    constexpr ControlKind L = ControlKind::LeftText;
    constexpr ControlKind R = ControlKind::RightText;
    constexpr ControlKind C = ControlKind::CentredText;
    return {"KidInfo",
            "KidInfo",
            5,
            16,
            297,
            184,
            platform::DS_SYSMENU,
            {
                Text(L, "Name:", 5, 61, 23, 8),
                FieldEdit(1510, 41, 59, 105),
                Text(L, "Address", 5, 80, 32, 8),
                Text(R, "Street:", 12, 90, 23, 8),
                FieldEdit(1512, 40, 88, 132),
                Text(R, "City:", 19, 105, 16, 8),
                FieldEdit(1513, 40, 103, 132),
                Text(R, "State:", 13, 119, 22, 8),
                FieldEdit(1514, 40, 117, 72),
                Text(L, "ZIP:", 114, 119, 14, 8),
                FieldEdit(1515, 129, 117, 43),
                Text(L, "Phone:", 5, 141, 25, 8),
                FieldEdit(1516, 40, 139, 102),
                Text(R, "Born:", 184, 70, 25, 8),
                FieldEdit(1524, 217, 68, 72),
                Text(R, "Age:", 193, 85, 16, 8),
                FieldEdit(1517, 217, 83, 72),
                Text(R, "Race:", 188, 100, 21, 8),
                FieldEdit(1518, 217, 98, 72),
                Text(R, "Sex:", 192, 114, 17, 8),
                FieldEdit(1519, 217, 112, 72),
                Text(R, "Height:", 185, 128, 24, 8),
                FieldEdit(1520, 217, 126, 72),
                Text(R, "Weight:", 182, 142, 27, 8),
                FieldEdit(1521, 217, 140, 72),
                Text(R, "Hair:", 190, 156, 19, 8),
                FieldEdit(1522, 217, 154, 72),
                Text(R, "Eyes:", 188, 170, 21, 8),
                FieldEdit(1523, 217, 168, 72),
                {ControlKind::PushButton, 1, "OK", 53, 162, 29, 14, platform::WS_TABSTOP},
                {ControlKind::PushButton, 2, "Cancel", 121, 162, 29, 14, platform::WS_TABSTOP},
                Text(C, "Features", 229, 55, 38, 8),
                Text(C, "Record current information here.", 36, 11, 224, 8),
                Text(C, "Name and some Features values will be used", 36, 25, 224, 8),
                Text(C, "as default values when adding portraits.", 36, 36, 224, 8),
            }};
}

// Each line is centred in the width the dialog leaves on both sides of it.
ControlTemplate CentredLine(std::string text, int x, int y)
{
    // 182 is the width given in AboutDialog, and the two must change together. A line at x 30
    // becomes 182 - 60 = 122 wide, which leaves 30 on the right as well.
    return Text(ControlKind::CentredText, std::move(text), x, y, 182 - 2 * x, 8);
}

// The OK button is centred by hand: 79 + 24 = 103, which leaves 79 of the 182 units to its right.
DialogTemplate AboutDialog()
{
    return {"AboutDialog",
            "About Nurvel",
            67,
            17,
            182,
            171,
            platform::DS_SYSMENU,
            {
                CentredLine("Thanks For Viewing", 30, 10),
                CentredLine("Nurvel", 58, 24),
                CentredLine("Distributed By", 29, 44),
                CentredLine("Halvergo", 29, 55),
                CentredLine("418 Orchard Lane", 29, 66),
                CentredLine("Millbrook, OH 45150", 29, 77),
                CentredLine("(513) 555-0142", 29, 88),
                {ControlKind::DefPushButton, 1, "OK", 79, 120, 24, 14, platform::WS_TABSTOP},
                CentredLine(std::string(kNurvelLicense), 9, 142),
                CentredLine("Version " + std::string(kNurvelVersion) + ", made by Halvergo, 2025", 9, 154),
            }};
}

}  // namespace

void RegisterShellResources()
{
    platform::RegisterMenu(MainMenu());
    platform::RegisterMenu(WelcomeMenu());
    for (const RecordMenu& menu : kRecordMenus)
        platform::RegisterMenu(RecordWindowMenu(menu));

    platform::RegisterDialogTemplate(KidInfoDialog());
    platform::RegisterDialogTemplate(AboutDialog());

    // One icon can consist of several pictures, stored as separate images with the same name. They
    // are collected here first, while a bitmap is complete by itself and is registered at once.
    std::map<std::string, platform::IconPictures> icons;
    for (std::size_t i = 0; i < EmbeddedImageCount; ++i) {
        const EmbeddedImage& image = EmbeddedImages[i];
        // Copies the embedded bytes, so the vector can be moved on while the embedded array stays
        // as it is.
        std::vector<std::uint8_t> bytes(image.data, image.data + image.size);
        if (image.icon)
            icons[image.name].push_back(std::move(bytes));
        else
            platform::RegisterBitmapResource(image.name, std::move(bytes));
    }
    // Runs only after the loop over the images, when each icon has all its pictures. The binding
    // is not const, because the pictures are moved out of the map, which is discarded on return.
    for (auto& [name, pictures] : icons)
        platform::RegisterIconResource(name, std::move(pictures));
}
