/*
 * Gives the help tests two views of a page: its stored HTML with the link values picked out by
 * pattern, and the links of a laid-out document with their character positions.
 */
#include "help_page_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace orvex::test {

QString pageHtml(const QUrl& page) {
    QFile file(QLatin1Char(':') + page.path());
    if (!file.open(QIODevice::ReadOnly)) {
        // A page that cannot be opened gives the same result as an empty one, and callers test for
        // that.
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QStringList linkTargets(const QString& html) {
    // Only values in double quotes are matched.
    static const QRegularExpression attribute(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    for (const QRegularExpressionMatch& match : attribute.globalMatch(html)) {
        targets += match.captured(1);
    }
    return targets;
}

QList<DocumentLink> documentLinks(const QTextDocument& document) {
    QList<DocumentLink> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (!href.isEmpty()) {
                // A link whose text changes format spans several fragments and yields an entry for
                // each.
                links.append({fragment.position(), fragment.length(), href});
            }
        }
    }
    return links;
}

} // namespace orvex::test
