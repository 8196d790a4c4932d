// The Arial fonts of the main window for each layout size. Sizes in the small and large layouts are
// in points, those of the medium layout in pixels, as the window has always been drawn.
#pragma once

#include "main/layout_size.h"

#include <QFont>

namespace orvex::main {

// Makes "Arial" resolve to a metric-compatible face where Arial itself is not installed (Liberation
// Sans). Call once before the first window is created.
void installArialSubstitution();

QFont arialPixels(int pixels, bool bold);
QFont arialPoints(double points, bool bold);

struct FormFonts {
    bool compact = false; // made for a screen above 96 pixels per inch
    QFont base;           // the window's font: captions, value boxes, plot descriptions
    QFont panelHeading;   // "Setup"/"Options"
    QFont dataPlotsHeading;
    QFont groupHeading; // "Status", "Data Processing", plot names
    QFont alarmsHeading;
    QFont positionHeading; // "Encoder Position"
    QFont positionValue;
    QFont unitsText;
    QFont signalLevel;   // "Signal Level"
    QFont statusCaption; // "Index", "Interpolation", ...
    QFont statusValue;   // the four status boxes and the time box
    QFont plotDescription;
    QFont axisValue;  // value labels beside the plots
    QFont axisValueX; // value labels under the plots
    QFont axisCaption;
    QFont logoWord;        // the product word beside the logo
    QFont logoSmall;       // "TM"
    QFont logoLine;        // "Software", "for Z4700"
    QFont menu;            // the menu bar and its menus
    QFont buttonNormal;    // speed buttons (the font of BitBtn1)
    QFont buttonHighlight; // the speed button under the mouse (the font of BitBtn2)
    QFont gaugeWord;       // the zone words beside the gauge (gaugeWordFont)
};

// compact: the screen's logical resolution is above 96 pixels per inch; some texts get smaller
// fonts so that they still fit their places.
FormFonts formFonts(LayoutSize size, bool compact);

// The zone words painted upward beside the gauge, weight 600, sized from the gauge: 13 pixels
// beside the 300-pixel bar, 25 beside the 450-pixel one, and smaller where a word would not stand
// inside its zone with a pixel to spare at both ends.
QFont gaugeWordFont(double gaugeHeight);

} // namespace orvex::main
