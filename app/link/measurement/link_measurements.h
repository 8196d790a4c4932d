// How the electronics link feeds the measurement book: a live acquisition begins a measurement of its
// kind with what identifies the electronics and the settings in force; a loaded data file becomes a
// measurement of its own; a settings change, a reset or a reconnect begins a new session.
#pragma once

#include "link/data_set.h"
#include "link/measurement/measurement_recorder.h"
#include "ze70_registers.hpp"

#include <QString>

namespace orvex::link {

class MeasurementBook;

// What the caller sets for the measurements that follow (the display units and the grating).
struct MeasurementSettings {
    QString units;
    double unitsPerCount = 0.0;
    QString grating;
};

// The electronics and the line a live measurement is taken from.
struct LineFacts {
    int portNumber = 0;
    ze70::ElectronicsType electronicsType = ze70::ElectronicsType::ZE70c;
    int interpolationCode = 0; // N - 1
    int frequencyRegister = 0; // register 0x02
    int baud = 0;
};

// Records a streamed record of `kind` takes on the line (start bytes and values); 0 for the status
// data set, which polls with request and reply frames.
int streamRecordBytes(DataSet kind);
// What an intact line delivers of `kind` at `baud`: baud / 11 / record bytes; 0 when not a stream.
double expectedRecordsPerSecond(DataSet kind, int baud);

// Begins a live measurement of `kind` in `book` (ending the one before it) and returns its recorder;
// without a book, a recorder that records nothing.
MeasurementRecorder beginLiveMeasurement(MeasurementBook* book, DataSet kind, const LineFacts& line,
                                         const MeasurementSettings& settings);

// The rings a data file was loaded into.
struct LoadedRings {
    const SetupStatusRing& status;
    const EncoderSignalRing& encoder;
    const SignalStrengthRing& strength;
    const PositionVelocityRing& position;
};
// The samples just loaded into the ring of `kind` (slots 0 .. count - 1) become the newest measurement
// of that kind: not live, named after the file, in a session of its own, with the file's units.
void adoptLoadedMeasurement(MeasurementBook* book, DataSet kind, const LoadedRings& rings, int count,
                            const QString& fileName, const MeasurementSettings& fileUnits);

// Why a new session begins; each ends the running measurements with its MeasurementEnd.
enum class SessionChange { Reconnected, SettingsChanged, Reset };
// Ends every running measurement of `book` and begins a new session (nothing without a book).
void beginMeasurementSession(MeasurementBook* book, SessionChange change);

} // namespace orvex::link
