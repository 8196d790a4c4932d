// The plot settings window with a real link: preparation for each plot, the AutoScale rule, Apply's
// validation and messages, Cancel, Enter in the value box, and what is handed to the main window.
#include "dialogs/plot_settings_form.h"
#include "link/electronics_link.h"
#include "message_catcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;

namespace orvex {
namespace {

const QString kInvalid =
    QStringLiteral("Invalid number entered.  Please verify all numbers are correct and retry.");

// The main window's side of the window: display, settings, units, the link, and the hand-over.
class PlotHost final : public PlotSettingsHost {
public:
    // One raw count is 0.001 units and three decimals are shown, so the default texts read as raw
    // counts divided by 1000: 950 appears as "0.950".
    PlotHost() : link_(1) {
        units.unitsPerCount = 0.001f;
        units.interpolationScale = 1.0f;
        settings.digits = 3;
    }

    DisplayMode currentDisplay() const override { return display; }
    const MainSettings& mainSettings() const override { return settings; }
    const UnitConversion& unitConversion() const override { return units; }
    // Clearing withLink makes the window see a null link, while the link object itself lives on in
    // the host.
    const ElectronicsLink* link() const override { return withLink ? &link_ : nullptr; }
    // Entries are only recorded. Nothing is written back to the settings or the link, so showing
    // the window again offers the same stored values as before.
    void ApplyPlotSettings(const PlotSettingsEntry& entry) override { applied.push_back(entry); }

    // The window gets the link as const; tests use this access to set the ranges it will offer.
    ElectronicsLink& theLink() { return link_; }

    DisplayMode display = DisplayMode::EncoderSignal;
    MainSettings settings;
    UnitConversion units;
    bool withLink = true;
    std::vector<PlotSettingsEntry> applied;

private:
    ElectronicsLink link_;
};

class PlotSettingsFormTest : public ::testing::Test {
protected:
    // The six limits are all different, so a minimum swapped with a maximum, or a position with a
    // velocity, shows up in the compared texts.
    PlotSettingsFormTest() : form(host) {
        host.theLink().SetSignalStrengthRange(950, 1050);
        host.theLink().SetPositionRanges(-2000, 3000, -1.5f, 2.5f);
    }

    // Controls are looked up by object name, so renaming one in the window breaks these tests even
    // if its behaviour is unchanged. The type must match as well, or nothing is found.
    template <typename T>
    T* child(const char* name) {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QCheckBox* autoScale() { return child<QCheckBox>("CheckBox1"); }

    // The display has to be set before show(), because the window prepares its texts for the
    // display it finds at that moment. The window must be hidden when this is called: show() on a
    // visible widget does not prepare it again, which is why the loops below hide it after each
    // case.
    void showFor(DisplayMode display) {
        host.display = display;
        form.show();
    }
    // Goes through real key events, so the box sees an edit by the user. The old text is selected
    // and deleted first, and an empty text therefore just leaves the box empty.
    void type(const char* box, const QString& text) {
        QLineEdit* target = edit(box);
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, text);
    }
    // A click on the box itself (the check box's row is wider than its caption).
    void clickAutoScale() {
        QCheckBox* box = autoScale();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void clickApply() { QTest::mouseClick(child<QPushButton>("applybutton"), Qt::LeftButton); }
    // Which of the four limit boxes (and their captions) are enabled.
    std::vector<bool> limitBoxesEnabled() {
        std::vector<bool> enabled;
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
            enabled.push_back(edit(name)->isEnabled());
        }
        // Each caption must follow its box: Label1 goes with Edit1, and so on up to the fourth
        // pair.
        for (int i = 0; i < 4; ++i) {
            const QString label = QStringLiteral("Label%1").arg(i + 1);
            EXPECT_EQ(form.findChild<QLabel*>(label)->isEnabled(), enabled[static_cast<std::size_t>(i)])
                << label.toStdString();
        }
        return enabled;
    }
    // Apply refused: the one warning shown, the window still open, nothing handed over.
    void expectRefused(const QString& message, const std::string& context) {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE. The count is checked first because the next lines
        // read element 0.
        ASSERT_EQ(messages.messages().size(), 1u) << context;
        EXPECT_EQ(messages.messages()[0].text, message) << context;
        EXPECT_EQ(messages.messages()[0].icon, QMessageBox::Warning) << context;
        EXPECT_TRUE(form.isVisible()) << context;
        EXPECT_TRUE(host.applied.empty()) << context;
    }

