// The engineering display, driven offscreen through its controls.
#include "dialogs/engineering_display.h"
#include "dialogs/engineering_display_host.h"
#include "message_catcher.h"
#include "setup_form_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace orvex::dialogs;

namespace orvex {
namespace {

using test::MessageCatcher;

// Exercises the engineering display together with a host that writes down what it is told. Values
// go in through ShowReadAllPass and are read from the boxes beside their captions. Words go out
// through the write box and its button, and end either at the host or in an error message. Closing
// is counted at the host, which must hear of it once for each time a user closes the window. The
// fixture holds both objects and opens the display on request, since some checks work on a window
// that has not been shown.
const QString kInvalidWrite =
    QStringLiteral("Invalid Address entered.  Make sure the address is 6 hex characters in length");

// The caption beside each box, slot by slot.
const std::array<const char*, 30> kCaptions{"GenReg0 Addr 00",
                                            "State Freq Addr 02",
                                            "Interp Depth Addr 03",
                                            "IndexAng Addr 04",
                                            "IndexAng FD Addr 05",
                                            "OvrSpd Alrm Addr 06",
                                            "LowLvl Alrm Addr 07",
                                            "Red Alrm Addr 08",
                                            "Yellow Alrm Addr 09",
                                            "GreenLo Addr 0A",
                                            "GainX  Addr 10",
                                            "OffsetX Addr 11",
                                            "GainY Addr 12",
                                            "OffsetY Addr 13",
                                            "Phase Addr 14",
                                            "Version Addr 20",
                                            "Status Addr 21",
                                            "yAD Addr 24",
                                            "xAD Addr 25",
                                            "Mag Addr 26",
                                            "Angle 29:28 Addr 29",
                                            "Angle 27:12 Addr 28",
                                            "Angle 11:0 Addr 27",
                                            "IntAngle Addr 2A",
                                            "Index Win Pos Edge Addr 2B",
                                            "Index Win Neg Edge Addr 2C",
                                            "MSP Version",
                                            "Power On Time",
                                            "Power On Cycles",
                                            "Z4700 Position"};

// Stands in for the main window. It counts or stores each call and does nothing else, so the tests
// see exactly what the display sent.
class RecordingEngineeringHost final : public EngineeringDisplayHost {
public:
    void EngineeringDisplayActivated() override { ++activated; }
    void EngineeringDisplayClosed() override { ++closed; }
    void EngineeringWriteRequested(std::uint32_t word) override { writes.push_back(word); }

    int activated = 0;
    int closed = 0;
    // Kept in order of arrival, so a test can check the sequence as well as the values.
    std::vector<std::uint32_t> writes;
};

class EngineeringDisplayTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so events still waiting are delivered while the
    // display and the host both exist.
    ~EngineeringDisplayTest() override { QApplication::processEvents(); }

    void open() {
        display.show();
        // Lets the show and layout events run, so that positions and visibility can be checked on
        // return.
        QApplication::processEvents();
    }
    QLineEdit* writeBox() { return display.findChild<QLineEdit*>(QStringLiteral("writedatabox")); }
    QPushButton* writeButton() { return display.findChild<QPushButton*>(QStringLiteral("writedatabutton")); }

    // Empties the box first, because typing adds to what is there. While the button is disabled
    // the click has no effect and the text just stays in the box.
    void write(const QString& text) {
        writeBox()->clear();
        test::typeInto(writeBox(), text);
        QTest::mouseClick(writeButton(), Qt::LeftButton);
    }

    // The edit box beside the caption `text`, found as the user sees it.
    QLineEdit* boxBeside(const QString& text) {
        // Uses the label's buddy to get from caption to box, so a box wired to the wrong caption
        // is noticed. The result is null if no label has the text or its buddy is not a line edit.
        QLineEdit* found = nullptr;
        // Goes on after a match, so that a second label with the same caption is noticed too.
        for (QLabel* label : display.findChildren<QLabel*>()) {
            if (label->text() == text) {
                EXPECT_EQ(found, nullptr) << "caption twice: " << text.toStdString();
                found = qobject_cast<QLineEdit*>(label->buddy());
                // Positions are compared just for a visible window; before the first showing the
                // layout may not have placed the controls.
                if (found != nullptr && display.isVisible()) {
                    // Beside it: on the same line, to its right.
                    const QRect l(label->mapTo(&display, QPoint(0, 0)), label->size());
                    const QRect b(found->mapTo(&display, QPoint(0, 0)), found->size());
                    EXPECT_LE(l.right(), b.left()) << text.toStdString();
                    // The centres may differ by up to half the box's height, which allows for
                    // labels and boxes of different heights on one line.
                    EXPECT_NEAR(l.center().y(), b.center().y(), b.height() / 2) << text.toStdString();
                }
            }
        }
        return found;
    }

