#include "platform/qt/QtCommon.h"

#include "platform/MessageBox.h"
#include "platform/Win1252.h"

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
        const std::optional<std::string> converted =
            Utf8ToWin1252(QDir::toNativeSeparators(chosen).toStdString());
        if (converted) {
            path = *converted;
            return IDOK;
        }
        MessageBox(parent, kForeignPathText, kForeignPathCaption, MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace platform
