// Our bitmap-file reader against Qt's, each all the way to an image the
// window can draw (32-bit pixels), with two floors: a copy of the file's
// bytes in memory, and a new image of the picture's size written once on the
// threads our reader decodes it on (the fresh pages every reader that makes
// a new image pays for). The pictures are made in a scratch folder at start.
#include "bench/Report.h"
#include "pictures/DibReader.h"
#include "platform/DibDecode.h"
#include "platform/qt/QtBitmap.h"
#include "tests/pictures/BmpBuilder.h"

#include <QImage>
#include <QImageReader>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// One test picture, both as a file for the readers and as the same bytes in memory for the plain
// copy.
struct Picture {
    std::string name;
    std::string path;
    std::vector<std::uint8_t> bytes;
    platform::DibSize size;
};

// Four bytes for each 32-bit pixel: 4000 x 3000 gives 48,000,000. The cast comes first so that the
// product is worked out in size_t.
std::size_t ImageBytes(const Picture& picture)
{
    return static_cast<std::size_t>(picture.size.width) * picture.size.height * 4;
}

// Depends on the coordinates alone, so each run of the benchmark gets the same pictures. The
// unsigned products wrap around by definition.
std::uint32_t Noise(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// Calls pixel for each position and stores the rows top first, one after the other. As pixel is a
// plain function pointer, a lambda passed here must capture nothing.
std::vector<std::uint32_t> MakePixels(int width, int height, std::uint32_t (*pixel)(int, int))
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = pixel(x, y);
    return pixels;
}

// RLE4 of one row: runs of one colour where there are any, absolute runs
// between them.
void EncodeRle4Row(const std::uint32_t* row, int width, std::vector<std::uint8_t>& out)
{
    // Length of the run of one colour starting at x, at least 1 and at most 255, because the count
    // has to fit in one byte.
    auto runAt = [&](int x) {
        int n = 1;
        while (x + n < width && n < 255 && row[x + n] == row[x])
            ++n;
        return n;
    };
    int x = 0;
    while (x < width) {
        const int run = runAt(x);
        // With fewer than three pixels left, even a short run is written this way, since an
        // absolute run cannot be shorter than three: after a 0 byte, the values 0, 1 and 2 are
        // escape codes. Two last pixels 5 and 9 become 01 55 01 99.
        if (run >= 3 || width - x < 3) {
            const int n = std::min(run, width - x);
            out.push_back(static_cast<std::uint8_t>(n));
            // The byte holds two pixels that the decoder repeats in turn; in a run of one colour
            // both halves are equal. Five pixels of colour 3 become 05 33.
            out.push_back(static_cast<std::uint8_t>(row[x] << 4 | row[x + n - 1]));
            x += n;
            continue;
        }
        int n = 0;
        // Takes three pixels whatever they are, which are sure to exist here, then goes on until a
        // run worth encoding by itself begins, the row ends or the count is full.
        while (x + n < width && n < 255 && (n < 3 || runAt(x + n) < 3))
            ++n;
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(n));
        const std::size_t start = out.size();
        // Two pixels to a byte, the first in the high half; an odd last one is filled up with 0.
        // The pixels 1 2 3 4 5 give 00 05 12 34 50 and then one padding byte.
        for (int k = 0; k < n; k += 2)
            out.push_back(
                static_cast<std::uint8_t>(row[x + k] << 4 | (k + 1 < n ? row[x + k + 1] : 0)));
        // Absolute runs must end on a 16-bit boundary, counted in pixel bytes; the two bytes
        // before them do not change whether the count is even.
        if ((out.size() - start) % 2)
            out.push_back(0);
        x += n;
    }
}

BmpLayout Rle4Picture(int width, int height, const std::vector<std::uint32_t>& topFirst)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = 4;
    layout.compression = 2;
    layout.colors = DistinctColors(16);
    // The file stores the bottom row first, while topFirst begins with the top one, so the rows
    // are taken backwards.
    for (int y = height - 1; y >= 0; --y) {
        EncodeRle4Row(topFirst.data() + static_cast<std::size_t>(y) * width, width, layout.bits);
        layout.bits.push_back(0);
        // 00 00 ends a row. After the last one stored, y == 0, 00 01 stands instead and ends the
        // whole picture.
        layout.bits.push_back(y == 0 ? 1 : 0);
    }
    layout.imageSize = static_cast<std::uint32_t>(layout.bits.size());
    return layout;
}

