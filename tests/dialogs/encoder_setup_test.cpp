// The encoder set-up window, driven offscreen through its controls.
#include "core/install_directory.h"
#include "core/settings_files.h"
#include "message_catcher.h"
#include "setup_form_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace orvex::core;

namespace orvex {
namespace {

using test::MessageCatcher;
using test::SetupFormDriver;

// Checks how the encoder set-up window moves values between its controls and the main settings. A
// test usually fills the driver's settings, opens the window, works the controls and then compares
// what the controls show, what the settings hold and which calls the host received. Adding a
// grating writes its count and CPR to the settings at once, Apply copies the rest, and Cancel or
// Escape takes such additions back. Settings have to be in place before open(), and several tests
// load the saved files again after Apply or a removal.
const QStringList kLinearUnits{"nanometers", "microns", "mm", "microinches", "mils", "inches"};
const QStringList kRotaryUnits{"microrads", "radians", "arcsec", "arcmin", "deg"};
const QStringList kCountUnits{"counts"};
// Compared as a whole text, so a change of wording in the window has to be made here too.
const QString kMissingFields = QStringLiteral("Values must be input for all custom grating fields");

// Rotary settings with a fifth grating already chosen. The count, the CPR entry, the description
// line, the index and the selected CPR must agree with each other, because tests compare the whole
// object after a cancel.
MainSettings withCustomGrating() {
    MainSettings s;
    s.encodertype = 1;
    // Index 4 in kRotaryUnits is "deg", which the units text on the next line has to match.
    s.unittype = 4;
    s.units = QStringLiteral("deg");
    s.gratingCprs[4] = 20000;
    s.numgratings = 5;
    s.gratingDescriptions.append(QStringLiteral(" 25.4mm - 20,000 CPR at x4 interp"));
    s.gratingindex = 4;
    s.selectedCpr = 20000;
    return s;
}

// The window is examined without open(), so this pins the state the constructor leaves, not what a
// showing sets up.
TEST(EncoderSetupWindow, CaptionsAndInitialState) {
    SetupFormDriver d;
    EXPECT_EQ(d.form->windowTitle(), "Encoder Setup");
    const std::vector<std::pair<const char*, QString>> captions{{"gratingpitchmemo", "grating pitch (um)"},
                                                                {"opticaldiametermemo", "Gratings"},
                                                                {"Label1", "Grating Size in mm"},
                                                                {"Label2", "Counts Per Rev (CPR)"},
                                                                {"addgratingbutton", "Add Custom Grating"},
                                                                {"Button1", "Remove All Custom Gratings"},
                                                                {"applybutton", "Apply"},
                                                                {"BitBtn2", "Cancel"},
                                                                {"RadioButton1", "Configure Custom Grating"}};
    for (const auto& [name, caption] : captions) {
        // The lookup is by object name. The assertion after it ends the test on a wrong name,
        // since the pointer is dereferenced next.
        QWidget* w = d.widget(name);
        ASSERT_NE(w, nullptr);
        // Reading the "text" property lets labels, buttons and the check box share one loop
        // without a cast for each class.
        EXPECT_EQ(w->property("text").toString(), caption) << name;
    }
    // Before any showing: grating, custom grating and pitch controls disabled, the check box enabled.
    for (const char* name :
         {"gratingpitchmemo", "gratingpitchbox", "opticaldiametermemo", "opticaldiameterbox", "Label1",
          "gratingsizebox", "Label2", "fprbox", "addgratingbutton"}) {
        EXPECT_FALSE(d.enabled(name)) << name;
    }
    EXPECT_TRUE(d.enabled("RadioButton1"));
    EXPECT_FALSE(d.form->findChild<QCheckBox*>("RadioButton1")->isChecked());
}

// ---- Units list per encoder type ----------------------------------------------------------------

struct UnitSwitchCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // 0 is linear, 1 rotary and 2 counts; the rows also try 7, which is none of them.
    int savedType;
    int savedUnit;
    const char* choose; // nullptr: only show the window
    QStringList expectedItems;
    // Position in expectedItems, and also the unit index the settings must hold after Apply.
    int expectedIndex;
    bool unitsEnabled;
    // True just in the rows that end up rotary; it covers the grating list, its caption and the
    // custom grating check box.
    bool gratingsEnabled;
    // Can differ from savedType even when nothing is chosen: a saved 7 is shown as counts and
    // applied as 2.
    int appliedType;
};

class UnitSwitching : public ::testing::TestWithParam<UnitSwitchCase> {};

// Follows one saved type and unit through showing, an optional change of type, and Apply. For
// example, type 0 with unit 5 (inches) changed to Rotary meets a list of five entries, so index 5
// becomes 4, "deg", and Apply stores type 1 and unit 4.
TEST_P(UnitSwitching, ListSelectionEnablingAndApply) {
    const UnitSwitchCase& c = GetParam();
    SetupFormDriver d;
    d.settings.encodertype = c.savedType;
    d.settings.unittype = c.savedUnit;
    d.open();
    if (c.choose != nullptr) {
        d.chooseEncoderType(QString::fromLatin1(c.choose));
    }
    EXPECT_EQ(d.unitItems(), c.expectedItems);
    EXPECT_EQ(d.unitIndex(), c.expectedIndex);
    EXPECT_EQ(d.enabled("unittypegroup"), c.unitsEnabled);
    EXPECT_EQ(d.enabled("opticaldiameterbox"), c.gratingsEnabled);
    EXPECT_EQ(d.enabled("opticaldiametermemo"), c.gratingsEnabled);
    EXPECT_EQ(d.enabled("RadioButton1"), c.gratingsEnabled);
    // The pitch controls stay disabled whatever type a row ends with.
    EXPECT_FALSE(d.enabled("gratingpitchbox"));
    EXPECT_FALSE(d.enabled("gratingpitchmemo"));
    // Nothing reaches the settings before Apply.
    EXPECT_EQ(d.settings.encodertype, c.savedType);
    EXPECT_EQ(d.settings.unittype, c.savedUnit);

    d.click("applybutton");
    EXPECT_FALSE(d.form->isVisible());
    EXPECT_EQ(d.settings.encodertype, c.appliedType);
    // The corrected index is what gets stored: a saved 9 in the linear list is shown as 5 and
    // leaves the window as 5.
    EXPECT_EQ(d.settings.unittype, c.expectedIndex);
    EXPECT_EQ(d.settings.units, c.expectedItems[c.expectedIndex]);
    // The host must be given the same units text as the settings, or the main display would
    // disagree with them.
    EXPECT_EQ(d.host.shownUnits, c.expectedItems[c.expectedIndex]);
}

// Besides the plain switches, the rows cover indexes outside the list: 9 of six linear units
// selects 5, and -3 selects 0. An index that exists in the new list is kept, as with 1, which
// turns from radians into microns.
INSTANTIATE_TEST_SUITE_P(
    EncoderSetupWindow, UnitSwitching,
    ::testing::Values(
        UnitSwitchCase{"LinearInchesToRotarySelectsDeg", 0, 5, "Rotary", kRotaryUnits, 4, true, true, 1},
        UnitSwitchCase{"RotaryRadiansToLinearKeepsIndex", 1, 1, "Linear", kLinearUnits, 1, true, false, 0},
        UnitSwitchCase{"LinearToCountsSingleDisabledEntry", 0, 3, "Encoder Counts", kCountUnits, 0, false,
                       false, 2},
        UnitSwitchCase{"CountsToLinearFirstUnit", 2, 0, "Linear", kLinearUnits, 0, true, false, 0},
        UnitSwitchCase{"ShownLinearMm", 0, 2, nullptr, kLinearUnits, 2, true, false, 0},
        UnitSwitchCase{"ShownRotaryArcsec", 1, 2, nullptr, kRotaryUnits, 2, true, true, 1},
        UnitSwitchCase{"ShownCounts", 2, 0, nullptr, kCountUnits, 0, false, false, 2},
        UnitSwitchCase{"IndexPastListSelectsLast", 0, 9, nullptr, kLinearUnits, 5, true, false, 0},
        UnitSwitchCase{"NegativeIndexSelectsFirst", 1, -3, nullptr, kRotaryUnits, 0, true, true, 1},
        UnitSwitchCase{"UnknownTypeShownAsCounts", 7, 1, nullptr, kCountUnits, 0, false, false, 2},
        UnitSwitchCase{"RotaryBackToRotary", 1, 3, "Rotary", kRotaryUnits, 3, true, true, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The index is limited to each list for display but must not be carried from list to list. Inches
// is 5, deg is 4 and counts is 0; carrying the last value on would end at nanometers instead of
// inches.
TEST(EncoderSetupWindow, SwitchingBackAndForthKeepsTheSavedUnitUntilApply) {
    SetupFormDriver d;
    d.settings.encodertype = 0;
    d.settings.unittype = 5; // inches
    d.open();
    d.chooseEncoderType("Rotary");
    EXPECT_EQ(d.selectedUnit(), "deg");
    d.chooseEncoderType("Encoder Counts");
    EXPECT_EQ(d.selectedUnit(), "counts");
    d.chooseEncoderType("Linear");
    EXPECT_EQ(d.selectedUnit(), "inches");
}

TEST(EncoderSetupWindow, CancelAndEscapeLeaveTheSettingsUntouched) {
    // Both ways out run the same checks, each with a new driver so that the second round starts
    // without traces of the first.
    for (const bool escape : {false, true}) {
        SetupFormDriver d;
        d.settings.encodertype = 0;
        d.settings.unittype = 1;
        d.settings.units = QStringLiteral("microns");
        // A full copy, so the comparison after closing also catches a change in a setting this
        // test does not name.
        const MainSettings before = d.settings;
        d.open();
        d.chooseEncoderType("Rotary");
        if (escape) {
            // The key goes to a child control, so it also has to find its way from there to the
            // window.
            QTest::keyClick(d.widget("unittypegroup"), Qt::Key_Escape);
        } else {
            d.click("BitBtn2");
        }
        EXPECT_FALSE(d.form->isVisible()) << escape;
        EXPECT_EQ(d.settings, before) << escape;
        // An empty list means that no units were shown, no conversion was recomputed and nothing
        // was saved.
        EXPECT_TRUE(d.host.calls.empty()) << escape;

        // The next showing starts again from the settings.
        d.open();
        EXPECT_EQ(d.unitItems(), kLinearUnits);
        EXPECT_EQ(d.selectedUnit(), "microns");
    }
}

// In a Qt dialog, Return can press a default button even while a line edit has the focus. Here it
// must press none: Apply would close the window and fill the host's calls, and an added grating
// would raise the count from 4 to 5.
TEST(EncoderSetupWindow, EnterInATypedFieldAppliesNothing) {
    SetupFormDriver d;
    d.settings.encodertype = 1;
    d.open();
    d.tickCustomGrating();
    d.type("fprbox", "5000");
    QTest::keyClick(d.widget("fprbox"), Qt::Key_Return);
    EXPECT_TRUE(d.form->isVisible());
    EXPECT_TRUE(d.host.calls.empty());
    EXPECT_EQ(d.settings.numgratings, 4);
}

// ---- Apply ----------------------------------------------------------------------------------------

TEST(EncoderSetupWindow, ApplyClosesThenConvertsRescalesAndSaves) {
    SetupFormDriver d;
    d.settings.encodertype = 0;
    // Index 0 exists in both lists, so the switch to Rotary turns nanometers into microrads and
    // the applied unit index is still 0.
    d.settings.unittype = 0;
    d.open();
    d.chooseEncoderType("Rotary");
    d.gratingList()->setCurrentIndex(1); // 16384 CPR
    d.click("applybutton");

    // The order matters. The conversion is recomputed before the rescale that depends on it, and
    // saving comes last.
    const std::vector<std::string> expected{"ShowUnits", "RecomputeUnitConversion", "RequestRescale",
                                            "SaveSettings"};
    EXPECT_EQ(d.host.calls, expected);
    // The host notes whether the window was still open when the recompute call came; it must have
    // closed by then.
    EXPECT_FALSE(d.host.windowOpenAtRecompute);
    EXPECT_EQ(d.settings.gratingindex, 1);
    // This count is the divisor of the conversion checked below: 6283185.30717958 / 16384 is about
    // 383.495 microrads per count.
    EXPECT_EQ(d.settings.selectedCpr, 16384);
    // The conversion saw the applied settings: 6283185.30717958 microrads / 16384 counts at x4.
    EXPECT_FLOAT_EQ(d.host.conversion.unitsPerCount, static_cast<float>(6283185.30717958 / 16384.0));

    // What was saved loads back as applied.
    const MainSettings loaded = LoadSettings(installDirectory());
    // Read back from the files instead of from the driver's settings, so these checks fail if the
    // save ran before the new values were in place.
    EXPECT_EQ(loaded.encodertype, 1);
    EXPECT_EQ(loaded.unittype, 0);
    EXPECT_EQ(loaded.units, "microrads");
    EXPECT_EQ(loaded.gratingindex, 1);
    EXPECT_EQ(loaded.selectedCpr, 16384);
}

struct PitchCase {
    float stored;
    const char* shown;
    // The value read back from the shown text, not the stored one: 20.1234 is shown as "20.12" and
    // comes back as 20.12.
    float applied;
};

// Found by GoogleTest through the parameter's namespace; without it a failing row would be printed
// as raw bytes.
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << c.shown;
}

class PitchRounding : public ::testing::TestWithParam<PitchCase> {};

// Showing the pitch loses digits, and Apply takes the rounded text as the new value. Opening and
// applying without a change can therefore alter the stored pitch, as 123.456 becomes 123.5.
TEST_P(PitchRounding, ShownWithTwoDecimalsAndAppliedAsShown) {
    const PitchCase& c = GetParam();
    SetupFormDriver d;
    d.settings.encodertype = 0;
    d.settings.gratingpitch = c.stored;
    d.open();
    EXPECT_EQ(d.pitchText(), c.shown);
    // The box cannot be edited: typing into it changes nothing.
    QTest::keyClicks(d.widget("gratingpitchbox"), "9");
    EXPECT_EQ(d.pitchText(), c.shown);
    d.click("applybutton");
    // Compared with a tolerance of a few float steps, since the value has passed through decimal
    // text.
    EXPECT_FLOAT_EQ(d.settings.gratingpitch, c.applied);
}

// The rows fit rounding to four significant digits first and writing two decimals afterwards:
// 123.456 becomes 123.5 and then "123.50", and 1234.5 becomes 1235 and then "1235.00". 9.996 has
// four digits already, so the two decimals round it up to "10.00".
INSTANTIATE_TEST_SUITE_P(
    EncoderSetupWindow, PitchRounding,
    ::testing::Values(PitchCase{20.0f, "20.00", 20.0f}, PitchCase{20.1234f, "20.12", 20.12f},
                      PitchCase{12.7f, "12.70", 12.7f}, PitchCase{0.5f, "0.50", 0.5f},
                      PitchCase{123.456f, "123.50", 123.5f}, PitchCase{1234.5f, "1235.00", 1235.0f},
                      PitchCase{4.0049f, "4.00", 4.0f}, PitchCase{9.996f, "10.00", 10.0f}));

// ---- Custom gratings ---------------------------------------------------------------------------------

struct GratingCase {
    // Free text that is copied into the line as typed; it need not be a number.
    const char* size;
    const char* cpr;
    // The whole expected line: a leading space, the size, "mm - ", the CPR with commas between
    // thousands, and the fixed ending.
    const char* line;
    int storedCpr;
};

void PrintTo(const GratingCase& c, std::ostream* os) {
    *os << '"' << c.size << "\" \"" << c.cpr << '"';
}

class CustomGratingLines : public ::testing::TestWithParam<GratingCase> {};

// Follows a grating through its two stages. Adding puts the line into the list, selects it and
// stores its CPR under the same index; Apply then copies the descriptions, so that both arrays
// have five entries in the same order.
TEST_P(CustomGratingLines, AddedLineSelectedAndAppliedParallel) {
    const GratingCase& c = GetParam();
    SetupFormDriver d;
    d.settings.encodertype = 1;
    d.open();
    d.addGrating(QString::fromUtf8(c.size), QString::fromUtf8(c.cpr));

    // Has to stop the test on failure, because the checks below read entry 4.
    ASSERT_EQ(d.gratingList()->count(), 5);
    EXPECT_EQ(d.gratingList()->itemText(4), QString::fromUtf8(c.line));
    EXPECT_EQ(d.gratingList()->currentIndex(), 4);
    // The count and the CPR entry reach the settings before Apply, which is why a cancel has to
    // undo them.
    EXPECT_EQ(d.settings.numgratings, 5);
    EXPECT_EQ(d.settings.gratingCprs[4], c.storedCpr);
    EXPECT_EQ(d.settings.gratingDescriptions.size(), 4); // only Apply copies the list
    // A successful add clears the tick, and that closes the entry fields again.
    EXPECT_FALSE(d.form->findChild<QCheckBox*>("RadioButton1")->isChecked());
    EXPECT_FALSE(d.enabled("fprbox"));
    // With the focus on Apply, the new grating can be confirmed from the keyboard right away.
    EXPECT_EQ(d.form->focusWidget(), d.widget("applybutton"));

    d.click("applybutton");
    EXPECT_EQ(d.settings.gratingindex, 4);
    EXPECT_EQ(d.settings.selectedCpr, c.storedCpr);
    EXPECT_EQ(d.settings.numgratings, 5);
    ASSERT_EQ(d.settings.gratingDescriptions.size(), 5);
    EXPECT_EQ(d.settings.gratingDescriptions[4], QString::fromUtf8(c.line));

    const MainSettings loaded = LoadSettings(installDirectory());
    EXPECT_EQ(loaded.numgratings, 5);
    EXPECT_EQ(loaded.gratingCprs[4], c.storedCpr);
    // The full lists are compared, so the leading space of each line has to survive saving and
    // loading as well.
    EXPECT_EQ(loaded.gratingDescriptions, d.settings.gratingDescriptions);
}

// The row with "7 " and " +4096 " shows the difference between the fields: the blank after the
// size stays and gives "7 mm", while the CPR loses its blanks and plus sign. 99999999 is the
// largest CPR tried here; 100000000 is among the refused ones.
INSTANTIATE_TEST_SUITE_P(
    EncoderSetupWindow, CustomGratingLines,
    ::testing::Values(GratingCase{"25.4", "20000", " 25.4mm - 20,000 CPR at x4 interp", 20000},
                      GratingCase{"100", "1234567", " 100mm - 1,234,567 CPR at x4 interp", 1234567},
                      GratingCase{"12", "999", " 12mm - 999 CPR at x4 interp", 999},
                      GratingCase{"3", "1000", " 3mm - 1,000 CPR at x4 interp", 1000},
                      GratingCase{"50.8", "99999999", " 50.8mm - 99,999,999 CPR at x4 interp", 99999999},
                      GratingCase{"7 ", " +4096 ", " 7 mm - 4,096 CPR at x4 interp", 4096},
                      GratingCase{"big", "1", " bigmm - 1 CPR at x4 interp", 1}));

struct RefusedCase {
    const char* size;
    const char* cpr;
    bool missing; // the empty-fields message rather than the CPR one
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << '"' << c.size << "\" \"" << c.cpr << '"';
}

class RefusedGratings : public ::testing::TestWithParam<RefusedCase> {};

// A refused add must leave no half-finished grating: the list, the count and the CPR entries all
// stay as they were, and one critical message tells the user why.
TEST_P(RefusedGratings, MessageAndNothingAdded) {
    const RefusedCase& c = GetParam();
    SetupFormDriver d;
    d.settings.encodertype = 1;
    const MainSettings before = d.settings;
    d.open();
    // Has to exist before the add, because the message box comes up during that call.
    MessageCatcher catcher;
    d.addGrating(QString::fromUtf8(c.size), QString::fromUtf8(c.cpr));

    ASSERT_EQ(catcher.messages().size(), 1u);
    EXPECT_EQ(catcher.messages()[0].icon, QMessageBox::Critical);
    if (c.missing) {
        EXPECT_EQ(catcher.messages()[0].text, kMissingFields);
    } else {
        // Just the field's caption is looked for, so the rest of this message can be reworded
        // freely.
        EXPECT_TRUE(catcher.messages()[0].text.contains("Counts Per Rev (CPR)"))
            << catcher.messages()[0].text.toStdString();
    }
    EXPECT_EQ(d.gratingList()->count(), 4);
    // Covers the count and the CPR array too, which a successful add would have changed without
    // waiting for Apply.
    EXPECT_EQ(d.settings, before);
    // The fields stay open for a correction.
    EXPECT_TRUE(d.form->findChild<QCheckBox*>("RadioButton1")->isChecked());
    EXPECT_TRUE(d.enabled("fprbox"));
}

// Three blanks in the CPR field count as input, so they give the CPR message and not the one for
// empty fields. Exponents, decimals, separators, hex, zero, negatives and digits of another script
// are refused, as is a number too long for 64 bits.
INSTANTIATE_TEST_SUITE_P(
    EncoderSetupWindow, RefusedGratings,
    ::testing::Values(RefusedCase{"", "1000", true}, RefusedCase{"25", "", true}, RefusedCase{"", "", true},
                      RefusedCase{"25", "abc", false}, RefusedCase{"25", "2e4", false},
                      RefusedCase{"25", "20000.0", false}, RefusedCase{"25", "20,000", false},
                      RefusedCase{"25", "0", false}, RefusedCase{"25", "-5", false},
                      RefusedCase{"25", "100000000", false}, RefusedCase{"25", "99999999999999999999", false},
                      RefusedCase{"25", "0x10", false}, RefusedCase{"25", "   ", false},
                      RefusedCase{"25", "١٢٣", false}));

// The fields need two conditions at once, a rotary encoder and a ticked box. The test changes one
// at a time and also carries the tick through a cancel and a new showing.
TEST(EncoderSetupWindow, CustomFieldsFollowTheCheckBoxOnlyForRotary) {
    SetupFormDriver d;
    d.settings.encodertype = 1;
    d.open();
    const std::vector<const char*> fields{"Label1", "gratingsizebox", "Label2", "fprbox", "addgratingbutton"};
    for (const char* f : fields) {
        EXPECT_FALSE(d.enabled(f)) << f;
    }
    d.tickCustomGrating();
    for (const char* f : fields) {
        EXPECT_TRUE(d.enabled(f)) << f;
    }
    // Linear: the check box is disabled but keeps its tick; the fields are closed.
    d.chooseEncoderType("Linear");
    EXPECT_FALSE(d.enabled("RadioButton1"));
    EXPECT_TRUE(d.form->findChild<QCheckBox*>("RadioButton1")->isChecked());
    for (const char* f : fields) {
        EXPECT_FALSE(d.enabled(f)) << f;
    }
    // They stay closed when the window is shown again as a linear encoder.
    d.click("BitBtn2");
    // Set between the two showings, because the window takes its encoder type from the settings
    // when it is opened.
    d.settings.encodertype = 0;
    d.open();
    for (const char* f : fields) {
        EXPECT_FALSE(d.enabled(f)) << f;
    }
    // Back to Rotary: the kept tick opens them again.
    d.chooseEncoderType("Rotary");
    for (const char* f : fields) {
        EXPECT_TRUE(d.enabled(f)) << f;
    }
}

TEST(EncoderSetupWindow, HundredGratingsAreTheLimit) {
    SetupFormDriver d;
    d.settings.encodertype = 1;
    // Fills the entries up to index 98, so that 99 gratings exist and exactly one place, index 99,
    // is free.
    for (int i = kStandardGratings; i < kMaxGratings - 1; ++i) {
        d.settings.gratingCprs[static_cast<std::size_t>(i)] = 1000 + i;
        d.settings.gratingDescriptions.append(QStringLiteral(" %1mm - x CPR at x4 interp").arg(i));
    }
    // The count has to match the descriptions appended above, or the list would not start with 99
    // lines.
    d.settings.numgratings = kMaxGratings - 1;
    const QStringList descriptions = d.settings.gratingDescriptions;
    d.open();

    MessageCatcher catcher;
    d.addGrating("10", "5000"); // the hundredth
    // The same catcher serves both adds, so it must be empty here for the later count of one to
    // belong to the refused add.
    EXPECT_TRUE(catcher.messages().empty());
    EXPECT_EQ(d.settings.numgratings, kMaxGratings);
    EXPECT_EQ(d.settings.gratingCprs[kMaxGratings - 1], 5000);
    EXPECT_EQ(d.gratingList()->count(), kMaxGratings);

    d.addGrating("11", "6000"); // one more is refused
    ASSERT_EQ(catcher.messages().size(), 1u);
    EXPECT_EQ(catcher.messages()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(catcher.messages()[0].text.contains("100")) << catcher.messages()[0].text.toStdString();
    EXPECT_EQ(d.settings.numgratings, kMaxGratings);
    EXPECT_EQ(d.gratingList()->count(), kMaxGratings);
    // Still the 99 lines from before, although the count is already 100: descriptions wait for
    // Apply.
    EXPECT_EQ(d.settings.gratingDescriptions, descriptions);

    d.click("applybutton");
    // The refused add must not have moved the selection away from the hundredth grating.
    EXPECT_EQ(d.settings.gratingindex, kMaxGratings - 1);
    EXPECT_EQ(d.settings.selectedCpr, 5000);
    const MainSettings loaded = LoadSettings(installDirectory());
    EXPECT_EQ(loaded.numgratings, kMaxGratings);
    EXPECT_EQ(loaded.gratingDescriptions.size(), kMaxGratings);
}

// Cancel goes back to the start of the current showing, not to the first one. In the second half
// the applied grating raises the count from 5 to 6, the cancelled one makes it 7 for a while, and
// Escape returns it to 6.
TEST(EncoderSetupWindow, CancelTakesBackGratingsAddedInTheSameShowing) {
    SetupFormDriver d;
    d.settings = withCustomGrating();
    const MainSettings before = d.settings;
    d.open();
    d.addGrating("30", "30000");
    d.addGrating("40", "40000");
    // Five from the start and two added; the count moves before any Apply.
    EXPECT_EQ(d.settings.numgratings, 7);
    d.click("BitBtn2");

    // The CPR entries at 5 and 6 must be cleared as well, since the whole array takes part in this
    // comparison.
    EXPECT_EQ(d.settings, before);
    EXPECT_TRUE(d.host.calls.empty());
    d.open();
    EXPECT_EQ(d.gratingLines(), before.gratingDescriptions);
    EXPECT_EQ(d.gratingList()->currentIndex(), 4);

    // Added and applied in one showing, then added and cancelled in the next: only the first stays.
    d.addGrating("30", "30000");
    d.click("applybutton");
    d.open();
    d.addGrating("40", "40000");
    QTest::keyClick(d.widget("opticaldiameterbox"), Qt::Key_Escape);
    EXPECT_EQ(d.settings.numgratings, 6);
    EXPECT_EQ(d.settings.gratingDescriptions.size(), 6);
    EXPECT_EQ(d.settings.gratingCprs[5], 30000);
    EXPECT_EQ(d.settings.gratingindex, 5);
    EXPECT_EQ(d.settings.selectedCpr, 30000);
}

struct RemoveCase {
    const char* name;
    int gratingindex;
    // -1 stands for no selection, which happens when the chosen grating was one of those removed.
    int selectionAfterRemove;
    int indexAfterApply;
    int cprAfterApply;
};

class RemoveAllCustomGratings : public ::testing::TestWithParam<RemoveCase> {};

// Removal takes effect at once and is saved, but the chosen index waits for Apply. Between the two
// steps the settings may point past the list, and Apply must then settle on the first grating.
TEST_P(RemoveAllCustomGratings, StandardLinesSavedAndApplyWithoutSelection) {
    const RemoveCase& c = GetParam();
    SetupFormDriver d;
    d.settings = withCustomGrating();
    d.settings.gratingindex = c.gratingindex;
    // Keeps the selected CPR in step with the index, so each row starts from settings that agree
    // with themselves.
    d.settings.selectedCpr = d.settings.gratingCprs[static_cast<std::size_t>(c.gratingindex)];
    d.open();
    d.click("Button1");

    EXPECT_EQ(d.settings.numgratings, 4);
    EXPECT_EQ(d.settings.gratingDescriptions, MainSettings::standardGratingDescriptions());
    EXPECT_EQ(d.settings.gratingindex, c.gratingindex); // unchanged until Apply
    // A removal saves but shows no units, recomputes no conversion and requests no rescale.
    EXPECT_EQ(d.host.calls, std::vector<std::string>{"SaveSettings"});
    EXPECT_EQ(d.gratingLines(), MainSettings::standardGratingDescriptions());
    EXPECT_EQ(d.gratingList()->currentIndex(), c.selectionAfterRemove);
    EXPECT_TRUE(d.form->isVisible());
    // The saved files load (an index past the list is written as the first grating).
    EXPECT_EQ(LoadSettings(installDirectory()).numgratings, 4);

    d.click("applybutton");
    EXPECT_EQ(d.settings.gratingindex, c.indexAfterApply);
    EXPECT_EQ(d.settings.selectedCpr, c.cprAfterApply);
    EXPECT_EQ(d.settings.numgratings, 4);
    EXPECT_EQ(d.settings.gratingDescriptions.size(), 4);
}

// Index 4 is the custom grating, so removing it leaves no selection and Apply stores index 0 with
// 10000 CPR. Index 2 is a standard grating and keeps both its place and its 32768 CPR.
INSTANTIATE_TEST_SUITE_P(EncoderSetupWindow, RemoveAllCustomGratings,
                         ::testing::Values(RemoveCase{"CustomChosenFallsBackToFirst", 4, -1, 0, 10000},
                                           RemoveCase{"StandardChosenStays", 2, 2, 2, 32768}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Removal is the one change Cancel does not undo. The count goes from 5 to 6 with the add and to 4
// with the removal, and it must stay at 4 instead of returning to the 5 of the showing's start.
TEST(EncoderSetupWindow, RemoveThenCancelKeepsTheRemoval) {
    SetupFormDriver d;
    d.settings = withCustomGrating();
    d.open();
    d.addGrating("30", "30000");
    d.click("Button1");
    d.click("BitBtn2");
    EXPECT_EQ(d.settings.numgratings, 4);
    EXPECT_EQ(d.settings.gratingDescriptions, MainSettings::standardGratingDescriptions());
}

TEST(EncoderSetupWindow, RemoveAllRestoresMissingStandardCounts) {
    SetupFormDriver d;
    d.settings.encodertype = 1;
    d.settings.numgratings = 2;
    // Clears the whole array, so entries 2 and 3 hold zero and a value found there later must come
    // from the removal.
    d.settings.gratingCprs = {};
    d.settings.gratingCprs[0] = 5000;
    d.settings.gratingCprs[1] = 6000;
    // Shortened to two lines to agree with the count of 2.
    d.settings.gratingDescriptions = d.settings.gratingDescriptions.mid(0, 2);
    d.open();
    EXPECT_EQ(d.gratingList()->count(), 2);
    d.click("Button1");
    EXPECT_EQ(d.settings.gratingCprs[0], 5000); // the entries that were there stay
    EXPECT_EQ(d.settings.gratingCprs[1], 6000);
    // These two were zero and get their standard CPR, so that all four standard lines have a count
    // behind them.
    EXPECT_EQ(d.settings.gratingCprs[2], 32768);
    EXPECT_EQ(d.settings.gratingCprs[3], 65536);
    EXPECT_EQ(LoadSettings(installDirectory()).numgratings, 4);
}

// A new list item reaches the window's size in two steps: the list's new size, then the layout's.
void settleLayout() {
    // A fixed number of passes, because handling one event can post another that waits for the
    // next pass. The bound keeps the helper from running on if events go on arriving.
    for (int pass = 0; pass < 4; ++pass) {
        QApplication::processEvents();
    }
}

// The size text of a custom grating is copied into its line as typed, however long. The grating
// list shows such a line without widening the window: grown past a small screen, the window would
// put Apply and Cancel out of reach.
TEST(EncoderSetupWindow, ALongGratingLineKeepsTheWindowOnTheScreen) {
    SetupFormDriver d;
    d.settings.encodertype = 1;
    d.open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect before = d.form->frameGeometry();
    // A starting condition: if the window did not fit before the add, the later checks would say
    // nothing about the long line.
    ASSERT_TRUE(screen.contains(before));
    // Every standard line is read whole in the box.
    const QFontMetrics metrics = d.gratingList()->fontMetrics();
    for (const QString& line : MainSettings::standardGratingDescriptions()) {
        EXPECT_GT(d.gratingList()->width(), metrics.horizontalAdvance(line)) << line.toStdString();
    }

    const QString size =
        QStringLiteral("107.95 special order grating for the large rotary table, second axis, spare");
    d.addGrating(size, "20000");
    // Without this the frame would be measured before the layout had reacted, and a window about
    // to grow would pass.
    settleLayout();
    ASSERT_EQ(d.gratingList()->count(), 5);
    EXPECT_EQ(d.gratingList()->itemText(4), " " + size + "mm - 20,000 CPR at x4 interp");
    // The width has to stay the same, not merely fit, so a large test screen cannot hide a window
    // that grows.
    EXPECT_EQ(d.form->frameGeometry().width(), before.width());
    EXPECT_TRUE(screen.contains(d.form->frameGeometry()));

    // Applied, the line is kept; the window filled with it next time fits as well.
    d.click("applybutton");
    d.open();
    settleLayout();
    EXPECT_EQ(d.gratingList()->itemText(4), " " + size + "mm - 20,000 CPR at x4 interp");
    EXPECT_TRUE(screen.contains(d.form->frameGeometry()));
    // Cancel's rectangle is moved by the window's origin, so that it is compared in screen
    // coordinates.
    EXPECT_TRUE(screen.contains(
        d.form->findChild<QWidget*>("BitBtn2")->geometry().translated(d.form->geometry().topLeft())));
}

TEST(EncoderSetupWindow, GratingIndexOutsideTheListShowsNoSelection) {
    SetupFormDriver d;
    d.settings.encodertype = 1;
    // Past the end of the four standard gratings, as a settings file from elsewhere might have it.
    d.settings.gratingindex = 9;
    d.open();
    EXPECT_EQ(d.gratingList()->currentIndex(), -1);
    d.click("applybutton");
    // With nothing selected, Apply falls back to the first grating and its 10000 CPR, so index 9
    // does not survive.
    EXPECT_EQ(d.settings.gratingindex, 0);
    EXPECT_EQ(d.settings.selectedCpr, 10000);
}

} // namespace
} // namespace orvex
