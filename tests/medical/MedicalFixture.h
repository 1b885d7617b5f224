// A running frame over an empty store, with the record file in the scratch
// directory, and the helpers the medical tests share.
#pragma once

#include "platform/Gdi.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/KidFrame.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class MedicalFixture : public ::testing::Test {
protected:
    static constexpr char KidFile[] = "medical-test.kid";

    void SetUp() override;
    void TearDown() override;

    TKidFrame& frame() { return *Frame(); }
    static bool FileWritten();

private:
    std::unique_ptr<TKidApp> m_app;
};

// The copy of the logo: its place and source rectangle must match.
bool DrawsBanner(const std::vector<DrawCall>& calls, int x, int y);
// The width of a text as a surface measures it in that font; nullptr for
// the font a fresh surface has.
int TextWidth(const platform::Font* font, const std::string& text);