    // The order of these members matters. The form is built with a reference to the host, so the
    // host comes first and, as members are destroyed in reverse order, also outlives it.
    PlotHost host;
    TPlotSettingsForm form;
    test::MessageCatcher messages;
};

TEST_F(PlotSettingsFormTest, CaptionsAndStartState) {
    EXPECT_TRUE(autoScale()->isChecked()) << "AutoScale is ticked when the program starts";
    const std::vector<std::pair<const char*, const char*>> captions = {{"Label1", "Minimum Position"},
                                                                       {"Label2", "Maximum Position"},
                                                                       {"Label3", "Minimum Velocity"},
                                                                       {"Label4", "Maximum Velocity"}};
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(child<QLabel>(name)->text(), QString::fromLatin1(caption));
    }
    EXPECT_EQ(child<QPushButton>("applybutton")->text(), QStringLiteral("Apply"));
    EXPECT_EQ(child<QPushButton>("BitBtn1")->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(child<QLabel>("displaymemo")->wordWrap());
    EXPECT_NE(edit("displaybox"), nullptr);
    // The title bar offers no close button, which leaves the window's own buttons and Escape as
    // the ways out tested here.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

// One row for each plot display. An empty string among the limits means that the box is not
// compared, as for the velocity boxes of the signal strength plot.
struct PreparationCase {
    DisplayMode display;
    const char* caption;
    const char* prompt;
    const char* value;
    bool checkBoxEnabled;
    const char* checkBoxCaption;
    std::vector<const char*> limits; // Edit1..Edit4 as offered
    std::vector<bool> enabledWhenClear;
};

// With 2 units per output count and 0.25 output counts per raw count, the stored strength range
// 950 to 1050 is floored to 237 and 262 output counts and shown as 474.00 and 524.00. The
// positions -2000 and 3000 give -1000.00 and 1500.00. The velocities are only scaled, by 0.5, to
// -0.75 and 1.25.
TEST_F(PlotSettingsFormTest, PreparationForEachPlot) {
    host.settings.lissplot = 150;
    host.settings.signalplot = 5000;
    host.settings.positionplot = 12.5f;
    host.units.unitsPerCount = 2.0f;
    host.units.interpolationScale = 0.25f;
    host.settings.digits = 2;
    const std::vector<PreparationCase> cases = {
        {DisplayMode::SignalStrength,
         "Signal Strength Plot Options",
         "Enter the number of points to display in Signal Strength Plot \n\n Input range: 100 -10000",
         "5000",
         true,
         "AutoScale Position",
         {"474.00", "524.00", "", ""},
         {true, true, false, false}},
        {DisplayMode::EncoderPosition,
         "Position and Velocity Plot Options",
         "Enter the Time in seconds to display in Position and Velocity Plot \n\n Input range: 1.0 - 65.0",
         "12.5",
         true,
         "AutoScale Position and Velocity",
         {"-1000.00", "1500.00", "-0.75", "1.25"},
         {true, true, true, true}},
        {DisplayMode::EncoderSignal,
         "Encoder Signal Plot Options",
         "Enter the number of points to display in Encoder Signal Plot \n\n Input range: 5 -1000",
         "150",
         false,
         "AutoScale Position and Velocity",
         {"-1000.00", "1500.00", "-0.75", "1.25"},
         {false, false, false, false}},
    };
    for (const PreparationCase& c : cases) {
        const std::string context = c.caption;
        // Cleared so that the enabled state depends on the plot alone. The encoder signal row
        // still expects all four boxes disabled, as that plot has no limits to enter.
        autoScale()->setChecked(false);
        showFor(c.display);
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption)) << context;
        EXPECT_EQ(child<QLabel>("displaymemo")->text(), QString::fromLatin1(c.prompt)) << context;
        EXPECT_EQ(edit("displaybox")->text(), QString::fromLatin1(c.value)) << context;
        EXPECT_EQ(autoScale()->isEnabled(), c.checkBoxEnabled) << context;
        EXPECT_EQ(autoScale()->text(), QString::fromLatin1(c.checkBoxCaption)) << context;
        const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
        for (std::size_t i = 0; i < 4; ++i) {
            if (c.limits[i][0] != '\0') {
                EXPECT_EQ(edit(boxes[i])->text(), QString::fromLatin1(c.limits[i]))
                    << context << " " << boxes[i];
            }
        }
        EXPECT_EQ(limitBoxesEnabled(), c.enabledWhenClear) << context;
        // The value box has the focus with its whole text selected, so typing replaces the old
        // value at once.
        EXPECT_EQ(form.focusWidget(), edit("displaybox")) << context;
        EXPECT_EQ(edit("displaybox")->selectedText(), edit("displaybox")->text()) << context;
        form.hide();
    }
}

// 12.25 is exact in binary and so a true tie at three digits. It must go up to 12.3; a formatter
// that rounds halves to even would give 12.2. Trailing zeros are dropped, hence "8" and not
// "8.00".
TEST_F(PlotSettingsFormTest, PositionPlotSecondsShowAtMostThreeSignificantDigits) {
    const std::vector<std::pair<float, const char*>> cases = {
        {8.0f, "8"}, {12.5f, "12.5"}, {12.25f, "12.3"}, {65.0f, "65"}, {1.0f, "1"}};
    for (const auto& [seconds, text] : cases) {
        host.settings.positionplot = seconds;
        showFor(DisplayMode::EncoderPosition);
        EXPECT_EQ(edit("displaybox")->text(), QString::fromLatin1(text));
        form.hide();
    }
}

// Zero goes through the same formatting as a real limit, with the three digits of the host's
// settings.
TEST_F(PlotSettingsFormTest, WithoutALinkTheLimitBoxesOfferZero) {
    host.withLink = false;
    showFor(DisplayMode::EncoderPosition);
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        EXPECT_EQ(edit(name)->text(), QStringLiteral("0.000")) << name;
    }
}

