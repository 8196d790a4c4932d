/*
 * Passes the plotting code's label texts on to the main window: both axes share one bounds-checked
 * helper, while the elapsed time is left to the form.
 */
#include "main/control/form_plot_labels.h"

#include "main/form_components.h"
#include "main/main_form.h"

#include <QLabel>

namespace orvex::main {

namespace {

template <std::size_t N>
void setLabel(const std::array<QLabel*, N>& labels, int index, const QString& text) {
    // Index 1 is the first label; anything outside the row is ignored.
    if (index < 1 || static_cast<std::size_t>(index) > N) {
        return;
    }
    // Index 5 of five labels writes slot 4; a slot that holds no label is skipped.
    if (QLabel* label = labels[static_cast<std::size_t>(index - 1)]) {
        label->setText(text);
    }
}

} // namespace

void FormPlotLabels::setXValue(int index, const QString& text) {
    setLabel(form_.components().XValue, index, text);
}

void FormPlotLabels::setYValue(int index, const QString& text) {
    setLabel(form_.components().YValue, index, text);
}

void FormPlotLabels::setTimeText(const QString& text) {
    form_.showElapsedTime(text);
}

} // namespace orvex::main
