// The rings as comma-separated text that spreadsheets and scripts read: a header row, then one row per
// sample held, oldest first. Time runs from the oldest sample in seconds, positions and velocities are
// in the units given (positions in whole output counts, as the displays show them), the signal in
// percent, and the raw register words follow as extra columns: the position register's own counts
// (4096 a signal period) as "position (raw)", never named like a units column, which in counts would
// look the same but hold output counts.
// "." is the decimal point whatever the locale; fields are quoted as RFC 4180 asks; rows end in CR LF.
#pragma once

#include "link/data_set.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvex::files {

// The units positions are shown in: units text, display units per output count, N / 4096.
struct CsvUnits {
    QString units;
    double unitsPerCount = 1.0; // the settings' single-precision value, taken as the decimal it stands for
    double interpolationScale = 1.0;
};

// Signal level in percent from the raw xAD and yAD words, as the displays compute it.
using SignalPercent = float (*)(uint32_t xAD, uint32_t yAD);

// One field as RFC 4180 writes it: quoted (inner quotes doubled) when it holds a comma, a quote, CR or
// LF; as it is otherwise.
QString csvField(const QString& text);
// A number with "." as the decimal point and up to 12 significant digits.
QString csvNumber(double value);
// A single-precision value as the decimal it stands for: the shortest decimal that reads back as the
// same float, so a 2 ms interval is written 0.002 and not 0.00200000009499.
double decimalOf(float value);
// Fields joined by commas, ended by CR LF.
QByteArray csvRow(const QStringList& fields);

QByteArray setupStatusCsv(const link::SetupStatusRing& ring, const CsvUnits& units, SignalPercent signal);
QByteArray encoderSignalCsv(const link::EncoderSignalRing& ring, SignalPercent signal);
QByteArray signalStrengthCsv(const link::SignalStrengthRing& ring, const CsvUnits& units,
                             SignalPercent signal);
QByteArray positionVelocityCsv(const link::PositionVelocityRing& ring, const CsvUnits& units);

// Writes `bytes` through a new temporary file renamed into place (a link at `path` is replaced, not
// followed); false with the reason in `error`.
bool writeCsvFile(const QString& path, const QByteArray& bytes, QString& error);

} // namespace orvex::files
