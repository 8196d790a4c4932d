/*
 * Judges the typed text in steps, from empty through pattern and range to the code one below the
 * number.
 */
#include "main/commands/interpolation_input.h"

#include <QRegularExpression>

namespace orvex::main {

InterpolationInput readInterpolationInput(const QString& text) {
    using Kind = InterpolationInput::Kind;
    const QString trimmed = text.trimmed();
    if (text.isEmpty()) {
        return {Kind::Empty, 0};
    }
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(trimmed).hasMatch()) {
        return {Kind::NotInteger, 0};
    }
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok, 10);
    // ok is false for a number beyond long long. With the range tested first, the cast to int
    // loses nothing: "4096" gives 4095, while "3" is OutOfRange.
    if (!ok || value < kMinInterpolation || value > kMaxInterpolation) {
        return {Kind::OutOfRange, 0};
    }
    return {Kind::Valid, static_cast<int>(value) - 1};
}

} // namespace orvex::main