    // Must be declared before the display, which is constructed with it: members are built in this
    // order and destroyed in reverse, so the host outlives the display.
    RecordingEngineeringHost host;
    TEngineeringDisplay display{host};
};

TEST_F(EngineeringDisplayTest, CaptionsAndColours) {
    // A fatal failure inside a helper ends just that helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(display.windowTitle(), "Orvex Software Engineering Display");
    QStringList texts;
    for (const QLabel* label : display.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    for (const char* caption :
         {"Close This Window to Return to Previous Display", "Z4700 Data Register Values in Hex:",
          "Enter 6 digit Hex number representing Address and Data to write",
          "Controller Register Values in Hex:"}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << caption;
    }
    // The trailing blank is part of the expected caption.
    EXPECT_EQ(writeButton()->text(), "Write ");
    EXPECT_FALSE(writeButton()->isEnabled());

    // Dark blue behind the controls, white captions.
    const QImage picture = display.grab().toImage();
    // A point in the corner, away from the controls, so the window's own background is what gets
    // sampled.
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(0, 64, 128));
    for (const QLabel* label : display.findChildren<QLabel*>()) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white))
            << label->text().toStdString();
    }
}

TEST_F(EngineeringDisplayTest, EveryBoxStandsBesideItsCaptionAndShowsItsSlot) {
    ASSERT_NO_FATAL_FAILURE(open());
    QStringList pass;
    // Gives each slot a value of its own, so two swapped boxes cannot go unnoticed. Slots 0 to 25
    // get four digits and the last four get eight: slot 25 is "1019" and slot 26 is "A000001A".
    for (int slot = 0; slot < 30; ++slot) {
        pass.append(
            slot < 26 ? QStringLiteral("%1").arg(0x1000 + slot, 4, 16).toUpper()
                      : QStringLiteral("%1").arg(0xA0000000u + static_cast<unsigned>(slot), 8, 16).toUpper());
    }
    display.ShowReadAllPass(pass);
    for (int slot = 0; slot < 30; ++slot) {
        QLineEdit* box = boxBeside(QString::fromLatin1(kCaptions[static_cast<std::size_t>(slot)]));
        ASSERT_NE(box, nullptr) << kCaptions[static_cast<std::size_t>(slot)];
        EXPECT_EQ(box->text(), pass[slot]) << kCaptions[static_cast<std::size_t>(slot)];
        EXPECT_TRUE(box->isVisible());
    }
    // The argument is the slot, counted from 0, and the two blanks after GainX belong to the
    // caption.
    EXPECT_EQ(TEngineeringDisplay::SlotCaption(10), "GainX  Addr 10");
}

TEST_F(EngineeringDisplayTest, APassReplacesAllBoxesAndTheyOutliveAClose) {
    ASSERT_NO_FATAL_FAILURE(open());
    QStringList first;
    for (int slot = 0; slot < 30; ++slot) {
        first.append(slot < 26 ? "0000" : "00000000");
    }
    // Slots 0, 20 and 29 are marked: the first box, one in the middle and the last one.
    first[0] = "00A5";
    first[20] = "0002";
    first[29] = "E0000000";
    display.ShowReadAllPass(first);
    EXPECT_EQ(boxBeside("GenReg0 Addr 00")->text(), "00A5");
    EXPECT_EQ(boxBeside("Z4700 Position")->text(), "E0000000");

    // Starts as a copy, so slot 20 keeps "0002" and can be checked again after the close.
    QStringList second = first;
    second[0] = "FFFF";
    second[29] = "1FFFFFFF";
    display.ShowReadAllPass(second);
    EXPECT_EQ(boxBeside("GenReg0 Addr 00")->text(), "FFFF");
    EXPECT_EQ(boxBeside("Z4700 Position")->text(), "1FFFFFFF");

    display.close();
    // The same display object is shown again, so the values must come from its boxes and not from
    // a new pass.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(boxBeside("GenReg0 Addr 00")->text(), "FFFF");
    EXPECT_EQ(boxBeside("Angle 29:28 Addr 29")->text(), "0002");
}

// The window is not opened, so this also shows that a pass can be taken before the first showing.
// Slots past the end of the list keep their empty text.
TEST_F(EngineeringDisplayTest, ShortPassFillsOnlyItsSlots) {
    display.ShowReadAllPass({"1111", "2222"});
    EXPECT_EQ(boxBeside("GenReg0 Addr 00")->text(), "1111");
    EXPECT_EQ(boxBeside("State Freq Addr 02")->text(), "2222");
    EXPECT_EQ(boxBeside("Z4700 Position")->text(), "");
}

