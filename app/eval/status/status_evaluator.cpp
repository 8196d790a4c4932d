#include "eval/status/status_evaluator.h"

#include "core/number_format.h"
#include "eval/status/alarm_line.h"
#include "eval/status/signal_gauge.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace orvex::status {

namespace {
// Positions are shown with up to 20 significant digits; the decimals come from the units.
constexpr int kPositionPrecision = 20;
constexpr int kMaxDecimals = 18;

// Single precision; a value beyond its range becomes an infinity instead of an undefined conversion.
float toSingle(double value) {
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(value);
}

} // namespace

StatusEvaluator::StatusEvaluator(Clock clock, QLocale locale)
    : clock_(std::move(clock)), locale_(std::move(locale)) {
    if (!clock_) {
        clock_ = [] { return QDateTime::currentDateTime(); };
    }
}

void StatusEvaluator::resetIndexAndAlarms() {
    index_.reset();
    conditions_.reset();
}

StatusUpdate StatusEvaluator::EvaluateStatus(std::int32_t position, float level, std::uint16_t status,
                                             float elapsed, bool replay, bool valid) {
    StatusUpdate update;
    update.positionText = positionText(position);
    update.timeText = QString::fromStdString(core::numfmt::fixed(static_cast<double>(elapsed), 6, 1));
    lightAlarmLamps(status);
    const IndexTracker::Change index = index_.update(status, elapsed);
    update.indexText = index.text;
    update.indexLamp = index.lamp;
    std::optional<bool> overSignal;
    if (valid) {
        update.gauge = evaluateLevel(level);
        overSignal = update.gauge->band == GaugeBand::None; // every band hidden: over full scale
    }
    update.lamps = lamps_;
    // A replay shows past conditions again; the history is about the electronics as they are now.
    if (!replay) {
        if (const std::optional<AlarmKind> kind = conditions_.next(status, overSignal)) {
            update.alarmLine = alarmHistoryLine(*kind, update.positionText, inputs_.units, clock_(), locale_);
        }
    }
    return update;
}

QString StatusEvaluator::positionText(std::int32_t position) const {
    // Output counts: the reported position scaled to the interpolation in use, in single precision,
    // rounded down. Kept as a double so a scale from a damaged data file cannot overflow an int.
    const float t = toSingle(static_cast<double>(position) * static_cast<double>(inputs_.interpolationScale));
    const double counts = std::floor(static_cast<double>(t));
    double value = counts * static_cast<double>(inputs_.unitsPerCount);
    if (value == 0.0) {
        value = 0.0; // no "-0" for a negative count with a zero scale
    }
    const int decimals = std::clamp(inputs_.digits, 0, kMaxDecimals);
    return QString::fromStdString(core::numfmt::number(value, kPositionPrecision, decimals));
}

void StatusEvaluator::lightAlarmLamps(std::uint16_t status) {
    if ((status & ze70::status::RedAlarm) != 0) {
        lamps_.red = true;
    } else if ((status & ze70::status::YellowAlarm) != 0) {
        lamps_.yellow = true;
    }
}

GaugeReading StatusEvaluator::evaluateLevel(float level) {
    const float l = gaugeLevel(level);
    GaugeReading reading;
    if (l > kGaugeFullScale) {
        lamps_.overSignal = true;
        reading.band = GaugeBand::None;
    } else {
        reading.band = gaugeBand(l);
    }
    reading.pointerTop = pointerTop(l, inputs_.gaugeHeight, inputs_.gaugeOffset);
    return reading;
}

} // namespace orvex::status
