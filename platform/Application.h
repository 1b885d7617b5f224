// The application object and the message loop.
#pragma once

#include "platform/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Application {
public:
    Application(std::string_view name, int& argc, char** argv);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Makes the main window and hands it over with SetMainWindow.
    virtual void InitMainWindow() = 0;

    // InitMainWindow, then creates the main window on the screen (its
    // SetupWindow runs) and shows it. False when that fails.
    bool InitInstance();
    // InitInstance and the message loop; the exit status.
    int Run();

    void SetMainWindow(std::unique_ptr<MDIFrame> frame);
    MDIFrame* MainWindow() const { return m_mainWindow.get(); }
    // Destroys the main window and its children (as closing the program does).
    void DestroyMainWindow();
    const std::string& Name() const { return m_name; }

    static Application* Instance();

private:
    std::string m_name;
    std::unique_ptr<MDIFrame> m_mainWindow;
};

// Ends the message loop with the exit status.
void PostQuitMessage(int exitCode);

// Runs the work from the message loop once a window has painted: what a
// start can do without does not hold up what the user first sees.
void AfterFirstPaint(std::function<void()> work);

}  // namespace platform
