// Why scripts/sanitize.sh runs with intercept_tls_get_addr=0: Qt's JPEG
// plugin under AddressSanitizer's leak check, without any of Nurvel's code.
// The plugin is loaded on a worker thread; then BLOCKS blocks of 8 bytes are
// taken, which moves where the main thread's dynamic TLS block of libjpeg
// (8 bytes, which ld.so takes with malloc at that thread's first JPEG)
// lands; then the main thread reads a JPEG and the program ends.
//   clang++ -std=c++20 -fsanitize=address -g scripts/lsan-dynamic-tls.cpp \
//     -o lsan-dynamic-tls $(pkg-config --cflags --libs Qt6Gui) -fPIC
//   for n in $(seq 0 140); do ASAN_OPTIONS=intercept_tls_get_addr=1 \
//     LSAN_OPTIONS=verbosity=2 ./lsan-dynamic-tls $n 2>&1 | grep -e tls_beg -e Tracer | tail -2; done
// Where the block starts 16 bytes into a page, clang 14's runtime takes the
// two words before it for a glibc 2.19 block header ("glibc >=2.19
// suspected; tls={0x26a 0x800001102}"), and the leak check at exit dies on
// that range ("Tracer caught signal 11"); with intercept_tls_get_addr=0 the
// same run ends cleanly.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    std::thread([&] { picture.save(&buffer, "jpg"); }).join();
    std::vector<void*> kept(blocks);
    for (void*& block : kept)
        block = std::malloc(8);
    QImage back;
    back.loadFromData(bytes, "jpg");
    std::printf("%d blocks, JPEG read: %s\n", blocks, back.isNull() ? "no" : "yes");
    for (void* block : kept)
        std::free(block);
    return 0;
}
