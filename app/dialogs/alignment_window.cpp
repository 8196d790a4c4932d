/*
 * Polls the current measurements while the window is visible and shows how the signal stands
 * against the tolerances. Each tick of refresh() updates the cheap texts (times, level, index) and
 * judges the records again only if something changed and the last judging is far enough back.
 * judged_ remembers what the last verdict was based on and keeps those measurements alive. New
 * limits arrive through setLimits, from the profile or from the editor, and force a judging. The
 * labels have to exist before any of the show functions run.
 */
#include "dialogs/alignment_window.h"

#include "dialogs/alignment_profile.h"
#include "dialogs/alignment_profile_editor.h"
#include "dialogs/alignment_texts.h"
#include "dialogs/companion_window.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/report/measurement_records.h"
#include "eval/alignment/measurement_verdict.h"
#include "eval/alignment/signal_analysis.h"
#include "link/measurement/measurement.h"

#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orvex::dialogs {

using alignment::Grade;
using alignment::Quantity;

namespace {

const QString kNothing = QStringLiteral("\u2014");

// The signal level: the mean length of the A/D vector over a log's newest records, % of full scale.
template <typename Log>
std::optional<double> signalLevel(const Log& log, int count) {
    const std::size_t size = log.size();
    // Only the newest records count: with 1000 in the log and a count of 50, indices 950 to 999
    // are used. A shorter log is used whole.
    const std::size_t taken = std::min(size, static_cast<std::size_t>(count));
    // An empty log, or a count of zero, would divide by zero below.
    if (taken == 0) {
        return std::nullopt;
    }
    // The lengths are averaged, not the vectors: readings of a turning signal point in opposite
    // directions and would cancel each other. A reading of (30, 40) adds 50.
    double sum = 0.0;
    for (std::size_t i = size - taken; i < size; ++i) {
        sum += std::hypot(static_cast<double>(alignment::adReading(log[i].xAD)),
                          static_cast<double>(alignment::adReading(log[i].yAD)));
    }
    return alignment::percentOfFullScale(sum / static_cast<double>(taken));
}

// The level of the display acquiring now, or of the one that acquired last: the Status and Setup
// display's samples, the signal-strength sweep or the encoder signal.
std::optional<double> newestLevel(const std::vector<std::shared_ptr<const link::Measurement>>& measurements,
                                  int count) {
    // Points into one of the shared pointers in the list, which keep the measurement alive for the
    // whole call.
    const link::Measurement* newest = nullptr;
    for (const auto& m : measurements) {
        // A measurement that has just started and holds no records yet is passed over, so the
        // level of the one before stays on show until the first record arrives.
        if (!m || m->recordCount() == 0) {
            continue;
        }
        // Running beats ended, and the later start decides between equals. One started at 10:00
        // and still running wins over one started at 10:05 that has ended.
        if (newest == nullptr || (m->running() && !newest->running()) ||
            (m->running() == newest->running() && m->startedAt() > newest->startedAt())) {
            newest = m.get();
        }
    }
    if (newest == nullptr) {
        return std::nullopt;
    }
    switch (newest->kind()) {
    case link::DataSet::SetupStatus:
        return signalLevel(newest->status(), count);
    case link::DataSet::EncoderSignal:
        return signalLevel(newest->encoder(), count);
    case link::DataSet::SignalStrength:
        return signalLevel(newest->strength(), count);
    case link::DataSet::PositionVelocity:
        break;
    }
    return std::nullopt;
}

// The result points into the verdict and is valid only as long as that is. Null means the quantity
// was not measured.
const alignment::Finding* quantityFinding(const alignment::MeasurementVerdict& verdict, Quantity q) {
    for (const alignment::Finding& f : verdict.quantities) {
        if (f.quantity == q) {
            return &f;
        }
    }
    return nullptr;
}

QColor overallColour(alignment::Overall overall) {
    switch (overall) {
    case alignment::Overall::Pass:
        return gradeColour(Grade::Pass);
    case alignment::Overall::Warn:
        return gradeColour(Grade::Warn);
    case alignment::Overall::Fail:
        return gradeColour(Grade::Fail);
    case alignment::Overall::NotJudged:
        break;
    }
    // Grey, so that a verdict which was not reached does not look like a grade.
    return QColor(190, 190, 190);
}

void paint(QLabel* label, const QColor& colour) {
    // Starts from the parent's palette, not the label's own, so an invalid colour removes whatever
    // an earlier call painted. The label therefore needs a parent.
    QPalette palette = label->parentWidget()->palette();
    if (colour.isValid()) {
        palette.setColor(QPalette::Window, colour);
        // Black is hard to read on the red, white on the yellow and the green.
        palette.setColor(QPalette::WindowText, colour == gradeColour(Grade::Fail) ? Qt::white : Qt::black);
    }
    label->setPalette(palette);
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

AlignmentWindow::AlignmentWindow(MeasurementSource measurements, QString installDirectory,
                                 IndexText indexText, QWidget* parent)
    : QDialog(parent), measurements_(std::move(measurements)), installDirectory_(std::move(installDirectory)),
      indexText_(std::move(indexText)), limits_(alignment::defaultLimits()) {
    setObjectName(QStringLiteral("AlignmentWindow"));
    setWindowTitle(QStringLiteral("Alignment"));
    setModal(false);
    // Used beside the displays: coming back from it must not clear their figures.
    markAsCompanion(*this);
    // Builds the labels that showTolerances fills. The limits are the defaults at this point; the
    // profile is read after the window is first shown, and the timer does not run until then
    // either.
    buildControls();
    showTolerances();
    refresh_.setObjectName(QStringLiteral("AlignmentRefresh"));
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &AlignmentWindow::refresh);
}

AlignmentWindow::~AlignmentWindow() = default;

void AlignmentWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    state_ = addLabel(this, QStringLiteral("AlignmentState"));
    state_->setWordWrap(true);
    layout->addWidget(state_);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const QString headers[] = {QStringLiteral("Quantity"), QStringLiteral("Value"), QStringLiteral("Pass"),
                               QStringLiteral("Warn"), QStringLiteral("Grade")};
    for (int c = 0; c < 5; ++c) {
        auto* header = new QLabel(QStringLiteral("<b>%1</b>").arg(headers[c]), this);
        grid->addWidget(header, 0, c);
    }
    // Row i belongs to kQuantities[i] here, in showTolerances and in showVerdict, so the order of
    // the table is the order of that array.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Quantity q = alignment::kQuantities[i];
        const QString key = rowKey(q);
        Row& row = rows_[i];
        row.caption = addLabel(this, key + QStringLiteral("Caption"), quantityCaption(q));
        row.value = addLabel(this, key + QStringLiteral("Value"), kNothing);
        row.pass = addLabel(this, key + QStringLiteral("Pass"));
        row.warn = addLabel(this, key + QStringLiteral("Warn"));
        row.grade = addLabel(this, key + QStringLiteral("Grade"), kNothing);
        for (QLabel* label : {row.value, row.pass, row.warn}) {
            label->setFont(fixed);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // Wide enough for the longest value, so the columns do not jump while the numbers change.
        row.value->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("+100.00 %")) + 8);
        row.grade->setAlignment(Qt::AlignCenter);
        row.grade->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("WARN")) + 16);
        // Without this a label does not draw the background colour that paint() puts into its
        // palette.
        row.value->setAutoFillBackground(true);
        row.grade->setAutoFillBackground(true);
        // Grid row 0 holds the headers.
        const int r = static_cast<int>(i) + 1;
        grid->addWidget(row.caption, r, 0);
        grid->addWidget(row.value, r, 1);
        grid->addWidget(row.pass, r, 2);
        grid->addWidget(row.warn, r, 3);
        grid->addWidget(row.grade, r, 4);
    }
    layout->addLayout(grid);

    auto* facts = new QGridLayout;
    int line = 0;
    // Places a caption and its value in the next free line; the counter is captured by reference,
    // so the order of the calls is the order on screen. The peak level is added by hand because it
    // has a button in a third column and has to advance the counter itself.
    const auto addFact = [&](const QString& caption, QLabel* value) {
        facts->addWidget(new QLabel(caption, this), line, 0);
        facts->addWidget(value, line, 1);
        ++line;
    };
    encoderSince_ = addLabel(this, QStringLiteral("EncoderMeasurementValue"), kNothing);
    encoderSince_->setWordWrap(true);
    addFact(QStringLiteral("Encoder signal:"), encoderSince_);
    strengthSince_ = addLabel(this, QStringLiteral("StrengthMeasurementValue"), kNothing);
    strengthSince_->setWordWrap(true);
    addFact(QStringLiteral("Signal strength:"), strengthSince_);
    findings_ = addLabel(this, QStringLiteral("FindingsValue"), kNothing);
    findings_->setWordWrap(true);
    addFact(QStringLiteral("Findings:"), findings_);
    minimumAt_ = addLabel(this, QStringLiteral("SignalMinimumAt"), kNothing);
    // Wrapped, so a long travel does not widen the window past the screen's edge it was placed at.
    minimumAt_->setWordWrap(true);
    addFact(QStringLiteral("Weakest signal at:"), minimumAt_);
    level_ = addLabel(this, QStringLiteral("LevelValue"), kNothing);
    level_->setFont(fixed);
    addFact(QStringLiteral("Signal level:"), level_);
    peakLabel_ = addLabel(this, QStringLiteral("PeakLevelValue"), kNothing);
    peakLabel_->setFont(fixed);
    resetButton_ = new QPushButton(QStringLiteral("Reset"), this);
    resetButton_->setObjectName(QStringLiteral("ResetPeakButton"));
    // Keeps Enter from clearing the peak by accident.
    resetButton_->setAutoDefault(false);
    connect(resetButton_, &QPushButton::clicked, this, &AlignmentWindow::resetPeak);
    facts->addWidget(new QLabel(QStringLiteral("Peak level:"), this), line, 0);
    facts->addWidget(peakLabel_, line, 1);
    facts->addWidget(resetButton_, line, 2);
    ++line;
    index_ = addLabel(this, QStringLiteral("IndexValue"), kNothing);
    addFact(QStringLiteral("Index:"), index_);
    verdict_ = addLabel(this, QStringLiteral("VerdictValue"), kNothing);
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    verdict_->setFont(big);
    verdict_->setAlignment(Qt::AlignCenter);
    verdict_->setAutoFillBackground(true);
    verdict_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("NOT JUDGED")) + 24);
    addFact(QStringLiteral("Verdict:"), verdict_);
    // The value column takes the spare width, which gives the wrapped texts room before they
    // break.
    facts->setColumnStretch(1, 1);
    layout->addLayout(facts);

    profile_ = addLabel(this, QStringLiteral("ProfileValue"));
    profile_->setWordWrap(true);
    layout->addWidget(profile_);

    auto* buttons = new QHBoxLayout;
    tolerancesButton_ = new QPushButton(QStringLiteral("Tolerances..."), this);
    tolerancesButton_->setObjectName(QStringLiteral("TolerancesButton"));
    tolerancesButton_->setAutoDefault(false);
    connect(tolerancesButton_, &QPushButton::clicked, this, &AlignmentWindow::editTolerances);
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setAutoDefault(false);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(tolerancesButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
}

void AlignmentWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        // First shown at the right edge of the screen, where it leaves the figures of the displays
        // in view as far as the screen allows; after that it stays where the user puts it.
        placed_ = true;
        // The position is worked out from the width, so the window needs its real size first.
        adjustSize();
        const QRect area = dialogs::availableArea(*this);
        if (!area.isEmpty()) {
            // QRect::right() is the last column inside the area, hence the + 1. With an area 1920
            // wide and 1080 high starting at 0, a window 400 wide goes to x = 1919 - 400 + 1 =
            // 1520 and y = 90.
            move(area.right() - frameGeometry().width() + 1, area.top() + area.height() / 12);
        }
    }
    QDialog::showEvent(event);
    // The peak-hold counts from the moment the window opens.
    resetPeak();
    if (!profileRead_) {
        // Set before the timer fires, so hiding and showing the window again in between does not
        // read the profile twice.
        profileRead_ = true;
        // After the window is on screen, so the message stands in front of it.
        QTimer::singleShot(0, this, &AlignmentWindow::reloadProfile);
    }
    refresh_.start();
    // Fills the window at once instead of after the first interval. At the first show this judges
    // by the default limits; reloadProfile judges again once the profile is read.
    refresh();
}

void AlignmentWindow::hideEvent(QHideEvent* event) {
    // Nothing is fetched or judged while the window is hidden. judged_ is kept, so the next show
    // judges again only if something has changed since.
    refresh_.stop();
    QDialog::hideEvent(event);
}

