// Reading the help pages as files and as the help browser lays them out.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTextDocument;

namespace orvex::test {

// The page's HTML as stored in the program.
QString pageHtml(const QUrl& page);

// Every href and src value of the HTML, in order.
QStringList linkTargets(const QString& html);

// A link as the browser shows it: where its text stands and where it leads.
struct DocumentLink {
    int position = 0;
    int length = 0;
    QString href;
};

QList<DocumentLink> documentLinks(const QTextDocument& document);

} // namespace orvex::test
