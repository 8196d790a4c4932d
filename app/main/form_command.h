// What the user asked for by a click on a speed button or a menu item of the main window. Each value
// bears the name of the component that raised it; the controller decides what it means for the
// current display (three buttons change their role with the display).
#pragma once

namespace orvex::main {

enum class FormCommand : int {
    // speed buttons
    AcquireButton,
    StopButton,
    ReviewButton,
    FastButton,
    CenterIndexButton,
    SetFrequencyButton,
    SetInterpolationButton,
    EncoderSignalButton,
    SignalStrengthButton,
    PositionButton,
    ResetAlarmsButton,
    AlarmHistoryButton,
    ResetPositionButton,
    // File
    Loaddata1,
    StatusandSetup1,
    EncoderSignal1,
    SignalStrengthData1,
    PositionandVelocityData1,
    Exit1,
    // View
    Mainwindow1,
    Lissajous1,
    SignalMonitor1,
    EncoderPositionPlot1,
    Engineering1,
    Resetalarms1,
    Orvexversion1,
    // Settings
    Interpolation1,
    Bandwidth1,
    Encoder1,
    EngineeringDisplay1,
    // Tools
    SetupandStatus1,
    EncoderSignal2,
    SignalStrength1,
    EncoderPositionandVelocity1,
    All1,
    LocateIndex1,
    ResetPosition1,
    Zeroposition1,
    SoftwareSystemReset1,
    SearchForElectronics1,
    Alignment1, // the Alignment window, beside the items of the original menu
    // Help
    Encoderinstallationwizard1,
    Orvexsoftwarehelp1,
    AboutOrvexSoftware1,
};

} // namespace orvex::main
