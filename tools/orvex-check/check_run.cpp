#include "check_run.h"

#include "check_verdict.h"
#include "eval/alignment/ring_records.h"
#include "link/electronics_link.h"
#include "link/link_controller.h"
#include "link/measurement/measurement_book.h"
#include "link/view_state.h"
#include "port_finding.hpp"
#include "settable_codes.h"
#include "ze70_registers.hpp"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <memory>

using namespace orvex::link;

namespace orvex::check {

namespace {

using namespace std::chrono_literals;

// Plot lengths the threads keep their window bookkeeping for; nothing is drawn. The whole sweep
// length keeps the strength thread from starting new sweeps, which cost nothing here either.
constexpr int kEncoderPlotPoints = 500;
constexpr int kStrengthSweepPoints = 10000;
constexpr float kPositionSeconds = 10.0f;
// A thread asked to stop ends its stream within a few read time-outs; longer means it is stuck.
constexpr auto kStopGrace = 10s;
constexpr auto kPollInterval = 10ms;

// The controller the link reports to: nothing to show, only whether the electronics went silent.
class CheckController final : public LinkController {
public:
    void ReplayFinished() override {}
    void HandleCommunicationError() override { lost_ = true; }
    void forgetLoss() { lost_ = false; }
    void ShowInterpolationAndFrequency(int, int) override {}
    void ShowElapsedTime(float) override {}
    void ApplyFileUnits(const QString&, float, float) override {}
    bool lost() const { return lost_; }

private:
    bool lost_ = false;
};

std::string com(int port) {
    return "COM" + std::to_string(port);
}

std::string secondsText(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Every step with the electronics is tried once more before the communication counts as lost: one
// answer garbled or late on a busy line (a sync answered after its time-out is taken for the next
// one's, and the reply after it reads one byte off) must not fail a station, while electronics that
// are gone fail the second try as fast as the first.
template <typename Step>
bool twice(Step step) {
    return step() || step();
}

// One live acquisition of `d` for `seconds` through the link's own thread; false when the
// electronics stopped answering (or the thread would not end).
bool captureLive(ElectronicsLink& link, CheckController& controller, DataSet d, double seconds) {
    controller.forgetLoss();
    link.ClearDataSet(d);
    link.ControlAcquisition(d, ViewState::Live);
    if (!link.IsAcquiring()) {
        return false;
    }
    const auto captureTime = std::chrono::milliseconds(std::llround(seconds * 1000.0));
    QEventLoop loop;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, &loop, [&link] { link.RequestStop(); });
    stop.start(captureTime);
    // The thread's end handling runs on this event loop and clears IsAcquiring() last, after a
    // communication error has been reported.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!link.IsAcquiring()) {
            loop.quit();
        }
    });
    poll.start(kPollInterval);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    giveUp.start(captureTime + kStopGrace);
    loop.exec();
    return !link.IsAcquiring() && !controller.lost();
}

CheckResult stopped(CheckResult result, Outcome outcome, const std::string& reason) {
    result.outcome = outcome;
    result.reason = reason;
    return result;
}

// Writes the interpolation and the frequency code asked for and reads both back; the reason of a
// failure, if any.
std::optional<std::string> applySettings(ElectronicsLink& link, const Options& options) {
    const std::string port = com(options.port);
    if (options.interpolation) {
        if (!twice([&] {
                return link.WriteInterpolationCode(*options.interpolation - 1) &&
                       link.ReadInterpolationAndFrequency();
            })) {
            return port + ": the electronics stopped answering while the interpolation was set";
        }
        if (link.InterpolationCode() + 1 != *options.interpolation) {
            return port + ": the interpolation reads back as " +
                   std::to_string(link.InterpolationCode() + 1) + ", not the " +
                   std::to_string(*options.interpolation) + " written";
        }
    }
    if (options.frequencyCode) {
        if (!twice([&] {
                return link.WriteFrequencyCode(*options.frequencyCode) &&
                       link.ReadInterpolationAndFrequency();
            })) {
            return port + ": the electronics stopped answering while the output frequency was set";
        }
        const int readBack = ze70::frequencyCodeOf(static_cast<uint16_t>(link.FrequencyRegister()));
        if (readBack != *options.frequencyCode) {
            return port + ": the output frequency code reads back as " + std::to_string(readBack) +
                   ", not the " + std::to_string(*options.frequencyCode) + " written";
        }
    }
    return std::nullopt;
}

} // namespace

