/*
 * Runs a program through QProcess with a changed copy of the test's environment and returns its
 * exit code and both outputs.
 */
#include "RunProgram.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const std::string& change : environment) {
        const QString text = QString::fromStdString(change);
        const qsizetype equals = text.indexOf(u'=');
        // The first '=' separates name and value, so "A=b=c" sets A to "b=c"; standing last, it
        // means removal.
        if (equals + 1 == text.size())
            env.remove(text.left(equals));
        else
            env.insert(text.left(equals), text.mid(equals + 1));
    }
    process.setProcessEnvironment(env);
    QStringList args;
    for (const std::string& argument : arguments)
        args << QString::fromStdString(argument);
    process.start(QString::fromStdString(program), args);
    Finished finished;
    // Also false when the program could not be started; the result then keeps its exit code of -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program << " did not finish";
        return finished;
    }
    // An exit code means something only after a normal exit, so a crash is reported as -1.
    finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = process.readAllStandardOutput().toStdString();
    finished.err = process.readAllStandardError().toStdString();
    return finished;
}
