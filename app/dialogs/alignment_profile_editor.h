// The editor of the tolerance profile: a table of the pass and warn limits of each kind of quantity.
// Save checks the limits as a profile file would be read and writes "alignment.ini"; limits that
// would not read back are named and nothing is written.
#pragma once

#include "eval/alignment/tolerance.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace orvex::dialogs {

class AlignmentProfileEditor : public QDialog {
    Q_OBJECT
public:
    AlignmentProfileEditor(const alignment::Limits& limits, QString installDirectory,
                           QWidget* parent = nullptr);

    // The table's limits as they stand.
    void showLimits(const alignment::Limits& limits);

signals:
    // The profile was written; these limits are now in force.
    void saved(const orvex::alignment::Limits& limits);

private:
    void save();

    QString installDirectory_;
    QTableWidget* table_ = nullptr;
    QLabel* problems_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* defaultsButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace orvex::dialogs
