// The help pages compiled into the program and the topics they answer. A topic is the name of a
// page ("contents", "noOrvex", "mainwizard") or of an anchor inside one; topics are matched without
// regard to case, as help topic names always were. Anything else leads to the contents page.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvex::main {

class HelpTopics {
public:
    // The topics the program opens.
    static const QString kContents;   // the contents page
    static const QString kNoOrvex;    // connecting the electronics
    static const QString kMainWizard; // the encoder installation guide

    // Reads the pages and the anchors in them.
    HelpTopics();

    // The page, with the anchor as fragment where the topic is one, that shows the topic; the
    // contents page for an unknown topic.
    QUrl resolve(const QString& topic) const;
    bool knows(const QString& topic) const;

    // Every page, as qrc URLs, in name order.
    const QList<QUrl>& pages() const { return pages_; }
    // The anchor names a page defines (empty for a URL that is not one of the pages).
    QStringList anchors(const QUrl& page) const;

    static QUrl contentsUrl();

private:
    QList<QUrl> pages_;
    QHash<QUrl, QStringList> anchors_;
    QHash<QString, QUrl> topics_; // lower-case topic -> page or page#anchor
};

} // namespace orvex::main
