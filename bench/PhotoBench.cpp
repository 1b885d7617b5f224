// A phone photo shown in the picture box: our decode straight at the box's
// size against Qt's reader decoding the whole photo and scaling it down.
// The photo, 4000 x 3000 pixels, is made in a scratch folder at start.
#include "platform/Photo.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr platform::Size kBox{240, 300};

// A photo-like picture: soft gradients with fine detail, which a JPEG
// encoder cannot make trivially small.
const std::string& PhotoPath()
{
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "nurvel-photo-bench";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "photo.jpg").string();
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&image);
        QRadialGradient sky(QPointF(1200, 800), 2600);
        sky.setColorAt(0, QColor(250, 220, 160));
        sky.setColorAt(1, QColor(40, 90, 170));
        painter.fillRect(image.rect(), sky);
        for (int i = 0; i < 4000; ++i)
            painter.fillRect((i * 7919) % 4000, 1500 + (i * 104729) % 1500, 6, 6, QColor::fromHsv(i % 360, 160, 200));
        painter.end();
        QImageWriter writer(QString::fromStdString(file), "jpeg");
        writer.setQuality(90);
        if (!writer.write(image))
            std::abort();
        return file;
    }();
    return path;
}

void OursInTheBox(benchmark::State& state)
{
    const std::string& path = PhotoPath();
    for (auto _ : state) {
        std::string message;
        auto bitmap = platform::DecodePhoto(path, kBox, {16384, std::int64_t{256} << 20}, message);
        if (!bitmap)
            state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(bitmap);
    }
}

void QtWholeThenScaled(benchmark::State& state)
{
    const QString path = QString::fromStdString(PhotoPath());
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage whole = reader.read();
        QImage shown = whole.scaled(kBox.cx, kBox.cy, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(shown);
    }
}

BENCHMARK(OursInTheBox)->Unit(benchmark::kMillisecond);
BENCHMARK(QtWholeThenScaled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
