// The rules behind the device commands' dialogs, as tables: what counts as an interpolation, which
// frequency item stands for which code, the file dialogs' titles and filters, the load messages.
#include "main/commands/data_file_dialogs.h"
#include "main/commands/frequency_choices.h"
#include "main/commands/interpolation_input.h"
#include "main/commands/load_messages.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex {
namespace {

using Kind = InterpolationInput::Kind;

// One row of the interpolation table. The code field matters for Valid rows alone; the other rows
// carry 0 as a filler that the loop does not compare.
struct InterpolationCase {
    const char* text;
    Kind kind;
    int code;
};

TEST(InterpolationInputTest, JudgesEveryKindOfText) {
    // The code is the typed number minus one, so 4 gives 3 and 4096 gives 4095, with 3 and 4097
    // just outside the range. Blanks around a number and a leading plus are accepted. A number too
    // long for the built-in integer types still counts as OutOfRange, not NotInteger, and a single
    // blank is NotInteger while no text at all is Empty.
    const InterpolationCase cases[] = {
        {"4", Kind::Valid, 3},          {"1024", Kind::Valid, 1023},
        {"4096", Kind::Valid, 4095},    {" 512 ", Kind::Valid, 511},
        {"+16", Kind::Valid, 15},       {"3", Kind::OutOfRange, 0},
        {"4097", Kind::OutOfRange, 0},  {"0", Kind::OutOfRange, 0},
        {"-8", Kind::OutOfRange, 0},    {"99999999999999999999999", Kind::OutOfRange, 0},
        {"", Kind::Empty, 0},           {"abc", Kind::NotInteger, 0},
        {"10.5", Kind::NotInteger, 0},  {"1e3", Kind::NotInteger, 0},
        {"0x400", Kind::NotInteger, 0}, {"12 34", Kind::NotInteger, 0},
        {" ", Kind::NotInteger, 0},
    };
    for (const InterpolationCase& c : cases) {
        const InterpolationInput input = readInterpolationInput(QString::fromLatin1(c.text));
        EXPECT_EQ(input.kind, c.kind) << '"' << c.text << '"';
        // A rejected text has no code to rely on, so the code is compared for Valid input alone.
        if (c.kind == Kind::Valid) {
            EXPECT_EQ(input.code, c.code) << '"' << c.text << '"';
        }
    }
}

constexpr auto kZE70c = ze70::ElectronicsType::ZE70c;
constexpr auto kZE70x = ze70::ElectronicsType::ZE70x;

TEST(FrequencyChoicesTest, ItemsAreTheExactTextsInDialogOrder) {
    const QStringList c = frequencyItems(kZE70c);
    // The size is asserted rather than expected because the indexed reads below would run past the
    // end of a shorter list.
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c[0], QStringLiteral("7.2 MHz   - 28.8 Million quad states/sec (setting 1)"));
    EXPECT_EQ(c[2], QStringLiteral("1.8 MHz   -  7.2 Million quad states/sec (setting 3)"));
    EXPECT_EQ(c[5], QStringLiteral("225 kHz   -      900,000 quad states/sec (setting 6)"));
    const QStringList x = frequencyItems(kZE70x);
    ASSERT_EQ(x.size(), 8);
    EXPECT_EQ(x[0], QStringLiteral("12.5 MHz  - 50.0 Million quad states/sec (setting 1)"));
    EXPECT_EQ(x[1], QStringLiteral("4.167 MHz - 16.7 Million quad states/sec (setting 2)"));
    EXPECT_EQ(x[6], QStringLiteral("6.25 MHz  - 25.0 Million quad states/sec (setting 7)"));
    EXPECT_EQ(x[7], QStringLiteral("3.125 MHz - 12.5 Million quad states/sec (setting 8)"));
}

// One pairing of a register code with a zero-based position in the dialog, for one type of
// electronics.
struct FrequencyCase {
    ze70::ElectronicsType type;
    int code;
    int item;
};