struct WriteCase {
    const char* text;
    // Empty when the text must be refused, otherwise the number the host must receive.
    std::optional<std::uint32_t> word;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Joins the display fixture with a parameter, so each row gets a new display and host and starts
// from a register word of 0.
class WriteValidation : public EngineeringDisplayTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteValidation, AcceptedWordsReachTheMainWindowRefusedOnesAMessage) {
    const WriteCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open());
    // The button starts disabled, and without this no row would get as far as the check of its
    // text.
    display.SetWriteEnabled(true);
    MessageCatcher catcher;
    ASSERT_NO_FATAL_FAILURE(write(QString::fromUtf8(c.text)));
    if (c.word) {
        EXPECT_TRUE(catcher.messages().empty());
        // The whole vector is compared, so a word sent twice fails as well. For "000000" this is
        // the check that counts, since the register word is 0 from the start.
        EXPECT_EQ(host.writes, std::vector<std::uint32_t>{*c.word});
        EXPECT_EQ(display.RegisterWord(), *c.word);
    } else {
        ASSERT_EQ(catcher.messages().size(), 1u);
        EXPECT_EQ(catcher.messages()[0].text, kInvalidWrite);
        EXPECT_EQ(catcher.messages()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(host.writes.empty());
        // Still the starting value, as a refused text must not leave a partly read number behind.
        EXPECT_EQ(display.RegisterWord(), 0u);
    }
}

// Exactly six hex digits in either case are accepted. Some refused rows are also six characters
// long but contain a blank, a sign, an "0x" or full-width digits, so checking the length alone
// would let them through. "82000a0" is refused as a whole and not cut to six.
INSTANTIATE_TEST_SUITE_P(
    EngineeringDisplay, WriteValidation,
    ::testing::Values(WriteCase{"82000a", 0x82000Au}, WriteCase{"82000A", 0x82000Au}, WriteCase{"000000", 0u},
                      WriteCase{"FFFFFF", 0xFFFFFFu}, WriteCase{"aBcDeF", 0xABCDEFu},
                      WriteCase{"012345", 0x012345u}, WriteCase{"82000g", std::nullopt},
                      WriteCase{"8200", std::nullopt}, WriteCase{"", std::nullopt},
                      WriteCase{"2000A", std::nullopt}, WriteCase{"2000AG", std::nullopt},
                      WriteCase{"82000a0", std::nullopt}, WriteCase{" 82000", std::nullopt},
                      WriteCase{"82000 ", std::nullopt}, WriteCase{"0x8200", std::nullopt},
                      WriteCase{"+82000", std::nullopt}, WriteCase{"８２０００Ａ", std::nullopt}));

