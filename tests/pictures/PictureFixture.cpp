/*
 * Gives the picture tests a running application over a store they fill themselves, and helpers
 * that make photos and search what was drawn or shown. SetUp empties the working directory and the
 * store, Start brings up the frame and describes a child, and the Add functions append records to
 * the store's global tables. Nothing reaches the disk until a command writes it; Reload then
 * replaces the store with what the file holds. The free functions at the end filter recorded
 * drawing calls and the script's log.
 */
#include "PictureFixture.h"

#include "resources/Resources.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/pictures/BmpBuilder.h"

#include <filesystem>

// Removes everything in the current directory, so the tests must run in a scratch folder.
void PictureFixture::SetUp()
{
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    RegisterResources();
    EmptyStore();
}

// The base SetUp has to come first, since it would delete the photo written here.
void PictureCommandFixture::SetUp()
{
    PictureFixture::SetUp();
    Start();
    WritePhoto("photo.bmp", 30, 30);
}

// The application goes before the store is emptied, so its windows are gone when the records they
// show disappear.
void PictureFixture::TearDown()
{
    m_app.reset();
    EmptyStore();
}

void PictureFixture::StartApp()
{
    // Static, so that the arguments stay valid for as long as the application lives; argv ends
    // with a null pointer as usual.
    static int argc = 1;
    static char name[] = "nurvel_pictures_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(Frame(), nullptr);
}

void PictureFixture::Start()
{
    StartApp();
    // A failed ASSERT in StartApp returns only from StartApp. Without this check, frame() would
    // dereference a null Frame().
    if (HasFatalFailure())
        return;
    frame().ReleaseMemory();
    ASSERT_TRUE(frame().MakeEmptyKidInfo());
    SetField(KidInfo->Name, "Anna Example");
    SetField(KidInfo->Race, "Human");
    SetField(KidInfo->Gender, "Girl");
    SetField(KidInfo->Hair, "Brown");
    SetField(KidInfo->Eyes, "Green");
    SetField(KidInfo->BirthDate, "1990-02-03");
    SetField(KidInfo->Age, "5");
    SetField(FileName, KidFile);
}

bool PictureFixture::FileWritten() { return std::filesystem::exists(KidFile); }

// Numbering goes on from the records already there: with two present, adding three gives T3 to T5.
// `last` is fixed before the loop because NumPortrait grows with each record made, and SelPortrait
// then points at the newest.
void PictureFixture::AddPortraits(int count, const std::string& photo)
{
    for (int n = NumPortrait + 1, last = NumPortrait + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyPortrait());
        Portrait& p = *Portraits[SelPortrait];
        SetField(p.Title, "T" + std::to_string(n));
        SetField(p.Date, "D" + std::to_string(n));
        SetField(p.File, photo);
    }
}

void PictureFixture::AddPrints(int count, const std::string& photo)
{
    for (int n = NumPrint + 1, last = NumPrint + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyPrint());
        Print& p = *Prints[SelPrint];
        SetField(p.Title, "P" + std::to_string(n));
        SetField(p.Date, "D" + std::to_string(n));
        SetField(p.File, photo);
    }
}

void PictureFixture::AddContacts(int count, const std::string& photo)
{
    for (int n = NumContact + 1, last = NumContact + count; n <= last; ++n) {
        ASSERT_TRUE(MakeEmptyContact());
        Contact& c = *Contacts[SelContact];
        SetField(c.Name, "N" + std::to_string(n));
        SetField(c.Relationship, "R" + std::to_string(n));
        SetField(c.File, photo);
    }
}

// The pixel value has red in bits 16 to 23, then green, then blue: RGB(200, 40, 40) becomes
// 0xC82828. The width is widened to size_t before multiplying, so the product is not formed in
// int.
void PictureFixture::WritePhoto(const std::string& path, int width, int height, platform::COLORREF color)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = 24;
    const std::uint32_t rgb = (static_cast<std::uint32_t>(platform::GetRValue(color)) << 16) |
                              (platform::GetGValue(color) << 8) | platform::GetBValue(color);
    layout.bits = PackBits(width, height, 24, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb));
    ASSERT_TRUE(WriteFileBytes(path, BuildBmp(layout)));
}

// Colour table entries are stored blue, green, red and a zero byte. With an odd width the right
// part is wider: of 5 columns, 2 get index 0 and 3 get index 1.
void PictureFixture::WriteTwoColourPhoto(const std::string& path, int width, int height,
                                          platform::COLORREF colour0, platform::COLORREF colour1)
{
    const auto quad = [](platform::COLORREF c) {
        return platform::RgbQuad{static_cast<std::uint8_t>(platform::GetBValue(c)),
                                 static_cast<std::uint8_t>(platform::GetGValue(c)),
                                 static_cast<std::uint8_t>(platform::GetRValue(c)), 0};
    };
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = 1;
    layout.colors = {quad(colour0), quad(colour1)};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(x < width / 2 ? 0 : 1);
    layout.bits = PackBits(width, height, 1, pixels);
    ASSERT_TRUE(WriteFileBytes(path, BuildBmp(layout)));
}

void PictureFixture::Reload()
{
    // Copied before EmptyStore clears the field; LoadInitialData needs the name again to find the
    // file.
    const std::string name(FieldText(FileName));
    EmptyStore();
    SetField(FileName, name);
    LoadInitialData();
}

// Matches the whole text and returns the first hit. The pointer leads into `calls`, so with a
// temporary list it may only be compared with null within the same expression.
const DrawCall* FindText(const std::vector<DrawCall>& calls, const std::string& text)
{
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Text && call.text == text)
            return &call;
    return nullptr;
}

// Copies the matching calls in the order they were drawn.
std::vector<DrawCall> CallsOf(const std::vector<DrawCall>& calls, DrawCall::Op op)
{
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
        if (call.op == op)
            found.push_back(call);
    return found;
}

// Measures on a surface of its own, so no window is needed.
int TextWidth(const platform::Font* font, const std::string& text)
{
    const auto surface = platform::testing::MakeImageSurface();
    surface->SelectFont(font);
    return surface->GetTextExtent(text).cx;
}

std::vector<Shown> MessagesWith(const platform::testing::Script& script, const std::string& text)
{
    std::vector<Shown> found;
    for (const Shown& shown : script.Messages())
        if (shown.text == text)
            found.push_back(shown);
    return found;
}

// For a dialog the log keeps the template's name in `caption`, not the title the user sees.
int DialogsShown(const platform::testing::Script& script, const std::string& templateName)
{
    int count = 0;
    for (const Shown& shown : script.Log())
        if (shown.kind == Shown::Kind::Dialog && shown.caption == templateName)
            ++count;
    return count;
}

int FileDialogsShown(const platform::testing::Script& script)
{
    int count = 0;
    for (const Shown& shown : script.Log())
        if (shown.kind == Shown::Kind::FileDialog)
            ++count;
    return count;
}
