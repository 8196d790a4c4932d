// What an installation report says: who set up which axis and when, the electronics and their
// settings, and one measurement of each kind of data, from which the report computes the alignment
// numbers and draws its pictures. Plain values, so that any program holding measurements can fill it.
#pragma once

#include "eval/alignment/tolerance.h"
#include "ze70_registers.hpp"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orvex::link {
class Measurement;
} // namespace orvex::link

namespace orvex::dialogs::report {

// What the technician gives once and the program remembers for the next report.
struct ReportDetails {
    QString operatorName;
    QString axis; // machine and axis name; also the start of the file name
    QString note;
    // Printed so the report names the very parts it certifies.
    QString encoderSerial;
    QString electronicsSerial;
    friend bool operator==(const ReportDetails&, const ReportDetails&) = default;
};

// The electronics as the information window reads them; absent in demo mode (data from files).
struct ElectronicsFacts {
    ze70::ElectronicsType electronicsType = ze70::ElectronicsType::ZE70c;
    int controllerVersion = 0; // shown as 4 upper-case hexadecimal digits
    int versionRegister = 0;   // the interpolator version, same format
    int powerOnHours = 0;
    int powerOnCycles = 0;
    int portNumber = 0;
    int baudRate = 0;
};

struct SettingsFacts {
    int interpolationCode = 0;            // N - 1
    std::optional<int> frequencyRegister; // register 0x02; absent without electronics
    ze70::ElectronicsType electronicsType = ze70::ElectronicsType::ZE70c;
    QString resolutionText; // as the Resolution box shows it
    QString units;
    QString grating;                 // the grating description in use
    float unitsPerCount = 1.0f;      // display units per output count
    float interpolationScale = 1.0f; // N / 4096
};

struct ReportContent {
    QDateTime created; // local time
    ReportDetails details;
    QString programVersion;
    QString libraryVersion;
    std::optional<ElectronicsFacts> electronics; // absent: "from file"
    SettingsFacts settings;
    // The newest measurement of each kind the pictures and numbers come from; null: none taken.
    std::shared_ptr<const link::Measurement> encoderSignal;
    std::shared_ptr<const link::Measurement> signalStrength;
    std::shared_ptr<const link::Measurement> positionVelocity;
    alignment::Limits limits = alignment::defaultLimits();
    // What the caller found the measurements do not cover (a capture shorter than asked for): each
    // is printed as a finding and keeps the report from passing.
    QStringList notCovered;
    QStringList alarmLines; // the alarm history, newest first
};

} // namespace orvex::dialogs::report
