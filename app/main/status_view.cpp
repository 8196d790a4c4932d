/*
 * Carries a status update over to the lamps, texts and signal gauge of the window's components.
 * Position, time and the three alarm lamps are written on every update, while the index text,
 * index lamp and gauge are optional and keep what they last showed when absent.
 */
#include "main/status_view.h"

#include "main/form_components.h"
#include "widgets/lamp_shape.h"
#include "widgets/value_box.h"

#include <QLabel>

namespace orvex::main {

// Reads the value as 0xRRGGBB and ignores the top byte, so the colour is opaque.
QColor lampColour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Each label pair is shown or hidden by its own comparison with the band, so showing one also
// hides the pair shown before.
void showGaugeBand(FormComponents& c, status::GaugeBand band) {
    const auto show = [](QLabel* left, QLabel* right, bool visible) {
        left->setVisible(visible);
        right->setVisible(visible);
    };
    show(c.greenleft, c.greenright, band == status::GaugeBand::Green);
    show(c.darkgreenleft, c.darkgreenright, band == status::GaugeBand::DarkGreen);
    show(c.yellowleft, c.yellowright, band == status::GaugeBand::Yellow);
    show(c.redleft, c.redright, band == status::GaugeBand::Red);
}

// Lasts only until the next applyStatusUpdate, which sets the same three lamps from its flags. The
// index lamp is left alone.
void resetAlarmLamps(FormComponents& c) {
    for (widgets::LampShape* lamp : {c.YellowShape, c.RedShape, c.OverSignalShape}) {
        lamp->setColour(widgets::kLampNeutral);
    }
}

void applyStatusUpdate(FormComponents& c, const status::StatusUpdate& update) {
    c.EncoderPositionText->setText(update.positionText);
    c.TimeText2->setText(update.timeText);
    c.RedShape->setColour(update.lamps.red ? lampColour(status::kLampRed) : widgets::kLampNeutral);
    c.YellowShape->setColour(update.lamps.yellow ? lampColour(status::kLampYellow) : widgets::kLampNeutral);
    c.OverSignalShape->setColour(update.lamps.overSignal ? lampColour(status::kLampRed)
                                                         : widgets::kLampNeutral);
    if (update.indexText) {
        c.IndexBox->setText(*update.indexText);
    }
    if (update.indexLamp) {
        // Any value other than LimeGreen turns the lamp grey.
        c.IndexShape->setColour(lampColour(
            *update.indexLamp == status::IndexLamp::LimeGreen ? status::kLampLimeGreen : status::kLampGrey));
    }
    if (update.gauge) {
        showGaugeBand(c, update.gauge->band);
        // Only the height changes; the pointer keeps its horizontal place.
        c.StrengthPointer->move(c.StrengthPointer->x(), update.gauge->pointerTop);
    }
}

} // namespace orvex::main
