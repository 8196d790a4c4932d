/*
 * Turns the grating, the interpolation and the chosen unit into the factor from counts to display
 * units. ComputeUnitConversion takes n from the register code, picks the linear, rotary or
 * plain-count formula and spreads the result over the settings (digits) and the conversion (factor
 * and resolution format). The resolution text is built last because it reads those fields.
 * ApplyFileUnits bypasses the formulas and puts a data file's own factors in the same places.
 */
#include "core/unit_conversion.h"

#include "core/number_format.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvex::core {

namespace {

// Microns in a thousandth of an inch; the formulas multiply it by 1000 to get the 25400 microns of
// a whole inch.
constexpr double kMicronsPerInch = 25.4;
constexpr int kMaxInterpolationCode = 4095;
constexpr int kFileUnitsDigits = 5;

// Units per count, digits, resolution decimals and resolution precision of one unit.
struct UnitFormat {
    double unitsPerCount;
    int digits;
    int decimals;
    int precision;
};

// The pitch is in microns and one count is pitch / n. A 20 micron pitch at n = 4096 gives
// 0.0048828125 microns, or 4.8828125 nanometers, so larger units need more decimals to show the
// same step.
std::optional<UnitFormat> linearUnit(int unittype, double pitch, double n) {
    switch (unittype) {
    case 0: // nanometers
        return UnitFormat{pitch * 1000.0 / n, 2, 2, 9};
    case 1: // microns
        return UnitFormat{pitch / n, 5, 5, 6};
    case 2: // mm
        return UnitFormat{pitch / (n * 1000.0), 8, 8, 9};
    case 3: // microinches
        return UnitFormat{pitch * 1000000.0 / (n * 1000.0 * kMicronsPerInch), 4, 4, 8};
    case 4: // mils
        return UnitFormat{pitch * 1000.0 / (n * 1000.0 * kMicronsPerInch), 7, 7, 9};
    case 5: // inches
        return UnitFormat{pitch / (n * 1000.0 * kMicronsPerInch), 10, 10, 11};
    default:
        return std::nullopt;
    }
}

// Divides a full circle in the chosen unit by the counts in it: 1296000 arcsec over 3686400 counts
// gives 0.3515625 arcsec per count.
std::optional<UnitFormat> rotaryUnit(int unittype, std::int64_t countsPerRev) {
    if (countsPerRev <= 0) { // nothing to divide by: keep what is shown
        return std::nullopt;
    }
    const auto c = static_cast<double>(countsPerRev);
    switch (unittype) {
    case 0: // microrads
        return UnitFormat{6283185.30717958 / c, 3, 3, 6};
    case 1: // radians
        return UnitFormat{6.28318530717958 / c, 9, 9, 10};
    case 2: // arcsec
        return UnitFormat{1296000.0 / c, 5, 5, 8};
    case 3: // arcmin
        return UnitFormat{21600.0 / c, 6, 6, 8};
    case 4: // deg
        return UnitFormat{360.0 / c, 8, 8, 9};
    default:
        return std::nullopt;
    }
}

// Single precision; a value beyond its range becomes an infinity instead of an undefined conversion.
float toSingle(double value) {
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(value);
}

} // namespace

// The index of a linear or rotary name is the unittype that linearUnit or rotaryUnit switches on,
// so reordering a list would pair names with other units' factors.
QStringList unitNames(int encoderType) {
    switch (encoderType) {
    case static_cast<int>(EncoderType::Linear):
        return {QStringLiteral("nanometers"),  QStringLiteral("microns"), QStringLiteral("mm"),
                QStringLiteral("microinches"), QStringLiteral("mils"),    QStringLiteral("inches")};
    case static_cast<int>(EncoderType::Rotary):
        return {QStringLiteral("microrads"), QStringLiteral("radians"), QStringLiteral("arcsec"),
                QStringLiteral("arcmin"), QStringLiteral("deg")};
    case static_cast<int>(EncoderType::EncoderCounts):
        return {QStringLiteral("counts")};
    default:
        return {};
    }
}

void ComputeUnitConversion(MainSettings& settings, UnitConversion& conversion, int code) {
    if (code < 0 || code > kMaxInterpolationCode) {
        return;
    }
    // n runs from 1 to 4096, so the linear formulas never divide by zero.
    const int n = code + 1;
    std::optional<UnitFormat> unit;
    switch (settings.encodertype) {
    case static_cast<int>(EncoderType::Linear):
        unit = linearUnit(settings.unittype, static_cast<double>(settings.gratingpitch), n);
        break;
    // Multiplies before the whole-number division by 4: a CPR of 3600 at n = 4096 gives 3686400,
    // while a CPR of 1 at n = 2 gives 0 and so no unit.
    case static_cast<int>(EncoderType::Rotary):
        // Counts per revolution at this interpolation; 64 bits so a large custom CPR cannot wrap.
        unit = rotaryUnit(settings.unittype, std::int64_t{settings.selectedCpr} * n / 4);
        break;
    case static_cast<int>(EncoderType::EncoderCounts):
        unit = UnitFormat{1.0, 0, 1, 2};
        break;
    default:
        break;
    }
    if (unit) {
        conversion.unitsPerCount = toSingle(unit->unitsPerCount);
        settings.digits = unit->digits;
        conversion.resolutionDecimals = unit->decimals;
        conversion.resolutionPrecision = unit->precision;
    }
    // Runs even when no unit was found: the scale follows n (n = 1024 gives 0.25) and the text is
    // rebuilt from the kept factor with the current unit name.
    conversion.interpolationScale = static_cast<float>(n / 4096.0);
    conversion.resolutionText = resolutionText(conversion, settings.units);
}

QString resolutionText(const UnitConversion& conversion, const QString& units) {
    const std::string value = numfmt::fixed(static_cast<double>(conversion.unitsPerCount),
                                            conversion.resolutionPrecision, conversion.resolutionDecimals);
    return QLatin1Char(' ') + QString::fromStdString(value) + QLatin1Char(' ') + units;
}

bool ApplyFileUnits(MainSettings& settings, UnitConversion& conversion, bool demoMode, const QString& units,
                    float unitsPerCount, float interpolationScale) {
    if (!demoMode) {
        return false;
    }
    // The resolution format and text are left as they were.
    settings.units = units;
    conversion.unitsPerCount = unitsPerCount;
    conversion.interpolationScale = interpolationScale;
    settings.digits = kFileUnitsDigits;
    return true;
}

} // namespace orvex::core
