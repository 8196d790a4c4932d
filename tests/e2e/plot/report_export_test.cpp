// The installation report and the CSV exports of the whole program, offscreen: after a live run
// against the simulated electronics (over a pseudo-terminal) and from files loaded in demo mode. The
// PDF is read back with poppler's pdftotext and pdftoppm, the CSV files are parsed and compared with
// the rings they came from.
#include "dialogs/report/report_pdf.h"
#include "figure_files.h"
#include "main/commands/command_ui.h"
#include "plot_display_fixture.h"
#include "ze70_registers.hpp"

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace orvex::test {
namespace {

// One set of texts for the report dialog. It holds both what the test types in and what the dialog
// offered when it opened.
struct Details {
    QString operatorName;
    QString axis;
    QString note;
};

// The rings keep the readings in 32-bit words; only the low 16 bits are handed to the decoder.
int adReading(uint32_t word) {
    return ze70::decodeAD(static_cast<uint16_t>(word & 0xFFFFu));
}
// The signal level in percent: vector length x 0.25 x 1.3 against 512, at most 100.
double signalPercent(uint32_t xAD, uint32_t yAD) {
    // A reading of 1000 and 0 has length 1000 and gives 1000 x 0.25 x 1.3 = 325, which is 63.5
    // percent of 512. From a length of about 1575 the result stays at 100.
    const double length = std::hypot(adReading(xAD), adReading(yAD));
    return std::min(100.0, length * 0.25 * 1.3 * 100.0 / 512.0);
}

// RFC 4180 rows of a CSV text (no field in these files holds a line break).
std::vector<QStringList> parseCsv(const QByteArray& bytes) {
    std::vector<QStringList> rows;
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The text ends with a line break, so a plain split would yield an empty last part and one row
    // too many. Skipping empty parts drops it.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                // Within quotes a doubled quote stands for one quote character, and the extra step
                // passes over its second half. This has to be tested before the single quote,
                // which would end the quoted part too early. A comma read while quoted is true
                // falls to the last branch and stays part of the field.
                if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        // No comma follows the last field, so it is added here. A line ending in a comma therefore
        // gets an empty last field.
        fields << field;
        rows.push_back(fields);
    }
    return rows;
}

// Slots a ring holds, oldest first.
std::vector<std::size_t> heldSlots(const orvex::link::RingState& state, int slotCount) {
    std::vector<std::size_t> held;
    // In a full ring the slot to be written next holds the oldest record; before that the records
    // start at slot 0. With four slots, a full ring and a write index of 1 the order is 1, 2, 3,
    // 0, while a ring not yet full with a write index of 3 gives 0, 1, 2.
    const int count = state.ringFull ? slotCount : state.writeIndex;
    int slot = state.ringFull ? state.writeIndex : 0;
    for (int i = 0; i < count; ++i) {
        held.push_back(static_cast<std::size_t>(slot));
        slot = (slot + 1) % slotCount;
    }
    return held;
}

// Runs the report and export commands with their dialogs answered from the fields at the end of
// the class. A test sets or keeps the details, the helpers set savePath and then choose the menu
// item, and the callbacks collect in offered and requests what each dialog showed, in the order of
// the commands.
class ReportExportTest : public PlotDisplayTest {
protected:
    // The program fixture is set up first. The temporary folder is checked here because every
    // report and export path is built inside it.
    void SetUp() override {
        PlotDisplayTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    // The dialogs of the commands answered like a technician: the details filled in and OK, the save
    // dialog answered with savePath, the open dialog with openPath.
    void answerDialogs() {
        // Each callback captures the fixture and reads its fields when it is called, so savePath,
        // openPath and details can change between two commands without setting the callbacks
        // again.
        orvex::main::CommandUi ui;
        ui.runModal = [this](QDialog& dialog) {
            auto* operatorBox = dialog.findChild<QLineEdit*>(QStringLiteral("OperatorBox"));
            auto* axisBox = dialog.findChild<QLineEdit*>(QStringLiteral("AxisBox"));
            auto* noteBox = dialog.findChild<QPlainTextEdit*>(QStringLiteral("NoteBox"));
            // findChild returns null when a dialog has no such box. The failure is recorded
            // without a return, as the lambda has to give back a dialog result, and rejecting ends
            // the command instead of reading through a null pointer.
            if (operatorBox == nullptr || axisBox == nullptr || noteBox == nullptr) {
                ADD_FAILURE() << "the report asks for operator, axis and note";
                return static_cast<int>(QDialog::Rejected);
            }
            // Recorded before the boxes are overwritten, so that a test can tell what the dialog
            // remembered from what is typed now.
            offered.push_back({operatorBox->text(), axisBox->text(), noteBox->toPlainText()});
            operatorBox->setText(details.operatorName);
            axisBox->setText(details.axis);
            noteBox->setPlainText(details.note);
            return static_cast<int>(QDialog::Accepted);
        };
        ui.chooseSaveFile = [this](QWidget*, const orvex::dialogs::SaveFileRequest& request) {
            // The request is kept for its suggested file name; the answer is savePath, whatever
            // name was suggested.
            requests.push_back(request);
            return savePath;
        };
        ui.chooseOpenFile = [this](QWidget*, const orvex::main::OpenFileRequest&) { return openPath; };
        ASSERT_NO_FATAL_FAILURE(answerCommandBoxes(ui));
    }

    void startDemo() {
        // Queued before the start, because the message box it answers comes up while the program
        // starts. The dialog callbacks follow once the program exists.
        answers.answer(QStringLiteral("Ignore"));
        startProgram();
        ASSERT_TRUE(state().demoMode);
        answerDialogs();
    }

    // Acquires each plot display's ring live until it holds `samples`.
    void acquire(const PlotCase& plot, int samples, bool byMenu) {
        ASSERT_NO_FATAL_FAILURE(switchTo(plot, byMenu));
        // Bound by reference, so the wait below sees the ring grow. After a wrap the write index
        // starts again from a small number, which is why a full ring counts as enough whatever the
        // index says.
        const orvex::link::RingState& ring = link()->ringState(plot.data);
        ASSERT_TRUE(
            runUntil([&] { return ring.ringFull || ring.writeIndex >= samples; }, std::chrono::seconds(90)))
            << plot.name << " holds " << ring.writeIndex;
    }
    void acquireAllLive() {
        startMoving();
        answerDialogs();
        // The first switch starts from the Status and Setup display, which has the buttons. The
        // other two start from a plot display and have to go through the View menu.
        ASSERT_NO_FATAL_FAILURE(acquire(kEncoderSignal, 1500, false));
        ASSERT_NO_FATAL_FAILURE(acquire(kSignalStrength, 1500, true));
        ASSERT_NO_FATAL_FAILURE(acquire(kEncoderPosition, 300, true));
    }

    void createReport(const QString& name) {
        // Set before the command is chosen, since the save dialog is answered with it. Each report
        // in a test needs a new name: the wait below looks only for the file's existence and would
        // be satisfied by an earlier report.
        savePath = files.filePath(name);
        choose("CreateReport1");
        ASSERT_TRUE(runUntilServed(std::chrono::seconds(30)));
        ASSERT_TRUE(runUntil([&] { return QFile::exists(savePath); })) << "no report written";
    }

    // Returns the bytes, so its checks cannot be fatal ones. If the file cannot be opened the
    // result is empty, and parseCsv then reports the missing line break at the end as well.
    QByteArray exportCsv(const char* item, const QString& name) {
        savePath = files.filePath(name);
        choose(item);
        EXPECT_TRUE(runUntilServed(std::chrono::seconds(30)));
        QFile file(savePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << item;
        return file.readAll();
    }

    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // The limit is in milliseconds, so a tool gets one minute. The wait also fails when the
        // program could not be started at all, and the message then names it.
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0)
            << program.toStdString() << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    static QString pdfText(const QString& path) {
        // The layout option keeps a label and its value side by side on one line, as the row
        // patterns need. The final dash sends the text to standard output, where run collects it.
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    }
    QImage firstPage(const QString& path) {
        const QString prefix = files.filePath(QStringLiteral("page"));
        // Renders page 1 alone at 60 dots per inch. The singlefile option leaves the page number
        // out of the file name, so the image is exactly the prefix plus .png; a second call
        // overwrites it.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             path, prefix});
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    static void expectField(const QString& text, const QString& label, const QString& valuePattern) {
        // The label is taken literally, but the value is a regular expression, so callers have to
        // escape characters such as the point in 0.05. The pattern is not anchored and may match a
        // value that continues after it.
        const QRegularExpression field(QRegularExpression::escape(label) + QStringLiteral(":\\s+") +
                                       valuePattern);
        EXPECT_TRUE(field.match(text).hasMatch())
            << label.toStdString() << " / " << valuePattern.toStdString() << " not in\n"
            << text.toStdString();
    }

    // The Lissajous figure where page 1 has it: a ring of trace-coloured pixels (red or lime) around
    // the centre of its area, with the middle left empty.
    static void expectCircleInItsPlace(const QImage& page) {
        ASSERT_FALSE(page.isNull());
        const QRectF area = orvex::dialogs::report::lissajousArea();
        // The area is given in fractions of the page, so the check does not depend on the
        // resolution. On a page 500 pixels wide a left edge of 0.25 becomes pixel 125.
        const QRect box(
            static_cast<int>(area.left() * page.width()), static_cast<int>(area.top() * page.height()),
            static_cast<int>(area.width() * page.width()), static_cast<int>(area.height() * page.height()));
        const QPointF centre = QRectF(box).center();
        double sumX = 0;
        double sumY = 0;
        std::vector<double> radii;
        // Around the figure's area only: the verdict above it is a coloured box of its own.
        const QRect scanned =
            box.adjusted(-box.width() / 4, 0, box.width() / 4, box.height() / 4) & page.rect();
        // The scan reaches a quarter of the box beyond its sides and its bottom, so that a shifted
        // figure is noticed. The intersection with the page keeps every pixel read inside the
        // image.
        for (int y = scanned.top(); y <= scanned.bottom(); ++y) {
            for (int x = scanned.left(); x <= scanned.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Thresholds are used because smoothing blends the thin trace with its background.
                // Pure red mixed with 30 percent white, about (255, 77, 77), still counts as
                // trace, while an even mix, about (255, 128, 128), does not.
                const bool trace = (c.green() > 150 && c.red() < 110 && c.blue() < 110) ||
                                   (c.red() > 150 && c.green() < 110 && c.blue() < 110);
                if (!trace) {
                    continue;
                }
                // Two pixels of margin allow for the box edges, which were cut down to whole
                // pixels, and for the width of the line.
                EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(x, y))
                    << "trace pixel outside the figure at " << x << "," << y;
                sumX += x;
                sumY += y;
                radii.push_back(std::hypot(x - centre.x(), y - centre.y()));
            }
        }
        // Has to be fatal and come before the averages: without trace pixels the divisions below
        // would divide by zero.
        ASSERT_GT(radii.size(), 50u) << "no figure drawn";
        const double n = static_cast<double>(radii.size());
        // The centre of gravity of a whole ring is its centre. A shifted figure or a missing arc
        // moves it; in a box 100 pixels wide it may be off by 8.
        EXPECT_NEAR(sumX / n, centre.x(), box.width() * 0.08);
        EXPECT_NEAR(sumY / n, centre.y(), box.height() * 0.08);
        double mean = 0;
        for (const double r : radii) {
            mean += r / n;
        }
        EXPECT_GT(mean, box.width() * 0.12) << "a ring, not a dot";
        // Tells a ring from a filled disc. A disc of radius 30 has a mean distance of 20, and its
        // pixels nearer than 10 make up one ninth of it, about 11 percent, which is over the limit
        // of 5. On a ring nearly all pixels lie close to the mean.
        const double inside = static_cast<double>(
            std::count_if(radii.begin(), radii.end(), [&](double r) { return r < mean * 0.5; }));
        EXPECT_LT(inside / n, 0.05) << "the middle of the circle is empty";
    }

    QString savePath;
    Details details{QStringLiteral("Jane Doe"), QStringLiteral("Mill 3 X"),
                    QStringLiteral("Sensor shimmed 0.05 mm, cable fixed")};
    std::vector<Details> offered;
    std::vector<orvex::dialogs::SaveFileRequest> requests;
};

// Demands a numeric offset with hours and minutes at the end; a time without an offset or with a
// plain Z does not match.
const QString kIsoTime = QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");

TEST_F(ReportExportTest, ALiveReportHoldsEveryFieldTheFigureAndIsRememberedForNextTime) {
    acquireAllLive();
    // Read before the first report for the comparison at the end of the test. A missing file
    // counts as empty, so a settings file that the report newly filled would be noticed too.
    const QByteArray settingsBefore = [&] {
        QFile file(configPath(QStringLiteral("orvex70.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_NO_FATAL_FAILURE(createReport(QStringLiteral("live.pdf")));
    ASSERT_EQ(requests.size(), 1u);
    // Anchored at both ends: the first suggestion is a bare file name made of the axis, eight
    // digits and four digits, without a folder. The second report below has to suggest one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Mill 3 X-\d{8}-\d{4}\.pdf$)"))
                    .match(requests[0].defaultName)
                    .hasMatch())
        << requests[0].defaultName.toStdString();

    const QString text = pdfText(savePath);
    expectField(text, QStringLiteral("Date and time"), kIsoTime);
    expectField(text, QStringLiteral("Operator"), QStringLiteral("Jane Doe"));
    expectField(text, QStringLiteral("Machine / axis"), QStringLiteral("Mill 3 X"));
    expectField(text, QStringLiteral("Note"), QStringLiteral("Sensor shimmed 0\\.05 mm, cable fixed"));
    expectField(text, QStringLiteral("Program version"),
                QStringLiteral("Orvex Software for Z4700 2\\.0\\.2\\.29"));
    expectField(text, QStringLiteral("Library version"), QStringLiteral("zecmds interface 16"));
    // The electronics as the information window reads them from the simulator.
    expectField(text, QStringLiteral("Electronics type"), QStringLiteral("ZE70c"));
    expectField(text, QStringLiteral("Controller version"), QStringLiteral("0210"));
    expectField(text, QStringLiteral("Interpolator version"), QStringLiteral("0415"));
    expectField(text, QStringLiteral("Power-on time"), QStringLiteral("1234 hours"));
    expectField(text, QStringLiteral("Power-on cycles"), QStringLiteral("56"));
    expectField(text, QStringLiteral("Port"), QStringLiteral("COM3, 38400 baud"));
    // Settings: interpolation 4096, 7.2 MHz; one count per quadrature state: 28.8 million counts a second.
    expectField(text, QStringLiteral("Interpolation"), QStringLiteral("4096"));
    expectField(text, QStringLiteral("Output frequency"), QStringLiteral("7\\.2 MHz"));
    // Any value without spaces will do here; the check is that the field is filled in.
    expectField(text, QStringLiteral("Resolution"), QStringLiteral("\\S+"));
    expectField(text, QStringLiteral("Units"), QStringLiteral("counts"));
    expectField(text, QStringLiteral("Grating"), QStringLiteral("\\S+"));
    expectField(text, QStringLiteral("Highest scale speed"), QStringLiteral("28800000 counts/s"));
    // Alignment numbers with their limits and grades, and the overall verdict.
    for (const char* quantity : {"Amplitude xAD", "Amplitude yAD", "Amplitude ratio x/y", "Offset xAD",
                                 "Offset yAD", "Phase error", "Radius minimum", "Radius maximum",
                                 "Signal along travel, minimum", "Signal along travel, maximum"}) {
        // Asks for a complete row: the measured number, two limits with two points between them
        // and a grade, with units allowed after the numbers. A row reading 48.8 % FS, then 30 ..
        // 90 % FS, then PASS would match. FAIL matches as well, because the grade itself is not
        // judged here.
        const QRegularExpression row(
            QRegularExpression::escape(QString::fromLatin1(quantity)) +
            QStringLiteral(R"(\s+-?[\d.]+.*\s+-?[\d.]+ \.\. -?[\d.]+.*\s+(PASS|WARN|FAIL))"));
        EXPECT_TRUE(row.match(text).hasMatch()) << quantity;
    }
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(Overall: (PASS|WARN|NOT JUDGED|FAIL))")).match(text).hasMatch());
    // The alarm history condensed per kind: the simulated signal is optimal, so its lines are green.
    const auto greenLines =
        std::count_if(state().alarmHistory.lines().begin(), state().alarmHistory.lines().end(),
                      [](const QString& line) { return line.contains(QStringLiteral("Green Level")); });
    // The count is matched with white space on both sides, so 12 is not found inside 112 or 120.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(Green Level\s+%1\s)").arg(greenLines)).match(text).hasMatch())
        << text.toStdString();
    // Only the names of these kinds are looked for; their counts are left open.
    for (const char* kind : {"Red Alarm", "Yellow Alarm", "Over Signal"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(kind))) << kind;
    }
    ASSERT_NO_FATAL_FAILURE(expectCircleInItsPlace(firstPage(savePath)));
    // docs/example-report.pdf is this report: ORVEX_EXAMPLE_REPORT names where to keep a copy.
    if (const QString example = qEnvironmentVariable("ORVEX_EXAMPLE_REPORT"); !example.isEmpty()) {
        // QFile::copy refuses to overwrite an existing file, so an earlier copy is removed first.
        // The result is ignored, as there may be none.
        QFile::remove(example);
        EXPECT_TRUE(QFile::copy(savePath, example));
    }

    // The next report offers what was given, in the folder written to; the program's settings file
    // is not touched.
    ASSERT_NO_FATAL_FAILURE(createReport(QStringLiteral("second.pdf")));
    // The second entry was read from the dialog before anything was typed into it, so it shows
    // what the first report left behind and not the answers given this time.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].operatorName, QStringLiteral("Jane Doe"));
    EXPECT_EQ(offered[1].axis, QStringLiteral("Mill 3 X"));
    EXPECT_EQ(offered[1].note, QStringLiteral("Sensor shimmed 0.05 mm, cable fixed"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].defaultName.startsWith(files.path() + QLatin1Char('/')))
        << requests[1].defaultName.toStdString();
    QFile settingsAfter(configPath(QStringLiteral("orvex70.ini")));
    EXPECT_EQ(settingsAfter.open(QIODevice::ReadOnly) ? settingsAfter.readAll() : QByteArray(),
              settingsBefore);
}

// A technician adjusts while watching the Alignment window and makes the report once it passes: the
// live report's figure numbers come from the same newest records as the window's, not from the whole
// ring, which still holds the signal from before the adjustment. The scale runs one way, so every
// record in the ring lies within whole signal periods.
TEST_F(ReportExportTest, ALiveReportJudgesTheFigureAfterTheLastAdjustment) {
    ze70sim::Config config = movingConfig();
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.velocity = 5.0;
    ASSERT_NO_FATAL_FAILURE(startLive(config));
    answerDialogs();
    // Set before the display is switched, so the encoder signal ring fills with the signal as it
    // was before the adjustment.
    sim->setSignalLevel(ze70sim::LevelName::Poor);
    ASSERT_NO_FATAL_FAILURE(acquire(kEncoderSignal, 2000, false));
    const orvex::link::RingState& ring = link()->ringState(orvex::link::DataSet::EncoderSignal);
    sim->setSignalLevel(ze70sim::LevelName::Optimal); // the sensor adjusted
    // Noted after the level has changed. If the index is 2000 at that point, the wait ends at 3500
    // or as soon as the ring is full, and the newest records then carry the adjusted signal.
    const int adjustedAt = ring.writeIndex;
    ASSERT_TRUE(runUntil([&] { return ring.ringFull || ring.writeIndex >= adjustedAt + 1500; },
                         std::chrono::seconds(90)));
    ASSERT_NO_FATAL_FAILURE(createReport(QStringLiteral("adjusted.pdf")));
    const QString text = pdfText(savePath);
    // Fetches the number printed in percent of full scale after the given quantity. When the row
    // is missing the text is reported and the empty capture becomes 0, so the comparison fails
    // too.
    const auto value = [&](const char* quantity) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(quantity) + QStringLiteral(R"(\s+(-?[\d.]+) % FS)"))
                .match(text);
        EXPECT_TRUE(m.hasMatch()) << quantity << " not in\n" << text.toStdString();
        return m.captured(1).toDouble();
    };
    // The simulator's amplitude as a share of the full scale of 2048, in percent; an amplitude of
    // 1000 would give 48.8.
    const double optimal = 100.0 * ze70sim::levelAmplitude(ze70sim::LevelName::Optimal) / 2048.0;
    EXPECT_NEAR(value("Amplitude xAD"), optimal, 1.0);
    EXPECT_NEAR(value("Amplitude yAD"), optimal, 1.0);
    // The amplitudes might hide a few old records, but a minimum follows a single one, so this is
    // the sharper check.
    EXPECT_NEAR(value("Radius minimum"), optimal, 1.0) << "the signal from before the adjustment was judged";
}

TEST_F(ReportExportTest, CsvExportsEqualTheLiveRings) {
    acquireAllLive();
    // The reading side never waits for the window, so a live ring grows while it is compared: the
    // display is stopped, and the rings hold what was exported.
    ASSERT_NO_FATAL_FAILURE(stopAndServe());
    const QString units = state().settings.units;
    const double interpolationScale = static_cast<double>(state().conversion.interpolationScale);
    const double unitsPerCount = static_cast<double>(state().conversion.unitsPerCount);
    // Positions as the Encoder Position box shows them: whole output counts times the units per count.
    const auto positionInUnits = [&](int32_t counts) {
        // Rounds down before applying the units, also below zero. With a scale of 0.25, -3 raw
        // counts become -0.75 and then -1 output count, where cutting off the fraction would give
        // 0.
        return std::floor(counts * interpolationScale) * unitsPerCount;
    };
    const auto number = [](const QString& field) {
        bool ok = false;
        const double value = field.toDouble(&ok);
        EXPECT_TRUE(ok) << field.toStdString();
        return value;
    };
    // The single-precision settings and samples are written as the decimals they stand for.
    const auto near = [](double expected) { return std::max(1e-6, std::abs(expected) * 1e-6); };

    {
        const auto rows = parseCsv(exportCsv("ExportEncoderSignal1", QStringLiteral("lis.csv")));
        EXPECT_EQ(rows.at(0), (QStringList{"time (s)", "signal (%)", "xAD", "yAD", "Mag", "Angle"}));
        const orvex::link::EncoderSignalRing& ring = link()->encoderSignalRing();
        const auto held = heldSlots(ring.state, orvex::link::EncoderSignalRing::N);
        // One row for each record and one for the header. It is fatal because the loop below reads
        // rows by the index of the record.
        ASSERT_EQ(rows.size(), held.size() + 1);
        double time = 0;
        for (std::size_t i = 0; i < held.size(); ++i) {
            const QStringList& row = rows[i + 1];
            const std::size_t s = held[i];
            // Times count from the oldest record held. Its own interval reaches back to a record
            // that is not in the export and is left out: intervals of 0.5, 0.1 and 0.2 give the
            // times 0, 0.1 and 0.3.
            time += i > 0 ? static_cast<double>(ring.interval[s]) : 0.0;
            ASSERT_EQ(row.size(), 6);
            EXPECT_NEAR(number(row[0]), time, near(time));
            EXPECT_NEAR(number(row[1]), signalPercent(ring.xAD[s], ring.yAD[s]), 1e-3);
            // Raw words have to come back exactly, so they are compared as integers and without a
            // tolerance.
            EXPECT_EQ(row[2].toUInt(), ring.xAD[s]);
            EXPECT_EQ(row[3].toUInt(), ring.yAD[s]);
            EXPECT_EQ(row[4].toUInt(), ring.mag[s]);
            EXPECT_EQ(row[5].toUInt(), ring.angle[s]);
        }
    }
    {
        const auto rows = parseCsv(exportCsv("ExportSignalStrength1", QStringLiteral("str.csv")));
        EXPECT_EQ(rows.at(0), (QStringList{"time (s)", "position (" + units + ")", "signal (%)",
                                           "position (raw)", "xAD", "yAD"}));
        const orvex::link::SignalStrengthRing& ring = link()->signalStrengthRing();
        const auto held = heldSlots(ring.state, orvex::link::SignalStrengthRing::N);
        ASSERT_EQ(rows.size(), held.size() + 1);
        for (std::size_t i = 0; i < held.size(); ++i) {
            const QStringList& row = rows[i + 1];
            const std::size_t s = held[i];
            const double position = positionInUnits(ring.position[s]);
            EXPECT_NEAR(number(row[1]), position, near(position));
            EXPECT_NEAR(number(row[2]), signalPercent(ring.xAD[s], ring.yAD[s]), 1e-3);
            // Raw positions can be negative and are read as signed numbers, unlike the signal
            // words after them.
            EXPECT_EQ(row[3].toInt(), ring.position[s]);
            EXPECT_EQ(row[4].toUInt(), ring.xAD[s]);
            EXPECT_EQ(row[5].toUInt(), ring.yAD[s]);
        }
    }
    {
        const auto rows = parseCsv(exportCsv("ExportPositionVelocity1", QStringLiteral("pos.csv")));
        EXPECT_EQ(rows.at(0),
                  (QStringList{"time (s)", "position (" + units + ")", "velocity (" + units + "/s)",
                               "position (raw)", "velocity (raw/s)"}));
        const orvex::link::PositionVelocityRing& ring = link()->positionVelocityRing();
        const auto held = heldSlots(ring.state, orvex::link::PositionVelocityRing::N);
        ASSERT_EQ(rows.size(), held.size() + 1);
        double time = 0;
        for (std::size_t i = 0; i < held.size(); ++i) {
            const QStringList& row = rows[i + 1];
            const std::size_t s = held[i];
            time += i > 0 ? static_cast<double>(ring.interval[s]) : 0.0;
            const double position = positionInUnits(ring.position[s]);
            // Velocities are scaled without rounding down, so unlike positions they keep fractions
            // of an output count.
            const double velocity =
                static_cast<double>(ring.velocity[s]) * interpolationScale * unitsPerCount;
            EXPECT_NEAR(number(row[0]), time, near(time));
            EXPECT_NEAR(number(row[1]), position, near(position));
            EXPECT_NEAR(number(row[2]), velocity, near(velocity));
            EXPECT_EQ(row[3].toInt(), ring.position[s]);
        }
    }
    {
        const auto rows = parseCsv(exportCsv("ExportSetupStatus1", QStringLiteral("man.csv")));
        EXPECT_EQ(rows.at(0), (QStringList{"time (s)", "position (" + units + ")", "signal (%)",
                                           "position (raw)", "xAD", "yAD", "status"}));
        const orvex::link::SetupStatusRing& ring = link()->setupStatusRing();
        const auto held = heldSlots(ring.state, orvex::link::SetupStatusRing::N);
        ASSERT_EQ(rows.size(), held.size() + 1);
        for (std::size_t i = 0; i < held.size(); ++i) {
            const QStringList& row = rows[i + 1];
            const std::size_t s = held[i];
            // The raw position and the status word are compared exactly, as no scaling applies to
            // them.
            EXPECT_EQ(row[3].toInt(), ring.position[s]);
            EXPECT_EQ(row[6].toUInt(), ring.status[s]);
        }
    }
    // The last request belongs to the fourth export. The pattern is anchored, so even after three
    // exports the suggested name has no folder in front.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^SetupStatus-\d{8}-\d{4}\.csv$)"))
                    .match(requests.back().defaultName)
                    .hasMatch())
        << requests.back().defaultName.toStdString();
}

TEST_F(ReportExportTest, AReportFromLoadedFilesSaysTheElectronicsAreFromFile) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    // load sets openPath before it chooses the menu item, and the callback installed by startDemo
    // hands that path to the program. Both files are loaded before the report is made, which draws
    // on the two of them.
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("circle.lis"), encoderSignalFile()));
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("sweep.str"), signalStrengthFile()));
    ASSERT_NO_FATAL_FAILURE(createReport(QStringLiteral("demo.pdf")));
    const QString text = pdfText(savePath);
    // These fields describe connected electronics, and in demo mode there are none to ask, so each
    // has to show the fixed words instead of a value.
    for (const char* label : {"Electronics type", "Controller version", "Interpolator version",
                              "Power-on time", "Power-on cycles", "Port"}) {
        expectField(text, QString::fromLatin1(label), QStringLiteral("from file"));
    }
    expectField(text, QStringLiteral("Date and time"), kIsoTime);
    expectField(text, QStringLiteral("Units"), QStringLiteral("mm"));
    expectField(text, QStringLiteral("Interpolation"), QStringLiteral("4096"));
    expectField(text, QStringLiteral("Operator"), QStringLiteral("Jane Doe"));
    // An ideal circle at 1000 of 2048: every quantity measured, the figure in its place.
    expectField(text, QStringLiteral("Overall"), QStringLiteral("(PASS|WARN|NOT JUDGED|FAIL)"));
    // 1000 / 2048 is 48.83 percent, printed with one decimal as 48.8.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(Amplitude xAD\s+48\.8 % FS)")).match(text).hasMatch())
        << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectCircleInItsPlace(firstPage(savePath)));

    // The loaded circle exported: the raw words back as they were loaded.
    const auto rows = parseCsv(exportCsv("ExportEncoderSignal1", QStringLiteral("circle.csv")));
    // The header and 3000 records. It is fatal because the last row is read by its index below.
    ASSERT_EQ(rows.size(), 3001u);
    // The circle starts at angle zero, so the first record has the full radius on x and nothing on
    // y.
    EXPECT_EQ(rows[1][2].toUInt(), adWord(1000));
    EXPECT_EQ(rows[1][3].toUInt(), adWord(0));
    // The first record is at time 0, so the 3000th lies 2999 steps of 0.0001 seconds later, at
    // 0.2999.
    EXPECT_NEAR(rows[3000][0].toDouble(), 2999 * 0.0001, 1e-6);
}

} // namespace
} // namespace orvex::test
