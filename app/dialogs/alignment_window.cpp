#include "dialogs/alignment_window.h"

#include "dialogs/alignment_profile.h"
#include "dialogs/alignment_profile_editor.h"
#include "dialogs/alignment_texts.h"
#include "dialogs/companion_window.h"
#include "dialogs/dialog_placement.h"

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

// The signal level: the mean length of the A/D vector over the newest records, % of full scale.
template <typename Record>
std::optional<double> signalLevel(std::span<const Record> records, int count) {
    const auto taken = std::min(records.size(), static_cast<std::size_t>(count));
    if (taken == 0) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (const auto& r : records.last(taken)) {
        sum += std::hypot(static_cast<double>(alignment::adReading(r.xAD)),
                          static_cast<double>(alignment::adReading(r.yAD)));
    }
    return alignment::percentOfFullScale(sum / static_cast<double>(taken));
}

// The level of the display acquiring now, or of the one that acquired last: the Status and Setup
// display's gauge, the signal-strength sweep, otherwise the encoder signal.
std::optional<double> newestLevel(const AlignmentRecords& records, int count) {
    if (records.newest == NewestSignal::Status && records.statusLevel) {
        return records.statusLevel;
    }
    if (records.newest == NewestSignal::Strength && !records.strength.empty()) {
        return signalLevel<alignment::StrengthRecord>(records.strength, count);
    }
    return signalLevel<alignment::EncoderRecord>(records.encoder, count);
}

void paint(QLabel* label, const QColor& colour) {
    QPalette palette = label->parentWidget()->palette();
    if (colour.isValid()) {
        palette.setColor(QPalette::Window, colour);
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

AlignmentWindow::AlignmentWindow(AlignmentFeed& feed, QString installDirectory, IndexText indexText,
                                 QWidget* parent)
    : QDialog(parent), feed_(feed), installDirectory_(std::move(installDirectory)),
      indexText_(std::move(indexText)), limits_(alignment::defaultLimits()) {
    setObjectName(QStringLiteral("AlignmentWindow"));
    setWindowTitle(QStringLiteral("Alignment"));
    setModal(false);
    // Used beside the displays: coming back from it must not clear their figures.
    markAsCompanion(*this);
    buildControls();
    showTolerances();
    refresh_.setObjectName(QStringLiteral("AlignmentRefresh"));
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, [this] { feed_.request(); });
    feed_.setDelivery([this](const AlignmentRecords& records) { showRecords(records); });
}

AlignmentWindow::~AlignmentWindow() {
    feed_.setDelivery({});
}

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
        row.value->setAutoFillBackground(true);
        row.grade->setAutoFillBackground(true);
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
    const auto addFact = [&](const QString& caption, QLabel* value) {
        facts->addWidget(new QLabel(caption, this), line, 0);
        facts->addWidget(value, line, 1);
        ++line;
    };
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
    verdict_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("WARN")) + 24);
    addFact(QStringLiteral("Verdict:"), verdict_);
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
        adjustSize();
        const QRect area = dialogs::availableArea(*this);
        if (!area.isEmpty()) {
            move(area.right() - frameGeometry().width() + 1, area.top() + area.height() / 12);
        }
    }
    QDialog::showEvent(event);
    // The peak-hold counts from the moment the window opens.
    resetPeak();
    if (!profileRead_) {
        profileRead_ = true;
        // After the window is on screen, so the message stands in front of it.
        QTimer::singleShot(0, this, &AlignmentWindow::reloadProfile);
    }
    refresh_.start();
    feed_.request();
}

void AlignmentWindow::hideEvent(QHideEvent* event) {
    refresh_.stop();
    QDialog::hideEvent(event);
}

void AlignmentWindow::reloadProfile() {
    const ProfileLoad load = loadAlignmentProfile(installDirectory_);
    setLimits(load.limits);
    const QString path = QDir(installDirectory_).filePath(QString::fromLatin1(kAlignmentProfileFileName));
    if (const QString text = profileProblemText(load, path); !text.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), text);
    }
}