CheckResult runCheck(const Options& options, const alignment::Limits& limits, const ProgressSink& progress) {
    CheckResult result;
    result.port = options.port;
    result.capture.seconds = options.captureSeconds;
    result.operatorName = options.operatorName;
    result.axis = options.axis;
    result.limits = limits;
    const std::string port = com(options.port);

    CheckController controller;
    WindowSide side;
    side.controller = &controller;
    // Each capture is one measurement of the link's: every record from its start to its end, however
    // long, not only what the display ring holds.
    MeasurementBook book;
    ElectronicsLink link(options.port, side);
    link.SetMeasurementBook(&book);
    link.SetMeasurementSettings(QStringLiteral("counts"), 1.0, QString());
    link.SetPlotLengths(kEncoderPlotPoints, kStrengthSweepPoints, kPositionSeconds);

    QString foundText;
    auto type = ze70::ElectronicsType::ZE70c;
    if (!twice([&] { return link.FindElectronics(foundText, type); })) {
        const bool opened = link.PortOpen();
        link.ClosePortLink();
        return stopped(result, Outcome::NoElectronics,
                       zecmds::diagnosis::findingFor(options.port, opened, link.Unsupported()).text);
    }
    progress(foundText.toStdString() + " at " + std::to_string(link.BaudRate()) + " baud");
    Electronics electronics;
    electronics.baud = link.BaudRate();
    electronics.type = type;
    int controllerVersion = 0;
    int versionRegister = 0;
    if (!twice([&] {
            return link.ReadInformation(controllerVersion, versionRegister, electronics.powerOnHours,
                                        electronics.powerOnCycles);
        })) {
        return stopped(result, Outcome::CommunicationLost,
                       port + ": the electronics stopped answering while their information was read");
    }
    electronics.controllerVersion = static_cast<uint16_t>(controllerVersion);
    electronics.versionRegister = static_cast<uint16_t>(versionRegister);
    result.electronics = electronics;
    result.interpolation = link.InterpolationCode() + 1;
    result.frequencyCode = ze70::frequencyCodeOf(static_cast<uint16_t>(link.FrequencyRegister()));

    // Refused before anything is written: the electronics keep their settings.
    if (options.frequencyCode && !frequencyCodeSettable(type, *options.frequencyCode)) {
        const std::string name{ze70::typeName(type)};
        return stopped(result, Outcome::BadArgument,
                       port + ": " + name + " electronics take output frequency codes " +
                           settableFrequencyCodes(type) + ", not " + std::to_string(*options.frequencyCode));
    }
    if (const auto failure = applySettings(link, options)) {
        result.interpolation = link.InterpolationCode() + 1;
        result.frequencyCode = ze70::frequencyCodeOf(static_cast<uint16_t>(link.FrequencyRegister()));
        return stopped(result, Outcome::CommunicationLost, *failure);
    }
    result.interpolation = link.InterpolationCode() + 1;
    result.frequencyCode = ze70::frequencyCodeOf(static_cast<uint16_t>(link.FrequencyRegister()));

    const std::string duration = secondsText(options.captureSeconds) + " s";
    progress(port + ": capturing the encoder signal for " + duration);
    const bool encoderCaptured =
        twice([&] { return captureLive(link, controller, DataSet::EncoderSignal, options.captureSeconds); });
    const EncoderSignalRing& encoderRing = link.encoderSignalRing();
    result.capture.encoder =
        alignment::encoderRecordsBefore(encoderRing, encoderRing.state.writeIndex, EncoderSignalRing::N);
    result.capture.encoderDropped = link.DroppedRecords(DataSet::EncoderSignal);
    result.encoderMeasurement = book.current(DataSet::EncoderSignal);
    if (!encoderCaptured) {
        return stopped(
            result, Outcome::CommunicationLost,
            port + ": communication with the electronics was lost while capturing the encoder signal");
    }
    progress(port + ": capturing the signal strength for " + duration);
    const bool strengthCaptured =
        twice([&] { return captureLive(link, controller, DataSet::SignalStrength, options.captureSeconds); });
    const SignalStrengthRing& strengthRing = link.signalStrengthRing();
    result.capture.strength =
        alignment::strengthRecordsBefore(strengthRing, strengthRing.state.writeIndex, SignalStrengthRing::N);
    result.capture.strengthDropped = link.DroppedRecords(DataSet::SignalStrength);
    result.strengthMeasurement = book.current(DataSet::SignalStrength);
    if (!strengthCaptured) {
        return stopped(
            result, Outcome::CommunicationLost,
            port + ": communication with the electronics was lost while capturing the signal strength");
    }

    judgeCheck(result);
    return result;
}

} // namespace orvex::check
