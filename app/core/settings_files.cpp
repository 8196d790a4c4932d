#include "core/settings_files.h"

#include "core/kept_aside.h"
#include "core/number_format.h"
#include "core/plot_setting_ranges.h"
#include "core/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::core {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kKeyedLines = 13;
// Far more than two files of 113 short lines need; anything bigger is not a settings file.
constexpr qint64 kMaxFileBytes = 1 << 20;

// The ranges the program works with (those of the plots in core/plot_setting_ranges.h). A value
// outside its range was not written by this program (a hand edit, an older version); it is limited
// to the range, so one such value changes only its own field instead of costing the user every
// other setting.
constexpr int kMaxDigits = 18;
constexpr int kMinCpr = 1; // the encoder set-up window's range for a custom grating
constexpr int kMaxCpr = 99'999'999;

// Lines end in CR LF, LF or CR; an end after the last line starts no further line.
QList<QByteArray> splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) {
        lines.append(bytes.mid(start));
    }
    return lines;
}

// Files of this program are UTF-8; a file that is not valid UTF-8 comes from an 8-bit code page
// and is read as Latin-1, so its texts survive a load and save. A leading byte order mark is skipped.
QStringList decodeLines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString checked = utf8.decode(bytes); // only to learn whether it is valid
    const bool latin1 = utf8.hasError();
    QStringList lines;
    for (const QByteArray& line : splitLines(bytes)) {
        lines.append(latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line));
    }
    return lines;
}

// A decimal integer: optional sign and digits, nothing else.
std::optional<int> toInt(const QString& text) {
    const std::string s = text.toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    return value;
}

