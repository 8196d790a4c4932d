// The links of the help pages: every one leads to a page and place that exist, every page can be
// reached from the contents, and clicking a link in the window opens its target.
#include "help_page_reader.h"
#include "main/help/help_window.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace orvex::main;

namespace orvex {
namespace {

using test::documentLinks;
using test::linkTargets;
using test::pageHtml;

// Where a link of `page` leads, and whether that place exists.
struct Resolved {
    // Filled in even when the place does not exist, so that a failed check can print where the
    // link would have led.
    QUrl target;
    bool exists = false;
};

class HelpLinksTest : public ::testing::Test {
protected:
    // Checks the scheme, then the file, then the anchor, and stops at the first that fails. A
    // relative href takes the page's own directory, and a bare "#name" resolves to the page itself
    // with that fragment.
    Resolved resolve(const QUrl& page, const QString& href) const {
        const QUrl target = page.resolved(QUrl(href));
        Resolved result{target, false};
        // A link to another scheme, such as a web address, counts as broken because it would lead
        // out of the program's resources.
        if (target.scheme() != page.scheme()) {
            return result;
        }
        // QFile names a resource by a leading colon, whereas the URL carries a scheme, so only the
        // path is taken over.
        if (!QFile::exists(QLatin1Char(':') + target.path())) {
            return result;
        }
        // A link without a fragment needs just the file. Otherwise the anchors are looked up by
        // the page URL with its fragment removed, since that URL identifies the page.
        result.exists = !target.hasFragment() ||
                        topics.anchors(target.adjusted(QUrl::RemoveFragment)).contains(target.fragment());
        return result;
    }

    HelpTopics topics;
};

TEST_F(HelpLinksTest, TheThreePagesAreCompiledIn) {
    QStringList names;
    for (const QUrl& page : topics.pages()) {
        names += page.fileName();
    }
    // The comparison includes the order in which pages() returns the pages.
    EXPECT_EQ(names, (QStringList{"contents.html", "mainwizard.html", "noOrvex.html"}));
    for (const QUrl& page : topics.pages()) {
        EXPECT_FALSE(pageHtml(page).isEmpty()) << page.toString().toStdString();
    }
}

// The help works without a network: every href and src of every page, the style sheet included,
// leads to a resource of the program, and every #anchor to a place the browser can scroll to.
TEST_F(HelpLinksTest, NoLinkIsBroken) {
    // Counts the links examined, because a page reader that found nothing would otherwise let the
    // test pass without one check.
    int checked = 0;
    for (const QUrl& page : topics.pages()) {
        for (const QString& href : linkTargets(pageHtml(page))) {
            const Resolved resolved = resolve(page, href);
            EXPECT_TRUE(resolved.exists) << page.fileName().toStdString() << ": " << href.toStdString()
                                         << " -> " << resolved.target.toString().toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(HelpLinksTest, EveryPageCanBeReachedFromTheContents) {
    // Walks the links breadth first from the contents. A page is marked as reached when it is
    // queued, not when it is read, so pages that link to one another are queued once and the loop
    // ends.
    QSet<QUrl> reached{HelpTopics::contentsUrl()};
    QList<QUrl> toVisit{HelpTopics::contentsUrl()};
    while (!toVisit.isEmpty()) {
        const QUrl page = toVisit.takeFirst();
        for (const QString& href : linkTargets(pageHtml(page))) {
            // Without the fragment, links to several anchors of one page count as the same page.
            // The ending is tested because linkTargets also returns style sheets and images, which
            // hold no links to follow.
            const QUrl target = page.resolved(QUrl(href)).adjusted(QUrl::RemoveFragment);
            if (target.fileName().endsWith(QStringLiteral(".html")) && !reached.contains(target)) {
                reached.insert(target);
                toVisit.append(target);
            }
        }
    }
    for (const QUrl& page : topics.pages()) {
        EXPECT_TRUE(reached.contains(page)) << page.fileName().toStdString();
    }
}

TEST_F(HelpLinksTest, EveryPageLeadsBackToTheContentsAndUsesTheStyleSheet) {
    for (const QUrl& page : topics.pages()) {
        if (page == HelpTopics::contentsUrl()) {
            continue;
        }
        // The attribute values are compared whole, so a link to contents.html with an anchor would
        // not satisfy the check.
        const QStringList targets = linkTargets(pageHtml(page));
        EXPECT_TRUE(targets.contains(QStringLiteral("contents.html"))) << page.fileName().toStdString();
        EXPECT_TRUE(targets.contains(QStringLiteral("help.css"))) << page.fileName().toStdString();
    }
}

TEST_F(HelpLinksTest, SystemTopicsAreKnown) {
    for (const QString& topic : {HelpTopics::kContents, HelpTopics::kNoOrvex, HelpTopics::kMainWizard}) {
        EXPECT_TRUE(topics.knows(topic)) << topic.toStdString();
        // These topics must open a page at its start, so their URLs carry no anchor.
        EXPECT_FALSE(topics.resolve(topic).hasFragment()) << topic.toStdString();
    }
    EXPECT_FALSE(topics.knows(QStringLiteral("nosuchtopic")));
}

// Clicking a link where the browser draws it.
void clickLink(QTextBrowser& browser, const test::DocumentLink& link) {
    QTextCursor cursor(browser.document());
    // Document positions are character offsets, so placing the cursor there and scrolling it into
    // view makes cursorRect return a point inside the viewport that can be clicked.
    cursor.setPosition(link.position);
    browser.setTextCursor(cursor);
    browser.ensureCursorVisible();
    const QRect before = browser.cursorRect(cursor);
    // One character further on, the cursor marks the right edge of the link's first character.
    cursor.setPosition(link.position + 1);
    const QRect after = browser.cursorRect(cursor);
    // The middle of the link's first character.
    const QPoint point((before.left() + after.left()) / 2, before.center().y());
    // Confirms that the point hits the link, so a layout problem is not mistaken for a navigation
    // fault. The assertion leaves only this function, which is why the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(browser.anchorAt(point), link.href);
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

TEST_F(HelpLinksTest, ClickingEachLinkInTheWindowOpensItsTarget) {
    HelpWindow window;
    window.resize(900, 700);
    window.showTopic(HelpTopics::kContents);
    QTextBrowser& browser = window.browser();
    int clicked = 0;
    for (const QUrl& page : topics.pages()) {
        browser.setSource(page);
        // The links are copied out before the first click, because a click replaces the document
        // they were read from.
        const QList<test::DocumentLink> links = documentLinks(*browser.document());
        EXPECT_FALSE(links.isEmpty()) << page.fileName().toStdString();
        for (const test::DocumentLink& link : links) {
            // The previous click may have left the page, and the stored positions hold only for
            // this one.
            browser.setSource(page);
            ASSERT_NO_FATAL_FAILURE(clickLink(browser, link));
            const QUrl expected = page.resolved(QUrl(link.href));
            // Page and fragment are compared separately, so a failure tells whether the wrong page
            // or the wrong place was opened.
            EXPECT_EQ(browser.source().adjusted(QUrl::RemoveFragment),
                      expected.adjusted(QUrl::RemoveFragment))
                << page.fileName().toStdString() << ": " << link.href.toStdString();
            EXPECT_EQ(browser.source().fragment(), expected.fragment())
                << page.fileName().toStdString() << ": " << link.href.toStdString();
            EXPECT_FALSE(browser.documentTitle().isEmpty());
            ++clicked;
        }
    }
    EXPECT_GT(clicked, 0);
    window.hide();
}

} // namespace
} // namespace orvex
