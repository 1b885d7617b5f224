// The bare Qt MDI program the start-up benchmark holds Nurvel against: a
// main window with the portrait window's menus and one maximized child that
// paints one picture, read by Qt. Under NURVEL_EXIT_AFTER_PAINT it ends at
// once when that child's first paint is done, as Nurvel does.
//   nurvel_bench_bare_mdi PICTURE.bmp
#include "platform/Resources.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class PictureWidget : public QWidget {
public:
    explicit PictureWidget(QImage image) : m_image(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            painter.drawImage(25, 80, m_image);
        }
        if (std::getenv("NURVEL_EXIT_AFTER_PAINT"))
            std::_Exit(0);
    }

private:
    QImage m_image;
};

void AddItems(QWidget* target, const std::vector<platform::MenuItem>& items)
{
    for (const platform::MenuItem& item : items) {
        if (item.separator) {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        } else if (item.IsPopup()) {
            auto* popup = new QMenu(QString::fromLatin1(item.text), target);
            AddItems(popup, item.popup);
            target->addAction(popup->menuAction());
        } else {
            target->addAction(new QAction(QString::fromLatin1(item.text), target));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: nurvel_bench_bare_mdi PICTURE.bmp\n");
        return 2;
    }
    RegisterShellResources();
    const platform::MenuTemplate* menu = platform::FindMenu("PortMenu");
    if (!menu)
        return 1;

    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    AddItems(window.menuBar(), menu->bar);
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QMdiSubWindow* child = area->addSubWindow(new PictureWidget(reader.read()));
    child->setWindowTitle("Portrait");
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    child->showMaximized();
    return QApplication::exec();
}
