// A window side that records every call the link and its threads make, and checks that each one
// arrives on the GUI (test) thread.
#pragma once

#include "link/window_side.h"

#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

namespace orvex::test {

// One object stands in for all six window interfaces. Each override first checks the calling
// thread, then stores its arguments or raises a counter; nothing is drawn. The records are public,
// so a test reads them directly, and nothing here empties them between calls.
class RecordingWindow final : public orvex::link::StatusDisplay,
                              public orvex::link::EncoderPlot,
                              public orvex::link::StrengthGraph,
                              public orvex::link::PositionGraph,
                              public orvex::link::LinkController,
                              public orvex::link::EngineeringView {
public:
    struct StatusCall {
        int32_t position;
        float level;
        uint16_t status;
        float elapsed;
        bool replay;
        bool valid;
    };
    struct EncoderSampleCall {
        bool erase;
        orvex::link::EncoderReading sample;
        float elapsed;
    };
    struct EncoderBatchCall {
        bool erase;
        orvex::link::EncoderBatch draw;
        orvex::link::EncoderBatch eraseSamples;
        float elapsed;
    };
    // Filled by position from a braced list, so the field order must match the push_back. Here
    // maximum comes before minimum, while Scales has them the other way round; both are int32_t,
    // so a swap would still compile.
    struct StrengthCall {
        int32_t position;
        uint32_t xAD;
        uint32_t yAD;
        float elapsed;
        int32_t maximum;
        int32_t minimum;
    };
    struct StrengthRedrawCall {
        std::vector<int32_t> positions; // points 1..n
        int32_t maximum;
        int32_t minimum;
    };
    struct SegmentCall {
        int32_t position;
        int32_t previousPosition;
        float previousVelocity;
        float velocity;
        float time;
        float windowStart;
        float windowLength;
        float previousTime;
        int32_t positionMaximum;
        int32_t positionMinimum;
        float velocityMaximum;
        float velocityMinimum;
        bool manual;
    };
    // Only the point count, the window start and the positions are kept from a redraw; the
    // velocities, times and limits passed with it are dropped.
    struct PositionRedrawCall {
        int k;
        float windowStart;
        std::vector<int32_t> positions; // points 1..k
        // With 3 here, segments[0] to segments[2] came before the redraw and segments[3], if there
        // is one, came after it.
        std::size_t afterSegments;      // segments drawn before this redraw
    };
    struct Scales {
        int32_t positionMinimum;
        int32_t positionMaximum;
        float velocityMinimum;
        float velocityMaximum;
    };

    // The constructing thread is taken as the GUI thread, so the window must be created on the
    // thread that is meant to receive the calls.
    RecordingWindow() : gui_(QThread::currentThread()) {}

    // All six entries point to this same object, so it must outlive whatever uses them and must
    // not be moved or copied in the meantime.
    orvex::link::WindowSide side() { return {this, this, this, this, this, this}; }

    void EvaluateStatus(int32_t position, float level, uint16_t status, float elapsed, bool replay,
                        bool valid) override {
        check();
        statuses.push_back({position, level, status, elapsed, replay, valid});
        // Runs after the push_back, so an onSample handler already finds this call as
        // statuses.back().
        sample();
    }

    void ClearEncoderPlot() override {
        check();
        ++encoderClears;
    }
    void PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude, uint16_t angle,
                           float elapsed) override {
        check();
        encoderSamples.push_back({erase, {xAD, yAD, magnitude, angle}, elapsed});
        sample();
    }
    void PlotEncoderBatch(bool erase, const orvex::link::EncoderBatch& draw,
                          const orvex::link::EncoderBatch& eraseSamples, float elapsed) override {
        check();
        encoderBatches.push_back({erase, draw, eraseSamples, elapsed});
        sample();
    }

