// Feeds arbitrary bytes to the settings file reader as the pair the program loads at start: the
// input up to its first zero byte is "orvex70.ini", the rest "grating2.ini" (neither file holds a
// zero byte when written by the program). Beyond not crashing, it checks that accepted settings lie
// within the ranges the program works with, and that what a save would write reads back to the same
// bytes, so a hand-edited file cannot make the program save files it later refuses or changes.
#include "core/settings_files.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace orvex::core;

namespace {

using orvex::core::MainSettings;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

void checkRanges(const MainSettings& s) {
    check(within(s.lissplot, 5, 1000));
    check(within(s.signalplot, 100, 10000));
    check(s.positionplot >= 1.0f && s.positionplot <= 65.0f);
    check(within(s.digits, 0, 18));
    check(within(s.encoderplottype, 0, 2));
    check(within(s.positionplottype, 0, 2));
    check(within(s.numgratings, 1, orvex::core::kMaxGratings));
    check(s.gratingDescriptions.size() == s.numgratings);
    check(within(s.gratingindex, 0, s.numgratings - 1));
    for (int i = 0; i < s.numgratings; ++i) {
        check(within(s.gratingCprs[static_cast<std::size_t>(i)], 1, 99'999'999));
    }
    check(s.selectedCpr == s.gratingCprs[static_cast<std::size_t>(s.gratingindex)]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray settingsFile = split < 0 ? input : input.left(split);
    const QByteArray gratingFile = split < 0 ? QByteArray() : input.mid(split + 1);

    const std::optional<MainSettings> loaded = orvex::core::parseSettingsFiles(settingsFile, gratingFile);
    if (!loaded) {
        return 0;
    }
    checkRanges(*loaded);

    // Saved and read again, the settings must come back as the same bytes (the first save may round
    // a value the files held with more digits; after that nothing may drift).
    const QByteArray savedSettings = orvex::core::settingsFileBytes(*loaded);
    const QByteArray savedGratings = orvex::core::gratingFileBytes(*loaded);
    const std::optional<MainSettings> reloaded =
        orvex::core::parseSettingsFiles(savedSettings, savedGratings);
    check(reloaded.has_value());
    checkRanges(*reloaded);
    check(orvex::core::settingsFileBytes(*reloaded) == savedSettings);
    check(orvex::core::gratingFileBytes(*reloaded) == savedGratings);
    return 0;
}
