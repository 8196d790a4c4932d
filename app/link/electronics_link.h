// The program's connection to ZE70 electronics on one COM port: identification, the device commands,
// the four data-set rings with their stop/step-back/replay bookkeeping, and the start of the
// acquisition threads.
//
// Created and used on the GUI thread only. Device operations are called only while IsAcquiring() is
// false: at most one thread uses the port at a time. The link is a QObject living in the GUI thread.
// Live stream threads hand their samples to the window side through queues the GUI thread drains at its
// own pace (they never wait on it); the status thread, the read-all thread and replays hand theirs over
// through blocking queued calls. The threads' end handling (ThreadDone) runs on the GUI thread.
#pragma once

#include "link/data_set.h"
#include "link/link_flags.h"
#include "link/measurement/link_measurements.h"
#include "link/millisecond_clock.h"
#include "link/plot_values.h"
#include "link/record_counts.h"
#include "link/threads/record_plausibility.h"
#include "link/view_state.h"
#include "link/window_side.h"
#include "port_finding.hpp"
#include "ze70_registers.hpp"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace orvex::link {

class WorkerThread;
class MeasurementBook;

class ElectronicsLink : public QObject {
public:
    // A link for COM `portNumber`; the port is opened by FindElectronics. `clock` defaults to the
    // steady clock and must outlive the link.
    explicit ElectronicsLink(int portNumber, WindowSide windowSide = {}, MillisecondClock* clock = nullptr);
    // A thread still running is asked to stop and waited for (processing events) before the rings go;
    // then the port is closed.
    ~ElectronicsLink() override;
    ElectronicsLink(const ElectronicsLink&) = delete;
    ElectronicsLink& operator=(const ElectronicsLink&) = delete;

    void SetWindowSide(WindowSide windowSide) { windowSide_ = windowSide; }
    const WindowSide& windowSide() const { return windowSide_; }
    MillisecondClock& clock() { return *clock_; }

    // ---- Measurements ------------------------------------------------------------------------------

    // The program's measurement book (not owned; null: nothing is recorded). Each live acquisition
    // begins a measurement of its kind there and ends it (Stopped, ConnectionLost, or Full when its
    // log filled up); a loaded data file becomes a measurement of its own; a found connection, a
    // settings write and a reset begin a new session.
    void SetMeasurementBook(MeasurementBook* book) { book_ = book; }
    MeasurementBook* measurementBook() const { return book_; }
    // The display units and the grating the following measurements are taken with.
    void SetMeasurementSettings(const QString& units, double unitsPerCount, const QString& grating) {
        measurementSettings_ = {units, unitsPerCount, grating};
    }

    // ---- Connection --------------------------------------------------------------------------------

    // Opens the port when needed and identifies the electronics at 38400 baud (100 ms time-out), then
    // 9600 (200 ms). On success: foundText "ZE70c electronics found on COM3", type 0 (ZE70c) or
    // 1 (ZE70x); the port stays at the found rate. A failed search leaves the port open.
    bool FindElectronics(QString& foundText, ze70::ElectronicsType& type);
    // Clears the receive queue and tries up to 13 syncs at a 50 ms time-out (restored afterwards).
    bool SyncLink();
    // Controller version, version register (0x20), power-on time (hours), power-on cycles.
    bool ReadInformation(int& controllerVersion, int& versionRegister, int& powerOnTime, int& powerOnCycles);
    // Reads registers 0x03 and 0x02 into InterpolationCode/FrequencyRegister and shows them.
    bool ReadInterpolationAndFrequency();
    bool WriteInterpolationCode(int code); // 0..4095: interpolation code + 1
    bool WriteFrequencyCode(int code);     // 1..8
    bool ZeroPositionCounter();
    bool StartIndexCentring();
    bool WriteRegisterWord(int32_t word); // register byte in bits 16..23, data in bits 0..15
    void SoftwareReset();                 // after a good sync: reset frame, then 2000 ms
    void ReadPositionReference();         // the current position becomes the zero offset
    bool EndStreaming();                  // stop any stream, 20 ms, clear the receive queue
    void ClosePortLink();
    void BusyWait(int milliseconds); // sleeps at least that long

    int PortNumber() const { return portNumber_; }
    int BaudRate() const { return baudRate_; }
    int InterpolationCode() const { return interpolationCode_; }
    int FrequencyRegister() const { return frequencyRegister_; }
    ze70::ElectronicsType ElectronicsType() const { return electronicsType_; }
    bool PortOpen() const { return portOpen_; }
    // Electronics the last FindElectronics heard but refused (old controller or another family), so
    // the search can say why nothing was found.
    const std::optional<zecmds::diagnosis::UnsupportedElectronics>& Unsupported() const {
        return unsupported_;
    }
    // The line speed at which the last FindElectronics had a sync answered but then lost or could not
    // read a reply: electronics are there, and the line spoils what they send.
    std::optional<int> SpoiltRepliesAt() const { return spoiltRepliesAt_; }
    int32_t ZeroOffset() const { return zero_.zeroOffset.load(); }
    bool ZeroRequested() const { return zero_.zeroRequested.load(); }

    // ---- Rings and acquisition control ---------------------------------------------------------------

