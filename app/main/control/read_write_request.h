// The deferred requests of the main window: each one needs the COM port or changes what is acquired,
// so it is served by the request dispatcher only once no acquisition thread is alive.
#pragma once

namespace orvex::main {

enum class ReadWriteRequest : int {
    None = 0, // nothing pending
    SetFrequency = 1,
    SetInterpolation = 2,
    CenterIndex = 3,
    ShowInfo = 4,
    SearchElectronics = 5,
    ResetElectronics = 6,
    ZeroHardwareCounter = 7,
    ShowEncoderSignal = 8,
    ShowSignalStrength = 9,
    ShowEncoderPosition = 10,
    ShowStatusAndSetup = 11,
    ApplyPlotSettings = 12,
    OpenEngineering = 13,
    CloseEngineering = 14,
    EngineeringWrite = 15,
    SaveData = 16,
    Back = 17,
    View = 18,
    LoadData = 19,
    Stop = 20,
    ClearBuffers = 21,
};

// The delays (ms) the posting handlers use: the first wait and the dispatcher's polling period.
namespace request_delay {
inline constexpr int kSetFrequency = 300;
inline constexpr int kSetInterpolation = 300;
inline constexpr int kCenterIndex = 300;
inline constexpr int kShowInfo = 300;
inline constexpr int kSearchElectronics = 500;
inline constexpr int kResetElectronics = 600;
inline constexpr int kZeroHardwareCounter = 300;
inline constexpr int kDisplaySwitch = 500; // ShowEncoderSignal, ShowSignalStrength, ShowEncoderPosition
inline constexpr int kShowStatusAndSetup = 500;
inline constexpr int kApplyPlotSettings = 400;
inline constexpr int kOpenEngineering = 500;
inline constexpr int kCloseEngineering = 1000;
inline constexpr int kEngineeringWrite = 800;
inline constexpr int kSaveData = 300;
inline constexpr int kBack = 200;
inline constexpr int kView = 300;
inline constexpr int kLoadData = 300;
inline constexpr int kStop = 200;
inline constexpr int kClearBuffers = 400;
} // namespace request_delay

} // namespace orvex::main
