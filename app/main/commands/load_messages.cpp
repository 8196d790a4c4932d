/*
 * Builds the texts shown after a load: one sentence for the outcome and, through withDetail, an
 * optional second paragraph.
 */
#include "main/commands/load_messages.h"

#include "main/commands/command_texts.h"

namespace orvex::main {

namespace {

QString withDetail(const QString& message, const QString& detail) {
    const QString trimmed = detail.trimmed();
    // Detail made of blanks only counts as none, so the message does not end in an empty
    // paragraph.
    return trimmed.isEmpty() ? message : message + QStringLiteral("\n\n") + trimmed;
}

QString loadedText(link::DataSet kind) {
    switch (kind) {
    case link::DataSet::SetupStatus:
        return QStringLiteral("Setup and Status Data successfully loaded");
    case link::DataSet::EncoderSignal:
        return QStringLiteral("Encoder Signal Data successfully loaded");
    case link::DataSet::SignalStrength:
        return QStringLiteral("Signal Strength Data successfully loaded");
    case link::DataSet::PositionVelocity:
        // Leaves the switch for the return at the end, so the function gives a text even for a
        // value outside the enum.
        break;
    }
    return QStringLiteral("Position and Velocity Data successfully loaded");
}

} // namespace

QString loadedMessage(link::DataSet kind, const QString& warning) {
    return withDetail(loadedText(kind), warning);
}

QString loadFailedMessage(const QString& reason) {
    return withDetail(QString::fromLatin1(command_text::kLoadFailed), reason);
}

} // namespace orvex::main
