/*
 * Runs pdftotext as a child process and hands back its standard output, either as plain text or
 * parsed into pages and word boxes. Both readers share one runner, which reports a failed run to
 * the test and gives an empty string, so the parsed result is then empty too.
 */
#include "pdf_reading.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvex::test {

namespace {

QString pdftotext(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    // A program that cannot start also ends the wait with false, so it is reported here like a
    // timeout or a nonzero exit code.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& path) {
    return pdftotext({QStringLiteral("-layout"), path, QStringLiteral("-")});
}

PdfWords pdfWords(const QString& path) {
    const QString html = pdftotext({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression token(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
        R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    PdfWords result;
    for (const QRegularExpressionMatch& m : token.globalMatch(html)) {
        // Group 1 is filled only by the page alternative of the pattern.
        if (!m.captured(1).isEmpty()) {
            result.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        // A word belongs to the last page tag seen, counted from 0.
        result.words.push_back(
            {static_cast<int>(result.pages.size()) - 1, QRectF(topLeft, bottomRight), m.captured(7)});
    }
    return result;
}

} // namespace orvex::test
