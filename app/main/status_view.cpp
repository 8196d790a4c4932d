#include "main/status_view.h"

#include "main/form_components.h"
#include "widgets/lamp_shape.h"
#include "widgets/value_box.h"

#include <QLabel>

namespace orvex {

QColor lampColour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

void showGaugeBand(FormComponents& c, GaugeBand band) {
    const auto show = [](QLabel* left, QLabel* right, bool visible) {
        left->setVisible(visible);
        right->setVisible(visible);
    };
    show(c.greenleft, c.greenright, band == GaugeBand::Green);
    show(c.darkgreenleft, c.darkgreenright, band == GaugeBand::DarkGreen);
    show(c.yellowleft, c.yellowright, band == GaugeBand::Yellow);
    show(c.redleft, c.redright, band == GaugeBand::Red);
}

void resetAlarmLamps(FormComponents& c) {
    for (LampShape* lamp : {c.YellowShape, c.RedShape, c.OverSignalShape}) {
        lamp->setColour(kLampNeutral);
    }
}

void applyStatusUpdate(FormComponents& c, const StatusUpdate& update) {
    c.EncoderPositionText->setText(update.positionText);
    c.TimeText2->setText(update.timeText);
    c.RedShape->setColour(update.lamps.red ? lampColour(kLampRed) : kLampNeutral);
    c.YellowShape->setColour(update.lamps.yellow ? lampColour(kLampYellow) : kLampNeutral);
    c.OverSignalShape->setColour(update.lamps.overSignal ? lampColour(kLampRed) : kLampNeutral);
    if (update.indexText) {
        c.IndexBox->setText(*update.indexText);
    }
    if (update.indexLamp) {
        c.IndexShape->setColour(
            lampColour(*update.indexLamp == IndexLamp::LimeGreen ? kLampLimeGreen : kLampGrey));
    }
    if (update.gauge) {
        showGaugeBand(c, update.gauge->band);
        c.StrengthPointer->move(c.StrengthPointer->x(), update.gauge->pointerTop);
    }
}

} // namespace orvex
