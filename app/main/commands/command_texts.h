// The texts the device commands show: captions, questions, warnings and the results of loading and
// saving. They are the program's own words and must stay exactly as they are.
#pragma once

namespace orvex::main::command_text {

// Set interpolation.
inline constexpr const char* kInterpolationCaption = "Input New Interpolation Level";
// The limits are spelled out here and again in kInterpolationRange, so the two texts have to
// change together.
inline constexpr const char* kInterpolationInformation = "Enter an integer between 4 and 4096";
// First half of one sentence that kInterpolationWarning2 finishes. It ends without a space, so
// joining the halves directly would run "operating" into "in".
inline constexpr const char* kInterpolationWarning1 =
    "Warning:  Changing the interpolation level while operating";
inline constexpr const char* kInterpolationWarning2 = "in closed loop control is not recommended.";
inline constexpr const char* kInterpolationRange = "Please input an integer between 4 and 4096";

// Set output frequency.
inline constexpr const char* kFrequencyCaption = "Choose New Maximum Output Frequency";
// FrequencyCommand converts this with QString::fromLatin1, which takes each byte as one character;
// a non-ASCII character stored as UTF-8 would show as two or more wrong ones.
inline constexpr const char* kFrequencyWarning =
    "Warning:  Changing the output frequency while operating in closed loop control is not recommended.";

// Center index, zero hardware position counter, software system reset.
inline constexpr const char* kCenterIndexWarning =
    "This will center the encoder's index output pulse within the scale's index mark. The index pulse will "
    "also be aligned with the A-quad-B outputs for maximum repeatability. To proceed, click OK and move the "
    "sensor past the scale's index mark in each direction until the message 'index centered' appears. To "
    "exit without centering the index pulse, click Cancel.";
inline constexpr const char* kZeroPositionWarning =
    "This will zero the position count in the Orvex Electronics and should not be performed if operating in "
    "closed loop control.  To continue, click OK and To exit without zeroing the position, click Cancel.";
// SoftwareResetClick posts the reset only when confirm() returns true for this text. The wording
// names both buttons, so it has to agree with kOk and kCancel.
inline constexpr const char* kSoftwareResetWarning =
    "This will perform a system reset of the Orvex electronics.  This command can be helpful if you desire "
    "to clear the contents of the data registers in the Orvex electronics.  This function should not be "
    "used if the electronics are currently being used by any device, controller, or other program besides "
    "this software.  To proceed, click OK, to exit without performing a system reset, click Cancel.";

// Engineering display setup.
inline constexpr const char* kEngineeringCaption = "Engineering Display Settings";
inline constexpr const char* kEngineeringWarning =
    "Warning:  Please review all Orvex documentation before enabling writing in engineering mode.  Also "
    "verify that only valid data is being sent.  Remember all data sent is in hexadecimal";
// Item 0 of the setup dialog. SetupClick compares the chosen index, not the caption, so the order
// in which the two captions are passed decides what the choice does.
inline constexpr const char* kEnableEngineeringWrite = "Enable Engineering Write Buttons";
// Item 1, preselected each time the dialog opens, so accepting it untouched turns writing off.
inline constexpr const char* kDisableEngineeringWrite = "Disable Engineering Write Buttons";

// Data files.
inline constexpr const char* kSaveFailed =
    "Cannot Save to File.  Verify the file is not being used by any other application.";
inline constexpr const char* kOpenTitle = "Choose Data File to Open";
inline constexpr const char* kLoadFailed = "Invalid ZE70 Software File Type";
inline constexpr const char* kElapsedTimeCleared = "0.0";

// Buttons of the message boxes.
inline constexpr const char* kOk = "OK";
// Second in the button list of confirm(), which makes its index 1 and the answer no.
inline constexpr const char* kCancel = "Cancel";

} // namespace orvex::main::command_text
