// The texts around a plot that the plots write: the axis value labels and the elapsed time. The main
// window implements it with its XValue1..5, YValue1..10 and TimeText2 components.
#pragma once

#include <QString>

namespace orvex::plot {

class PlotLabels {
public:
    virtual ~PlotLabels() = default;

    // XValue1 (right end) .. XValue5 (left end) under the graph; index 1..5.
    virtual void setXValue(int index, const QString& text) = 0;
    // YValue1 (top) .. YValue5 (bottom) on the left, YValue6 (top) .. YValue10 (bottom) on the right;
    // index 1..10.
    virtual void setYValue(int index, const QString& text) = 0;
    // TimeText2: the elapsed seconds.
    virtual void setTimeText(const QString& text) = 0;
};

} // namespace orvex::plot
