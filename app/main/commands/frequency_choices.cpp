/*
 * Translates between rows of the output frequency dialog and frequency codes, in both directions.
 * The ZE70x goes through a table, while any other type uses the row number plus one. The row index
 * is the sole link between a text and its code, so the item lists, the table and the item count
 * have to be changed together.
 */
#include "main/commands/frequency_choices.h"

#include <array>
#include <cstddef>

namespace orvex::main {

namespace {

// ZE70x: item i writes kZE70xCodes[i].
constexpr std::array<int, 8> kZE70xCodes{7, 8, 3, 4, 5, 6, 1, 2};
// Has to equal the number of texts in the second list of frequencyItems, because both mappings use
// it as their limit.
constexpr int kZE70cItems = 6;

} // namespace

QStringList frequencyItems(ze70::ElectronicsType electronicsType) {
    if (electronicsType == ze70::ElectronicsType::ZE70x) {
        return {QStringLiteral("12.5 MHz  - 50.0 Million quad states/sec (setting 1)"),
                QStringLiteral("4.167 MHz - 16.7 Million quad states/sec (setting 2)"),
                QStringLiteral("1.8 MHz   -  7.2 Million quad states/sec (setting 3)"),
                QStringLiteral("900 kHz   -  3.6 Million quad states/sec (setting 4)"),
                QStringLiteral("450 kHz   -  1.8 Million quad states/sec (setting 5)"),
                QStringLiteral("225 kHz   -      900,000 quad states/sec (setting 6)"),
                QStringLiteral("6.25 MHz  - 25.0 Million quad states/sec (setting 7)"),
                QStringLiteral("3.125 MHz - 12.5 Million quad states/sec (setting 8)")};
    }
    return {QStringLiteral("7.2 MHz   - 28.8 Million quad states/sec (setting 1)"),
            QStringLiteral("3.6 MHz   - 14.4 Million quad states/sec (setting 2)"),
            QStringLiteral("1.8 MHz   -  7.2 Million quad states/sec (setting 3)"),
            QStringLiteral("900 kHz   -  3.6 Million quad states/sec (setting 4)"),
            QStringLiteral("450 kHz   -  1.8 Million quad states/sec (setting 5)"),
            QStringLiteral("225 kHz   -      900,000 quad states/sec (setting 6)")};
}

int frequencyItemForRegister(ze70::ElectronicsType electronicsType, int frequencyRegister) {
    // The upper bits are dropped first: 0x37 gives code 7, which is item 0 on the ZE70x but beyond
    // the six items of the other type, hence -1 there.
    const int code = frequencyRegister & 0x0F;
    if (electronicsType == ze70::ElectronicsType::ZE70x) {
        for (std::size_t item = 0; item < kZE70xCodes.size(); ++item) {
            if (kZE70xCodes[item] == code) {
                return static_cast<int>(item);
            }
        }
        return 0; // an unknown code preselects the first item
    }
    return code >= 1 && code <= kZE70cItems ? code - 1 : -1;
}

// Reverses frequencyItemForRegister for existing items: item 6 of the ZE70x gives 1, item 5 of the
// other type gives 6. No item has code 0, so FrequencyCommand can read 0 as nothing chosen.
int frequencyCodeForItem(ze70::ElectronicsType electronicsType, int item) {
    if (electronicsType == ze70::ElectronicsType::ZE70x) {
        // The range is tested while the item is still signed; -1 cast to size_t would become a
        // huge index.
        return item >= 0 && item < static_cast<int>(kZE70xCodes.size())
                   ? kZE70xCodes[static_cast<std::size_t>(item)]
                   : 0;
    }
    return item >= 0 && item < kZE70cItems ? item + 1 : 0;
}

} // namespace orvex::main
