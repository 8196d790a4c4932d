// The alarm history window: a copy of the alarm history taken when the window is shown or
// refreshed, Clear History, and Save to File (".alm"). Shown not modally above the main window;
// Escape in any of its controls hides it.
#pragma once

#include "dialogs/alarm_history_keeper.h"
#include "dialogs/save_file_chooser.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvex::dialogs {

class TAlarmHistoryForm : public QDialog {
    Q_OBJECT
public:
    // `keeper` must outlive the window. The save question goes to runSaveDialog until replaced.
    explicit TAlarmHistoryForm(AlarmHistoryKeeper& keeper, QWidget* parent = nullptr);

    // The main window shares its save dialog; tests answer without one.
    void setSaveFileChooser(SaveFileChooser chooser);

    // The lines the memo shows, in order.
    const QStringList& memoLines() const { return memoLines_; }
    // What the window says about older lines dropped from the history; empty when none were.
    QString droppedLinesText() const;

    // Copies the history list into the memo (on show and by Refresh).
    void FillMemo();

    void RefreshButtonClick();
    void ClearHistoryButtonClick();
    void SaveButtonClick();
    void CloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setMemoLines(const QStringList& lines, qint64 droppedLines);

    AlarmHistoryKeeper& keeper_;
    SaveFileChooser chooseSaveFile_;
    QStringList memoLines_;

    QLabel* heading_;
    QPlainTextEdit* memo_;
    QLabel* droppedLines_;
    QPushButton* refreshButton_;
    QPushButton* clearHistoryButton_;
    QPushButton* saveButton_;
    QPushButton* closeButton_;
};

} // namespace orvex::dialogs
