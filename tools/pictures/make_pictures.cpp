// Paints the pictures of the main window and writes them as JPEG files into the given folder:
// the logo and the small logo, the signal-level bar, the eight halves of the lit gauge bands and the
// pointer. Everything is drawn from numbers below, so running it again gives the same pictures.
//
//   make_pictures <output folder>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>

namespace {

constexpr int kQuality = 92;

// Gauge of 300 pixels for levels 0..512: zone edges at levels 123, 154 and 230.
constexpr int kBarWidth = 38;
constexpr int kBarHeight = 300;
constexpr int kBandWidth = 10;

struct Zone {
    const char* name;
    int fromLevel;
    int toLevel;
    QColor bar;  // the zone on the bar
    QColor band; // the lit band beside it
};

const Zone kZones[] = {
    {"green", 230, 512, QColor(40, 200, 60), QColor(90, 255, 100)},
    {"darkgreen", 154, 230, QColor(20, 120, 40), QColor(30, 175, 60)},
    {"yellow", 123, 154, QColor(235, 210, 30), QColor(255, 240, 70)},
    {"red", 0, 123, QColor(210, 35, 30), QColor(255, 60, 45)},
};

int heightOf(int level) {
    return qRound(level * double(kBarHeight) / 512.0);
}

QColor scaled(const QColor& colour, double factor) {
    const auto channel = [factor](int value) { return qBound(0, qRound(value * factor), 255); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

bool save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!image.save(path, "JPG", kQuality)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

// A vertical bar lit like a cylinder: darker at both edges, a soft highlight left of the middle.
QImage signalBar() {
    QImage image(kBarWidth, kBarHeight, QImage::Format_RGB32);
    for (const Zone& zone : kZones) {
        const int top = kBarHeight - heightOf(zone.toLevel);
        const int bottom = kBarHeight - heightOf(zone.fromLevel);
        for (int x = 0; x < kBarWidth; ++x) {
            const double across = (x + 0.5) / kBarWidth;
            const double shade = 0.45 + 0.55 * std::sin(M_PI * across);
            const double gloss = 0.35 * std::exp(-std::pow((across - 0.33) / 0.12, 2.0));
            const QColor base = scaled(zone.bar, shade);
            const QColor lit(qMin(255, base.red() + qRound(255 * gloss)),
                             qMin(255, base.green() + qRound(255 * gloss)),
                             qMin(255, base.blue() + qRound(255 * gloss)));
            for (int y = top; y < bottom; ++y) {
                image.setPixelColor(x, y, lit);
            }
        }
        // A dark seam between zones.
        if (top > 0) {
            for (int x = 0; x < kBarWidth; ++x) {
                image.setPixelColor(x, top, scaled(image.pixelColor(x, top), 0.35));
            }
        }
    }
    QPainter painter(&image);
    // Ticks every tenth of full scale on both edges, longer at the half.
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1));
    for (int k = 1; k < 10; ++k) {
        const int y = kBarHeight - qRound(k * kBarHeight / 10.0);
        const int length = k == 5 ? 9 : 5;
        painter.drawLine(0, y, length - 1, y);
        painter.drawLine(kBarWidth - length, y, kBarWidth - 1, y);
    }
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.drawRect(0, 0, kBarWidth - 1, kBarHeight - 1);
    return image;
}

// One half of a lit band: brightest at the edge that faces the bar.
QImage bandHalf(const Zone& zone, bool leftOfBar) {
    const int height = heightOf(zone.toLevel) - heightOf(zone.fromLevel);
    QImage image(kBandWidth, height, QImage::Format_RGB32);
    for (int x = 0; x < kBandWidth; ++x) {
        const double towardsBar = leftOfBar ? (x + 0.5) / kBandWidth : 1.0 - (x + 0.5) / kBandWidth;
        const QColor colour = scaled(zone.band, 0.55 + 0.45 * towardsBar);
        for (int y = 0; y < height; ++y) {
            image.setPixelColor(x, y, colour);
        }
    }
    // Darker caps so that neighbouring zones stay apart.
    for (int x = 0; x < kBandWidth; ++x) {
        image.setPixelColor(x, 0, scaled(image.pixelColor(x, 0), 0.5));
        image.setPixelColor(x, height - 1, scaled(image.pixelColor(x, height - 1), 0.5));
    }
    return image;
}

// An arrow pointing left at the bar; its tip is on the middle row (19 of 38).
QImage pointer() {
    QImage image(30, 38, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1.5, 19.0);
    arrow.lineTo(17.0, 6.0);
    arrow.lineTo(17.0, 14.0);
    arrow.lineTo(28.5, 14.0);
    arrow.lineTo(28.5, 24.0);
    arrow.lineTo(17.0, 24.0);
    arrow.lineTo(17.0, 32.0);
    arrow.closeSubpath();
    QLinearGradient light(0, 6, 0, 32);
    light.setColorAt(0.0, QColor(255, 255, 255));
    light.setColorAt(0.5, QColor(225, 225, 225));
    light.setColorAt(1.0, QColor(150, 150, 150));
    painter.setBrush(light);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawPath(arrow);
    return image;
}

// The emblem: a red disc inside a ring of scale lines, like an encoder's grating, with the word.
QImage logo(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double unit = side / 150.0;
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(unit, unit);

    painter.setPen(QPen(QColor(175, 175, 175), 1.6, Qt::SolidLine, Qt::FlatCap));
    for (int k = 0; k < 72; ++k) {
        const double angle = k * 5.0 * M_PI / 180.0;
        const double outer = k % 6 == 0 ? 73.0 : 70.0;
        painter.drawLine(QPointF(61.0 * std::cos(angle), 61.0 * std::sin(angle)),
                         QPointF(outer * std::cos(angle), outer * std::sin(angle)));
    }
    QRadialGradient disc(QPointF(-18, -20), 80);
    disc.setColorAt(0.0, QColor(255, 80, 70));
    disc.setColorAt(0.55, QColor(205, 20, 20));
    disc.setColorAt(1.0, QColor(110, 0, 0));
    painter.setBrush(disc);
    painter.setPen(QPen(QColor(240, 240, 240), 2.0));
    painter.drawEllipse(QPointF(0, 0), 56, 56);

    // A sine trace across the lower half: the encoder's signal.
    QPainterPath wave;
    for (int i = 0; i <= 80; ++i) {
        const double x = -38.0 + i * (76.0 / 80.0);
        const double y = 24.0 + 7.0 * std::sin(x / 76.0 * 4.0 * M_PI);
        i == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 215, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wave);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(29);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(-56, -26, 112, 36), Qt::AlignCenter, QStringLiteral("Orvex"));
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    // Painting text needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = save(logo(150), folder, QStringLiteral("logo.jpg"));
    ok = save(logo(100), folder, QStringLiteral("logo_small.jpg")) && ok;
    ok = save(signalBar(), folder, QStringLiteral("signal_bar.jpg")) && ok;
    for (const Zone& zone : kZones) {
        const QString name = QString::fromLatin1(zone.name);
        ok = save(bandHalf(zone, true), folder, QStringLiteral("band_%1_left.jpg").arg(name)) && ok;
        ok = save(bandHalf(zone, false), folder, QStringLiteral("band_%1_right.jpg").arg(name)) && ok;
    }
    ok = save(pointer(), folder, QStringLiteral("pointer.jpg")) && ok;
    return ok ? 0 : 1;
}
