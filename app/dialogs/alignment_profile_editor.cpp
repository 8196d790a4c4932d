/*
 * Shows the limits as a table and turns the table back into limits through the profile's own text
 * format. showLimits puts a rounded text and the exact value into a cell; save builds profile
 * lines from the cells, parses them, writes the parsed limits, emits saved and closes. The index
 * into kKinds is the table row in the constructor, in showLimits and in save, so the three have to
 * go through it in the same order.
 */
#include "dialogs/alignment_profile_editor.h"

#include "dialogs/alignment_profile.h"
#include "dialogs/alignment_texts.h"
#include "eval/alignment/limits_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <string>

namespace orvex::dialogs {

namespace {

using alignment::Quantity;

// One row per kind of quantity (the two channels share theirs), in the profile's order.
constexpr std::array kKinds{Quantity::AmplitudeX, Quantity::AmplitudeRatio, Quantity::OffsetX,
                            Quantity::PhaseError, Quantity::RadiusMin,      Quantity::RadiusMax,
                            Quantity::SignalMin,  Quantity::SignalMax};
constexpr int kColumns = 4; // pass low, pass high, warn low, warn high

// Shown short (the gauge-derived defaults have many digits); an unedited cell saves its exact value.
constexpr int kExactRole = Qt::UserRole;

// Six significant digits: one third reads 0.333333.
QString shown(double value) {
    return QString::number(value, 'g', 6);
}

// Seventeen significant digits bring a double back unchanged: one third becomes
// 0.33333333333333331.
QString exact(double value) {
    return QString::number(value, 'g', 17);
}

QString keyOf(Quantity q) {
    // The view need not end in a zero, so its length is passed along with the pointer.
    const std::string_view key = alignment::limitKey(q);
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

} // namespace

AlignmentProfileEditor::AlignmentProfileEditor(const alignment::Limits& limits, QString installDirectory,
                                               QWidget* parent)
    : QDialog(parent), installDirectory_(std::move(installDirectory)) {
    setObjectName(QStringLiteral("AlignmentProfileEditor"));
    setWindowTitle(QStringLiteral("Alignment Tolerances"));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(static_cast<int>(kKinds.size()), kColumns, this);
    table_->setObjectName(QStringLiteral("LimitsTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Pass low"), QStringLiteral("Pass high"),
                                       QStringLiteral("Warn low"), QStringLiteral("Warn high")});
    for (int r = 0; r < static_cast<int>(kKinds.size()); ++r) {
        const Quantity q = kKinds[static_cast<std::size_t>(r)];
        auto* header = new QTableWidgetItem(limitRowCaption(q));
        // The name in the profile file, for whoever edits it by hand or reads a message about it.
        header->setToolTip(
            QStringLiteral("%1.pass, %1.warn in %2").arg(keyOf(q), QLatin1String(kAlignmentProfileFileName)));
        table_->setVerticalHeaderItem(r, header);
    }
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumWidth(640);
    // Taken after the rows exist: the vertical header's length is the sum of their heights, so the
    // whole table fits without scrolling.
    table_->setMinimumHeight(table_->verticalHeader()->length() + table_->horizontalHeader()->height() + 8);
    layout->addWidget(table_);
    problems_ = new QLabel(this);
    problems_->setObjectName(QStringLiteral("ProblemsLabel"));
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #C00000"));
    layout->addWidget(problems_);

    auto* buttons = new QHBoxLayout;
    defaultsButton_ = new QPushButton(QStringLiteral("Defaults"), this);
    defaultsButton_->setObjectName(QStringLiteral("DefaultsButton"));
    saveButton_ = new QPushButton(QStringLiteral("Save"), this);
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* button : {defaultsButton_, saveButton_, cancelButton_}) {
        // Buttons in a dialog are auto-default unless told otherwise, and Enter, which also ends
        // the editing of a cell, could then press one of them.
        button->setAutoDefault(false);
    }
    buttons->addWidget(defaultsButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
    // This only refills the table; the file and the limits in force stay as they are until Save.
    connect(defaultsButton_, &QPushButton::clicked, this, [this] { showLimits(alignment::defaultLimits()); });
    connect(saveButton_, &QPushButton::clicked, this, &AlignmentProfileEditor::save);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    showLimits(limits);
}

// Replaces all the cells, so edits not yet saved are lost. The table takes ownership of the new
// items and deletes the ones they replace.
void AlignmentProfileEditor::showLimits(const alignment::Limits& limits) {
    for (int r = 0; r < static_cast<int>(kKinds.size()); ++r) {
        const alignment::Band& band = alignment::bandOf(limits, kKinds[static_cast<std::size_t>(r)]);
        const double values[kColumns] = {band.passLow, band.passHigh, band.warnLow, band.warnHigh};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(shown(values[c]));
            item->setData(kExactRole, values[c]);
            table_->setItem(r, c, item);
        }
    }
}

void AlignmentProfileEditor::save() {
    // The table as profile lines, read back as the file will be: what would not read back is told
    // here instead of being written.
    QString text;
    for (int r = 0; r < static_cast<int>(kKinds.size()); ++r) {
        const QString key = keyOf(kKinds[static_cast<std::size_t>(r)]);
        // Gives the text to save for one cell. Editing changes the shown text but not the value
        // under kExactRole, so comparing the two tells whether the cell was touched. With one
        // third held, an untouched "0.333333" is saved with 17 digits, while a typed "0.35" is
        // saved as typed. Typing the same short text again counts as untouched.
        const auto cell = [this, r](int c) {
            const QTableWidgetItem* item = table_->item(r, c);
            if (item == nullptr) {
                return QString();
            }
            const QVariant held = item->data(kExactRole);
            const QString typed = item->text().trimmed();
            return held.isValid() && typed == shown(held.toDouble()) ? exact(held.toDouble()) : typed;
        };
        text += QStringLiteral("%1.pass = %2 %3\n").arg(key, cell(0), cell(1));
        text += QStringLiteral("%1.warn = %2 %3\n").arg(key, cell(2), cell(3));
    }
    const std::string bytes = text.toStdString();
    const auto parse = alignment::limitsFromText(bytes);
    // The dialog stays open with the typed values in place, so they can be corrected and saved
    // again.
    if (!parse.errors.empty()) {
        QStringList lines;
        for (const std::string& error : parse.errors) {
            lines.append(QString::fromStdString(error));
        }
        problems_->setText(QStringLiteral("Not saved:\n") + lines.join(QLatin1Char('\n')));
        return;
    }
    // The parsed limits are written, not the text above, so the file and the saved signal carry
    // the same values.
    if (!saveAlignmentProfile(installDirectory_, parse.limits)) {
        problems_->setText(QStringLiteral("The profile could not be written to %1.").arg(installDirectory_));
        return;
    }
    problems_->clear();
    // Emitted before the dialog closes, while the editor and the parsed limits still exist; a
    // directly connected slot has the new limits in force by the time accept runs.
    emit saved(parse.limits);
    accept();
}

} // namespace orvex::dialogs