TEST_F(PlotSettingsFormTest, TickingAutoScaleDisablesEveryLimitBox) {
    showFor(DisplayMode::EncoderPosition);
    EXPECT_EQ(limitBoxesEnabled(), (std::vector<bool>{false, false, false, false}));
    clickAutoScale();
    EXPECT_FALSE(autoScale()->isChecked());
    EXPECT_EQ(limitBoxesEnabled(), (std::vector<bool>{true, true, true, true}));
    clickAutoScale();
    EXPECT_EQ(limitBoxesEnabled(), (std::vector<bool>{false, false, false, false}));
}

// Apply commits the state of the check box, and the next show keeps it even for a different plot.
// The window object therefore carries this state between shows; it is not reset to ticked.
TEST_F(PlotSettingsFormTest, ClearedAutoScaleIsKeptForTheNextPlot) {
    showFor(DisplayMode::SignalStrength);
    clickAutoScale();
    clickApply();
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_FALSE(form.isVisible());

    showFor(DisplayMode::EncoderPosition);
    EXPECT_FALSE(autoScale()->isChecked());
    EXPECT_EQ(limitBoxesEnabled(), (std::vector<bool>{true, true, true, true}));
}

// Both ways of cancelling are run on the same window. The second pass starts by requiring a ticked
// box, so it also depends on the first having restored it. The typed 20 would be a valid value, so
// an empty hand-over shows that it was discarded and not refused.
TEST_F(PlotSettingsFormTest, CancelRestoresAutoScaleAsItWasWhenShown) {
    for (const bool escape : {false, true}) {
        host.applied.clear();
        showFor(DisplayMode::EncoderPosition);
        ASSERT_TRUE(autoScale()->isChecked());
        clickAutoScale();
        ASSERT_NO_FATAL_FAILURE(type("displaybox", QStringLiteral("20")));
        if (escape) {
            QTest::keyClick(edit("displaybox"), Qt::Key_Escape);
        } else {
            QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton);
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(autoScale()->isChecked());
        EXPECT_EQ(limitBoxesEnabled(), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(host.applied.empty());
    }
}

// The entry carries the number twice: plotValue is cut to a whole number, value keeps the
// fraction. Both are 0 in refused rows, where they are not compared.
struct ValueCase {
    DisplayMode display;
    const char* typed;
    bool accepted;
    int plotValue;
    double value;
};

// The range is checked on the number as typed, before the fraction is cut. 1000.5 is refused
// although it would be cut to 1000, while 12.7 is accepted and handed over as 12 and 12.7. Both
// ends of a range are allowed. Exponents are read too, so "1e2" is 100.
TEST_F(PlotSettingsFormTest, ValueMustLieInThePlotsRange) {
    const std::vector<ValueCase> cases = {
        {DisplayMode::EncoderSignal, "5", true, 5, 5.0},
        {DisplayMode::EncoderSignal, "1000", true, 1000, 1000.0},
        {DisplayMode::EncoderSignal, "12.7", true, 12, 12.7},
        {DisplayMode::EncoderSignal, "4", false, 0, 0},
        {DisplayMode::EncoderSignal, "4.99", false, 0, 0},
        {DisplayMode::EncoderSignal, "1000.5", false, 0, 0},
        {DisplayMode::EncoderSignal, "1001", false, 0, 0},
        {DisplayMode::EncoderSignal, "abc", false, 0, 0},
        {DisplayMode::EncoderSignal, "", false, 0, 0},
        {DisplayMode::EncoderSignal, "1e2", true, 100, 100.0},
        {DisplayMode::SignalStrength, "100", true, 100, 100.0},
        {DisplayMode::SignalStrength, "10000", true, 10000, 10000.0},
        {DisplayMode::SignalStrength, "99", false, 0, 0},
        {DisplayMode::SignalStrength, "10001", false, 0, 0},
        {DisplayMode::EncoderPosition, "0.5", false, 0, 0},
        {DisplayMode::EncoderPosition, "1.0", true, 1, 1.0},
        {DisplayMode::EncoderPosition, "65", true, 65, 65.0},
        {DisplayMode::EncoderPosition, "12.25", true, 12, 12.25},
        {DisplayMode::EncoderPosition, "65.01", false, 0, 0},
        {DisplayMode::EncoderPosition, "-8", false, 0, 0},
    };
    for (const ValueCase& c : cases) {
        const std::string context =
            std::string(c.typed) + " for display " + std::to_string(static_cast<int>(c.display));
        host.applied.clear();
        messages.clear();
        showFor(c.display);
        ASSERT_NO_FATAL_FAILURE(type("displaybox", QString::fromLatin1(c.typed)));
        clickApply();
        if (c.accepted) {
            EXPECT_TRUE(messages.messages().empty()) << context;
            EXPECT_FALSE(form.isVisible()) << context;
            ASSERT_EQ(host.applied.size(), 1u) << context;
            EXPECT_EQ(host.applied[0].display, c.display) << context;
            EXPECT_EQ(host.applied[0].plotValue, c.plotValue) << context;
            EXPECT_DOUBLE_EQ(host.applied[0].value, c.value) << context;
            // AutoScale is still ticked from the start, and in that state the entry carries no
            // limits at all.
            EXPECT_TRUE(host.applied[0].autoScale) << context;
            EXPECT_FALSE(host.applied[0].positions) << context;
            EXPECT_FALSE(host.applied[0].velocities) << context;
        } else {
            ASSERT_NO_FATAL_FAILURE(expectRefused(kInvalid, context));
            // A refused Apply leaves the window open, so it has to be hidden before the next row
            // can prepare it again.
            form.hide();
        }
    }
}

TEST_F(PlotSettingsFormTest, EnterInTheValueBoxApplies) {
    showFor(DisplayMode::EncoderSignal);
    ASSERT_NO_FATAL_FAILURE(type("displaybox", QStringLiteral("300")));
    QTest::keyClick(edit("displaybox"), Qt::Key_Return);
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].plotValue, 300);
    EXPECT_FALSE(form.isVisible());
}

