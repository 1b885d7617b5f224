/*
 * Gives shell tests an emptied scratch folder, an empty store and a real application, and takes
 * them down again. SetUp deletes everything in the current directory, so the tests must run in a
 * folder of their own. MakeRecordFile builds its file through the global store and empties it
 * before and after, so call it before Start.
 */
#include "ShellFixture.h"

#include "platform/testing/Script.h"
#include "resources/Resources.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

void ShellFixture::SetUp()
{
    // Every test starts in an empty scratch folder.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    RegisterResources();
    EmptyStore();
    m_fallback = std::make_unique<platform::testing::Script>();
    platform::testing::HelpLog().clear();
}

void ShellFixture::TearDown()
{
    // The application goes first, while the fallback script can still answer a message raised on
    // the way down.
    Stop();
    EmptyStore();
    m_fallback.reset();
}

void ShellFixture::Start(const std::string& startFile)
{
    static int argc = 1;
    static char name[] = "nurvel_shell_tests";
    static char* argv[] = {name, nullptr};
    // Call Stop before starting again: make_unique builds the new application before the
    // assignment destroys the old one.
    m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
    if (!startFile.empty())
        m_app->OpenOnStart(startFile);
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(Frame(), nullptr);
}

void ShellFixture::Stop() { m_app.reset(); }

void ShellFixture::MakeRecordFile(const std::string& path, const std::string& kidName,
                                  int immunizations)
{
    EmptyStore();
    ASSERT_TRUE(MakeEmptyKidInfo());
    SetField(KidInfo->Name, kidName);
    for (int i = 0; i < immunizations; ++i) {
        ASSERT_TRUE(MakeEmptyImmunize());
        SetField(Immunizations[SelImmunize]->Vaccine, "V" + std::to_string(i));
    }
    SetField(FileName, path);
    ASSERT_TRUE(WriteNurvel());
    EmptyStore();
}

// Writes the name's length in two bytes, low byte first, then the name: "anna.kid" becomes 08 00
// and its eight characters.
void ShellFixture::WriteSystemFile(const std::string& name)
{
    std::ofstream out(SysFile, std::ios::binary | std::ios::trunc);
    const auto length = static_cast<std::uint16_t>(name.size());
    out.put(static_cast<char>(length & 0xFF));
    out.put(static_cast<char>(length >> 8));
    out << name;
}

std::optional<std::string> ShellFixture::SystemFileName()
{
    std::ifstream in(SysFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 2)
        return std::string();
    const std::size_t length = bytes[0] | (bytes[1] << 8);
    // A stored length beyond the end of the file is cut to the bytes that are there.
    return std::string(bytes.begin() + 2, bytes.begin() + 2 + std::min(length, bytes.size() - 2));
}

bool ShellFixture::Exists(const std::string& path) { return std::filesystem::exists(path); }
