/*
 * Saves a ring in two steps: its text is built in memory first, then handed to writeFileReplacing,
 * the one place here that touches the disk and turns a failure into a DataFileError. A units text
 * with a line break makes the text builder throw before anything is written.
 */
#include "link/files/data_file_saver.h"

#include "core/safe_file.h"

namespace orvex::files {

void writeFileReplacing(const std::filesystem::path& path, std::string_view contents) {
    // The contents are copied by pointer and length, so they need no closing null; an empty reason
    // means success.
    const QString reason =
        core::saveFileReplacing(path, QByteArray(contents.data(), static_cast<qsizetype>(contents.size())));
    if (!reason.isEmpty()) {
        throw DataFileError("Cannot save " + path.string() + ": " + reason.toStdString());
    }
}

void saveSetupStatus(const std::filesystem::path& path, const link::SetupStatusRing& ring,
                     const FileUnits& units) {
    writeFileReplacing(path, setupStatusText(ring, units));
}

void saveEncoderSignal(const std::filesystem::path& path, const link::EncoderSignalRing& ring) {
    writeFileReplacing(path, encoderSignalText(ring));
}

void saveSignalStrength(const std::filesystem::path& path, const link::SignalStrengthRing& ring,
                        const FileUnits& units) {
    writeFileReplacing(path, signalStrengthText(ring, units));
}

void savePositionVelocity(const std::filesystem::path& path, const link::PositionVelocityRing& ring,
                          const FileUnits& units) {
    writeFileReplacing(path, positionVelocityText(ring, units));
}

} // namespace orvex::files