// AutoScale is cleared first because a disabled box ignores the key, and the test would then pass
// without showing anything.
TEST_F(PlotSettingsFormTest, EnterInALimitBoxDoesNotApply) {
    showFor(DisplayMode::SignalStrength);
    clickAutoScale();
    QTest::keyClick(edit("Edit1"), Qt::Key_Return);
    EXPECT_TRUE(host.applied.empty());
    EXPECT_TRUE(form.isVisible());
}

// setText works on disabled boxes, so the unreadable texts really are in place when Apply is
// clicked. With AutoScale ticked they must neither raise a warning nor reach the entry.
TEST_F(PlotSettingsFormTest, TickedAutoScaleLeavesTheLimitBoxesUnread) {
    showFor(DisplayMode::EncoderPosition);
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        edit(name)->setText(QStringLiteral("not a number"));
    }
    clickApply();
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_TRUE(host.applied[0].autoScale);
    EXPECT_FALSE(host.applied[0].positions);
    EXPECT_FALSE(host.applied[0].velocities);
}

// The limits must come back as exactly 950 and 1050. As a float, 0.001 is slightly too large, so
// 0.950 divided by it is 949.99995, and simple truncation would lose a count on every Apply.
TEST_F(PlotSettingsFormTest, SignalStrengthLimitsShownAndAppliedUnchangedKeepTheirCounts) {
    showFor(DisplayMode::SignalStrength);
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("0.950"));
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("1.050"));
    clickAutoScale();
    clickApply();
    ASSERT_EQ(host.applied.size(), 1u);
    const PlotSettingsEntry& entry = host.applied[0];
    EXPECT_EQ(entry.display, DisplayMode::SignalStrength);
    EXPECT_EQ(entry.plotValue, 5000);
    EXPECT_FALSE(entry.autoScale);
    EXPECT_EQ(entry.positions, (PositionLimits{950, 1050}));
    EXPECT_FALSE(entry.velocities) << "the signal strength plot has no velocity limits";
}

