// Saves a picture of the whole X screen as soon as something has been drawn on it and the picture
// has stopped changing (the program under test has started and painted).
//
//   grab_screen <output.png> [seconds to wait at most, default 30]
//
// With 0 seconds it saves the screen at once, changing or not (a live display never settles).
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

bool hasContent(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

bool saveImage(const QImage& image, const char* path) {
    if (!image.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "grab_screen: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: grab_screen <output.png> [seconds]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "grab_screen: no screen\n");
        return 1;
    }
    if (seconds == 0) {
        return saveImage(screen->grabWindow(0).toImage(), argv[1]) ? 0 : 1;
    }
    const QDeadlineTimer deadline(seconds * 1000);
    QImage previous;
    while (!deadline.hasExpired()) {
        const QImage current = screen->grabWindow(0).toImage();
        if (hasContent(current) && current == previous) {
            return saveImage(current, argv[1]) ? 0 : 1;
        }
        previous = current;
        QThread::msleep(700);
    }
    std::fprintf(stderr, "grab_screen: the screen did not settle within %d s\n", seconds);
    return 1;
}
