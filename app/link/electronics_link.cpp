/*
 * Connects to the electronics over a serial port, changes their settings, and runs one worker
 * thread at a time that fills or replays the sample rings. FindElectronics() has to succeed first,
 * because the baud rate, type and register values it stores determine the stream limits and are
 * recorded with each live measurement. ControlAcquisition() and StartReadAll() then start workers
 * through startThread(), and threadFinished() clears up after them on the link's own thread. The
 * plot values are shared with the drawing side, which acts on their flags at a later sample. Files
 * are saved from and loaded into the same rings, and only while nothing is being acquired.
 */
#include "link/electronics_link.h"

#include "link/files/data_files.h"
#include "link/threads/lissajous_thread.h"
#include "link/threads/main_thread.h"
#include "link/threads/position_thread.h"
#include "link/threads/read_all_thread.h"
#include "link/threads/signal_strength_thread.h"
#include "ze70_registers.hpp"
#include "ze70_sync.hpp"
#include "zecmds.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <chrono>

namespace orvex::link {

namespace {

constexpr int kFastBaud = 38400;
constexpr int kFastTimeoutMs = 100;
constexpr int kSlowBaud = 9600;
constexpr int kSlowTimeoutMs = 200;
constexpr int kEndStreamingCount = 10;
constexpr int kEndStreamingWaitMs = 20;
constexpr int kResetWaitMs = 2000;
constexpr int kMinimumControllerVersion = 0x0200;
constexpr float kStepBackSeconds = 10.0f;

// A live start after a file load empties the ring first (a loaded file may have filled it).
void discardLoadedSamples(RingState& state) {
    // Samples from an earlier live run are kept, so a new run continues after them; only a loaded
    // file is dropped.
    if (state.loadedFromFile) {
        state.loadedFromFile = false;
        state.writeIndex = 0;
        state.ringFull = false;
        state.totalTime = 0.0f;
    }
}
// How long the destructor lets a thread finish before it waits without processing events.
constexpr int kDestructorGraceMs = 10000;
// Each wait is this short so that the destructor soon returns to processing events, which the
// thread may be waiting for.
constexpr int kDestructorPollMs = 5;

} // namespace

// Without a clock from the caller the link uses the shared steady one. The port is not opened
// here; FindElectronics() does that on its first call.
ElectronicsLink::ElectronicsLink(int portNumber, WindowSide windowSide, MillisecondClock* clock)
    : portNumber_(portNumber), windowSide_(windowSide),
      clock_(clock != nullptr ? clock : &MillisecondClock::steady()),
      setupStatus_(std::make_unique<SetupStatusRing>()),
      encoderSignal_(std::make_unique<EncoderSignalRing>()),
      signalStrength_(std::make_unique<SignalStrengthRing>()),
      positionVelocity_(std::make_unique<PositionVelocityRing>()) {}

// The worker has to end before the port closes and the rings are freed, because it uses both.
ElectronicsLink::~ElectronicsLink() {
    endWorkerBeforeDestruction();
    // The port belongs to this link: a later link for the same COM number opens it afresh.
    if (portOpen_) {
        ClosePortLink();
    }
}

// Asks the worker to stop, then alternates between processing events and short waits until worker_
// is cleared. That happens when the queued finished signal reaches threadFinished(), which passes
// the thread to finishWorker() while destroying_ is set.
void ElectronicsLink::endWorkerBeforeDestruction() {
    if (worker_ == nullptr) {
        return;
    }
    // The owner normally waits for the thread before deleting the link; if it did not, the thread's
    // hand-over calls still need this thread's event loop. Its end handling then reports nothing.
    destroying_ = true;
    RequestStop();
    // Real time, whatever clock the link measures with.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDestructorGraceMs);
    while (worker_ != nullptr && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        // Checked again because the events just processed may have run finishWorker(), which
        // deletes the thread and clears the pointer.
        if (worker_ != nullptr) {
            worker_->wait(QDeadlineTimer(kDestructorPollMs));
        }
    }
    if (worker_ != nullptr) {
        // A thread that does not end cannot be left running on freed rings.
        finishWorker(worker_);
    }
}

// ---- Connection ---------------------------------------------------------------------------------------

bool ElectronicsLink::SyncLink() {
    return ze70::synchronise(portNumber_, ze70::kCommandSync);
}

// Tries one baud rate and tells three kinds of failure apart: unsupported_ is set when a device
// answered but is not one this link handles, spoiltRepliesAt_ when it answered the sync but a
// later exchange failed, and neither when nothing answered. `type` is written only on success.
bool ElectronicsLink::identifyAt(int baud, int timeout, ze70::ElectronicsType& type) {
    if (ConfigPort(portNumber_, timeout, baud) < 0) {
        return false;
    }
    // Electronics that are still streaming would mix their records into the replies read below.
    EndStreaming();
    if (!SyncLink()) {
        return false;
    }
    // Answered: from here on a failed exchange means the replies are spoilt on the way.
    const auto spoilt = [&] {
        // Only the first rate is kept: after a spoilt exchange at 38400, another at 9600 does not
        // replace it.
        if (!spoiltRepliesAt_) {
            spoiltRepliesAt_ = baud;
        }
        return false;
    };
    const int32_t controller = ReadMSPVersion(portNumber_);
    if (controller < 0) {
        return spoilt();
    }
    // Only the high byte is compared: 0x01FF counts as 0x0100 and is refused, while 0x0203 counts
    // as 0x0200 and passes.
    if ((controller & 0xFF00) < kMinimumControllerVersion) {
        unsupported_ = zecmds::diagnosis::UnsupportedElectronics{static_cast<uint16_t>(controller), {}};
        return false;
    }
    if (!SyncLink() ||
        ReadRegisterZE70(portNumber_, ze70::registerWord(ze70::reg::Version), &registerScratch_) < 0) {
        return spoilt();
    }
    if (!ze70::isZE70Family(registerScratch_)) {
        // Here the version register is known as well, so both values go into the diagnosis; the
        // refusal above has only the controller version.
        unsupported_ =
            zecmds::diagnosis::UnsupportedElectronics{static_cast<uint16_t>(controller), registerScratch_};
        return false;
    }
    type = ze70::typeOfVersion(registerScratch_);
    return true;
}

// Tries the fast rate and then the slow one. The port stays open after a failure, so another call
// goes straight to identifying. The text and type are already filled in when the last register
// read fails, so callers have to go by the return value.
bool ElectronicsLink::FindElectronics(QString& foundText, ze70::ElectronicsType& type) {
    // Both findings belong to a single search; left over from an earlier one, they would explain
    // the wrong failure.
    unsupported_.reset();
    spoiltRepliesAt_.reset();
    if (!portOpen_) {
        if (OpenPort(portNumber_) < 0) {
            return false;
        }
        portOpen_ = true;
    }
    auto foundType = ze70::ElectronicsType::ZE70c;
    int baud = kFastBaud;
    if (!identifyAt(kFastBaud, kFastTimeoutMs, foundType)) {
        baud = kSlowBaud;
        if (!identifyAt(kSlowBaud, kSlowTimeoutMs, foundType)) {
            return false;
        }
    }
    electronicsType_ = foundType;
    foundText = QString::fromLatin1(ze70::typeName(foundType).data()) +
                QStringLiteral(" electronics found on COM") + QString::number(portNumber_);
    type = foundType;
    if (!ReadInterpolationAndFrequency()) {
        spoiltRepliesAt_ = baud;
        return false;
    }
    if (LinkController* controller = windowSide_.controller) {
        controller->ShowInterpolationAndFrequency(interpolationCode_, frequencyRegister_);
    }
    // Stored only once the whole search has succeeded, since streamLimits() and the recorded line
    // facts rely on it.
    baudRate_ = baud;
    beginMeasurementSession(book_, SessionChange::Reconnected);
    return true;
}

// Each value is stored as soon as it is read, so a failure on the second register leaves a new
// interpolation code beside the previous frequency. The window is told only when both were read.
bool ElectronicsLink::ReadInterpolationAndFrequency() {
    ClearRxBuffer(portNumber_);
    if (!SyncLink() ||
        ReadRegisterZE70(portNumber_, ze70::registerWord(ze70::reg::InterpDepth), &registerScratch_) < 0) {
        return false;
    }
    interpolationCode_ = ze70::interpolationCodeOf(registerScratch_);
    if (!SyncLink() ||
        ReadRegisterZE70(portNumber_, ze70::registerWord(ze70::reg::StateFreq), &registerScratch_) < 0) {
        return false;
    }
    frequencyRegister_ = registerScratch_;
    if (LinkController* controller = windowSide_.controller) {
        controller->ShowInterpolationAndFrequency(interpolationCode_, frequencyRegister_);
    }
    return true;
}

// Stops at the first failed read and returns false. The outputs before that point are already
// overwritten, and the failing one may hold a negative error value, so none of them should be used
// unless the result is true.
bool ElectronicsLink::ReadInformation(int& controllerVersion, int& versionRegister, int& powerOnTime,
                                      int& powerOnCycles) {
    ClearRxBuffer(portNumber_);
    if (!SyncLink()) {
        return false;
    }
    controllerVersion = ReadMSPVersion(portNumber_);
    if (controllerVersion < 0) {
        return false;
    }
    SyncLink();
    const int32_t read =
        ReadRegisterZE70(portNumber_, ze70::registerWord(ze70::reg::Version), &registerScratch_);
    versionRegister = registerScratch_;
    if (read < 0) {
        return false;
    }
    SyncLink();
    powerOnTime = ReadPowerOnTime(portNumber_);
    if (powerOnTime < 0) {
        return false;
    }
    SyncLink();
    powerOnCycles = ReadPowerOnCycles(portNumber_);
    return powerOnCycles >= 0;
}

// Clearing the buffer first keeps old bytes from being taken for the sync reply. When the sync
// fails, nothing is written.
bool ElectronicsLink::syncAndWrite(int32_t word) {
    ClearRxBuffer(portNumber_);
    return SyncLink() && WriteRegisterZE70(portNumber_, word) >= 0;
}

// The new session begins before the write, so it is counted even if the write fails.
// interpolationCode_ keeps its old value here; ReadInterpolationAndFrequency() has to follow
// before new threads are given matching stream limits.
bool ElectronicsLink::WriteInterpolationCode(int code) {
    beginMeasurementSession(book_, SessionChange::SettingsChanged);
    return syncAndWrite(
        ze70::registerWord(ze70::reg::InterpDepth | ze70::kWriteBit, ze70::interpolationRegisterData(code)));
}

bool ElectronicsLink::WriteFrequencyCode(int code) {
    beginMeasurementSession(book_, SessionChange::SettingsChanged);
    // Only the low four bits of the code reach the register: 0x13 is written as 0x03.
    return syncAndWrite(
        ze70::registerWord(ze70::reg::StateFreq | ze70::kWriteBit, static_cast<uint16_t>(code & 0x0F)));
}

bool ElectronicsLink::StartIndexCentring() {
    return syncAndWrite(
        ze70::registerWord(ze70::reg::GenReg0 | ze70::kWriteBit, ze70::command::StartIndexCentring));
}

bool ElectronicsLink::WriteRegisterWord(int32_t word) {
    // An engineering write may change anything the electronics are set to (the correction too).
    beginMeasurementSession(book_, SessionChange::SettingsChanged);
    // Register words are 24 bits wide here, so the top byte is dropped: 0x12345678 is sent as
    // 0x345678.
    return syncAndWrite(word & 0x00FFFFFF);
}

// The counter is zeroed by two commands in a fixed order, each after a sync of its own. If the
// first fails, the second is not sent.
bool ElectronicsLink::ZeroPositionCounter() {
    beginMeasurementSession(book_, SessionChange::Reset);
    constexpr uint8_t genReg0Write = ze70::reg::GenReg0 | ze70::kWriteBit;
    if (!SyncLink() ||
        WriteRegisterZE70(portNumber_, ze70::registerWord(genReg0Write, ze70::command::ZeroCounterFirst)) <
            0) {
        return false;
    }
    return SyncLink() &&
           WriteRegisterZE70(portNumber_,
                             ze70::registerWord(genReg0Write, ze70::command::ZeroCounterSecond)) >= 0;
}

// The calling thread is held for two seconds while the electronics restart. If the sync fails, no
// reset is sent and there is no wait, although the session has already begun.
void ElectronicsLink::SoftwareReset() {
    beginMeasurementSession(book_, SessionChange::Reset);
    if (SyncLink()) {
        SoftwareSystemReset(portNumber_);
        BusyWait(kResetWaitMs);
    }
}

void ElectronicsLink::ReadPositionReference() {
    beginMeasurementSession(book_, SessionChange::Reset); // positions are counted from a new zero
    position_.positionRedraw = true;
    // Raised before the port is tried, so that a failed sync or read leaves the request standing;
    // it is withdrawn only once an offset has been stored.
    zero_.zeroRequested = true;
    if (!SyncLink()) {
        return; // the status thread takes its first position as the reference
    }
    int32_t position = 0;
    if (ReadShiftedPositionZE70(portNumber_, &position) >= 0) {
        zero_.zeroOffset = position;
        zero_.zeroRequested = false;
    }
}

// The pause lets records already on the way arrive, so that the clearing after it removes them
// too. The result is true whatever the electronics did, so it does not prove that streaming has
// ended.
bool ElectronicsLink::EndStreaming() {
    EndAsync(portNumber_, kEndStreamingCount);
    BusyWait(kEndStreamingWaitMs);
    ClearRxBuffer(portNumber_);
    return true;
}

void ElectronicsLink::ClosePortLink() {
    ClosePort(portNumber_);
    // Makes the next FindElectronics() open the port again.
    portOpen_ = false;
}

// Waits on the link's clock, so a clock passed to the constructor decides how long this really
// takes.
void ElectronicsLink::BusyWait(int milliseconds) {
    clock_->sleepMs(milliseconds);
}

// ---- Rings and acquisition control ----------------------------------------------------------------------

RingState& ElectronicsLink::ringState(DataSet d) {
    switch (d) {
    case DataSet::SetupStatus:
        return setupStatus_->state;
    case DataSet::EncoderSignal:
        return encoderSignal_->state;
    case DataSet::SignalStrength:
        return signalStrength_->state;
    case DataSet::PositionVelocity:
        break;
    }
    return positionVelocity_->state;
}

const RingState& ElectronicsLink::ringState(DataSet d) const {
    // The other overload only selects a ring and changes nothing, so casting const away here does
    // no harm.
    return const_cast<ElectronicsLink*>(this)->ringState(d);
}

int ElectronicsLink::ringSize(DataSet d) const {
    // The three stream rings are taken to have the same length. If one of them is given another
    // size, it needs its own case here, or stepping back would wrap at the wrong slot.
    return d == DataSet::SetupStatus ? SetupStatusRing::N : EncoderSignalRing::N;
}

float ElectronicsLink::intervalAt(DataSet d, int slot) {
    const auto s = static_cast<std::size_t>(slot);
    switch (d) {
    case DataSet::SetupStatus:
        return setupStatus_->interval[s];
    case DataSet::EncoderSignal:
        return encoderSignal_->interval[s];
    case DataSet::SignalStrength:
        return signalStrength_->interval[s];
    case DataSet::PositionVelocity:
        break;
    }
    return positionVelocity_->interval[s];
}

// Resets the bookkeeping only. The old samples stay in their slots, but with writeIndex at 0 and
// ringFull false they no longer count as data.
void ElectronicsLink::ClearDataSet(DataSet d) {
    RingState& state = ringState(d);
    state.loadedFromFile = false;
    state.writeIndex = 0;
    state.totalTime = 0.0f;
    state.backCount = 0;
    state.ringFull = false;
}

void ElectronicsLink::showTime(float seconds) {
    if (LinkController* controller = windowSide_.controller) {
        controller->ShowElapsedTime(seconds);
    }
}

float ElectronicsLink::intervalSteppedOver(DataSet d, int slot) {
    // The slot the next sample goes to holds no sample of this run, only an old interval.
    return slot == ringState(d).writeIndex ? 0.0f : intervalAt(d, slot);
}

// Walks back from the write position by backCount slots and takes each interval off the total
// time. With totalTime 50, writeIndex 100, backCount 3 and intervals of 0.5 s, slot 100 takes off
// nothing and slots 99 and 98 take off 0.5 each, which gives 49.0 and leaves `slot` at 97.
float ElectronicsLink::timeBeforeBackCount(DataSet d, int& slot) {
    const RingState& state = ringState(d);
    const int slotCount = ringSize(d);
    float t = state.totalTime;
    // The slot is used as an array index below, so a write index just past the end is brought back
    // to the last slot.
    slot = std::clamp(state.writeIndex, 0, slotCount - 1);
    for (int i = 0; i < state.backCount; ++i) {
        t -= intervalSteppedOver(d, slot);
        slot = stepBack(slot, slotCount);
    }
    return t;
}

// Moves the replay start back by about ten seconds, or as far as the samples reach. If
// windowPositioned_ is already set, the position stays and only its time is worked out and shown
// again.
void ElectronicsLink::stepBackWindow(DataSet d) {
    RingState& state = ringState(d);
    const int slotCount = ringSize(d);
    int j = 0;
    float t = timeBeforeBackCount(d, j);
    if (!windowPositioned_) {
        const float start = t;
        // A full ring can be walked back over all slots but one; otherwise only the slots before
        // writeIndex hold samples.
        state.backLimit = state.ringFull ? slotCount - 1 : state.writeIndex;
        if (state.backCount >= state.backLimit) {
            return; // nothing further to step back over
        }
        for (int i = 0; i < state.backLimit; ++i) {
            t -= intervalSteppedOver(d, j);
            ++state.backCount;
            j = stepBack(j, slotCount);
            state.replayIndex = j;
            // With intervals of 0.5 s and backCount starting at 0, the first step takes off
            // nothing because it leaves the write slot, and the next twenty add up to 10 s, so the
            // loop ends with backCount at 21.
            if (start - t >= kStepBackSeconds || state.backCount == state.backLimit) {
                break;
            }
        }
    }
    windowPositioned_ = true;
    state.replayTime = t;
    showTime(t);
}

// Carries out a change of view for one data set. A start while another worker runs is refused and
// noted in startRefused_; a start for a data set whose own thread is active is ignored without
// that note.
void ElectronicsLink::ControlAcquisition(DataSet d, ViewState v) {
    RingState& state = ringState(d);
    switch (v) {
    case ViewState::Stopped: {
        // This only asks the worker to stop. It ends later and is cleared up in threadFinished(),
        // so threadRunning may still be set when this returns.
        RequestStop();
        int slot = 0;
        showTime(timeBeforeBackCount(d, slot));
        return;
    }
    case ViewState::StepBack:
        stepBackWindow(d);
        return;
    case ViewState::Live:
        if (state.threadActive) {
            return;
        }
        // Setup status keeps its loaded samples when the start is refused, whereas the streams
        // below drop theirs before the check.
        if (d == DataSet::SetupStatus) {
            if (flags_.threadRunning) {
                startRefused_ = true;
                return;
            }
            startRefused_ = false;
            state.backCount = 0;
            discardLoadedSamples(state);
        } else {
            discardLoadedSamples(state);
            if (flags_.threadRunning) {
                startRefused_ = true;
                return;
            }
            startRefused_ = false;
            // A live run is shown from its newest sample, so any earlier stepping back is
            // forgotten.
            state.backCount = 0;
        }
        startThread(createThread(d, false), true);
        return;
    case ViewState::Buffered:
        if (state.threadActive) {
            return;
        }
        if (flags_.threadRunning) {
            startRefused_ = true;
            return;
        }
        // With writeIndex at 40, a replayIndex of 39 means there is nothing left to replay, so
        // only the time is shown and no thread is started.
        if (state.replayIndex == state.writeIndex - 1) {
            showTime(state.totalTime); // the replay would start at the newest sample
            return;
        }
        startThread(createThread(d, true), true);
        return;
    }
}

// Builds the worker for a data set without starting it. The stream limits and plot length are
// worked out here, so settings changed later reach only the next thread.
WorkerThread* ElectronicsLink::createThread(DataSet d, bool replay) {
    const WorkerContext context{portNumber_, flags_, windowSide_, *clock_, *this};
    const ThreadMode mode = replay ? ThreadMode::Replay : ThreadMode::Live;
    // Remembers which stream last ran live, so that the record counts without an argument refer to
    // it; replays and setup status leave it alone.
    if (!replay && d != DataSet::SetupStatus) {
        lastStream_ = d;
    }
    WorkerThread* thread = nullptr;
    switch (d) {
    case DataSet::SetupStatus:
        thread = new MainThread(context, mode, *setupStatus_, zero_);
        break;
    case DataSet::EncoderSignal:
        thread = new LissajousThread(context, mode, *encoderSignal_, lissajousPoints_, streamLimits());
        break;
    case DataSet::SignalStrength:
        thread = new SignalStrengthThread(context, mode, *signalStrength_, signal_, zero_, streamLimits());
        break;
    case DataSet::PositionVelocity:
        thread = new PositionThread(context, mode, *positionVelocity_, position_, zero_, streamLimits());
        break;
    }
    // A replay shows samples that already belong to a measurement, so only live threads get a new
    // one to record into.
    if (!replay) {
        const LineFacts line{portNumber_, electronicsType_, interpolationCode_, frequencyRegister_,
                             baudRate_};
        thread->recordInto(beginLiveMeasurement(book_, d, line, measurementSettings_));
    }
    return thread;
}

// The limits depend on the baud rate as well as the device settings, so they are only as current
// as the last successful search and register read.
plausible::StreamLimits ElectronicsLink::streamLimits() const {
    return plausible::streamLimits(baudRate_, electronicsType_, frequencyRegister_, interpolationCode_);
}

int ElectronicsLink::DroppedRecords(DataSet d) {
    // An atomic read, so the window can ask while the worker is still counting.
    return ringState(d).droppedRecords.load();
}

int ElectronicsLink::DroppedRecords() {
    // createThread() does not assign setup status to lastStream_, so finding it here means that no
    // stream has run live yet.
    return lastStream_ == DataSet::SetupStatus ? 0 : DroppedRecords(lastStream_);
}

RecordCounts ElectronicsLink::LineRecordCounts(DataSet d) const {
    if (d == DataSet::SetupStatus) {
        return {};
    }
    const RingState& state = ringState(d);
    // The two counts are loaded one after the other, so during a run they can be a few records
    // apart.
    return {state.droppedRecords.load(), state.receivedRecords.load()};
}

RecordCounts ElectronicsLink::LineRecordCounts() const {
    return LineRecordCounts(lastStream_);
}

// Shares the single worker slot with the acquisition threads, but runs at normal priority and
// starts no measurement in the book.
void ElectronicsLink::StartReadAll() {
    if (flags_.threadRunning) {
        startRefused_ = true;
        return;
    }
    const WorkerContext context{portNumber_, flags_, windowSide_, *clock_, *this};
    startThread(new ReadAllThread(context), false);
}

// Takes charge of the thread: worker_ and the flags are set before start(), so that a second start
// is refused and a stop has something to act on from the first moment.
void ElectronicsLink::startThread(WorkerThread* thread, bool highestPriority) {
    worker_ = thread;
    // Cleared here rather than by the thread itself, so that a stop requested between this start and
    // the thread's first instruction is not lost.
    flags_.stopRequested = false;
    flags_.threadRunning = true;
    // Connected before start(), so that even a very short run is noticed. The queued connection
    // runs threadFinished() in the link's own event loop instead of on the ending thread.
    connect(
        thread, &QThread::finished, this, [this, thread] { threadFinished(thread); }, Qt::QueuedConnection);
    thread->start(highestPriority ? QThread::HighestPriority : QThread::NormalPriority);
}

void ElectronicsLink::threadFinished(WorkerThread* thread) {
    if (destroying_) {
        finishWorker(thread);
        return;
    }
    // This call comes through the event queue, so worker_ is cleared only if it still refers to
    // the thread that ended.
    if (worker_ == thread) {
        worker_ = nullptr;
    }
    // Deletion waits for the event loop, so the thread object is still there for the report on the
    // next line.
    thread->deleteLater();
    thread->ThreadDone(); // last: the controller may delete this link from its report
}

void ElectronicsLink::finishWorker(WorkerThread* thread) {
    // Only the bookkeeping while the link goes away: the window side may be going away too.
    if (worker_ == thread) {
        worker_ = nullptr;
    }
    // Cut before the wait, because the thread emits finished as it ends and would otherwise queue
    // a call for an object deleted below.
    thread->disconnect(this);
    thread->wait();
    // Has to come before ThreadDone(), which would otherwise report to a window side that may
    // already be gone.
    thread->suppressReport();
    thread->ThreadDone();
    delete thread;
}

// A running display keeps its length for the trace and signal sweeps: StrengthDrawer reads
// signalPoints when it is built, and the Lissajous thread gets its count when it is created.
void ElectronicsLink::SetPlotLengths(int lissajousPoints, int signalPoints, float positionSeconds) {
    lissajousPoints_ = lissajousPoints;
    signal_.signalPoints = signalPoints;
    position_.positionSeconds = positionSeconds;
}

// Raises flags only. The signal strength graph, for one, changes when its next sample is drawn, so
// nothing happens there while no samples arrive.
void ElectronicsLink::RequestRescale() {
    signal_.signalRescale = true;
    position_.positionRescale = true;
    position_.velocityRestart = true;
}

// The limits are taken as given, with no check of their order. A live display uses them from its
// next sample; a replay copied its range when its drawer was built and keeps that copy.
void ElectronicsLink::SetSignalStrengthRange(int32_t minimum, int32_t maximum) {
    signal_.signalMinPosition = minimum;
    signal_.signalMaxPosition = maximum;
    signal_.signalManualRange = true;
    signal_.signalRescale = true;
}

// While autoscaling is on, live drawing writes the widened range into these same values, so this
// returns what the live axis shows. A replay's own range does not appear here.
void ElectronicsLink::GetSignalStrengthRange(int32_t& minimum, int32_t& maximum) const {
    minimum = signal_.signalMinPosition;
    maximum = signal_.signalMaxPosition;
}

// The stored limits stay until the next live sample, which starts a new sweep and resets the range
// around its position.
void ElectronicsLink::AutoScaleSignalStrength() {
    signal_.signalManualRange = false;
    signal_.signalRescale = true;
}

// Position and velocity share one manual flag, so fixing one range fixes the other as well;
// callers have to supply all four limits.
void ElectronicsLink::SetPositionRanges(int32_t minimumPosition, int32_t maximumPosition,
                                        float minimumVelocity, float maximumVelocity) {
    position_.positionMinPosition = minimumPosition;
    position_.positionMaxPosition = maximumPosition;
    position_.velocityMin = minimumVelocity;
    position_.velocityMax = maximumVelocity;
    position_.positionManualRange = true;
    position_.positionRescale = true;
    position_.velocityRestart = true;
    position_.positionRedraw = true;
}

void ElectronicsLink::GetPositionRanges(int32_t& minimumPosition, int32_t& maximumPosition,
                                        float& minimumVelocity, float& maximumVelocity) const {
    minimumPosition = position_.positionMinPosition;
    maximumPosition = position_.positionMaxPosition;
    minimumVelocity = position_.velocityMin;
    maximumVelocity = position_.velocityMax;
}

// Releases both ranges together and asks for a new sweep. The limits are not touched here, so
// until the display sets new ones GetPositionRanges() returns the old values.
void ElectronicsLink::AutoScalePosition() {
    position_.positionManualRange = false;
    position_.positionRescale = true;
    position_.velocityRestart = true;
}

// ---- Data files ---------------------------------------------------------------------------------------

namespace {

std::filesystem::path filePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

files::FileUnits fileUnits(const QString& units, float unitsPerCount, float interpolationScale) {
    return {units.toStdString(), unitsPerCount, interpolationScale};
}

} // namespace

// The worker writes to the rings during acquisition, so a save could mix old and new samples. The
// refusal is thrown as a DataFileError, which callers of the Save methods have to catch;
// LoadDataFile() returns false instead.
void ElectronicsLink::refuseFilesWhileAcquiring() const {
    if (IsAcquiring()) {
        throw files::DataFileError("the data cannot be saved while it is being acquired");
    }
}

void ElectronicsLink::SaveSetupStatus(const QString& path, const QString& units, float unitsPerCount,
                                      float interpolationScale) {
    refuseFilesWhileAcquiring();
    files::saveSetupStatus(filePath(path), *setupStatus_,
                           fileUnits(units, unitsPerCount, interpolationScale));
}

void ElectronicsLink::SaveEncoderSignal(const QString& path) {
    refuseFilesWhileAcquiring();
    files::saveEncoderSignal(filePath(path), *encoderSignal_);
}

void ElectronicsLink::SaveSignalStrength(const QString& path, const QString& units, float unitsPerCount,
                                         float interpolationScale) {
    refuseFilesWhileAcquiring();
    files::saveSignalStrength(filePath(path), *signalStrength_,
                              fileUnits(units, unitsPerCount, interpolationScale));
}

void ElectronicsLink::SavePositionVelocity(const QString& path, const QString& units, float unitsPerCount,
                                           float interpolationScale) {
    refuseFilesWhileAcquiring();
    files::savePositionVelocity(filePath(path), *positionVelocity_,
                                fileUnits(units, unitsPerCount, interpolationScale));
}

// Returns false with kind -1 and count 0 when data is being acquired; otherwise both come from the
// file reader, even if the load failed. `problem` may be null.
bool ElectronicsLink::LoadDataFile(const QString& path, int& kind, int& count, QString* problem) {
    kind = -1;
    count = 0;
    if (IsAcquiring()) {
        if (problem != nullptr) {
            *problem = QStringLiteral("A data file cannot be loaded while data is being acquired.");
        }
        return false;
    }
    const files::LoadResult result = files::loadDataFile(
        filePath(path), {*setupStatus_, *encoderSignal_, *signalStrength_, *positionVelocity_});
    kind = result.kind;
    count = result.count;
    // On success this carries the reader's warning, so text in `problem` does not by itself mean
    // that the load failed.
    if (problem != nullptr) {
        *problem = QString::fromStdString(result.ok ? result.warning : result.error);
    }
    if (!result.ok) {
        return false;
    }
    // Stays at its defaults when the file names no units, so the measurement is not given units
    // the file did not state.
    MeasurementSettings fileUnits;
    if (result.hasUnits) {
        fileUnits = {QString::fromStdString(result.units), static_cast<double>(result.unitsPerCount), {}};
    }
    // Reached only after a successful load, because the measurement book has to describe what the
    // rings now hold.
    adoptLoadedMeasurement(book_, static_cast<DataSet>(result.kind),
                           {*setupStatus_, *encoderSignal_, *signalStrength_, *positionVelocity_},
                           result.count, QFileInfo(path).fileName(), fileUnits);
    if (result.hasUnits) {
        if (LinkController* controller = windowSide_.controller) {
            // Lets the window switch to the file's units, so that the loaded counts are shown in
            // the scale they were saved with.
            controller->ApplyFileUnits(QString::fromStdString(result.units), result.unitsPerCount,
                                       result.interpolationScale);
        }
    }
    return true;
}

} // namespace orvex::link