// The lower position -100 is -50 output counts and so raw -200. Velocities divide by 2 and then by
// 0.25 without truncation: -0.75 becomes -1.5 and 3 becomes 6.
TEST_F(PlotSettingsFormTest, PositionPlotLimitsAreConvertedToRawCounts) {
    host.units.unitsPerCount = 2.0f;
    host.units.interpolationScale = 0.25f;
    host.settings.digits = 2;
    showFor(DisplayMode::EncoderPosition);
    clickAutoScale();
    ASSERT_NO_FATAL_FAILURE(type("displaybox", QStringLiteral("12.25")));
    ASSERT_NO_FATAL_FAILURE(type("Edit1", QStringLiteral("-100")));
    ASSERT_NO_FATAL_FAILURE(type("Edit2", QStringLiteral("250.9")));
    ASSERT_NO_FATAL_FAILURE(type("Edit3", QStringLiteral("-0.75")));
    ASSERT_NO_FATAL_FAILURE(type("Edit4", QStringLiteral("3")));
    clickApply();
    ASSERT_EQ(host.applied.size(), 1u);
    const PlotSettingsEntry& entry = host.applied[0];
    EXPECT_EQ(entry.display, DisplayMode::EncoderPosition);
    EXPECT_DOUBLE_EQ(entry.value, 12.25);
    // 250.9 units are 125.45 output counts, truncated to 125, shown from raw count 500 on.
    EXPECT_EQ(entry.positions, (PositionLimits{-200, 500}));
    EXPECT_EQ(entry.velocities, (VelocityLimits{-1.5f, 6.0f}));
}

