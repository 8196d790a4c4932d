/*
 * Builds the set of Arial fonts for one layout size. formFonts takes the set for the size from one
 * of three tables, notes the compact flag in it and adds the gauge word font. That last font is
 * not in a table: gaugeWordFont measures the zone words against the zone heights of the same
 * layout and shrinks the font until they fit.
 */
#include "main/form_fonts.h"

#include "main/layout_constants.h"
#include "main/layout_size.h"

#include <QFontMetrics>
#include <algorithm>

namespace orvex::main {

// The substitution table belongs to the application, not to a font, so the functions below can
// simply ask for "Arial".
void installArialSubstitution() {
    // Fontconfig normally aliases Arial already; the substitution covers systems where it does not.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QFont arialPixels(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Point sizes follow the screen's logical resolution: 12 points are 16 pixels at 96 per inch and
// 20 at 120.
QFont arialPoints(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

constexpr int kZoneWordClearance = 1;      // a free pixel at each end of a zone word
constexpr int kSmallestZoneWordPixels = 8; // below this the words are no longer legible

// Compact lowers the point sizes of the tighter texts to offset that growth: unitsText takes about
// 10.7 pixels at 96 per inch with 8 points, and 10 pixels at 120 with 6 points. The menu and
// button fonts are in pixels and need no second size.
FormFonts smallFonts(bool compact) {
    FormFonts f;
    f.base = arialPoints(7, true);
    f.panelHeading = arialPoints(14, true);
    f.dataPlotsHeading = arialPoints(compact ? 12 : 14, true);
    f.groupHeading = arialPoints(14, true);
    f.alarmsHeading = arialPoints(compact ? 12 : 14, true);
    f.positionHeading = arialPoints(compact ? 15 : 16, true);
    f.positionValue = arialPoints(20, true);
    f.unitsText = arialPoints(compact ? 6 : 8, true);
    f.signalLevel = arialPoints(12, true);
    f.statusCaption = arialPoints(8, true);
    f.statusValue = arialPoints(8, true);
    f.plotDescription = arialPoints(8, true);
    f.axisValue = arialPoints(8, true);
    f.axisValueX = arialPoints(compact ? 6 : 8, true);
    f.axisCaption = arialPoints(compact ? 7 : 8, true);
    f.logoWord = arialPoints(15, true);
    f.logoSmall = arialPoints(5, true);
    f.logoLine = arialPoints(8, true);
    f.menu = arialPixels(12, false);
    f.buttonNormal = arialPixels(12, false);
    f.buttonHighlight = arialPixels(15, true);
    return f;
}

// Pixel sizes do not change with the resolution, so compact matters here for axisValueX alone.
FormFonts mediumFonts(bool compact) {
    FormFonts f;
    f.base = arialPixels(12, true);
    f.panelHeading = arialPixels(21, true);
    f.dataPlotsHeading = f.panelHeading;
    f.groupHeading = arialPixels(19, true);
    f.alarmsHeading = f.groupHeading;
    f.positionHeading = arialPixels(24, true);
    f.positionValue = arialPixels(32, true);
    f.unitsText = arialPixels(14, true);
    f.signalLevel = arialPixels(21, true);
    f.statusCaption = arialPixels(13, true);
    f.statusValue = arialPixels(13, true);
    f.plotDescription = arialPixels(13, true);
    f.axisValue = arialPixels(12, true);
    f.axisValueX = compact ? arialPoints(8, true) : arialPixels(12, true);
    f.axisCaption = arialPixels(13, true);
    f.logoWord = arialPixels(30, true);
    f.logoSmall = arialPixels(9, true);
    f.logoLine = arialPixels(15, true);
    f.menu = arialPixels(13, false);
    f.buttonNormal = arialPixels(12, false);
    f.buttonHighlight = arialPixels(15, true);
    return f;
}

// The button fonts are in points here, unlike in the other two tables, so button widths and
// heights must be measured from the font and not assumed.
FormFonts largeFonts(bool compact) {
    FormFonts f;
    f.base = arialPoints(14, true);
    f.panelHeading = arialPoints(26, true);
    f.dataPlotsHeading = f.panelHeading;
    f.groupHeading = arialPoints(23, true);
    f.alarmsHeading = f.groupHeading;
    f.positionHeading = arialPoints(compact ? 22 : 27, true);
    f.positionValue = arialPoints(36, true);
    f.unitsText = arialPoints(13, true);
    f.signalLevel = arialPoints(20, true);
    f.statusCaption = arialPoints(compact ? 12 : 13, true);
    f.statusValue = arialPoints(compact ? 11 : 13, true);
    f.plotDescription = arialPoints(13, true);
    f.axisValue = arialPoints(11, true);
    f.axisValueX = arialPoints(compact ? 11 : 12, true);
    f.axisCaption = arialPoints(12, true);
    f.logoWord = arialPoints(27, true);
    f.logoSmall = arialPoints(8, true);
    f.logoLine = arialPoints(13, true);
    f.menu = arialPixels(16, false);
    f.buttonNormal = arialPoints(13, false);
    f.buttonHighlight = arialPoints(15, true);
    return f;
}

} // namespace

FormFonts formFonts(LayoutSize size, bool compact) {
    FormFonts fonts;
    switch (size) {
    case LayoutSize::Small:
        fonts = smallFonts(compact);
        break;
    case LayoutSize::Medium:
        fonts = mediumFonts(compact);
        break;
    case LayoutSize::Large:
        fonts = largeFonts(compact);
        break;
    }
    // Set after the switch, because the assignment there replaces the whole struct and the tables
    // leave the flag at false.
    fonts.compact = compact;
    fonts.gaugeWord = gaugeWordFont(layoutConstants(size).gaugeHeight);
    return fonts;
}

QFont gaugeWordFont(double gaugeHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::DemiBold); // 600
    // The words are painted upward, so a word's length is compared with the height of its zone. A
    // zone 40 pixels high takes a word of up to 38.
    const auto fitsItsZone = [gaugeHeight](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return std::all_of(kGaugeZoneWords.begin(), kGaugeZoneWords.end(), [&](const GaugeZoneWord& zone) {
            const int room = gaugeZoneSpan(0, gaugeHeight, zone.fromLevel, zone.toLevel).height();
            return metrics.horizontalAdvance(QString::fromLatin1(zone.word)) + 2 * kZoneWordClearance <= room;
        });
    };
    int pixels = gaugeHeight >= 450.0 ? 25 : 13;
    font.setPixelSize(pixels);
    // Goes down one pixel at a time and measures again. At 8 pixels it stops, whether or not the
    // words fit.
    while (pixels > kSmallestZoneWordPixels && !fitsItsZone(font)) {
        font.setPixelSize(--pixels);
    }
    return font;
}

} // namespace orvex::main