void AlignmentWindow::reloadProfile() {
    const ProfileLoad load = loadAlignmentProfile(installDirectory_);
    // In force before the message appears: the message box runs its own event loop, in which the
    // refresh timer goes on judging.
    setLimits(load.limits);
    const QString path = QDir(installDirectory_).filePath(QString::fromLatin1(kAlignmentProfileFileName));
    if (const QString text = profileProblemText(load, path); !text.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), text);
    }
}

void AlignmentWindow::setLimits(const alignment::Limits& limits) {
    limits_ = limits;
    // Remembered while the window is hidden, so the next refresh judges again even if the records
    // are the same.
    limitsChanged_ = true;
    showTolerances();
    if (isVisible()) {
        refresh();
    }
}

void AlignmentWindow::showTolerances() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Quantity q = alignment::kQuantities[i];
        const alignment::Band& band = alignment::bandOf(limits_, q);
        rows_[i].pass->setText(formatInterval(q, band.passLow, band.passHigh));
        rows_[i].warn->setText(formatInterval(q, band.warnLow, band.warnHigh));
    }
    const QString path = QDir(installDirectory_).filePath(QString::fromLatin1(kAlignmentProfileFileName));
    profile_->setText(QStringLiteral("Tolerances: ") + QDir::toNativeSeparators(path));
}

