#include "link/files/data_file_saver.h"

#include <QFile>
#include <QSaveFile>

namespace orvex::files {

void writeFileReplacing(const std::filesystem::path& path, std::string_view contents) {
    const QString name = QFile::decodeName(path.c_str());
    QSaveFile file(name);
    const auto fail = [&](const char* what) {
        throw DataFileError(std::string("Cannot ") + what + " " + path.string() + ": " +
                            file.errorString().toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) {
        fail("create");
    }
    const auto size = static_cast<qint64>(contents.size());
    if (file.write(contents.data(), size) != size) {
        file.cancelWriting();
        fail("write");
    }
    if (!file.commit()) {
        fail("write");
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
