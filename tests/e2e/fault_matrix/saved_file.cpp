/*
 * Reads a data file whole and checks it in stages: line ends, then header length, then each row.
 * The first mismatch ends the reading with a message in problem, and whatever was read before it
 * stays in the result, so check problem before using header or rows.
 */
#include "saved_file.h"

#include <QFile>

namespace orvex::test::matrix {

SavedFile readSavedFile(const QString& path, int headerLines, int fields) {
    SavedFile saved;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        saved.problem = path + QStringLiteral(" was not written");
        return saved;
    }
    const QString text = QString::fromLatin1(file.readAll());
    // Equal counts mean that no LF stands without its CR. An empty file fails the first test.
    if (!text.endsWith(QStringLiteral("\r\n")) ||
        text.count(QLatin1Char('\n')) != text.count(QStringLiteral("\r\n"))) {
        saved.problem = QStringLiteral("not every line ends with CR LF");
        return saved;
    }
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line's end
    if (lines.size() < headerLines) {
        saved.problem = QStringLiteral("the header is cut short");
        return saved;
    }
    saved.header = lines.mid(0, headerLines);
    for (qsizetype i = headerLines; i < lines.size(); ++i) {
        // A run of tabs counts as one separator, so an empty field leaves the row one short for
        // the count below to catch.
        const QStringList texts = lines[i].split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        std::vector<double> row;
        for (const QString& field : texts) {
            bool ok = false;
            row.push_back(field.toDouble(&ok));
            if (!ok) {
                saved.problem =
                    QStringLiteral("line %1 is not a row of numbers: %2").arg(i + 1).arg(lines[i]);
                return saved;
            }
        }
        if (static_cast<int>(row.size()) != fields) {
            saved.problem =
                QStringLiteral("line %1 does not hold %2 fields: %3").arg(i + 1).arg(fields).arg(lines[i]);
            return saved;
        }
        saved.rows.push_back(std::move(row));
    }
    return saved;
}

} // namespace orvex::test::matrix