    void ClearGraph() override {
        check();
        ++graphClears;
    }
    void ShowPositionScale(float minimum, float maximum) override {
        check();
        positionScales.emplace_back(minimum, maximum);
    }
    void PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed, int32_t maximum,
                            int32_t minimum, int32_t& height) override {
        check();
        strengthSamples.push_back({position, xAD, yAD, elapsed, maximum, minimum});
        // The first sample gets height 1, the second 2 and so on, never 0, which lets
        // RedrawStrengthTrace take a 0 as a height that was not handed back. ClearGraph leaves
        // strengthSamples alone, so the numbering runs on across a clear.
        height = static_cast<int32_t>(strengthSamples.size()); // lets a test follow the heights back
        sample();
    }
    void RedrawStrengthTrace(std::span<const int32_t> positions, int32_t maximum, int32_t minimum, int n,
                             std::span<const int32_t> heights) override {
        check();
        StrengthRedrawCall call{{}, maximum, minimum};
        // Points count from 1 and element 0 is skipped, so both spans need at least n + 1
        // elements. With n = 3, elements 1 to 3 are copied and point 1 lands in call.positions[0];
        // with n = 0 an empty redraw is still recorded. The copy is needed because a span only
        // views the caller's memory.
        for (int i = 1; i <= n; ++i) {
            call.positions.push_back(positions[static_cast<std::size_t>(i)]);
            if (heights[static_cast<std::size_t>(i)] == 0) {
                heightsMissing = true;
            }
        }
        strengthRedraws.push_back(call);
    }

    void ShowTimeScale(float windowStart, float windowEnd) override {
        check();
        timeScales.emplace_back(windowStart, windowEnd);
    }
    void ShowPositionVelocityScales(int32_t positionMinimum, int32_t positionMaximum, float velocityMinimum,
                                    float velocityMaximum) override {
        check();
        velocityScales.push_back({positionMinimum, positionMaximum, velocityMinimum, velocityMaximum});
    }
    void PlotPositionSegment(int32_t position, int32_t previousPosition, float previousVelocity,
                             float velocity, float time, float windowStart, float windowLength,
                             float previousTime, int32_t positionMaximum, int32_t positionMinimum,
                             float velocityMaximum, float velocityMinimum, bool manual) override {
        check();
        segments.push_back({position, previousPosition, previousVelocity, velocity, time, windowStart,
                            windowLength, previousTime, positionMaximum, positionMinimum, velocityMaximum,
                            velocityMinimum, manual});
        sample();
    }
    void RedrawPositionTraces(std::span<const int32_t> positions, std::span<const float>,
                              std::span<const float>, float windowStart, float, int32_t, int32_t, float,
                              float, int k) override {
        check();
        // The segment count is taken at this moment to fix the redraw's place among the
        // PlotPositionSegment calls, which go into a separate vector.
        PositionRedrawCall call{k, windowStart, {}, segments.size()};
        for (int i = 1; i <= k; ++i) {
            call.positions.push_back(positions[static_cast<std::size_t>(i)]);
        }
        positionRedraws.push_back(call);
    }

    void ReplayFinished() override {
        check();
        ++replayFinished;
        // The counter is raised first, so the handler sees this replay included. Calling an empty
        // std::function would throw, hence the test.
        if (onReplayFinished) {
            onReplayFinished();
        }
    }
    void HandleCommunicationError() override {
        check();
        ++communicationErrors;
    }
    void ShowInterpolationAndFrequency(int interpolationCode, int frequencyRegister) override {
        check();
        interpolationShown.emplace_back(interpolationCode, frequencyRegister);
    }
    void ShowElapsedTime(float seconds) override {
        check();
        timesShown.push_back(seconds);
    }
    void ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) override {
        check();
        fileUnits.push_back({units, unitsPerCount, interpolationScale});
    }

    void ShowReadAllPass(const QStringList& texts) override {
        check();
        passes.push_back(texts);
        sample();
    }

    std::vector<StatusCall> statuses;
    int encoderClears = 0;
    std::vector<EncoderSampleCall> encoderSamples;
    std::vector<EncoderBatchCall> encoderBatches;
    int graphClears = 0;
    std::vector<std::pair<float, float>> positionScales;
    std::vector<StrengthCall> strengthSamples;
    std::vector<StrengthRedrawCall> strengthRedraws;
    // Set by the first zero height in any redraw and never reset, so one check at the end of a
    // test covers all redraws.
    bool heightsMissing = false;
    std::vector<std::pair<float, float>> timeScales;
    std::vector<Scales> velocityScales;
    std::vector<SegmentCall> segments;
    std::vector<PositionRedrawCall> positionRedraws;
    int replayFinished = 0;
    int communicationErrors = 0;
    std::vector<std::pair<int, int>> interpolationShown;
    std::vector<float> timesShown;
    struct FileUnits {
        QString units;
        float unitsPerCount;
        float interpolationScale;
    };
    std::vector<FileUnits> fileUnits;
    std::vector<QStringList> passes;
    std::function<void()> onReplayFinished;
    // Called synchronously inside the link's call, which does not return until the handler does.
    // Clears, scales, redraws and the remaining notifications do not trigger it.
    std::function<void()> onSample; // after every sample, batch or pass call
    bool offGuiThread = false;      // a call arrived on another thread

private:
    void sample() {
        if (onSample) {
            onSample();
        }
    }
    // A stray call only sets a flag and is still recorded. The flag is never cleared, so a single
    // look at the end, as in OfflineLinkTest::TearDown, covers the whole run.
    void check() {
        if (QThread::currentThread() != gui_) {
            offGuiThread = true;
        }
    }
    // Not owned and only compared by address, never dereferenced.
    QThread* gui_;
};

} // namespace orvex::test