    void ClearDataSet(DataSet d);
    // Stopped / Live / StepBack / Buffered for data set d. Never fails: a start while a thread runs
    // sets StartRefused() instead.
    void ControlAcquisition(DataSet d, ViewState v);
    // Starts the engineering read-all thread (only while IsAcquiring() is false).
    void StartReadAll();
    void RequestStop() { flags_.stopRequested = true; }
    bool IsAcquiring() const { return flags_.threadRunning.load(); }
    bool StartRefused() const { return startRefused_; }
    void ClearStartRefused() { startRefused_ = false; }
    void RequestPositionZero() { zero_.zeroRequested = true; }
    void SetPlotLengths(int lissajousPoints, int signalPoints, float positionSeconds);
    void RequestRescale();
    void RequestPositionRedraw() { position_.positionRedraw = true; }
    void SetSignalStrengthRange(int32_t minimum, int32_t maximum);
    void GetSignalStrengthRange(int32_t& minimum, int32_t& maximum) const;
    void AutoScaleSignalStrength();
    void SetPositionRanges(int32_t minimumPosition, int32_t maximumPosition, float minimumVelocity,
                           float maximumVelocity);
    void GetPositionRanges(int32_t& minimumPosition, int32_t& maximumPosition, float& minimumVelocity,
                           float& maximumVelocity) const;
    void AutoScalePosition();
    void SetWindowPositioned(bool positioned) { windowPositioned_ = positioned; }
    bool WindowPositioned() const { return windowPositioned_; }

    int LissajousPoints() const { return lissajousPoints_; }
    const SignalPlotValues& signalPlot() const { return signal_; }
    const PositionPlotValues& positionPlot() const { return position_; }

    // The rings. Read them inside a thread's hand-over calls or while IsAcquiring() is false; change
    // them (file loads) only while IsAcquiring() is false.
    SetupStatusRing& setupStatusRing() { return *setupStatus_; }
    EncoderSignalRing& encoderSignalRing() { return *encoderSignal_; }
    SignalStrengthRing& signalStrengthRing() { return *signalStrength_; }
    PositionVelocityRing& positionVelocityRing() { return *positionVelocity_; }
    RingState& ringState(DataSet d);
    const RingState& ringState(DataSet d) const;
    int ringSize(DataSet d) const;
    // Records the last live stream of `d` dropped because the electronics could not have sent them
    // (a flipped bit, a lost byte); 0 for the status data set, which polls with checksummed frames.
    int DroppedRecords(DataSet d);
    // The same for the live stream started last, of whichever data set; 0 before any.
    int DroppedRecords();
    // Records refused of records received by the last live stream of `d` (the status data set polls
    // with checksummed frames: none), and the same for the live stream started last.
    RecordCounts LineRecordCounts(DataSet d) const;
    RecordCounts LineRecordCounts() const;

    // ---- Data files (only while IsAcquiring() is false) ----------------------------------------------

    // Each writes every sample the ring holds, oldest first, replacing the file only when complete.
    // They throw files::DataFileError when the file cannot be written or a thread is running.
    void SaveSetupStatus(const QString& path, const QString& units, float unitsPerCount,
                         float interpolationScale);
    void SaveEncoderSignal(const QString& path);
    void SaveSignalStrength(const QString& path, const QString& units, float unitsPerCount,
                            float interpolationScale);
    void SavePositionVelocity(const QString& path, const QString& units, float unitsPerCount,
                              float interpolationScale);
    // Loads a data file into the ring of its kind: true when it was recognised and loaded. kind is the
    // DataSet value, or -1 when the file is not a data file; count the samples loaded. A file that
    // carries units hands them to the controller's ApplyFileUnits. `problem` (optional) receives why a
    // load failed, or the loader's warning lines about rows it left out (rows beyond the ring's size,
    // an incomplete last row).
    bool LoadDataFile(const QString& path, int& kind, int& count, QString* problem = nullptr);

private:
    bool identifyAt(int baud, int timeout, ze70::ElectronicsType& type);
    bool syncAndWrite(int32_t word);
    void showTime(float seconds);
    float timeBeforeBackCount(DataSet d, int& slot);
    float intervalAt(DataSet d, int slot);
    // What stepping back from `slot` takes off the time: its interval, none for the write index's slot.
    float intervalSteppedOver(DataSet d, int slot);
    void stepBackWindow(DataSet d);
    void startThread(WorkerThread* thread, bool highestPriority);
    void threadFinished(WorkerThread* thread);
    void finishWorker(WorkerThread* thread);
    void endWorkerBeforeDestruction();
    void refuseFilesWhileAcquiring() const;
    WorkerThread* createThread(DataSet d, bool replay);
    // What the electronics allow at the found line speed, interpolation and output frequency.
    plausible::StreamLimits streamLimits() const;

    int portNumber_;
    bool portOpen_ = false;
    int baudRate_ = 9600;
    ze70::ElectronicsType electronicsType_ = ze70::ElectronicsType::ZE70c;
    int interpolationCode_ = 0;
    int frequencyRegister_ = 0;
    uint16_t registerScratch_ = 0;
    std::optional<zecmds::diagnosis::UnsupportedElectronics> unsupported_;
    std::optional<int> spoiltRepliesAt_;

    WindowSide windowSide_;
    MillisecondClock* clock_;

    LinkFlags flags_;
    PositionZero zero_;
    bool startRefused_ = false;
    bool windowPositioned_ = false;
    int lissajousPoints_ = 0;
    SignalPlotValues signal_;
    PositionPlotValues position_;

    // The rings are allocated once with the link (about a megabyte together) and never resized.
    std::unique_ptr<SetupStatusRing> setupStatus_;
    std::unique_ptr<EncoderSignalRing> encoderSignal_;
    std::unique_ptr<SignalStrengthRing> signalStrength_;
    std::unique_ptr<PositionVelocityRing> positionVelocity_;

    MeasurementBook* book_ = nullptr;
    MeasurementSettings measurementSettings_;
    DataSet lastStream_ = DataSet::SetupStatus; // the data set whose live stream started last
    WorkerThread* worker_ = nullptr;            // the one thread alive, deleted after its end handling
    bool destroying_ = false;
};

} // namespace orvex::link
