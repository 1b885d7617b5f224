// A scratch folder with or without a system file, and the real frame
// started over it on the offscreen platform.
#pragma once

#include "platform/testing/Script.h"
#include "shell/KidFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the application and the frame; start-up runs. A test that
    // answers start-up's messages makes its Script before.
    void Start(const std::string& startFile = {});
    void Stop();
    TKidFrame& frame() { return *Frame(); }
    TKidApp& app() { return *m_app; }

    // A record file holding a personal record with that name and, when
    // asked, as many immunizations; the store is empty again afterwards.
    static void MakeRecordFile(const std::string& path, const std::string& kidName,
                               int immunizations = 0);
    static void WriteSystemFile(const std::string& name);
    // The name the system file holds; nothing when there is no such file.
    static std::optional<std::string> SystemFileName();
    static bool Exists(const std::string& path);

private:
    // Answers what a test leaves unanswered, so that no box waits for a
    // person; a test's own Script takes over while it lives.
    std::unique_ptr<platform::testing::Script> m_fallback;
    std::unique_ptr<TKidApp> m_app;
};
