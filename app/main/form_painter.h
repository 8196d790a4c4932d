// What the main window paints itself, beneath its components: the grey frames around the groups
// (interrupted where a group's heading stands), the raised bevels around the speed buttons and the
// zone words written upward beside the gauge.
#pragma once

#include "core/display_mode.h"
#include "main/form_geometry.h"

#include <QFont>

class QPainter;
class QLabel;
class QWidget;

namespace orvex::main {

class FormComponents;

class FormPainter {
public:
    FormPainter(const FormComponents& components, FormFrames frames, QFont wordFont);

    // The Status and Setup display gets the status painting and the common painting, the plot
    // displays the common painting only, the engineering display nothing.
    void paint(QPainter& painter, core::DisplayMode display) const;

    const FormFrames& frames() const { return frames_; }

private:
    void paintStatus(QPainter& painter) const;
    void paintCommon(QPainter& painter) const;
    // Where a zone word stands, written upward: just left of the band's left half, centred on the
    // band's middle.
    QRect zoneWordArea(const QString& word, const QLabel* band) const;
    void paintZoneWord(QPainter& painter, const QString& word, const QLabel* band) const;

    const FormComponents& components_;
    FormFrames frames_;
    QFont wordFont_;
};

// A 1-pixel grey frame whose top edge leaves a gap for the heading standing on it.
void drawHeadedFrame(QPainter& painter, const QRect& frame, const QRect& heading);
// A raised bevel just outside the widget's rectangle: white top and left, grey bottom and right.
void drawRaisedBevel(QPainter& painter, const QWidget* widget);

} // namespace orvex::main
