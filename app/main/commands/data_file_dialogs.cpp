/*
 * Holds the file dialog texts of the data sets in "description|pattern" form and rewrites them for
 * Qt. saveDialogFor picks the texts of its data set and sends the filter through qtNameFilters,
 * which cuts it at the bars and gives each description and each pattern group to its own helper.
 * No state is kept, so the calls can come in any order.
 */
#include "main/commands/data_file_dialogs.h"

#include <QStringList>

namespace orvex::main {

namespace {

struct SaveDialogText {
    const char* title;
    const char* extension;
    const char* filter;
};

SaveDialogText saveText(link::DataSet dataSet) {
    switch (dataSet) {
    case link::DataSet::SetupStatus:
        return {"Save Setup and Status Data as:", "man",
                "Orvex Setup and Status Data (*.man)|*.man|All Files (*.*)|*.*"};
    case link::DataSet::EncoderSignal:
        return {"Save Encoder Signal Data as:", "lis",
                "Orvex Encoder Data (*.lis)|*.lis|All Files (*.*)|*.*"};
    case link::DataSet::SignalStrength:
        return {"Save Signal Strength Data as:", "str",
                "Orvex Signal Strength Data (*.str)|*.str|All Files (*.*)|*.*"};
    // Leaves the switch for the return below it, which also serves a value outside the
    // enumeration, so a result is returned in every case.
    case link::DataSet::PositionVelocity:
        break;
    }
    return {"Save Position/Velocity Data as:", "pos",
            "Orvex Position/Velocity Data (*.pos)|*.pos|All Files (*.*)|*.*"};
}

// For example, "*.pos; *.*" becomes "*.pos *": the blank after the semicolon is trimmed before the
// comparison, which would otherwise miss "*.*".
QString qtPatterns(const QString& windowsPatterns) {
    QStringList patterns;
    for (const QString& pattern : windowsPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        patterns.append(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    return patterns.join(QLatin1Char(' '));
}

QString descriptionWithoutPatterns(const QString& description) {
    const QString trimmed = description.trimmed();
    // Searching from the end removes just the last group: "Data (raw) (*.pos)" keeps "Data (raw)".
    // A text that is nothing but a group has its bracket at 0 and stays whole.
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open > 0 && trimmed.endsWith(QLatin1Char(')'))) {
        return trimmed.left(open).trimmed();
    }
    return trimmed;
}

} // namespace

dialogs::SaveFileRequest saveDialogFor(link::DataSet dataSet) {
    const SaveDialogText text = saveText(dataSet);
    dialogs::SaveFileRequest request;
    request.title = QString::fromLatin1(text.title);
    request.nameFilters = qtNameFilters(QString::fromLatin1(text.filter));
    request.defaultSuffix = QString::fromLatin1(text.extension);
    return request;
}

QString saveFilterText(link::DataSet dataSet) {
    return QString::fromLatin1(saveText(dataSet).filter);
}

QString openFilterText() {
    return QStringLiteral(
        "All Files (*.*)|*.*|Orvex Setup and Status Data (*.man)|*.man|Orvex Position/Velocity "
        "Data (*.pos)|*.pos|Orvex Signal Strength Data (*.str)|*.str|Orvex Encoder Data "
        "(*.lis)|*.lis|");
}

QString qtNameFilters(const QString& filterText) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // Works on complete pairs. The open filter's closing bar yields 11 parts, the last one empty;
    // the loop ends after parts 8 and 9 and ignores it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = descriptionWithoutPatterns(parts[i]);
        const QString patterns = qtPatterns(parts[i + 1]);
        if (description.isEmpty() && patterns.isEmpty()) {
            continue;
        }
        filters.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace orvex::main