void AlignmentWindow::setLimits(const alignment::Limits& limits) {
    limits_ = limits;
    showTolerances();
    if (isVisible()) {
        feed_.request();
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

void AlignmentWindow::resetPeak() {
    peak_.reset();
    peakLabel_->setText(kNothing);
}

void AlignmentWindow::showRecords(const AlignmentRecords& records) {
    const alignment::SignalMeasurement signal = alignment::analyseSignal(records.encoder);
    const alignment::SweepMeasurement sweep = alignment::analyseSweep(records.strength);

    if (!records.haveLink) {
        state_->setText(QStringLiteral("No data: search for the electronics or load a data file."));
    } else if (records.encoder.empty()) {
        state_->setText(QStringLiteral("No encoder signal data: acquire on the Encoder Signal Plot or load "
                                       "a .lis file."));
    } else if (signal.state == alignment::SignalState::Still) {
        state_->setText(QString::fromLatin1(alignment::kStillAdvice.data(),
                                            static_cast<qsizetype>(alignment::kStillAdvice.size())));
    } else if (signal.state == alignment::SignalState::NoEllipse) {
        state_->setText(QStringLiteral("The points do not form an ellipse: check the signal."));
    } else {
        state_->setText(QStringLiteral("Measured over %1 signal periods (%2 records).")
                            .arg(signal.wholePeriods)
                            .arg(signal.records));
    }

    const alignment::Verdict verdict = alignment::judge(limits_, &signal, &sweep);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Quantity q = alignment::kQuantities[i];
        const auto judged = std::find_if(verdict.judgements.begin(), verdict.judgements.end(),
                                         [q](const alignment::Judgement& j) { return j.quantity == q; });
        Row& row = rows_[i];
        if (judged == verdict.judgements.end()) {
            // Nothing measured: no number, rather than a stale one.
            row.value->setText(kNothing);
            row.grade->setText(kNothing);
            paint(row.value, {});
            paint(row.grade, {});
            continue;
        }
        row.value->setText(formatValue(q, judged->value));
        row.grade->setText(gradeText(judged->grade));
        paint(row.value, gradeColour(judged->grade));
        paint(row.grade, gradeColour(judged->grade));
    }
    showVerdict(verdict, signal.state == alignment::SignalState::Measured);

    if (sweep.valid) {
        minimumAt_->setText(QStringLiteral("%1 counts (travel %2 \u2026 %3 counts, mean %4 %)")
                                .arg(sweep.minimumAt)
                                .arg(sweep.travelFrom)
                                .arg(sweep.travelTo)
                                .arg(sweep.mean, 0, 'f', 1));
    } else {
        minimumAt_->setText(kNothing);
    }
    showLevel(newestLevel(records, kLevelRecords));
    const QString index = indexText_ ? indexText_().trimmed() : QString();
    index_->setText(index.isEmpty() ? kNothing : index);
}

void AlignmentWindow::showVerdict(const alignment::Verdict& verdict, bool signalMeasured) {
    // A pass needs the figure judged too; a failure along the travel is one already.
    if (!verdict.overall || (!signalMeasured && *verdict.overall != Grade::Fail)) {
        verdict_->setText(kNothing);
        paint(verdict_, {});
        return;
    }
    verdict_->setText(gradeText(*verdict.overall));
    paint(verdict_, gradeColour(*verdict.overall));
}

void AlignmentWindow::showLevel(std::optional<double> level) {
    if (!level) {
        level_->setText(kNothing);
        return;
    }
    level_->setText(QStringLiteral("%1 %").arg(*level, 0, 'f', 1));
    peak_ = std::max(peak_.value_or(*level), *level);
    peakLabel_->setText(QStringLiteral("%1 %").arg(*peak_, 0, 'f', 1));
}

void AlignmentWindow::editTolerances() {
    auto* editor = new AlignmentProfileEditor(limits_, installDirectory_, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &AlignmentProfileEditor::saved, this, &AlignmentWindow::setLimits);
    editor->open();
}

} // namespace orvex::dialogs
