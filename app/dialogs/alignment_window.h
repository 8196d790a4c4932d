// The Alignment window: the numbers of the Lissajous figure and of the signal along the travel, each
// against its tolerance in green, yellow or red, an overall verdict, the signal level with a
// peak-hold for adjusting the gap, and the index state. Non-modal, beside any display. It reads the
// records the displays' rings already hold (through the AlignmentFeed) a few times a second while it
// is shown, live, in a replay and on loaded files alike.
#pragma once

#include "dialogs/alignment_feed.h"
#include "eval/alignment/signal_analysis.h"
#include "eval/alignment/sweep_analysis.h"
#include "eval/alignment/tolerance.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace orvex::dialogs {

class AlignmentWindow : public QDialog {
    Q_OBJECT
public:
    // Refresh period: the numbers stay readable while they change.
    static constexpr int kRefreshMs = 250;
    // Records averaged for the signal level: about a tenth of a second of the encoder-signal stream.
    static constexpr int kLevelRecords = 32;

    using IndexText = std::function<QString()>;

    // `feed` must outlive the window; `installDirectory` holds the tolerance profile; `indexText`
    // gives the index state as the main window shows it.
    AlignmentWindow(AlignmentFeed& feed, QString installDirectory, IndexText indexText,
                    QWidget* parent = nullptr);
    ~AlignmentWindow() override;

    const alignment::Limits& limits() const { return limits_; }
    // New limits in force (the editor's Save).
    void setLimits(const alignment::Limits& limits);
    // Reads the profile file again (and tells the user when it cannot be used).
    void reloadProfile();

    // Starts the peak-hold of the signal level afresh (the Reset button).
    void resetPeak();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
        QLabel* pass = nullptr;
        QLabel* warn = nullptr;
        QLabel* grade = nullptr;
    };

    void buildControls();
    void showRecords(const AlignmentRecords& records);
    void showTolerances();
    // Pass or warn only with the encoder signal measured, as the report judges.
    void showVerdict(const alignment::Verdict& verdict, bool signalMeasured);
    void showLevel(std::optional<double> level);
    void editTolerances();

    AlignmentFeed& feed_;
    QString installDirectory_;
    IndexText indexText_;
    alignment::Limits limits_;
    bool profileRead_ = false;
    bool placed_ = false;
    QTimer refresh_;
    std::optional<double> peak_;

    std::array<Row, alignment::kQuantities.size()> rows_{};
    QLabel* state_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* level_ = nullptr;
    QLabel* peakLabel_ = nullptr;
    QLabel* index_ = nullptr;
    QLabel* minimumAt_ = nullptr;
    QLabel* profile_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* tolerancesButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace orvex::dialogs
