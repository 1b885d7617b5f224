// Names in every script as a family enters them: typed and pasted through
// the real dialogs, then read back from the record file on the disk, from
// the windows after a restart as a screen reader reads them, from --dump and
// from a printed PDF.
#include "pictures/ContactsWindow.h"
#include "pictures/BmpTxtWindow.h"
#include "pictures/PortraitWindow.h"
#include "platform/Dialog.h"
#include "platform/qt/QtCommon.h"
#include "platform/testing/RecordingSurface.h"
#include "platform/testing/Script.h"
#include "resources/Resources.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/RecordFile.h"
#include "store/Records.h"
#include "store/Store.h"
#include "store/Text.h"
#include "store/Unicode.h"
#include "tests/app/AccessibleWalk.h"
#include "tests/support/RecordFileOnDisk.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptNames.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::testing::ChooseMenu;
using platform::testing::DialogDriver;
using platform::testing::Script;

namespace {

constexpr char kFile[] = "family.kid";
constexpr int kContacts = 10;  // as many as a record file holds

// Everything a screen reader can say of the shown parts of a window.
QString Readable(platform::Window& window)
{
    QStringList texts;
    QWidget* client = platform::qt::WidgetOf(&window);
    QAccessibleInterface* top = client ? QAccessible::queryAccessibleInterface(client->parentWidget()) : nullptr;
    if (!top)
        return {};
    Walk(top, [&texts](QAccessibleInterface* part) {
        if (part->state().invisible)
            return;
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Value})
            texts << part->text(t);
        if (QAccessibleTextInterface* text = part->textInterface())
            texts << text->text(0, text->characterCount());
    });
    return texts.join('\n');
}

// Enters the text as a person does: typed key by key, or pasted.
void Enter(DialogDriver& dialog, int id, const std::string& text, bool paste)
{
    if (paste)
        dialog.Paste(id, text);
    else
        dialog.Type(id, text);
}

// The updates of the main menu, or those under a record window's own.
bool ChooseUpdate(TKidFrame& frame, const std::string& kind)
{
    if (frame.GetMenuName() == "MainMenu")
        return ChooseMenu(frame, {"&Updates", kind, "&Add"});
    return ChooseMenu(frame, {"&Updates", "&More Updates...", kind, "&Add"});
}

std::string Utf8(const QString& text) { return text.toStdString(); }

class ScriptsUserPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        fs::copy(fs::path(NURVEL_DATA_DIR) / "beach16.bmp", "beach16.bmp");
        RegisterResources();
        EmptyStore();
        ASSERT_TRUE(MakeEmptyKidInfo());
        SetField(KidInfo->Name, "Anna");
        SetField(FileName, kFile);
        ASSERT_TRUE(WriteNurvel());
        EmptyStore();
        std::ofstream out(SysFile, std::ios::binary | std::ios::trunc);
        out.put(static_cast<char>(sizeof kFile - 1)).put('\0') << kFile;
        out.close();
        m_fallback = std::make_unique<Script>();
        Start();
    }
    void TearDown() override
    {
        m_app.reset();
        EmptyStore();
        m_fallback.reset();
    }

    void Start()
    {
        static int argc = 1;
        static char name[] = "nurvel_app_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_STREQ(FileName, kFile);
    }
    void Restart()
    {
        m_app.reset();
        EmptyStore();
        Start();
    }

    TKidFrame& frame() { return *Frame(); }

private:
    std::unique_ptr<Script> m_fallback;
    std::unique_ptr<TKidApp> m_app;
};

// Each name, every other one pasted, as the child's name in the personal
// information: the fixed layout holds its readable stand-in, the program
// the real text.
TEST_F(ScriptsUserPathTest, PersonalInformationKeepsANameInEveryScript)
{
    constexpr std::size_t width = decltype(Personal::Name)::kWidth;
    bool paste = false;
    for (const ScriptName& name : kFamilyNames) {
        SCOPED_TRACE(name.script);
        paste = !paste;
        Script script;
        script.AnswerDialog([&](DialogDriver& dialog) {
            dialog.Clear(1510);
            Enter(dialog, 1510, name.text, paste);
            EXPECT_EQ(dialog.Text(1510), name.text);
            dialog.Press(platform::IDOK);
        });
        ASSERT_TRUE(ChooseMenu(frame(), {"&KidInfo"}));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.Messages().empty());
        const RecordFileOnDisk file(kFile);
        const std::string fixed = file.Personal(offsetof(layout::Personal, Name), width);
        EXPECT_EQ(fixed, StandIn(name.text, width - 1));
        EXPECT_NE(fixed, name.text);
        EXPECT_NE(file.Bytes().find(name.text), std::string::npos);
        EXPECT_EQ(FieldText(KidInfo->Name), name.text);

        Restart();
        EXPECT_EQ(FieldText(KidInfo->Name), name.text);
        Script again;
        again.AnswerDialog([&](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Text(1510), name.text);
            dialog.Press(platform::IDCANCEL);
        });
        ASSERT_TRUE(ChooseMenu(frame(), {"&KidInfo"}));
    }
    // Stand-ins an older reader shows, as a person reads them.
    const std::pair<const char*, const char*> readable[] = {
        {"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432", "Ivan Petrov"},
        {"\u738b\u5c0f\u660e", "wang xiao ming"},
        {"\u0141ucja \u017b\u00f3\u0142kiewska", "Lucja Z\xf3lkiewska"},
    };
    for (const auto& [text, standIn] : readable)
        EXPECT_EQ(StandIn(text, width - 1), standIn) << text;
}