BmpLayout Uncompressed(int width, int height, int bitCount, std::uint32_t (*pixel)(int, int))
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = static_cast<std::uint16_t>(bitCount);
    // Up to 8 bits a pixel is an index into a colour table, here a full one: 2 colours for 1 bit,
    // 256 for 8. Deeper pixels hold the colour itself.
    if (bitCount <= 8)
        layout.colors = DistinctColors(1 << bitCount);
    layout.bits = PackBits(width, height, bitCount, MakePixels(width, height, pixel));
    return layout;
}

std::vector<Picture> MakePictures(const std::filesystem::path& folder)
{
    // Smooth gradients in the three channels, with noise in the lowest three bits of each.
    const auto photo = [](int x, int y) {
        return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF)) ^
               (Noise(x, y) & 0x070707);
    };
    const auto indexed = [](int x, int y) {
        return (static_cast<std::uint32_t>(x / 3 + y / 5) + (Noise(x, y) & 7)) & 0xFF;
    };
    const auto drawing = [](int x, int y) {
        // Flat areas with a few noisy patches, as in a 16-colour drawing.
        if ((x / 100 + y / 100) % 7 == 0)
            return Noise(x, y) & 0xF;
        return static_cast<std::uint32_t>((x / 50) ^ (y / 40)) & 0xF;
    };
    // x * x stays below 4,000,000 at the width of 2000 used here, well within an int.
    const auto lines = [](int x, int y) {
        return static_cast<std::uint32_t>(((x * x + y * 3) >> 5) ^ (y / 7)) & 1;
    };

    const std::pair<const char*, BmpLayout> specs[] = {
        {"24bit_4000x3000", Uncompressed(4000, 3000, 24, photo)},
        {"8bit_4000x3000", Uncompressed(4000, 3000, 8, indexed)},
        {"rle4_2000x1500", Rle4Picture(2000, 1500, MakePixels(2000, 1500, drawing))},
        {"1bit_2000x1500", Uncompressed(2000, 1500, 1, lines)},
    };
    std::vector<Picture> pictures;
    for (const auto& [name, layout] : specs) {
        Picture picture{name, (folder / (std::string(name) + ".bmp")).string(), BuildBmp(layout),
                        {layout.width, layout.height}};
        // Without its file a picture cannot be timed, so the program ends here.
        if (!WriteFileBytes(picture.path, picture.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", picture.path.c_str());
            std::exit(1);
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

LoadedPicture LoadOurs(const Picture& picture)
{
    LoadedPicture out;
    std::string message;
    if (!LoadBitmapFile(picture.path, out, message, {1 << 14, 1 << 14})) {
        std::fprintf(stderr, "%s: %s\n", picture.path.c_str(), message.c_str());
        std::exit(1);
    }
    return out;
}

// Qt may return the picture in another format, such as one with a colour table; turning it into
// 32-bit pixels belongs to the work compared and is timed with it. A failed read gives a null
// image, which CheckSamePixels finds to differ from ours.
QImage LoadQt(const Picture& picture)
{
    QImageReader reader(QString::fromStdString(picture.path));
    QImage image = reader.read();
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

// Reads one figure from the kernel's account of this process. The field is given with its colon,
// and atol skips the blanks after it and stops at the unit: "VmRSS:   1234 kB" gives 1234. Returns
// -1 when no line begins with the field.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length);
    return -1;
}

// The most memory one load holds at once beyond what was in use before,
// the result included: the peak resident size is reset first.
template <typename Load>
double PeakExtraMiB(Load load)
{
    // Gives freed heap memory back to the system first; otherwise a load could reuse pages already
    // counted in before and seem to need less.
    malloc_trim(0);
    // Writing 5 sets the peak resident size back to the present one. The temporary stream is
    // closed at the end of this statement, so the reset is done before the sizes are read.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKiB("VmRSS:");
    long peak;
    {
        const auto kept = load();
        benchmark::DoNotOptimize(&kept);
        peak = StatusKiB("VmHWM:");
    }
    return static_cast<double>(peak - before) / 1024.0;
}

double MiB(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void Memcpy(benchmark::State& state, const Picture* picture)
{
    // Allocated and filled with zeros before timing starts, so the loop measures copying into
    // pages already in use, unlike FreshImage.
    std::vector<std::uint8_t> copy(picture->bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), picture->bytes.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// Each thread writes a band of rows, as the decoder's threads do.
void FreshImage(benchmark::State& state, const Picture* picture)
{
    const int threads = platform::DibDecodeThreads(picture->size);
    for (auto _ : state) {
        // Made anew in each iteration, because the cost of getting the memory is part of what is
        // measured.
        QImage image = platform::qt::NewImage(picture->size.width, picture->size.height);
        const auto bytesPerLine = static_cast<std::size_t>(image.bytesPerLine());
        const auto writeBand = [&](int band) {
            // Multiplying before dividing makes each band begin where the one before ends, with no
            // row lost. For 3000 rows on 7 threads, band 0 is rows 0 to 427 and band 1 rows 428 to
            // 856.
            const int first = picture->size.height * band / threads;
            const int last = picture->size.height * (band + 1) / threads;
            std::memset(image.bits() + first * bytesPerLine, 0xFF, (last - first) * bytesPerLine);
        };
        std::vector<std::jthread> helpers;
        for (int band = 1; band < threads; ++band)
            helpers.emplace_back(writeBand, band);
        writeBand(0);
        // Destroying the jthreads joins them, so all bands are written before the image is used
        // and goes out of scope. With one thread there are no helpers, and the calling thread
        // writes everything.
        helpers.clear();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void OurReader(benchmark::State& state, const Picture* picture)
{
    // Measured once before the loop, so this extra load is not in the time.
    state.counters["peak_MiB"] = PeakExtraMiB([&] { return LoadOurs(*picture); });
    // A yardstick for the peak: the file and the finished image held together. For the 24-bit
    // picture that is about 36 + 48 million bytes, some 80 MiB.
    state.counters["file_plus_image_MiB"] = MiB(picture->bytes.size() + ImageBytes(*picture));
    for (auto _ : state) {
        const LoadedPicture out = LoadOurs(*picture);
        benchmark::DoNotOptimize(out.Bitmap.get());
    }
}

void QtReader(benchmark::State& state, const Picture* picture)
{
    state.counters["peak_MiB"] = PeakExtraMiB([&] { return LoadQt(*picture); });
    for (auto _ : state) {
        const QImage image = LoadQt(*picture);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Both readers must give the same pixels, or the comparison means nothing.
void CheckSamePixels(const Picture& picture)
{
    const LoadedPicture ours = LoadOurs(picture);
    if (ours.Bitmap->impl().image != LoadQt(picture)) {
        std::fprintf(stderr, "%s: the readers disagree\n", picture.name.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // mkdtemp writes the name it chose over the X's, so this must be an array that can be changed.
    char folderTemplate[] = "/tmp/nurvel-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = folderTemplate;
    // The benchmarks keep pointers to these elements, so the vector must neither change nor go
    // away before they have run.
    const std::vector<Picture> pictures = MakePictures(folder);
    std::vector<RatioReporter::Ratio> ratios;
    for (const auto& picture : pictures) {
        // Done ahead of all timing; a difference ends the program.
        CheckSamePixels(picture);
        // A large picture is decoded on several threads: the CPU time is
        // the whole process's.
        benchmark::RegisterBenchmark(("memcpy/" + picture.name).c_str(), Memcpy, &picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        benchmark::RegisterBenchmark(("fresh/" + picture.name).c_str(), FreshImage, &picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        benchmark::RegisterBenchmark(("nurvel/" + picture.name).c_str(), OurReader, &picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        benchmark::RegisterBenchmark(("qt/" + picture.name).c_str(), QtReader, &picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        // Half of Qt's time for the large photos; the others are for comparison.
        const bool large = picture.name.find("4000x3000") != std::string::npos;
        ratios.push_back({"nurvel/" + picture.name, "qt/" + picture.name, large ? 0.5 : 0.0});
        ratios.push_back({"fresh/" + picture.name, "qt/" + picture.name, 0.0});
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The readers open the files anew in each iteration, so the folder can go only after the
    // benchmarks have run.
    std::filesystem::remove_all(folder);
    return 0;
}
