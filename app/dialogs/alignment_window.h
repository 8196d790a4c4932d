// The Alignment window: the verdict on the current measurements, judged whole. Each number of the
// Lissajous figure and of the signal along the travel at its worst stretch, against its tolerance in
// green, yellow or red; the findings the numbers cannot show (a corrupted line, dropouts, a capture
// too short); the overall verdict by the rule the report and orvex-check use; since when each
// measurement runs and where it comes from; the signal level with a peak-hold for adjusting the gap,
// and the index state. Non-modal, beside any display. It reads the measurements while they grow: a
// new measurement starts it afresh.
#pragma once

#include "eval/alignment/tolerance.h"
#include "link/data_set.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace orvex::link {
class Measurement;
} // namespace orvex::link

namespace orvex::alignment {
struct MeasurementVerdict;
} // namespace orvex::alignment

namespace orvex::dialogs {

class AlignmentWindow : public QDialog {
    Q_OBJECT
public:
    // Refresh period: the numbers stay readable while they change.
    static constexpr int kRefreshMs = 250;
    // Records averaged for the signal level: about a tenth of a second of the encoder-signal stream.
    static constexpr int kLevelRecords = 32;

    using IndexText = std::function<QString()>;
    // The newest measurement of a kind, running or ended; null before any.
    using MeasurementSource = std::function<std::shared_ptr<const link::Measurement>(link::DataSet)>;

    // `installDirectory` holds the tolerance profile; `indexText` gives the index state as the main
    // window shows it.
    AlignmentWindow(MeasurementSource measurements, QString installDirectory, IndexText indexText,
                    QWidget* parent = nullptr);
    ~AlignmentWindow() override;

    const alignment::Limits& limits() const { return limits_; }
    // New limits in force (the editor's Save).
    void setLimits(const alignment::Limits& limits);
    // Reads the profile file again (and tells the user when it cannot be used).
    void reloadProfile();

    // Starts the peak-hold of the signal level afresh (the Reset button).
    void resetPeak();
    // Judges the current measurements now; the refresh timer does so while the window is shown.
    void refresh();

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
    // The measurements judged last, and how many records they held then.
    struct Judged {
        std::shared_ptr<const link::Measurement> encoder;
        std::shared_ptr<const link::Measurement> strength;
        QDateTime encoderStart; // a measurement is known by its start
        QDateTime strengthStart;
        std::size_t records = 0;
        bool ended = false;
    };

    void buildControls();
    void showTolerances();
    void showVerdict(const alignment::MeasurementVerdict& verdict);
    void showNothing();
    void showSince(const Judged& judged);
    void showLevel(std::optional<double> level);
    void editTolerances();

    MeasurementSource measurements_;
    QString installDirectory_;
    IndexText indexText_;
    alignment::Limits limits_;
    bool profileRead_ = false;
    bool placed_ = false;
    QTimer refresh_;
    std::optional<double> peak_;
    Judged judged_;
    bool limitsChanged_ = true;
    // A long measurement takes a while to judge: it is judged again only after several times that,
    // so the window stays responsive however long the measurement grows.
    QElapsedTimer sinceJudged_;
    qint64 judgeMs_ = 0;

    std::array<Row, alignment::kQuantities.size()> rows_{};
    QLabel* state_ = nullptr;
    QLabel* encoderSince_ = nullptr;
    QLabel* strengthSince_ = nullptr;
    QLabel* findings_ = nullptr;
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
