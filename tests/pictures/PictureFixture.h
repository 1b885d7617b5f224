// A running frame over a store with a personal record, the record file in
// the scratch folder, and the photos and helpers the picture tests share.
#pragma once

#include "platform/Gdi.h"
#include "platform/testing/RecordingSurface.h"
#include "platform/testing/Script.h"
#include "shell/KidFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PictureFixture : public ::testing::Test {
protected:
    static constexpr char KidFile[] = "picture-test.kid";

    void SetUp() override;
    void TearDown() override;

    // Creates the application; start-up runs over the scratch folder.
    void StartApp();
    // StartApp, then an emptied store with a described child and the
    // record file KidFile.
    void Start();
    TKidFrame& frame() { return *Frame(); }

    static bool FileWritten();
    // Appends portraits titled "T<n>" and dated "D<n>", numbered from 1,
    // each naming the photo given.
    static void AddPortraits(int count, const std::string& photo = "photo.bmp");
    // Appends fingerprint cards titled "P<n>" and dated "D<n>".
    static void AddPrints(int count, const std::string& photo = "photo.bmp");
    // Appends contacts named "N<n>" whose relationship is "R<n>".
    static void AddContacts(int count, const std::string& photo = "NONE");
    // A 24-bit photo of one colour, and a 1-bit one of two colours whose
    // left half holds index 0.
    static void WritePhoto(const std::string& path, int width, int height,
                           platform::COLORREF color = platform::RGB(200, 40, 40));
    static void WriteTwoColourPhoto(const std::string& path, int width, int height,
                                    platform::COLORREF colour0, platform::COLORREF colour1);
    // The record file as it is on disk, read into a fresh store.
    static void Reload();

private:
    std::unique_ptr<TKidApp> m_app;
};

// Start, with a 30 × 30 photo "photo.bmp" beside the record file: where the
// tests of the picture windows' commands begin.
class PictureCommandFixture : public PictureFixture {
protected:
    void SetUp() override;
    // The frame's command, as its menu item sends it.
    void Command(int id) { frame().OnCommand(id); }
};

using platform::testing::DrawCall;
using platform::testing::Shown;

const DrawCall* FindText(const std::vector<DrawCall>& calls, const std::string& text);
std::vector<DrawCall> CallsOf(const std::vector<DrawCall>& calls, DrawCall::Op op);
// The width of a text in that font, as a surface measures it.
int TextWidth(const platform::Font* font, const std::string& text);
// The message boxes of the script with that text.
std::vector<Shown> MessagesWith(const platform::testing::Script& script, const std::string& text);
// How many dialogs of that template, and file dialogs, the script saw.
int DialogsShown(const platform::testing::Script& script, const std::string& templateName);
int FileDialogsShown(const platform::testing::Script& script);