TEST_F(EngineeringDisplayTest, WriteButtonFollowsTheWriteEnable) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Set directly and left in the box: the first click, on the disabled button, sends nothing,
    // and the click after enabling sends this same text.
    writeBox()->setText("82000a");
    QTest::mouseClick(writeButton(), Qt::LeftButton); // disabled at start
    EXPECT_TRUE(host.writes.empty());

    display.SetWriteEnabled(true);
    EXPECT_TRUE(display.WriteEnabled());
    QTest::mouseClick(writeButton(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(write("0100FF"));
    // 82000A from the first click after enabling, then 0100FF; the click on the disabled button
    // left no entry.
    EXPECT_EQ(host.writes, (std::vector<std::uint32_t>{0x82000Au, 0x0100FFu}));
    EXPECT_EQ(display.RegisterWord(), 0x0100FFu);

    // A refused text keeps the last accepted word.
    MessageCatcher catcher;
    ASSERT_NO_FATAL_FAILURE(write("zz"));
    EXPECT_EQ(catcher.messages().size(), 1u);
    EXPECT_EQ(display.RegisterWord(), 0x0100FFu);

    display.SetWriteEnabled(false);
    QTest::mouseClick(writeButton(), Qt::LeftButton);
    // The box still holds the refused "zz" here, and the disabled button adds neither a word nor a
    // message.
    EXPECT_EQ(host.writes.size(), 2u);
}

TEST_F(EngineeringDisplayTest, ShowingDisablesMenusClosingReturnsOnce) {
    ASSERT_NO_FATAL_FAILURE(open());
    // A lower bound, because one showing may activate the window more than once.
    EXPECT_GE(host.activated, 1);
    EXPECT_EQ(host.closed, 0);

    display.close(); // the title bar's close button
    EXPECT_FALSE(display.isVisible());
    // Compared exactly, unlike the activation: each close by the user must be passed on one time.
    EXPECT_EQ(host.closed, 1);

    // Closing a window that is not open (the application closing its windows) posts nothing.
    display.close();
    EXPECT_EQ(host.closed, 1);

    // Hidden by the program: no return to the previous display either.
    ASSERT_NO_FATAL_FAILURE(open());
    display.hide();
    // The count stays at 1 although the window was opened a second time, so hiding is told apart
    // from closing.
    EXPECT_EQ(host.closed, 1);
}

// Every way out a user has, whichever control holds the keyboard focus: each one closes the window
// once, through the same close as the title bar's button (the main window is told exactly once).
struct WayOut {
    const char* name;
    // Performs the way out on the display it is given; the test itself does the opening and the
    // checking.
    std::function<void(TEngineeringDisplay&)> take;
};

void PrintTo(const WayOut& w, std::ostream* os) {
    *os << w.name;
}

// Finds a control by object name whatever its class. The result is null for an unknown name.
QWidget* child(TEngineeringDisplay& display, const char* name) {
    return display.findChild<QWidget*>(QString::fromLatin1(name));
}

class WaysOut : public EngineeringDisplayTest, public ::testing::WithParamInterface<WayOut> {};

// Runs each way out in two rounds, and the host's count has to be 1 after the first and 2 after
// the second. A way that closed the window twice, or hid it without telling the host, would break
// that count.
TEST_P(WaysOut, CloseTheDisplayAsTheTitleBarDoes) {
    // Twice: once opened again, the same way out works again.
    for (int closings = 1; closings <= 2; ++closings) {
        ASSERT_NO_FATAL_FAILURE(open());
        display.activateWindow();
        // Keyboard focus needs an active window, and activation can take a while, so the test
        // waits for it before sending keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&display));
        GetParam().take(display);
        QApplication::processEvents();
        EXPECT_FALSE(display.isVisible());
        EXPECT_EQ(host.closed, closings);
    }
}

// Escape is sent to the write box, to a value box and to the window itself, because a control with
// the focus could keep the key for itself. The button is tried with both the mouse and the
// keyboard.
INSTANTIATE_TEST_SUITE_P(
    EngineeringDisplay, WaysOut,
    ::testing::Values(
        WayOut{"TitleBarClose", [](TEngineeringDisplay& d) { d.close(); }},
        WayOut{"EscapeInTheWriteBox",
               [](TEngineeringDisplay& d) { QTest::keyClick(child(d, "writedatabox"), Qt::Key_Escape); }},
        WayOut{"EscapeInAValueBox",
               [](TEngineeringDisplay& d) { QTest::keyClick(child(d, "ValueBox29"), Qt::Key_Escape); }},
        WayOut{"EscapeOnTheWindow", [](TEngineeringDisplay& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        WayOut{"CloseButtonClicked",
               [](TEngineeringDisplay& d) {
                   auto* button = d.findChild<QPushButton*>(QStringLiteral("CloseButton"));
                   // Inside a lambda this leaves just the lambda. The test goes on, and its
                   // visibility check then fails as well.
                   ASSERT_NE(button, nullptr);
                   EXPECT_EQ(button->text(), "Close");
                   QTest::mouseClick(button, Qt::LeftButton);
               }},
        WayOut{"CloseButtonPressedWithSpace",
               [](TEngineeringDisplay& d) {
                   QWidget* button = child(d, "CloseButton");
                   ASSERT_NE(button, nullptr);
                   // The space key presses a button that has the focus, so the focus is moved
                   // there first.
                   button->setFocus();
                   QTest::keyClick(button, Qt::Key_Space);
               }}),
    [](const ::testing::TestParamInfo<WayOut>& row) { return std::string(row.param.name); });

// Writing "zz" opens a modal message that holds up the test until it is closed, so Escape has to
// come from a timer running meanwhile. The key must close the message and not go on to the
// display, which would close too.
TEST_F(EngineeringDisplayTest, EscapeInTheWriteErrorClosesOnlyTheMessage) {
    ASSERT_NO_FATAL_FAILURE(open());
    display.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&display));
    display.SetWriteEnabled(true);
    // Escape pressed in the error message as soon as it shows; a message that outlives its Escape
    // is closed after a deadline so that the test fails instead of hanging.
    bool escaped = false;
    // Remembers that the deadline had to close the message, so the failure can be told from a
    // normal end.
    bool stuck = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null as long as no message box is up; the timer then just tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (!escaped) {
            // Set before the key is sent, so a timer tick arriving during the key press cannot
            // send a second Escape.
            escaped = true;
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (clock.elapsed() > 5000) {
            stuck = true;
            // Ends the message's own event loop, so that the blocked write() returns.
            box->done(0);
        }
    });
    // Has to run before write(), which does not return while the message is open.
    poll.start();
    ASSERT_NO_FATAL_FAILURE(write("zz"));
    poll.stop();
    // Shows that a message really came up; without it the checks below would pass even if no
    // Escape had been sent.
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(stuck) << "Escape did not close the message";
    // Gives a close still waiting in the event queue the chance to happen before the display is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(host.closed, 0);
}

} // namespace
} // namespace orvex
