// The output frequency choices as the frequency window lists them for each electronics type, in the
// wording the technician reads: what the window tests fill the choice window with.
#pragma once

#include <QString>
#include <QStringList>

namespace orvex::test {

inline const QStringList kZe70cFrequencies{
    QStringLiteral("7.2 MHz   - 28.8 Million quad states/sec (setting 1)"),
    QStringLiteral("3.6 MHz   - 14.4 Million quad states/sec (setting 2)"),
    QStringLiteral("1.8 MHz   -  7.2 Million quad states/sec (setting 3)"),
    QStringLiteral("900 kHz   -  3.6 Million quad states/sec (setting 4)"),
    QStringLiteral("450 kHz   -  1.8 Million quad states/sec (setting 5)"),
    QStringLiteral("225 kHz   -      900,000 quad states/sec (setting 6)")};

inline const QStringList kZe70xFrequencies{
    QStringLiteral("12.5 MHz  - 50.0 Million quad states/sec (setting 1)"),
    QStringLiteral("4.167 MHz - 16.7 Million quad states/sec (setting 2)"),
    QStringLiteral("1.8 MHz   -  7.2 Million quad states/sec (setting 3)"),
    QStringLiteral("900 kHz   -  3.6 Million quad states/sec (setting 4)"),
    QStringLiteral("450 kHz   -  1.8 Million quad states/sec (setting 5)"),
    QStringLiteral("225 kHz   -      900,000 quad states/sec (setting 6)"),
    QStringLiteral("6.25 MHz  - 25.0 Million quad states/sec (setting 7)"),
    QStringLiteral("3.125 MHz - 12.5 Million quad states/sec (setting 8)")};

} // namespace orvex::test
