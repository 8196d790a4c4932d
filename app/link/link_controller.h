// What the link and its threads need from the main window's controller. Every call runs on the GUI
// thread.
#pragma once

#include <QString>

namespace orvex::link {

class LinkController {
public:
    virtual ~LinkController() = default;

    // A thread that replayed buffered data has ended, for whatever reason (after its bookkeeping was
    // written back and the running flag cleared).
    virtual void ReplayFinished() = 0;

    // A thread ended because the electronics stopped answering (after its end handling); the window
    // offers to reconnect. Called at most once per thread.
    virtual void HandleCommunicationError() = 0;

    // Show the interpolation (code + 1) and the output frequency of the low four bits of the
    // frequency register (register 0x02), chosen by the link's ElectronicsType().
    virtual void ShowInterpolationAndFrequency(int interpolationCode, int frequencyRegister) = 0;

    // Show the elapsed time in seconds in the time text (one decimal), after a stop, a step back or
    // a replay request that has nothing to replay.
    virtual void ShowElapsedTime(float seconds) = 0;

    // A loaded data file of a kind that carries units (.man, .str, .pos) brings its own: the units
    // text, units per count and interpolation scale stored in it (used in demo mode only).
    virtual void ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) = 0;
};

} // namespace orvex::link
