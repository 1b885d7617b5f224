// The welcome window: the title page that tells a new user which items of
// "WelcomeMenu" to use.
#pragma once

#include "shell/ChildWindow.h"

#include <string>

class TKidFrame;

class TWelcomeWindow : public TKidChildWindow {
public:
    explicit TWelcomeWindow(TKidFrame* parent);
    ~TWelcomeWindow() override;

    std::string GetClassName() const override { return "TWelcomeWindow"; }
    // The program's own icon rather than none, so that the window's system
    // menu shows the program it belongs to.
    std::string GetIconName() const override { return "ANURVELICO"; }
    void Paint(platform::Surface& dc) override;
    platform::Readable Describe() const override;
};
