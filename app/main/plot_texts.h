// Texts of the plot displays that follow the plot type and the units.
#pragma once

#include <QString>
#include <QStringList>

namespace orvex::main {

// Plot types out of range (a hand-edited settings file) are shown as "both" (2).
int clampPlotType(int plotType);

QString encoderPlotDescription(int encoderPlotType);
QStringList encoderPlotTypeItems();
QString positionPlotDescription(int positionPlotType);
QStringList positionPlotTypeItems();

bool showsPosition(int positionPlotType);
bool showsVelocity(int positionPlotType);
QString positionAxisCaption(const QString& units); // "Pos in mm"
QString velocityAxisCaption(const QString& units); // "Vel in mm/sec"
QString timeAxisCaption();                         // "Time in seconds"
QString strengthAxisCaption(const QString& units); // "Position in mm"

} // namespace orvex::main
