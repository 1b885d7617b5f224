/*
 * Asks the user for a file to open or save and returns IDOK with the choice in path, or IDCANCEL
 * with path untouched. A file hook, when set, answers instead and no dialog opens.
 */
#include "platform/qt/QtCommon.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

int RunFileDialog(Window* parent, FileDialogKind kind, std::string_view fileSpec,
                  std::string_view caption, std::string& path)
{
    if (qt::Hooks().file)
        return qt::Hooks().file(parent, kind, fileSpec, caption, path);

    QWidget* owner = qt::WidgetOf(parent);
    const QString pattern = qt::FromUtf8(fileSpec);
    // Two semicolons part the entries, so "*.txt" gives "*.txt;;All files (*)".
    const QString filter = QStringLiteral("%1;;All files (*)").arg(pattern);
    const QString title = qt::FromUtf8(caption);
    QWidget* window = owner ? owner->window() : nullptr;
    // An incoming path is offered as the starting choice.
    const QString offered = path.empty() ? QDir::currentPath() : qt::FromUtf8(path);
    const QString chosen = kind == FileDialogKind::Save
                               ? QFileDialog::getSaveFileName(window, title, offered, filter)
                               : QFileDialog::getOpenFileName(window, title, offered, filter);
    if (chosen.isEmpty())
        return IDCANCEL;
    path = qt::ToUtf8(QDir::toNativeSeparators(chosen));
    return IDOK;
}

}  // namespace platform