// A decimal number with "." as separator and an optional exponent, within single precision.
std::optional<float> toFloat(const QString& text) {
    const std::optional<double> value = numfmt::parseNumber(text.toStdString());
    if (!value || std::fabs(*value) > static_cast<double>(FLT_MAX)) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

// Text written on one line: line breaks inside it would shift every later line.
QString oneLine(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Empty when saved, else which file and why.
QString writeFile(const QString& path, const QByteArray& bytes) {
    const QString reason = saveFileReplacing(path, bytes);
    return reason.isEmpty() ? reason : QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

} // namespace

QByteArray settingsFileBytes(const MainSettings& settings) {
    const int count = std::clamp(settings.numgratings, 0, kMaxGratings);
    // An index the loader would refuse (after all custom gratings were removed, say) is written as
    // the first grating, so the file stays loadable.
    const qsizetype described = std::min<qsizetype>(count, settings.gratingDescriptions.size());
    const int index =
        (settings.gratingindex >= 0 && settings.gratingindex < described) ? settings.gratingindex : 0;

    QByteArray out;
    const auto line = [&out](const char* key, const QByteArray& value) {
        out += key;
        out += value;
        out += kLineEnd;
    };
    const auto integer = [](int value) { return QByteArray::number(value); };
    line("siglevelmult=",
         QByteArray::fromStdString(numfmt::fixed(static_cast<double>(settings.siglevelmult), 3, 3)));
    line("lissplot=", integer(settings.lissplot));
    line("positionplot=",
         QByteArray::fromStdString(numfmt::general(static_cast<double>(settings.positionplot), 15)));
    line("gratingpitch=",
         QByteArray::fromStdString(numfmt::general(static_cast<double>(settings.gratingpitch), 6)));
    line("encodertype=", integer(settings.encodertype));
    line("unittype=", integer(settings.unittype));
    line("digits=", integer(settings.digits));
    line("units=", oneLine(settings.units).toUtf8());
    line("signalplot=", integer(settings.signalplot));
    line("gratingindex=", integer(index));
    line("encoderplottype=", integer(settings.encoderplottype));
    line("positionplottype=", integer(settings.positionplottype));
    line("numgratings=", integer(count));
    for (int i = 0; i < count; ++i) {
        line("", integer(settings.gratingCprs[static_cast<std::size_t>(i)]));
    }
    return out;
}

QByteArray gratingFileBytes(const MainSettings& settings) {
    QByteArray out;
    for (const QString& description : settings.gratingDescriptions) {
        out += oneLine(description).toUtf8();
        out += kLineEnd;
    }
    return out;
}

std::optional<MainSettings> parseSettingsFiles(const QByteArray& settingsFile,
                                               const QByteArray& gratingFile) {
    const QStringList lines = decodeLines(settingsFile);
    if (lines.size() < kKeyedLines) {
        return std::nullopt;
    }
    // The first 13 lines: spaces removed, then as many characters cut as the line's key has.
    QStringList values;
    constexpr std::array<int, kKeyedLines> keyLengths{13, 9, 13, 13, 12, 9, 7, 6, 11, 13, 16, 17, 12};
    for (int i = 0; i < kKeyedLines; ++i) {
        QString text = lines[i];
        text.remove(QLatin1Char(' '));
        values.append(text.mid(keyLengths[static_cast<std::size_t>(i)]));
    }

    MainSettings s;
    const auto siglevelmult = toFloat(values[0]);
    const auto lissplot = toInt(values[1]);
    const auto positionplot = toFloat(values[2]);
    const auto gratingpitch = toFloat(values[3]);
    const auto encodertype = toInt(values[4]);
    const auto unittype = toInt(values[5]);
    const auto digits = toInt(values[6]);
    const auto signalplot = toInt(values[8]);
    const auto gratingindex = toInt(values[9]);
    const auto encoderplottype = toInt(values[10]);
    const auto positionplottype = toInt(values[11]);
    const auto numgratings = toInt(values[12]);
    if (!siglevelmult || !lissplot || !positionplot || !gratingpitch || !encodertype || !unittype ||
        !digits || !signalplot || !gratingindex || !encoderplottype || !positionplottype || !numgratings) {
        return std::nullopt;
    }
    s.siglevelmult = *siglevelmult;
    s.lissplot = core::kPlotSettingRanges.encoderSignalPoints.clamp(*lissplot);
    s.positionplot = core::kPlotSettingRanges.positionSeconds.clamp(*positionplot);
    s.gratingpitch = *gratingpitch;
    // Types outside their lists load as they are: the unit conversion keeps its values for them.
    s.encodertype = *encodertype;
    s.unittype = *unittype;
    s.digits = std::clamp(*digits, 0, kMaxDigits);
    s.units = values[7];
    s.signalplot = core::kPlotSettingRanges.signalStrengthPoints.clamp(*signalplot);
    s.encoderplottype = core::kPlotSettingRanges.plotType.clamp(*encoderplottype);
    s.positionplottype = core::kPlotSettingRanges.plotType.clamp(*positionplottype);

    // The counts per revolution follow, one per line, as they stand (spaces are not removed).
    const int count = std::clamp(*numgratings, 0, kMaxGratings);
    if (lines.size() < kKeyedLines + count) {
        return std::nullopt;
    }
    std::array<int, kMaxGratings> cprs{};
    for (int i = 0; i < count; ++i) {
        const auto cpr = toInt(lines[kKeyedLines + i]);
        if (!cpr) {
            return std::nullopt;
        }
        cprs[static_cast<std::size_t>(i)] = std::clamp(*cpr, kMinCpr, kMaxCpr);
    }

    // The descriptions run parallel to the CPRs. A grating added and then cancelled in the set-up
    // window has a CPR but no description; lines beyond the CPRs have no CPR. Either way only the
    // gratings with both are kept, so the two lists stay parallel.
    QStringList descriptions = decodeLines(gratingFile);
    const int kept = static_cast<int>(std::min<qsizetype>(count, descriptions.size()));
    if (kept == 0) {
        return std::nullopt; // no grating to select
    }
    descriptions = descriptions.mid(0, kept);
    s.numgratings = kept;
    s.gratingCprs = {};
    std::copy_n(cprs.begin(), kept, s.gratingCprs.begin());
    s.gratingDescriptions = descriptions;
    s.gratingindex = std::clamp(*gratingindex, 0, kept - 1);
    s.selectedCpr = s.gratingCprs[static_cast<std::size_t>(s.gratingindex)];
    return s;
}

SettingsLoad loadSettingsFiles(const QString& directory) {
    const QDir dir(directory);
    const QString settingsPath = dir.filePath(QString::fromLatin1(kSettingsFileName));
    const QString gratingPath = dir.filePath(QString::fromLatin1(kGratingFileName));
    const bool settingsExists = QFileInfo(settingsPath).isFile();
    const bool gratingExists = QFileInfo(gratingPath).isFile();
    const auto settingsFile = settingsExists ? readFileBounded(settingsPath, kMaxFileBytes) : std::nullopt;
    const auto gratingFile = gratingExists ? readFileBounded(gratingPath, kMaxFileBytes) : std::nullopt;
    if (settingsFile && gratingFile) {
        if (auto settings = parseSettingsFiles(*settingsFile, *gratingFile)) {
            return {*settings, {}, {}};
        }
    }

    // Defaults. The next save would write them over both files: first move away every file whose
    // contents they would lose. A missing "orvex70.ini" beside the standard descriptions (a fresh
    // installation) loses nothing.
    SettingsLoad load;
    const auto keep = [&load](const QString& path) {
        if (const auto kept = keepAside(path)) {
            load.keptAside.append(*kept);
        } else {
            load.notKeptAside.append(path);
        }
    };
    if (settingsExists) {
        keep(settingsPath);
    }
    if (gratingExists &&
        (!gratingFile || decodeLines(*gratingFile) != MainSettings::standardGratingDescriptions())) {
        keep(gratingPath);
    }
    return load;
}

MainSettings LoadSettings(const QString& directory) {
    return loadSettingsFiles(directory).settings;
}

QString unreadableSettingsText(const SettingsLoad& load) {
    if (load.keptAside.isEmpty() && load.notKeptAside.isEmpty()) {
        return {};
    }
    const auto paths = [](const QStringList& list) {
        QStringList shown;
        for (const QString& path : list) {
            shown.append(QDir::toNativeSeparators(path));
        }
        return shown.join(QLatin1Char('\n'));
    };
    QString text = QStringLiteral("The settings files could not be read, so the default settings are used.");
    if (!load.keptAside.isEmpty()) {
        text += QStringLiteral("\n\nWhat they held is kept in:\n") + paths(load.keptAside);
    }
    if (!load.notKeptAside.isEmpty()) {
        text += QStringLiteral("\n\nThese files could not be kept aside and will be replaced when the "
                               "settings are saved:\n") +
                paths(load.notKeptAside);
    }
    return text;
}

QString saveSettingsFiles(const QString& directory, const MainSettings& settings) {
    std::error_code error;
    std::filesystem::create_directories(localPath(directory), error);
    if (error) {
        return QDir::toNativeSeparators(directory) + QStringLiteral(": ") +
               QString::fromStdString(error.message());
    }
    const QDir dir(directory);
    const QString failed =
        writeFile(dir.filePath(QString::fromLatin1(kSettingsFileName)), settingsFileBytes(settings));
    if (!failed.isEmpty()) {
        return failed;
    }
    return writeFile(dir.filePath(QString::fromLatin1(kGratingFileName)), gratingFileBytes(settings));
}

bool SaveSettings(const QString& directory, const MainSettings& settings) {
    return saveSettingsFiles(directory, settings).isEmpty();
}

QString unsavedSettingsText() {
    return QStringLiteral("The settings could not be saved, so the program will not start with the "
                          "changes made in this session.");
}

} // namespace orvex::core