// Ten contacts and three portraits named in the other scripts, a portrait
// narrative in three scripts with an emoji; everything comes back from
// the disk, the windows after a restart, --dump and a printed PDF.
TEST_F(ScriptsUserPathTest, ContactsAndPortraitsKeepNamesInEveryScript)
{
    constexpr std::size_t width = decltype(Contact::Name)::kWidth;
    const int count = static_cast<int>(std::size(kFamilyNames));
    for (int i = 0; i < count; ++i) {
        const ScriptName& name = kFamilyNames[i];
        SCOPED_TRACE(name.script);
        const bool paste = i % 3 == 1;
        Script script;
        if (i < kContacts) {
            script.AnswerMessage(platform::IDNO);
            script.AnswerDialog([&](DialogDriver& dialog) {
                EXPECT_EQ(dialog.Caption(), "Contact Information");
                Enter(dialog, 1510, name.text, paste);
                dialog.Type(1511, name.script);
                dialog.Press(platform::IDOK);
            });
            script.AnswerDialog(platform::IDCANCEL);
            ASSERT_TRUE(ChooseUpdate(frame(), "&Contacts"));
        } else {
            script.ChooseFile("beach16.bmp");
            script.AnswerDialog([&](DialogDriver& dialog) {
                EXPECT_EQ(dialog.Caption(), "Portrait Description");
                dialog.Clear(1510);
                Enter(dialog, 1510, name.text, paste);
                Enter(dialog, 1511, name.text, !paste);
                dialog.Press(platform::IDOK);
            });
            script.AnswerDialog([&](DialogDriver& dialog) {
                dialog.Type(1526, kMixedNarrativeTyped);
                dialog.Press(platform::IDOK);
            });
            ASSERT_TRUE(ChooseUpdate(frame(), "&Portraits"));
        }
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(NumContact, kContacts);
    ASSERT_EQ(NumPortrait, count - kContacts);

    // On the disk: the stand-ins in the fixed layout, the real texts beside.
    const RecordFileOnDisk file(kFile);
    ASSERT_EQ(file.Count(RecordFileOnDisk::Contacts), kContacts);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(kFamilyNames[i].script);
        const std::string fixed = i < kContacts
            ? file.Field(RecordFileOnDisk::Contacts, i, offsetof(layout::Contact, Name), width)
            : file.Field(RecordFileOnDisk::Portraits, i - kContacts, offsetof(layout::Portrait, Name), width);
        EXPECT_EQ(fixed, StandIn(kFamilyNames[i].text, width - 1));
        EXPECT_NE(file.Bytes().find(kFamilyNames[i].text), std::string::npos);
    }
    EXPECT_NE(file.Bytes().find(kMixedNarrative), std::string::npos);

    // After a restart, through the program's loading, as the screen reader
    // reads the windows.
    Restart();
    ASSERT_EQ(NumContact, kContacts);
    ASSERT_TRUE(ChooseMenu(frame(), {"&Contacts", "&Addresses"}));
    ASSERT_NE(PContWin, nullptr);
    const QString contacts = Readable(*PContWin);
    for (int i = 0; i < kContacts; ++i)
        EXPECT_TRUE(contacts.contains(QString::fromUtf8(kFamilyNames[i].text)))
            << kFamilyNames[i].script << " not in\n" << Utf8(contacts);
    Script album;
    album.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 0);
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(ChooseMenu(frame(), {"&Portraits", "&Album"}));
    ASSERT_NE(PPortWin, nullptr);
    const QString shown = QString::fromUtf8(FieldText(Portraits[SelPortrait]->Name));
    EXPECT_TRUE(Readable(*PPortWin).contains(shown)) << Utf8(Readable(*PPortWin));
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, NarrativeBtnId));
    // The window fills its narrative box when it paints.
    platform::testing::RecordPaint(*PPortWin);
    const QString narrative = Readable(*PPortWin);
    for (const char* line : {"\u0141ucja \u0438 \u738b\u5c0f\u660e", "at the lake \U0001F30A"})
        EXPECT_TRUE(narrative.contains(QString::fromUtf8(line))) << line << " not in\n" << Utf8(narrative);
    for (int i = kContacts; i < count; ++i) {
        EXPECT_EQ(FieldText(Portraits[i - kContacts]->Name), kFamilyNames[i].text);
        EXPECT_EQ(FieldText(Portraits[i - kContacts]->Title), kFamilyNames[i].text);
        EXPECT_EQ(FieldText(Portraits[i - kContacts]->Narrative), kMixedNarrative);
    }

    // --dump: JSON in UTF-8.
    const Finished dump = RunProgram(NURVEL_PROGRAM, {"--dump", kFile});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    for (const ScriptName& name : kFamilyNames)
        EXPECT_NE(dump.out.find(name.text), std::string::npos) << name.script;
    EXPECT_NE(dump.out.find("at the lake \U0001F30A"), std::string::npos);

    // Printed: the contacts' addresses and the portrait index, read back
    // from the PDF's text.
    QString printed;
    for (const char* report : {"contacts", "portrait-index"}) {
        const std::string pdf = std::string(report) + ".pdf";
        const Finished print = RunProgram(NURVEL_PROGRAM, {"--print", report, kFile, "--pdf", pdf});
        ASSERT_EQ(print.exitCode, 0) << print.err;
        const Finished text = RunProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        printed += QString::fromUtf8(text.out);
    }
    // pdftotext gives the Arabic letters' presentation forms, some CJK
    // ideographs as the Kangxi radicals of the same glyph, and marks the
    // right-to-left runs: what a person reads is the text in form KC
    // without the marks. The Hindi conjunct is one glyph it cannot name.
    printed = printed.normalized(QString::NormalizationForm_KC).remove(QRegularExpression("[\u202A-\u202E]"));
    for (const ScriptName& name : kFamilyNames) {
        const QString text = QString::fromUtf8(std::string(name.script) == "Hindi" ? "\u0905\u0928 \u092f\u093e" : name.text);
        EXPECT_TRUE(printed.contains(text)) << name.script << " not in\n" << Utf8(printed);
    }
}

