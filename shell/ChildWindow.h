// What every child window does with the frame: it counts itself there and
// puts its own menu on the frame when it becomes the active child.
#pragma once

#include "platform/Window.h"

#include <string>

class TKidFrame;

class TKidChildWindow : public platform::Window {
public:
    TKidChildWindow(TKidFrame* frame, const char* caption, const char* menuName);
    ~TKidChildWindow() override;

    void WMMDIActivate(bool activated) override;
    // Shows the store afresh once it was read back from the record file.
    virtual void ShowStore() { Invalidate(true); }

    TKidFrame* Frame() const { return m_frame; }

private:
    TKidFrame* m_frame;
    std::string m_menuName;
};

// Makes the kind's window when none is open (MakeWindow runs its set-up and
// activates it). The registry pointer stays null when the window cannot be
// made.
template <class Win>
bool MakeChildWindow(TKidFrame* frame, Win*& registry)
{
    if (!registry) {
        registry = new Win(frame);
        if (!registry->Create()) {
            delete registry;  // its destructor clears the registry pointer
            return false;
        }
    }
    return true;
}

// Makes the kind's window when none is open, then shows it maximized, which
// also brings an open one to the front.
template <class Win>
void OpenChildWindow(TKidFrame* frame, Win*& registry)
{
    if (MakeChildWindow(frame, registry))
        registry->ShowMaximized();
}
