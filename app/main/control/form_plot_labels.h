// The plots' axis value labels and elapsed time, written into the main window's XValue1..5,
// YValue1..10 and TimeText2.
#pragma once

#include "eval/plot/plot_labels.h"

namespace orvex::main {

class TMainForm;

class FormPlotLabels : public plot::PlotLabels {
public:
    explicit FormPlotLabels(TMainForm& form) : form_(form) {}

    void setXValue(int index, const QString& text) override;
    void setYValue(int index, const QString& text) override;
    void setTimeText(const QString& text) override;

private:
    TMainForm& form_;
};

} // namespace orvex::main
