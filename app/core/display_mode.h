// The displays of the main window. The values 0 to 3 equal the data set each display shows.
#pragma once

namespace orvex::core {

enum class DisplayMode : int {
    StatusAndSetup = 0,  // position readout, signal level gauge, status boxes, alarm lamps
    EncoderSignal = 1,   // sin/cos Lissajous figure
    SignalStrength = 2,  // signal strength against position
    EncoderPosition = 3, // position and/or velocity against time
    Engineering = 4,     // the engineering display is open; the window keeps what it showed before
};

} // namespace orvex::core
