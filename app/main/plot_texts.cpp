/*
 * Supplies the wording of the plot displays and decides which curves a plot type includes. The
 * descriptions and the two shows functions pass the type through clampPlotType first, so they
 * agree on what an out-of-range value means.
 */
#include "main/plot_texts.h"

namespace orvex::main {

// This does not clamp to the nearest bound: -1 gives 2, not 0, and 7 gives 2 as well.
int clampPlotType(int plotType) {
    return plotType < 0 || plotType > 2 ? 2 : plotType;
}

QString encoderPlotDescription(int encoderPlotType) {
    switch (clampPlotType(encoderPlotType)) {
    case 0:
        return QStringLiteral("pre-processed sin/cos in percent");
    case 1:
        return QStringLiteral("processed sin/cos in percent");
    default:
        return QStringLiteral("pre-processed and processed sin/cos in percent");
    }
}

// The position in the list is the plot type, so the order must match the cases of
// encoderPlotDescription.
QStringList encoderPlotTypeItems() {
    return {QStringLiteral("pre-processed sin/cos"), QStringLiteral("processed sin/cos"),
            QStringLiteral("both")};
}

QString positionPlotDescription(int positionPlotType) {
    switch (clampPlotType(positionPlotType)) {
    case 0:
        return QStringLiteral("position  vs.  time");
    case 1:
        return QStringLiteral("velocity  vs.  time");
    default:
        return QStringLiteral("position and velocity  vs.  time");
    }
}

// Ordered by plot type too, in step with positionPlotDescription.
QStringList positionPlotTypeItems() {
    return {QStringLiteral("position"), QStringLiteral("velocity"), QStringLiteral("both")};
}

// True for 0 and 2. An out-of-range 5 becomes 2, so both this and showsVelocity return true for
// it.
bool showsPosition(int positionPlotType) {
    return clampPlotType(positionPlotType) != 1;
}
bool showsVelocity(int positionPlotType) {
    return clampPlotType(positionPlotType) != 0;
}

QString positionAxisCaption(const QString& units) {
    return QStringLiteral("Pos in ") + units;
}
QString velocityAxisCaption(const QString& units) {
    return QStringLiteral("Vel in ") + units + QStringLiteral("/sec");
}
QString timeAxisCaption() {
    return QStringLiteral("Time in seconds");
}
QString strengthAxisCaption(const QString& units) {
    return QStringLiteral("Position in ") + units;
}

} // namespace orvex::main
