// A written PDF read back with poppler's pdftotext: its text as laid out, or every word with its page
// and box.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace orvex::test {

struct PdfWord {
    int page = 0;
    QRectF box; // points
    QString text;
};

struct PdfWords {
    std::vector<PdfWord> words;
    std::vector<QSizeF> pages;
};

// pdftotext -layout; adds a test failure and returns nothing when it cannot be read.
QString pdfText(const QString& path);
// Every word in the order pdftotext reads them (pdftotext -bbox).
PdfWords pdfWords(const QString& path);

} // namespace orvex::test