TEST(FrequencyChoicesTest, ItemAndCodeMapBothWaysForBothTypes) {
    // For a ZE70c the item is the code minus one. A ZE70x starts with codes 7 and 8, keeps 3 to 6
    // in their places and ends with 1 and 2. The setting number in an item's text is therefore its
    // position plus one, not its code: the ZE70x item reading "setting 8" is item 7 and stands for
    // code 2.
    const FrequencyCase cases[] = {
        {kZE70c, 1, 0}, {kZE70c, 2, 1}, {kZE70c, 3, 2}, {kZE70c, 4, 3}, {kZE70c, 5, 4},
        {kZE70c, 6, 5}, {kZE70x, 7, 0}, {kZE70x, 8, 1}, {kZE70x, 3, 2}, {kZE70x, 4, 3},
        {kZE70x, 5, 4}, {kZE70x, 6, 5}, {kZE70x, 1, 6}, {kZE70x, 2, 7},
    };
    for (const FrequencyCase& c : cases) {
        // Each row is checked in both directions, so the two functions must stay inverses of each
        // other when an item is added or moved.
        EXPECT_EQ(frequencyItemForRegister(c.type, c.code), c.item)
            << ze70::typeName(c.type) << " code " << c.code;
        EXPECT_EQ(frequencyCodeForItem(c.type, c.item), c.code)
            << ze70::typeName(c.type) << " item " << c.item;
    }
}

TEST(FrequencyChoicesTest, OnlyTheLowFourBitsOfTheRegisterCount) {
    // The higher bits must be masked off before the lookup: 0x0012 leaves 2, which is item 7 on a
    // ZE70x, and 0x00F4 leaves 4, which is item 3 on a ZE70c.
    EXPECT_EQ(frequencyItemForRegister(kZE70x, 0x0012), 7); // code 2
    EXPECT_EQ(frequencyItemForRegister(kZE70c, 0x00F4), 3); // code 4
}

TEST(FrequencyChoicesTest, CodesWithoutAnItem) {
    // A ZE70x with a code it has no item for starts on the first item; a ZE70c shows none chosen.
    EXPECT_EQ(frequencyItemForRegister(kZE70x, 0), 0);
    EXPECT_EQ(frequencyItemForRegister(kZE70x, 9), 0);
    // Here -1 means no selection, so callers must not use the result as a list index unchecked.
    EXPECT_EQ(frequencyItemForRegister(kZE70c, 0), -1);
    EXPECT_EQ(frequencyItemForRegister(kZE70c, 7), -1);
    // Nothing chosen, or an item the type does not have, gives no code to write.
    for (const int item : {-1, 6, 8}) {
        // Zero can stand for "no code" because no item of either type maps to it. Item 6 is the
        // first one past the six of a ZE70c, though the same number is a real item on a ZE70x.
        EXPECT_EQ(frequencyCodeForItem(kZE70c, item), 0) << item;
    }
    for (const int item : {-1, 8}) {
        EXPECT_EQ(frequencyCodeForItem(kZE70x, item), 0) << item;
    }
}

// What one data set's save dialog must offer. The filter appears twice: as description and pattern
// pairs separated by bars, and in the form Qt expects, with entries separated by two semicolons.
struct SaveDialogCase {
    DataSet dataSet;
    const char* title;
    const char* suffix;
    const char* filterText;
    const char* qtFilters;
    const char* defaultBase;
};

TEST(DataFileDialogsTest, SaveDialogPerDataSet) {
    const SaveDialogCase cases[] = {
        {DataSet::SetupStatus, "Save Setup and Status Data as:", "man",
         "Orvex Setup and Status Data (*.man)|*.man|All Files (*.*)|*.*",
         "Orvex Setup and Status Data (*.man);;All Files (*)", "SetupStatus"},
        {DataSet::EncoderSignal, "Save Encoder Signal Data as:", "lis",
         "Orvex Encoder Data (*.lis)|*.lis|All Files (*.*)|*.*", "Orvex Encoder Data (*.lis);;All Files (*)",
         "EncoderSignal"},
        {DataSet::SignalStrength, "Save Signal Strength Data as:", "str",
         "Orvex Signal Strength Data (*.str)|*.str|All Files (*.*)|*.*",
         "Orvex Signal Strength Data (*.str);;All Files (*)", "SignalStrength"},
        {DataSet::PositionVelocity, "Save Position/Velocity Data as:", "pos",
         "Orvex Position/Velocity Data (*.pos)|*.pos|All Files (*.*)|*.*",
         "Orvex Position/Velocity Data (*.pos);;All Files (*)", "PositionVelocity"},
    };
    for (const SaveDialogCase& c : cases) {
        const SaveFileRequest request = saveDialogFor(c.dataSet);
        EXPECT_EQ(request.title, QString::fromLatin1(c.title));
        EXPECT_EQ(request.defaultSuffix, QString::fromLatin1(c.suffix));
        EXPECT_EQ(saveFilterText(c.dataSet), QString::fromLatin1(c.filterText));
        EXPECT_EQ(request.nameFilters, QString::fromLatin1(c.qtFilters));
        // "<data set>-<YYYYMMDD-HHMM>.<extension>"
        const QRegularExpression dated(
            QStringLiteral(R"(^%1-\d{8}-\d{4}\.%2$)")
                .arg(QString::fromLatin1(c.defaultBase), QString::fromLatin1(c.suffix)));
        // The digits in the name vary, so its shape is matched instead of a fixed text. The
        // anchors at both ends reject anything before the base name or after the extension.
        EXPECT_TRUE(dated.match(request.defaultName).hasMatch()) << request.defaultName.toStdString();
    }
}

