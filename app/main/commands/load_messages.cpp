#include "main/commands/load_messages.h"

#include "main/commands/command_texts.h"

namespace orvex {

namespace {

QString withDetail(const QString& message, const QString& detail) {
    const QString trimmed = detail.trimmed();
    return trimmed.isEmpty() ? message : message + QStringLiteral("\n\n") + trimmed;
}

QString loadedText(DataSet kind) {
    switch (kind) {
    case DataSet::SetupStatus:
        return QStringLiteral("Setup and Status Data successfully loaded");
    case DataSet::EncoderSignal:
        return QStringLiteral("Encoder Signal Data successfully loaded");
    case DataSet::SignalStrength:
        return QStringLiteral("Signal Strength Data successfully loaded");
    case DataSet::PositionVelocity:
        break;
    }
    return QStringLiteral("Position and Velocity Data successfully loaded");
}

} // namespace

QString loadedMessage(DataSet kind, const QString& warning) {
    return withDetail(loadedText(kind), warning);
}

QString loadFailedMessage(const QString& reason) {
    return withDetail(QString::fromLatin1(command_text::kLoadFailed), reason);
}

} // namespace orvex
