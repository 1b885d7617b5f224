// Every test binary runs the real Qt implementation on the offscreen
// platform (or the one QT_QPA_PLATFORM names), in a scratch working
// directory of its own, with the build's data folder as the program's,
// settings of its own and no print system: the machine's own printers are
// never used.
#include "platform/DataFolderTesting.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns about window requests it cannot carry out,
// such as those of the menus' popups.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QLatin1String unsupported[] = {QLatin1String("propagateSizeHints"),
                                                QLatin1String("does not support raise()"),
                                                QLatin1String("does not support grabbing")};
    for (const QLatin1String& text : unsupported)
        if (message.contains(text))
            return;
    g_defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    g_defaultHandler = qInstallMessageHandler(QuietMessages);
    // Offscreen unless the run names a platform, as a run under a real X
    // server does (QT_QPA_PLATFORM=xcb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;  // Qt wants a private runtime folder
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QTemporaryDir config;
    if (!config.isValid())
        return EXIT_FAILURE;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("CUPS_SERVER", (config.path() + QStringLiteral("/no-print-system")).toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    platform::detail::SetDataFolder(NURVEL_DATA_DIR);
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir::setCurrent(scratch.path()))
        return EXIT_FAILURE;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