TEST(DataFileDialogsTest, OpenDialogFilterKeepsItsOrderAndTrailingBar) {
    // Unlike the save filters, this one puts All Files first and ends with a bar.
    EXPECT_EQ(openFilterText(),
              QStringLiteral(
                  "All Files (*.*)|*.*|Orvex Setup and Status Data (*.man)|*.man|Orvex Position/Velocity "
                  "Data (*.pos)|*.pos|Orvex Signal Strength Data (*.str)|*.str|Orvex Encoder Data "
                  "(*.lis)|*.lis|"));
    // The closing bar must not produce an empty last entry. The pattern *.* becomes a plain *,
    // which in Qt also matches names without a dot.
    EXPECT_EQ(
        qtNameFilters(openFilterText()),
        QStringLiteral("All Files (*);;Orvex Setup and Status Data (*.man);;Orvex Position/Velocity Data "
                       "(*.pos);;Orvex Signal Strength Data (*.str);;Orvex Encoder Data (*.lis)"));
}

TEST(DataFileDialogsTest, FilterConversionEdgeCases) {
    // Several patterns of one entry; a description without its own patterns; an odd last part.
    EXPECT_EQ(qtNameFilters(QStringLiteral("Data|*.man;*.pos|Lonely")), QStringLiteral("Data (*.man *.pos)"));
    EXPECT_EQ(qtNameFilters(QString()), QString());
    // Two bars enclose nothing but empty parts, which yield no entry. Null and empty strings
    // compare equal in Qt, so either result passes.
    EXPECT_EQ(qtNameFilters(QStringLiteral("||")), QString());
}

TEST(LoadMessagesTest, MessagePerKind) {
    EXPECT_EQ(loadedMessage(DataSet::SetupStatus),
              QStringLiteral("Setup and Status Data successfully loaded"));
    EXPECT_EQ(loadedMessage(DataSet::EncoderSignal),
              QStringLiteral("Encoder Signal Data successfully loaded"));
    EXPECT_EQ(loadedMessage(DataSet::SignalStrength),
              QStringLiteral("Signal Strength Data successfully loaded"));
    // The message spells out "Position and Velocity", whereas the save dialog's title for the same
    // data set has a slash.
    EXPECT_EQ(loadedMessage(DataSet::PositionVelocity),
              QStringLiteral("Position and Velocity Data successfully loaded"));
}

TEST(LoadMessagesTest, TheLoadersReasonFollowsTheMessage) {
    EXPECT_EQ(loadFailedMessage(), QStringLiteral("Invalid ZE70 Software File Type"));
    // A reason made of blanks counts as no reason, so the message does not end in a blank line
    // followed by nothing.
    EXPECT_EQ(loadFailedMessage(QStringLiteral("  ")), QStringLiteral("Invalid ZE70 Software File Type"));
    EXPECT_EQ(loadFailedMessage(QStringLiteral("line 3: not a number")),
              QStringLiteral("Invalid ZE70 Software File Type\n\nline 3: not a number"));
    EXPECT_EQ(loadedMessage(DataSet::SignalStrength, QStringLiteral("20001 rows, 1 ignored")),
              QStringLiteral("Signal Strength Data successfully loaded\n\n20001 rows, 1 ignored"));
}

} // namespace
} // namespace orvex
