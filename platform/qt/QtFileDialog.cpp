#include "platform/qt/QtCommon.h"

#include "platform/MessageBox.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

int RunFileDialog(Window* parent, FileDialogKind kind, std::string_view fileSpec,
                  std::string_view caption, std::string& path)
{
    if (qt::Hooks().file)
        return qt::Hooks().file(parent, kind, fileSpec, caption, path);

    QWidget* owner = qt::WidgetOf(parent);
    const QString pattern = qt::FromWin1252(fileSpec);
    const QString filter = QStringLiteral("%1;;All files (*)").arg(pattern);
    const QString title = qt::FromWin1252(caption);
    QWidget* window = owner ? owner->window() : nullptr;
    const QString offered = path.empty() ? QDir::currentPath() : qt::FromWin1252(path);
    for (;;) {
        const QString chosen =
            kind == FileDialogKind::Save
                ? QFileDialog::getSaveFileName(window, title, offered, filter)
                : QFileDialog::getOpenFileName(window, title, offered, filter);
        if (chosen.isEmpty())
            return IDCANCEL;
        const QString native = QDir::toNativeSeparators(chosen);
        if (std::all_of(native.begin(), native.end(), qt::IsWin1252)) {
            path = qt::ToWin1252(native);
            return IDOK;
        }
        MessageBox(parent,
                   "Nurvel can keep only names made of Western European characters. "
                   "Please choose or rename the file.",
                   "File Name", MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace platform
