// A second Nurvel for the tests of a shared record file: the real frame in
// a process of its own, driven by a person's actions through its own Script.
//   nurvel_second_nurvel FOLDER FILE yes|no|cancel
// starts on FILE in FOLDER, answering "Record File In Use" with the button
// named (Yes is "Open Read-Only", No "Open Anyway"), then follows lines on
// its input:
//   add NAME   adds an immunization through the menu and its dialog
// Every message box shown goes to the output as "CAPTION|TEXT", and every
// step ends with the line "done".
#include "platform/testing/Script.h"
#include "resources/Resources.h"
#include "shell/KidFrame.h"

#include <QApplication>
#include <QTemporaryDir>

#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Report(platform::testing::Script& script)
{
    for (const platform::testing::Shown& shown : script.Messages())
        std::cout << shown.caption << '|' << shown.text << '\n';
    std::cout << "done" << std::endl;
    script.ClearLog();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || ::chdir(argv[1]) != 0)
        return 2;
    const std::string answer = argv[3];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    RegisterResources();
    platform::testing::Script script;
    script.AnswerMessage(answer == "yes" ? platform::IDYES : answer == "no" ? platform::IDNO : platform::IDCANCEL);
    TKidApp app("NURVEL", qtArgc, argv);
    app.OpenOnStart(argv[2]);
    if (!app.InitInstance())
        return 3;
    Report(script);
    for (std::string line; std::getline(std::cin, line);) {
        QApplication::processEvents();
        if (line.starts_with("add ")) {
            const std::string name = line.substr(4);
            script.AnswerDialog([name](platform::testing::DialogDriver& dialog) {
                dialog.Type(2001, name);
                dialog.Press(1);
            });
            script.AnswerDialog([](platform::testing::DialogDriver& dialog) {
                dialog.PressKey(platform::testing::Key::Escape);
            });
            platform::testing::ChooseMenu(*app.MainWindow(), {"&Updates", "&Immunizations", "&Add"});
        }
        Report(script);
    }
    return 0;
}
