/*
 * Brings up the application for each medical test and takes it down again, and holds the shared
 * checks. SetUp has to finish before a test calls frame(), and it leaves one empty record with a
 * name and a file name. TearDown ends the application before it empties the store.
 */
#include "MedicalFixture.h"

#include "resources/Resources.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <filesystem>

void MedicalFixture::SetUp()
{
    static int argc = 1;
    static char name[] = "nurvel_medical_tests";
    static char* argv[] = {name, nullptr};
    RegisterResources();
    m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    frame().ReleaseMemory();
    ASSERT_TRUE(frame().MakeEmptyKidInfo());
    SetField(KidInfo->Name, "Anna Example");
    SetField(FileName, KidFile);
    // A file left by an earlier test would make FileWritten() true too early.
    std::filesystem::remove(KidFile);
}

void MedicalFixture::TearDown()
{
    m_app.reset();
    EmptyStore();
}

bool MedicalFixture::FileWritten()
{
    return std::filesystem::exists(KidFile);
}

bool DrawsBanner(const std::vector<DrawCall>& calls, int x, int y)
{
    for (const DrawCall& call : calls) {
        // The first BitBlt decides; later ones are not looked at.
        if (call.op == DrawCall::Op::BitBlt)
            return call.x == x && call.y == y && call.x2 == x + 215 && call.y2 == y + 71 &&
                   call.sx == 0 && call.sy == 0 && call.rop == platform::SRCCOPY;
    }
    return false;
}

int TextWidth(const platform::Font* font, const std::string& text)
{
    const auto surface = platform::testing::MakeImageSurface();
    if (font)
        surface->SelectFont(font);
    return surface->GetTextExtent(text).cx;
}