// The command line in the user's folder with a record file named after
// the child: --merge of a copy, --dump and --print find it and quote it.
TEST_F(ScriptsUserPathTest, HomeFolderCommandsWorkOnARecordFileNamedInPolish)
{
    const fs::path folder = fs::absolute("home") / "Nurvel";
    fs::create_directories(folder);
    const std::string kid = kFamilyNames[0].text;
    const std::string file = "\u0141ucja.kid";
    const std::string copy = "\u0141ucja (kopia).kid";
    {
        Script script;
        script.AnswerDialog([&](DialogDriver& dialog) {
            dialog.Clear(1510);
            dialog.Paste(1510, kid);
            dialog.Press(platform::IDOK);
        });
        ASSERT_TRUE(ChooseMenu(frame(), {"&KidInfo"}));
    }
    fs::copy(kFile, folder / file);
    {
        Script script;
        script.AnswerMessage(platform::IDNO);
        script.AnswerDialog([](DialogDriver& dialog) {
            dialog.Type(1510, kFamilyNames[4].text);
            dialog.Press(platform::IDOK);
        });
        script.AnswerDialog(platform::IDCANCEL);
        ASSERT_TRUE(ChooseUpdate(frame(), "&Contacts"));
    }
    fs::copy(kFile, folder / copy);
    const std::vector<std::string> home = {"HOME=" + fs::absolute("home").string()};

    const Finished merged = RunProgram(NURVEL_PROGRAM, {"--home", "--merge", copy, file}, home);
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, "Added from " + copy + ": 1 contact.\n");
    const Finished dump = RunProgram(NURVEL_PROGRAM, {"--home", "--dump", file}, home);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find(kid), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find(kFamilyNames[4].text), std::string::npos) << dump.out;
    const std::string pdf = fs::absolute("kid.pdf").string();
    const Finished print = RunProgram(NURVEL_PROGRAM, {"--home", "--print", "kidinfo", file, "--pdf", pdf}, home);
    EXPECT_EQ(print.exitCode, 0) << print.err;
    const Finished text = RunProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    EXPECT_NE(text.out.find(kid), std::string::npos) << text.out;
}

}  // namespace
