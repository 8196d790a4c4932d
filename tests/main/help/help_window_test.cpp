// The help window: the topics the program opens, unknown topics, and the navigation buttons, driven
// as a user would.
#include "main/help/help_window.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace orvex::main;

namespace orvex {
namespace {

// The window is a member, so a test starts with a new one whose history is empty. Tests drive it
// through showTopic and its buttons, then read the result through the helpers below.
class HelpWindowTest : public ::testing::Test {
protected:
    void TearDown() override { window.hide(); }

    // Takes the last part of the path only, so a page opened at an anchor gives the same name as
    // the page itself.
    QString pageName() const { return window.currentSource().fileName(); }
    QString shownText() const { return window.browser().toPlainText(); }
    void click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

    HelpWindow window;
};

// What a topic must open. The heading is expected twice, as the document's title and in the
// visible text.
struct TopicCase {
    const char* topic;
    const char* page;
    const char* heading;
    const char* mustMention; // a fact the page exists to give
};

// HelpWindowTest is an ordinary fixture that the TEST_F cases share, so the parameter is mixed in
// here and not in the base.
class TopicPages : public HelpWindowTest, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(TopicPages, OpenTheirPageInAVisibleNonModalWindow) {
    const TopicCase& c = GetParam();
    window.showTopic(QString::fromUtf8(c.topic));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvex Software Help"));
    EXPECT_EQ(pageName(), QString::fromUtf8(c.page));
    EXPECT_EQ(window.currentTitle(), QString::fromUtf8(c.heading));
    EXPECT_TRUE(shownText().contains(QString::fromUtf8(c.heading)));
    EXPECT_TRUE(shownText().contains(QString::fromUtf8(c.mustMention))) << c.mustMention;
}

// The respelled topics name a different fact from the plain ones, so they also check a further
// part of the same page.
INSTANTIATE_TEST_SUITE_P(
    SystemTopics, TopicPages,
    ::testing::Values(TopicCase{"contents", "contents.html", "Orvex Software Help", "Viewing Buffered Data"},
                      TopicCase{"noOrvex", "noOrvex.html", "Connecting the electronics", "dialout"},
                      TopicCase{"mainwizard", "mainwizard.html", "Encoder installation guide", "Optimal"},
                      // Topic names are matched without regard to case.
                      TopicCase{"NOORVEX", "noOrvex.html", "Connecting the electronics", "/dev/ttyUSB0"},
                      TopicCase{"MainWizard", "mainwizard.html", "Encoder installation guide",
                                "index centered"}));

TEST_F(HelpWindowTest, PagesSayWhatTheBriefedTopicsNeed) {
    window.showTopic(QStringLiteral("noOrvex"));
    // The facts are matched with case against the plain text, so markup inside a phrase does not
    // matter but a changed capital does.
    for (const char* fact : {"38400", "9600", "power LED", "~/.config/orvex/ports", "/dev/ttyS0",
                             "/dev/ttyACM0", "COM33", "COM65", "Retry", "Ignore", "'All'", "Demo Mode"}) {
        EXPECT_TRUE(shownText().contains(QString::fromUtf8(fact))) << "noOrvex: " << fact;
    }
    window.showTopic(QStringLiteral("mainwizard"));
    for (const char* fact : {"Good", "Marginal", "Poor", "Over Signal", "Center Index", "centering index...",
                             "Set Interpolation", "Set Frequency", "Signal Strength"}) {
        EXPECT_TRUE(shownText().contains(QString::fromUtf8(fact))) << "mainwizard: " << fact;
    }
    window.showTopic(QStringLiteral("contents"));
    for (const char* fact :
         {"Status and Setup", "Encoder Signal", "Signal Strength", "Encoder Position", "Acquire", "Stop",
          "Back", "View", ".man", ".lis", ".str", ".pos", ".alm", "orvex70.ini", "Demo mode"}) {
        EXPECT_TRUE(shownText().contains(QString::fromUtf8(fact))) << "contents: " << fact;
    }
}

// The pages take their look from the style sheet compiled in beside them: the page headings are
// drawn in the help's blue, which only the style sheet gives them.
TEST_F(HelpWindowTest, PagesUseTheirStyleSheet) {
    const QColor headingBlue(0x00, 0x40, 0x7f);
    for (const char* topic : {"contents", "noOrvex", "mainwizard"}) {
        window.showTopic(QString::fromUtf8(topic));
        // The title doubles as the text of the heading, which is how the heading's block is found
        // among the others.
        const QString heading = window.currentTitle();
        // Without this flag a page whose heading differs from its title would pass with no colour
        // compared.
        bool found = false;
        for (QTextBlock block = window.browser().document()->begin(); block.isValid(); block = block.next()) {
            if (block.text() != heading) {
                continue;
            }
            found = true;
            // The colour belongs to the fragments, so a heading made of several pieces must be
            // blue in each of them.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                EXPECT_EQ(it.fragment().charFormat().foreground().color(), headingBlue) << topic;
            }
        }
        EXPECT_TRUE(found) << topic;
    }
}

TEST_F(HelpWindowTest, UnknownTopicsOpenTheContents) {
    // Besides an empty and an invented name, the list holds a page's file name, a relative path, a
    // full resource URL and the style sheet. They must be refused although they resemble real
    // targets, since only topic names are accepted.
    for (const char* topic :
         {"", "nosuchtopic", "noOrvex.html", "../noOrvex", "qrc:/help/noOrvex.html", "help.css"}) {
        // Moves away from the contents first, so that finding them afterwards is the work of the
        // second call and not left over from the previous round.
        window.showTopic(QStringLiteral("noOrvex"));
        window.showTopic(QString::fromUtf8(topic));
        EXPECT_EQ(window.currentSource(), HelpTopics::contentsUrl()) << '"' << topic << '"';
        EXPECT_EQ(window.currentTitle(), QStringLiteral("Orvex Software Help")) << '"' << topic << '"';
    }
}

TEST_F(HelpWindowTest, AnAnchorTopicOpensItsPageAtTheAnchor) {
    // The small window makes the page longer than the view. If the whole page fitted, the scroll
    // bar would stay at 0 even with the anchor found.
    window.resize(700, 500);
    // An anchor's name is a topic of its own: "portmap" leads to noOrvex.html with the fragment
    // portmap.
    window.showTopic(QStringLiteral("portmap"));
    EXPECT_EQ(pageName(), QStringLiteral("noOrvex.html"));
    EXPECT_EQ(window.currentSource().fragment(), QStringLiteral("portmap"));
    EXPECT_GT(window.browser().verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindowTest, OpeningTheShownTopicAgainShowsItFromTheStart) {
    window.resize(700, 500);
    window.showTopic(QStringLiteral("contents"));
    QScrollBar* scroll = window.browser().verticalScrollBar();
    scroll->setValue(scroll->maximum());
    // Makes sure the page really was scrolled, since otherwise the final check for 0 would hold
    // without showTopic doing anything.
    ASSERT_GT(scroll->value(), 0);
    window.showTopic(QStringLiteral("contents"));
    EXPECT_EQ(scroll->value(), 0);
}

TEST_F(HelpWindowTest, BackForwardAndContentsButtons) {
    window.showTopic(QStringLiteral("contents"));
    // The first page shown must not leave an entry to go back to.
    EXPECT_FALSE(window.backButton().isEnabled());
    EXPECT_FALSE(window.forwardButton().isEnabled());

    // The history is now contents, noOrvex, mainwizard, with the last one shown.
    window.showTopic(QStringLiteral("noOrvex"));
    window.showTopic(QStringLiteral("mainwizard"));
    EXPECT_TRUE(window.backButton().isEnabled());
    EXPECT_FALSE(window.forwardButton().isEnabled());

    ASSERT_NO_FATAL_FAILURE(click(window.backButton()));
    EXPECT_EQ(pageName(), QStringLiteral("noOrvex.html"));
    // The second step back reaches the first entry, so Back turns off while noOrvex and mainwizard
    // remain ahead.
    ASSERT_NO_FATAL_FAILURE(click(window.backButton()));
    EXPECT_EQ(pageName(), QStringLiteral("contents.html"));
    EXPECT_FALSE(window.backButton().isEnabled());
    EXPECT_TRUE(window.forwardButton().isEnabled());

    ASSERT_NO_FATAL_FAILURE(click(window.forwardButton()));
    EXPECT_EQ(pageName(), QStringLiteral("noOrvex.html"));
    // Contents is a new navigation and not a step back. Made from noOrvex, it drops mainwizard
    // from the forward list, so Forward turns off and Back stays on.
    ASSERT_NO_FATAL_FAILURE(click(window.contentsButton()));
    EXPECT_EQ(window.currentSource(), HelpTopics::contentsUrl());
    EXPECT_TRUE(window.backButton().isEnabled());
    EXPECT_FALSE(window.forwardButton().isEnabled());
}

TEST_F(HelpWindowTest, ClosedWindowComesBackWithTheNextTopic) {
    window.showTopic(QStringLiteral("contents"));
    // Closing must only hide the window. It is a member of the fixture, so it has to stay usable
    // for the next topic and must not delete itself.
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.showTopic(QStringLiteral("noOrvex"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("noOrvex.html"));
}

// The window has a Close button only in the title bar a window manager gives it; Escape closes it
// wherever the keyboard focus is, like the program's other secondary windows.
TEST_F(HelpWindowTest, EscapeClosesTheWindowFromTheTextAndFromTheButtons) {
    // The element type is spelled out because the two pointers have different types and the list
    // could not deduce a common one. The key goes straight to the named widget, which covers the
    // text view and a button separately.
    for (QWidget* focus : std::initializer_list<QWidget*>{&window.browser(), &window.contentsButton()}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // The previous round closed the window, so it is opened again before the next key press.
        window.showTopic(QStringLiteral("mainwizard"));
        ASSERT_TRUE(window.isVisible());
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    // Closing by Escape must leave the window as reusable as closing it by its frame.
    window.showTopic(QStringLiteral("noOrvex"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("noOrvex.html"));
}

} // namespace
} // namespace orvex
