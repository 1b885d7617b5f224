/*
 * Runs the program on Qt: the constructor readies QApplication, then Run creates and shows the
 * main window, handles events until told to quit, and destroys the window before returning the
 * status.
 */
#include "platform/qt/QtCommon.h"

#include "platform/Application.h"

#include <QApplication>

namespace platform {
namespace {

Application* g_instance = nullptr;
std::unique_ptr<QApplication> g_qtApplication;

}  // namespace

Application::Application(std::string_view name, int& argc, char** argv) : m_name(name)
{
    // QApplication keeps a reference to argc, so the caller's argc and argv must outlive it.
    if (!QApplication::instance())
        g_qtApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(qt::FromUtf8(name));
    g_instance = this;
}

Application::~Application()
{
    // Left to member destruction, the window would go after this body, when the QApplication its
    // widgets need is already gone.
    DestroyMainWindow();
    g_instance = nullptr;
    // Qt must go before the program's static objects do.
    g_qtApplication.reset();
}

Application* Application::Instance() { return g_instance; }

void Application::SetMainWindow(std::unique_ptr<MDIFrame> frame)
{
    DestroyMainWindow();
    m_mainWindow = std::move(frame);
}

void Application::DestroyMainWindow() { m_mainWindow.reset(); }

bool Application::InitInstance()
{
    InitMainWindow();
    if (!m_mainWindow || !m_mainWindow->Create())
        return false;
    qt::ShowFrame(*m_mainWindow);
    return true;
}

int Application::Run()
{
    if (!InitInstance())
        return 1;
    const int status = QApplication::exec();
    DestroyMainWindow();
    return status;
}

// Ends the exec loop in Run, which then returns exitCode.
void PostQuitMessage(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace platform
