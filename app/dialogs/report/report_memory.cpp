#include "dialogs/report/report_memory.h"

#include "core/safe_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryFile>

namespace orvex::dialogs::report {

namespace {

const QString kGroup = QStringLiteral("Report");
// Four short texts and a folder; anything far bigger is not this file.
constexpr qint64 kMaxMemoryBytes = 64 * 1024;

// QSettings opens its file by name itself: a FIFO planted there would hold the window for good, and
// its save would write through a link. It works on a private copy instead, which is read and saved
// the program's own way.
class PrivateCopy {
public:
    explicit PrivateCopy(const QString& path) {
        if (!copy_.open()) {
            return;
        }
        if (const auto bytes = core::readFileBounded(path, kMaxMemoryBytes)) {
            ready_ = copy_.write(*bytes) == bytes->size() && copy_.flush();
        } else {
            ready_ = true; // missing or unusable: nothing remembered
        }
    }
    bool ready() const { return ready_; }
    QString fileName() const { return copy_.fileName(); }

private:
    QTemporaryFile copy_;
    bool ready_ = false;
};

} // namespace

QString reportSettingsPath(const QString& directory) {
    return QDir(directory).filePath(QStringLiteral("orvexreport.ini"));
}

ReportMemory loadReportMemory(const QString& settingsPath) {
    const PrivateCopy copy(settingsPath);
    if (!copy.ready()) {
        return {};
    }
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    settings.beginGroup(kGroup);
    ReportMemory memory;
    memory.details.operatorName = settings.value(QStringLiteral("Operator")).toString();
    memory.details.axis = settings.value(QStringLiteral("Axis")).toString();
    memory.details.note = settings.value(QStringLiteral("Note")).toString();
    memory.details.encoderSerial = settings.value(QStringLiteral("EncoderSerial")).toString();
    memory.details.electronicsSerial = settings.value(QStringLiteral("ElectronicsSerial")).toString();
    memory.folder = settings.value(QStringLiteral("Folder")).toString();
    return memory;
}

void saveReportMemory(const QString& settingsPath, const ReportMemory& memory) {
    const PrivateCopy copy(settingsPath);
    if (!copy.ready()) {
        return;
    }
    const auto write = [&] {
        QSettings settings(copy.fileName(), QSettings::IniFormat);
        settings.beginGroup(kGroup);
        settings.setValue(QStringLiteral("Operator"), memory.details.operatorName);
        settings.setValue(QStringLiteral("Axis"), memory.details.axis);
        settings.setValue(QStringLiteral("Note"), memory.details.note);
        settings.setValue(QStringLiteral("EncoderSerial"), memory.details.encoderSerial);
        settings.setValue(QStringLiteral("ElectronicsSerial"), memory.details.electronicsSerial);
        settings.setValue(QStringLiteral("Folder"), memory.folder);
        settings.endGroup();
        settings.sync();
        return settings.status() == QSettings::NoError;
    };
    // What stood at the name may be no settings file at all: then the values start a new one.
    if (!write() && !(QFile::resize(copy.fileName(), 0) && write())) {
        return;
    }
    if (const auto bytes = core::readFileBounded(copy.fileName(), kMaxMemoryBytes)) {
        core::saveFileReplacing(settingsPath, *bytes);
    }
}

} // namespace orvex::dialogs::report
