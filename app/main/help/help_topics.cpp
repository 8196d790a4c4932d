#include "main/help/help_topics.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// The pages live in a static library: register its resources before the first use. (Outside every
// namespace, where the resource compiler defines the registration function.)
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace orvex::main {

namespace {

const QString kResourceFolder = QStringLiteral(":/help");
const QString kPageSuffix = QStringLiteral(".html");

QUrl pageUrl(const QString& fileName) {
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(QStringLiteral("/help/") + fileName);
    return url;
}

// The anchor names as the help browser itself sees them, so a topic can only name a place it
// can scroll to.
QStringList anchorNamesOf(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor()) {
                names += format.anchorNames();
            }
        }
    }
    names.removeDuplicates();
    return names;
}

} // namespace

const QString HelpTopics::kContents = QStringLiteral("contents");
const QString HelpTopics::kNoOrvex = QStringLiteral("noOrvex");
const QString HelpTopics::kMainWizard = QStringLiteral("mainwizard");

HelpTopics::HelpTopics() {
    registerHelpResources();
    const QStringList files =
        QDir(kResourceFolder).entryList({QStringLiteral("*") + kPageSuffix}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QUrl page = pageUrl(file);
        pages_.append(page);
        topics_.insert(file.chopped(kPageSuffix.size()).toLower(), page);
        anchors_.insert(page, anchorNamesOf(kResourceFolder + QLatin1Char('/') + file));
    }
    // Page names come first; an anchor name that is also a page name or an earlier anchor is not
    // a topic of its own.
    for (const QUrl& page : std::as_const(pages_)) {
        for (const QString& anchor : anchors_.value(page)) {
            const QString key = anchor.toLower();
            if (!topics_.contains(key)) {
                QUrl target = page;
                target.setFragment(anchor);
                topics_.insert(key, target);
            }
        }
    }
}

QUrl HelpTopics::resolve(const QString& topic) const {
    return topics_.value(topic.trimmed().toLower(), contentsUrl());
}

bool HelpTopics::knows(const QString& topic) const {
    return topics_.contains(topic.trimmed().toLower());
}

QStringList HelpTopics::anchors(const QUrl& page) const {
    return anchors_.value(page.adjusted(QUrl::RemoveFragment));
}

QUrl HelpTopics::contentsUrl() {
    return pageUrl(kContents + kPageSuffix);
}

} // namespace orvex::main
