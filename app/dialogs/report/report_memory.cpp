#include "dialogs/report/report_memory.h"

#include <QDir>
#include <QSettings>

namespace orvex::dialogs::report {

namespace {
const QString kGroup = QStringLiteral("Report");
} // namespace

QString reportSettingsPath(const QString& directory) {
    return QDir(directory).filePath(QStringLiteral("orvexreport.ini"));
}

ReportMemory loadReportMemory(const QString& settingsPath) {
    QSettings settings(settingsPath, QSettings::IniFormat);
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
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("Operator"), memory.details.operatorName);
    settings.setValue(QStringLiteral("Axis"), memory.details.axis);
    settings.setValue(QStringLiteral("Note"), memory.details.note);
    settings.setValue(QStringLiteral("EncoderSerial"), memory.details.encoderSerial);
    settings.setValue(QStringLiteral("ElectronicsSerial"), memory.details.electronicsSerial);
    settings.setValue(QStringLiteral("Folder"), memory.folder);
    settings.endGroup();
    settings.sync();
}

} // namespace orvex::dialogs::report
