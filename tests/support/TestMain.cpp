// Every test binary runs the real Qt implementation on the offscreen
// platform, in a scratch working directory of its own, with settings of its
// own and no print system: the machine's own printers are never used.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns about window hints it cannot carry out.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        g_defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    g_defaultHandler = qInstallMessageHandler(QuietMessages);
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
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir::setCurrent(scratch.path()))
        return EXIT_FAILURE;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