struct LimitCase {
    DisplayMode display;
    std::vector<const char*> limits; // Edit1..Edit4 as typed
    QString message;
};

TEST_F(PlotSettingsFormTest, WrongLimitsAreRefusedWithAWarning) {
    const QString narrowPositions = QStringLiteral("The maximum position must be at least one count above "
                                                   "the minimum position.  Please verify all numbers are "
                                                   "correct and retry.");
    const QString narrowVelocities = QStringLiteral(
        "The maximum velocity is too close to the minimum velocity to be drawn.  Please verify "
        "all numbers are correct and retry.");
    const std::vector<LimitCase> cases = {
        {DisplayMode::SignalStrength, {"2", "1", "", ""}, kInvalid},
        {DisplayMode::SignalStrength, {"x", "1", "", ""}, kInvalid},
        {DisplayMode::SignalStrength, {"1", "", "", ""}, kInvalid},
        {DisplayMode::SignalStrength, {"1e20", "2e20", "", ""}, kInvalid},
        // Only ranges the graphs would divide by zero width: the signal strength graph does not
        // widen equal ends, the position graph's trunc(maximum + 0.1) leaves 0 and more as they are,
        // and 0.1 is lost on a velocity of 10^10 counts per second.
        {DisplayMode::SignalStrength, {"1", "1", "", ""}, narrowPositions},
        {DisplayMode::SignalStrength, {"-1", "-1", "", ""}, narrowPositions},
        {DisplayMode::SignalStrength, {"0.0001", "0.0009", "", ""}, narrowPositions}, // the same count
        {DisplayMode::EncoderPosition, {"0", "1", "3", "2"}, kInvalid},
        {DisplayMode::EncoderPosition, {"0", "1", "", "2"}, kInvalid},
        {DisplayMode::EncoderPosition, {"1", "0", "x", "y"}, kInvalid},
        {DisplayMode::EncoderPosition, {"5", "5", "0", "1"}, narrowPositions},
        {DisplayMode::EncoderPosition, {"0", "0", "0", "1"}, narrowPositions},
        {DisplayMode::EncoderPosition, {"0", "1", "10000000", "10000000"}, narrowVelocities},
    };
    for (const LimitCase& c : cases) {
        const std::string context =
            std::string(c.limits[0]) + " " + c.limits[1] + " " + c.limits[2] + " " + c.limits[3];
        host.applied.clear();
        messages.clear();
        // Set before the window is shown, so that it opens with the limit boxes of that plot
        // enabled and Apply reads them.
        autoScale()->setChecked(false);
        showFor(c.display);
        const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
        for (std::size_t i = 0; i < 4; ++i) {
            // The signal strength plot leaves the velocity boxes disabled; their empty entries in
            // the table are placeholders and are not written.
            if (edit(boxes[i])->isEnabled()) {
                edit(boxes[i])->setText(QString::fromLatin1(c.limits[i]));
            }
        }
        clickApply();
        ASSERT_NO_FATAL_FAILURE(expectRefused(c.message, context));
        form.hide();
    }
}

// The limits are typed in units, the expected values are raw counts: at 0.001 units per count,
// "-5" stands for -5000.
struct EqualLimitsCase {
    std::vector<const char*> limits; // Edit1..Edit4 as typed
    PositionLimits positions;
    VelocityLimits velocities;
};