// Only empties the peak; the next level that showLevel receives becomes the new one.
void AlignmentWindow::resetPeak() {
    peak_.reset();
    peakLabel_->setText(kNothing);
}

void AlignmentWindow::refresh() {
    const auto current = [this](link::DataSet kind) {
        // Without a source each kind reads as not measured.
        return measurements_ ? measurements_(kind) : std::shared_ptr<const link::Measurement>();
    };
    Judged now;
    now.encoder = current(link::DataSet::EncoderSignal);
    now.strength = current(link::DataSet::SignalStrength);
    for (const auto& m : {now.encoder, now.strength}) {
        if (m) {
            // The total serves only to notice new records, so counts of different kinds can be
            // added: 500 and 300 give 800, and one more of either is a change.
            now.records += m->recordCount();
            now.ended = now.ended || !m->running();
        }
    }
    // A missing measurement has an invalid start time, so one that appears or goes away counts as
    // a change of start too.
    now.encoderStart = now.encoder ? now.encoder->startedAt() : QDateTime();
    now.strengthStart = now.strength ? now.strength->startedAt() : QDateTime();
    const bool afresh =
        now.encoderStart != judged_.encoderStart || now.strengthStart != judged_.strengthStart;
    // Skipped when nothing had been judged before, so a peak collected from the status display
    // alone survives the arrival of the first measurement.
    if (afresh && (judged_.encoder || judged_.strength)) {
        // A new measurement: nothing of the one before belongs to it, the peak level neither.
        resetPeak();
    }
    showSince(now);
    // Comes after the reset above, so the level of a new measurement starts its own peak. It also
    // runs before the early return, which keeps the level moving between two judgings.
    showLevel(newestLevel({now.encoder, now.strength, current(link::DataSet::SetupStatus)}, kLevelRecords));
    const QString index = indexText_ ? indexText_().trimmed() : QString();
    index_->setText(index.isEmpty() ? kNothing : index);

    const bool changed =
        afresh || limitsChanged_ || now.records != judged_.records || now.ended != judged_.ended;
    // Judging pauses for four times as long as the last one took, so its cost stays near a fifth
    // of the time however long the records grow: after 50 ms of judging, the next waits at least
    // 200 ms.
    const bool due = !sinceJudged_.isValid() || sinceJudged_.elapsed() >= 4 * judgeMs_;
    // A new measurement or new limits do not wait. When a change has to wait, judged_ is left as
    // it was, so a later tick still sees the difference and takes it up.
    if (!changed || (!afresh && !limitsChanged_ && !due)) {
        return;
    }
    // Stored before the check for missing data, so that an empty window is drawn once and not at
    // each tick. showVerdict reads it as well.
    judged_ = now;
    limitsChanged_ = false;
    if (!now.encoder && !now.strength) {
        showNothing();
        return;
    }
    QElapsedTimer judging;
    judging.start();
    alignment::MeasurementSet set;
    // The set holds plain pointers; the shared pointers in now keep the measurements alive during
    // the judging.
    set.encoder = now.encoder.get();
    set.strength = now.strength.get();
    const alignment::MeasurementVerdict verdict = alignment::judgeMeasurement(set, limits_);
    judgeMs_ = judging.elapsed();
    // Started after the judging, so the pause counts from its end.
    sinceJudged_.start();
    showVerdict(verdict);
}

