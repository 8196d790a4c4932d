// Counts the pixels of the X screen in the plots' trace colours (red and lime), outside the windows
// given, and prints the number: what a technician sees of the figures.
//
//   count_trace_pixels [--outside X Y WIDTH HEIGHT]...
#include "eval/plot/plot_colours.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    std::vector<QRect> outside;
    for (int i = 1; i < argc; i += 5) {
        if (std::strcmp(argv[i], "--outside") != 0 || i + 4 >= argc) {
            std::fprintf(stderr, "usage: count_trace_pixels [--outside X Y WIDTH HEIGHT]...\n");
            return 2;
        }
        outside.emplace_back(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                             std::atoi(argv[i + 4]));
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "count_trace_pixels: no screen\n");
        return 1;
    }
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb red = orvex::plot::plotcolour::kRed.rgb();
    const QRgb lime = orvex::plot::plotcolour::kLime.rgb();
    long lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x] | 0xff000000u;
            if (pixel != red && pixel != lime) {
                continue;
            }
            bool hidden = false;
            for (const QRect& r : outside) {
                hidden = hidden || r.contains(x, y);
            }
            lit += hidden ? 0 : 1;
        }
    }
    std::printf("%ld\n", lit);
    return 0;
}
