// Where every component of the main window stands in each layout size, and its font. The groups
// keep their arrangement in all three sizes; the gauge and the plot areas have their fixed sizes.
#pragma once

#include "main/form_fonts.h"
#include "main/layout_constants.h"
#include "main/layout_size.h"

#include <QRect>
#include <QSize>
#include <utility>

namespace orvex::main {

class FormComponents;

// The grey frames the window paints around its groups; each frame's heading stands on its top edge.
struct FormFrames {
    QRect acquisition;
    QRect position;
    QRect status;
    QRect alarms;
};

class FormGeometry {
public:
    // Room is kept left of the gauge for the zone words painted in fonts.gaugeWord.
    FormGeometry(LayoutSize size, FormFonts fonts);

    // Sets fonts, places and sizes every component outside the plot area; returns the frames.
    FormFrames apply(FormComponents& components) const;

    // Places the plot area for a plot of `plot` pixels: the paint box (resized), its four border
    // panels, the value labels at the quarter marks of each axis, the axis captions, plot name and
    // description.
    void placePlotArea(FormComponents& components, QSize plot) const;

    // The size of the window's client area that the layout is drawn for.
    QSize canvasSize() const;

    const FormFonts& fonts() const { return fonts_; }
    const LayoutConstants& constants() const { return constants_; }

private:
    int scaled(int mediumPixels) const;
    int rightAreaLeft(const FormComponents& components) const;
    int plotTop() const;
    void placeLogo(FormComponents& c) const;
    int placeLeftPanel(FormComponents& c) const;
    QRect placeAcquisitionRow(FormComponents& c, int left) const;
    QRect placePosition(FormComponents& c, int left, int top) const;
    int rowHeight() const;
    int naturalStatusHeight() const;
    std::pair<int, int> rowGrid(const QRect& frame) const;
    int barTop(const FormComponents& c, int gaugeTop) const;
    QRect placeStatus(FormComponents& c, int left, int top, int height) const;
    QRect placeAlarms(FormComponents& c, int left, int top, int height) const;
    void placeGauge(FormComponents& c, int left, int top) const;
    void setFonts(FormComponents& c) const;

    LayoutSize size_;
    FormFonts fonts_;
    LayoutConstants constants_;
    double scale_;
};

} // namespace orvex::main