void AlignmentWindow::showSince(const Judged& judged) {
    encoderSince_->setText(judged.encoder ? measurementText(*judged.encoder) : kNothing);
    strengthSince_->setText(judged.strength ? measurementText(*judged.strength) : kNothing);
}

// Clears what comes from a verdict and leaves the level and the peak alone, since the status
// display can supply those without either measurement.
void AlignmentWindow::showNothing() {
    state_->setText(
        QStringLiteral("No data: acquire the encoder signal and the signal strength, or load data "
                       "files."));
    for (Row& row : rows_) {
        row.value->setText(kNothing);
        row.value->setToolTip({});
        row.grade->setText(kNothing);
        paint(row.value, {});
        paint(row.grade, {});
    }
    findings_->setText(kNothing);
    minimumAt_->setText(kNothing);
    verdict_->setText(kNothing);
    paint(verdict_, {});
}

void AlignmentWindow::showVerdict(const alignment::MeasurementVerdict& verdict) {
    // Stays at zero if the verdict has no coverage entry for the encoder signal, which leads to
    // the advice for too little movement below.
    double periods = 0.0;
    std::size_t records = 0;
    for (const alignment::CaptureCoverage& c : verdict.coverage) {
        if (c.kind == link::DataSet::EncoderSignal) {
            periods = c.periods;
            records = c.received;
        }
    }
    // The tests run from the most basic lack to the finest, and the first that holds gives the
    // advice: no records, less than one signal period, no ellipse. With 0.6 periods the user gets
    // the advice of kStillAdvice, whatever the other findings are.
    if (!judged_.encoder || judged_.encoder->recordCount() == 0) {
        state_->setText(QStringLiteral("No encoder signal data: acquire on the Encoder Signal Plot or load "
                                       "a .lis file."));
    } else if (periods < 1.0) {
        state_->setText(QString::fromLatin1(alignment::kStillAdvice.data(),
                                            static_cast<qsizetype>(alignment::kStillAdvice.size())));
    } else if (quantityFinding(verdict, Quantity::AmplitudeX) == nullptr) {
        state_->setText(QStringLiteral("The points do not form an ellipse: check the signal."));
    } else {
        state_->setText(
            QStringLiteral("Measured over %1 signal periods (%2 records), each number at its worst "
                           "stretch.")
                .arg(periods, 0, 'f', 1)
                .arg(static_cast<qulonglong>(records)));
    }

    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Quantity q = alignment::kQuantities[i];
        Row& row = rows_[i];
        const alignment::Finding* f = quantityFinding(verdict, q);
        if (f == nullptr) {
            // Nothing measured: no number, rather than a stale one.
            row.value->setText(kNothing);
            row.value->setToolTip({});
            row.grade->setText(kNothing);
            paint(row.value, {});
            paint(row.grade, {});
            continue;
        }
        row.value->setText(formatValue(q, f->value));
        row.value->setToolTip(QString::fromStdString(f->text));
        const QColor colour = overallColour(f->grade);
        // Passed without a length, so the text is read up to its terminating zero; what
        // overallText returns has to end in one.
        row.grade->setText(QString::fromLatin1(alignment::overallText(f->grade).data()));
        paint(row.value, colour);
        paint(row.grade, colour);
    }

    // What the numbers cannot show: the line, dropouts, polarity, coverage.
    QStringList findings;
    for (const alignment::Finding& f : verdict.reasons) {
        // Findings about a quantity are left out, because the rows above show them with value,
        // grade and tooltip.
        if (f.kind != alignment::FindingKind::Quantity) {
            findings << QString::fromStdString(f.text);
        }
    }
    findings_->setText(findings.isEmpty() ? kNothing : findings.join(QLatin1Char('\n')));

    const alignment::Finding* weakest = quantityFinding(verdict, Quantity::SignalMin);
    // The tests go from the outside in, so nothing empty is dereferenced. A weakest signal without
    // a known position keeps its row in the table but gets no place here.
    if (weakest != nullptr && weakest->where && weakest->where->positionCounts) {
        minimumAt_->setText(QStringLiteral("%1 counts, %2 s into the sweep (%3 % of full scale)")
                                .arg(*weakest->where->positionCounts)
                                .arg(weakest->where->seconds, 0, 'f', 1)
                                .arg(weakest->value, 0, 'f', 1));
    } else {
        minimumAt_->setText(kNothing);
    }
    verdict_->setText(QString::fromLatin1(alignment::overallText(verdict.overall).data()));
    paint(verdict_, overallColour(verdict.overall));
}

void AlignmentWindow::showLevel(std::optional<double> level) {
    // Without a level the peak stays on show, as it still holds for what was measured before.
    if (!level) {
        level_->setText(kNothing);
        return;
    }
    level_->setText(QStringLiteral("%1 %").arg(*level, 0, 'f', 1));
    // After a reset the first level is its own peak. Levels of 40, 55 and 50 give peaks of 40, 55
    // and 55.
    peak_ = std::max(peak_.value_or(*level), *level);
    peakLabel_->setText(QStringLiteral("%1 %").arg(*peak_, 0, 'f', 1));
}

void AlignmentWindow::editTolerances() {
    auto* editor = new AlignmentProfileEditor(limits_, installDirectory_, this);
    // The editor deletes itself when it closes, so each click builds a new one from the limits
    // then in force.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &AlignmentProfileEditor::saved, this, &AlignmentWindow::setLimits);
    // Returns at once, unlike exec(), so the window goes on refreshing behind the editor. If the
    // user saves, setLimits takes the limits over; if the user cancels, nothing changes.
    editor->open();
}

} // namespace orvex::dialogs
