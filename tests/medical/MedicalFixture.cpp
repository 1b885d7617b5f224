#include "MedicalFixture.h"

#include "resources/Resources.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdio>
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

namespace {

std::string Numbered(char letter, int number)
{
    return letter + std::to_string(number);
}

}  // namespace

void MedicalFixture::AddImmunizations(int count)
{
    for (int n = NumImmunize + 1, last = NumImmunize + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyImmunize());
        Immunization& record = *Immunizations[SelImmunize];
        SetField(record.Vaccine, Numbered('V', n));
        SetField(record.Type, Numbered('T', n));
        SetField(record.Applied, Numbered('A', n));
        SetField(record.Reaction, Numbered('R', n));
        SetField(record.Doctor, Numbered('D', n));
    }
}

void MedicalFixture::AddMedicalTests(int count)
{
    for (int n = NumMedical + 1, last = NumMedical + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyMedical());
        MedicalTest& record = *MedicalTests[SelMedical];
        SetField(record.Name, Numbered('N', n));
        SetField(record.Applied, Numbered('A', n));
        SetField(record.Reaction, Numbered('R', n));
        SetField(record.Doctor, Numbered('D', n));
    }
}

std::vector<DrawCall> TextCalls(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> texts;
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::Text)
            texts.push_back(call);
    }
    return texts;
}

std::vector<DrawCall> LineCalls(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> lines;
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::Line)
            lines.push_back(call);
    }
    return lines;
}

bool DrawsBanner(const std::vector<DrawCall>& calls, int x, int y)
{
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::BitBlt)
            return call.x == x && call.y == y && call.x2 == x + 215 && call.y2 == y + 71 &&
                   call.sx == 0 && call.sy == 0 && call.rop == platform::SRCCOPY;
    }
    return false;
}

const DrawCall* FindText(const std::vector<DrawCall>& calls, const std::string& text)
{
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::Text && call.text == text)
            return &call;
    }
    return nullptr;
}

int TextWidth(const platform::Font* font, const std::string& text)
{
    const auto surface = platform::testing::MakeImageSurface();
    if (font)
        surface->SelectFont(font);
    return surface->GetTextExtent(text).cx;
}