// A minimum equal to the maximum is accepted where the position graph widens the range: positions
// below zero (maximum + 1 count) and velocities (maximum + 0.1 counts per second).
TEST_F(PlotSettingsFormTest, EqualLimitsThePositionGraphWidensAreAccepted) {
    const std::vector<EqualLimitsCase> cases = {
        {{"-5", "-5", "0", "1"}, {-5000, -5000}, {0.0f, 1000.0f}},
        {{"0", "1", "2", "2"}, {0, 1000}, {2000.0f, 2000.0f}},
        {{"-0.001", "-0.001", "-2", "-2"}, {-1, -1}, {-2000.0f, -2000.0f}},
        {{"-1", "0", "0", "0"}, {-1000, 0}, {0.0f, 0.0f}},
    };
    for (const EqualLimitsCase& c : cases) {
        const std::string context =
            std::string(c.limits[0]) + " " + c.limits[1] + " " + c.limits[2] + " " + c.limits[3];
        host.applied.clear();
        autoScale()->setChecked(false);
        showFor(DisplayMode::EncoderPosition);
        const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
        for (std::size_t i = 0; i < 4; ++i) {
            edit(boxes[i])->setText(QString::fromLatin1(c.limits[i]));
        }
        clickApply();
        EXPECT_TRUE(messages.messages().empty()) << context;
        EXPECT_FALSE(form.isVisible()) << context;
        ASSERT_EQ(host.applied.size(), 1u) << context;
        EXPECT_EQ(host.applied[0].positions, c.positions) << context;
        // The velocities are optional, so their presence is asserted before the lines below
        // dereference them.
        ASSERT_TRUE(host.applied[0].velocities) << context;
        // Units per count of 0.001f are not exact in binary: nearly equal.
        EXPECT_FLOAT_EQ(host.applied[0].velocities->minimum, c.velocities.minimum) << context;
        EXPECT_FLOAT_EQ(host.applied[0].velocities->maximum, c.velocities.maximum) << context;
        // Near equality is not enough here. Equal typed limits must convert to identical floats,
        // because a tiny difference would turn an equal pair into a very narrow range.
        EXPECT_EQ(host.applied[0].velocities->minimum == host.applied[0].velocities->maximum,
                  c.velocities.minimum == c.velocities.maximum)
            << context;
    }
}

// What the window shows is rounded: 12.25 s as "12.3", a raw count as the output count it shows, a
// velocity to `digits` decimals. Applied without a change, every value stays exactly what it was.
TEST_F(PlotSettingsFormTest, ValuesShownAndAppliedUnchangedStayExactlyAsTheyWere) {
    // Each stored value is chosen so that its text loses something. Raw -2001 is -500.25 output
    // counts, floored to -501 and shown as -1002.00; read back from that text it would become
    // -2004. Likewise 3003 would become 3000, -1.001 would become -1.0 and 2.345 would become
    // 2.34. An unedited box must therefore hand over the stored value, not its text.
    host.settings.positionplot = 12.25f;
    host.units.unitsPerCount = 2.0f;
    host.units.interpolationScale = 0.25f;
    host.settings.digits = 2;
    host.theLink().SetPositionRanges(-2001, 3003, -1.001f, 2.345f);
    autoScale()->setChecked(false);
    showFor(DisplayMode::EncoderPosition);
    EXPECT_EQ(edit("displaybox")->text(), QStringLiteral("12.3"));
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("-1002.00"));
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("-0.50"));
    EXPECT_EQ(edit("Edit4")->text(), QStringLiteral("1.17"));
    clickApply();
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].value, 12.25);
    EXPECT_EQ(host.applied[0].plotValue, 12);
    EXPECT_EQ(host.applied[0].positions, (PositionLimits{-2001, 3003}));
    EXPECT_EQ(host.applied[0].velocities, (VelocityLimits{-1.001f, 2.345f}));

    // A box that was edited is read from its text, the others keep their values. A maximum typed
    // as the minimum shows is the minimum itself (equal, below zero: accepted).
    host.applied.clear();
    // The host kept the old ranges, so the same texts are offered again. Converting the typed
    // -1002 alone would give raw -2004, below the untouched minimum of -2001, and the range would
    // be refused as reversed. Matching it to the shown minimum gives -2001 for both. The edited
    // velocity 1.2 is converted normally: 1.2 / 2 / 0.25 is 2.4.
    showFor(DisplayMode::EncoderPosition);
    ASSERT_NO_FATAL_FAILURE(type("displaybox", QStringLiteral("12.4")));
    ASSERT_NO_FATAL_FAILURE(type("Edit2", QStringLiteral("-1002")));
    ASSERT_NO_FATAL_FAILURE(type("Edit4", QStringLiteral("1.2")));
    clickApply();
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_DOUBLE_EQ(host.applied[0].value, 12.4);
    EXPECT_EQ(host.applied[0].positions, (PositionLimits{-2001, -2001}));
    EXPECT_EQ(host.applied[0].velocities, (VelocityLimits{-1.001f, 2.4f}));
}

