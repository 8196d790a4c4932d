// What the help pages say about how the program behaves, as the user reads it in the help window:
// the index lamp keeps showing an index that was seen, and settings files that cannot be read are
// kept under another name.
#include "main/help/help_window.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

namespace orvex {
namespace {

class HelpBehaviourTexts : public ::testing::Test {
protected:
    void TearDown() override { window.hide(); }

    QString page(const char* topic) {
        window.showTopic(QString::fromLatin1(topic));
        return window.browser().toPlainText().simplified();
    }

    HelpWindow window;
};

// The lamp latches: once the sensor has been at the index it stays green until the Status and Setup
// display is set up again or the electronics report the index as centred.
TEST_F(HelpBehaviourTexts, TheIndexLampIsDescribedAsStayingGreenAfterTheIndexWasSeen) {
    for (const char* topic : {"contents", "mainwizard"}) {
        const QString text = page(topic);
        EXPECT_FALSE(text.contains(QStringLiteral("green while the sensor is at the index"))) << topic;
        EXPECT_FALSE(text.contains(QStringLiteral("lights green at the index"))) << topic;
        EXPECT_TRUE(text.contains(QStringLiteral("stays green after the sensor has moved on")) ||
                    text.contains(QStringLiteral("stays green, and the text \" at index\", after the sensor "
                                                 "has moved on")))
            << topic;
    }
    const QString contents = page("contents");
    EXPECT_TRUE(
        contents.contains(QStringLiteral("they show that the index has been seen, not that the sensor "
                                         "is at it now")));
    EXPECT_TRUE(contents.contains(QStringLiteral("Back To Main")));
}

TEST_F(HelpBehaviourTexts, SettingsFilesThatCannotBeReadAreSaidToBeKeptAside) {
    const QString contents = page("contents");
    for (const char* fact : {"orvex70.ini.bad", "grating2.ini.bad", "set to the nearest value it accepts"}) {
        EXPECT_TRUE(contents.contains(QString::fromLatin1(fact))) << fact;
    }
}

} // namespace
} // namespace orvex
