// The user settings kept in "orvex70.ini" and "grating2.ini", with their defaults.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace orvex::core {

enum class EncoderType : int { Linear = 0, Rotary = 1, EncoderCounts = 2 };

constexpr int kMaxGratings = 100;
constexpr int kStandardGratings = 4;

struct MainSettings {
    float siglevelmult = 1.15f;
    int lissplot = 150;      // points of the encoder signal plot
    float positionplot = 8;  // seconds shown in the position plot
    float gratingpitch = 20; // micrometres
    int encodertype = 2;     // EncoderType
    int unittype = 0;        // index into the unit names of the encoder type
    int digits = 0;          // decimals of positions in units
    QString units = QStringLiteral("counts");
    int signalplot = 5000; // points of the signal strength plot
    int gratingindex = 0;
    int encoderplottype = 2;  // 0 pre-processed, 1 processed, 2 both
    int positionplottype = 0; // 0 position, 1 velocity, 2 both
    int numgratings = kStandardGratings;
    std::array<int, kMaxGratings> gratingCprs = standardCprs(); // counts per revolution at x4
    QStringList gratingDescriptions = standardGratingDescriptions();

    // Derived, in neither file: gratingCprs[gratingindex].
    int selectedCpr = 10000;

    static std::array<int, kMaxGratings> standardCprs();
    static QStringList standardGratingDescriptions();

    // Back to the four standard gratings, the first one selected (custom gratings removed).
    void resetGratings();

    friend bool operator==(const MainSettings&, const MainSettings&) = default;
};

} // namespace orvex::core