// Edit3 is disabled for this plot, so its text must not be parsed even though manual limits are in
// use.
TEST_F(PlotSettingsFormTest, SignalStrengthIgnoresTheVelocityBoxes) {
    autoScale()->setChecked(false);
    showFor(DisplayMode::SignalStrength);
    edit("Edit3")->setText(QStringLiteral("garbage"));
    clickApply();
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].positions, (PositionLimits{950, 1050}));
}

// The typed limits are readable and in order, so the unknown units are the only reason for the
// refusal.
TEST_F(PlotSettingsFormTest, ManualLimitsNeedKnownUnits) {
    host.units = UnitConversion{}; // demo mode before a data file supplied units
    autoScale()->setChecked(false);
    showFor(DisplayMode::SignalStrength);
    edit("Edit1")->setText(QStringLiteral("1"));
    edit("Edit2")->setText(QStringLiteral("2"));
    clickApply();
    ASSERT_NO_FATAL_FAILURE(expectRefused(
        QStringLiteral("The plot limits cannot be converted while the position units are not known.  "
                       "Tick the AutoScale box or load a data file first."),
        "units unknown"));

    // The first warning has to be cleared before checking that no second one appears. The window
    // is still open after the refusal, and ticking AutoScale is enough to let Apply through, since
    // no limit then needs converting.
    messages.clear();
    clickAutoScale();
    clickApply();
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_TRUE(host.applied[0].autoScale);
}

// The window remembers the plot it was prepared for and does not ask the host again on Apply. The
// offered 5000 points would be out of range for the encoder signal plot, which takes 5 to 1000, so
// judging it by the new display would refuse it.
TEST_F(PlotSettingsFormTest, ValuesBelongToThePlotTheWindowWasPreparedFor) {
    showFor(DisplayMode::SignalStrength);
    host.display = DisplayMode::EncoderSignal; // the display changed while the window was open
    clickApply();
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].display, DisplayMode::SignalStrength);
    EXPECT_EQ(host.applied[0].plotValue, 5000);
}

// On any display without a plot the prepared display stays empty. Apply then simply closes the
// window, with no warning and no entry.
TEST_F(PlotSettingsFormTest, OutsideThePlotDisplaysNothingIsPreparedOrHandedOver) {
    showFor(DisplayMode::StatusAndSetup);
    EXPECT_FALSE(form.preparedDisplay());
    clickApply();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(host.applied.empty());
    EXPECT_TRUE(messages.messages().empty());
}

// Apply leaves the typed texts as they are: 12.25 is not rounded to the "12.3" a new preparation
// would show, and "4" does not become "4.000".
TEST_F(PlotSettingsFormTest, TheControlsKeepTheirContentsAfterApply) {
    autoScale()->setChecked(false);
    showFor(DisplayMode::EncoderPosition);
    ASSERT_NO_FATAL_FAILURE(type("displaybox", QStringLiteral("12.25")));
    ASSERT_NO_FATAL_FAILURE(type("Edit2", QStringLiteral("4")));
    clickApply();
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(edit("displaybox")->text(), QStringLiteral("12.25"));
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("4"));
    EXPECT_FALSE(autoScale()->isChecked());
}

} // namespace
} // namespace orvex
