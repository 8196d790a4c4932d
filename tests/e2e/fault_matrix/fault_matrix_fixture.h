// Plays one case of the fault matrix through the program's windows, offscreen, against the simulated
// electronics in process: start live, go to the display, acquire, let the fault come, answer the
// question (if any) as a technician would, save the data set the display holds and read the file
// back.
#pragma once

#include "core/display_mode.h"
#include "implausible_samples.h"
#include "link/data_set.h"
#include "matrix_case.h"
#include "scale_truth.h"
#include "support/program_fixture.h"

#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace orvex::test::matrix {

// How the technician reaches a display and which data set it leaves to save.
struct DisplayWay {
    const char* viewItem; // the View menu item; none for the status display, shown from the start
    orvex::core::DisplayMode mode;
    orvex::link::DataSet dataSet; // the engineering display has none: the status samples taken before it
    const char* saveItem;         // under File > Save
    const char* fileName;
    const char* typeLine;
    int headerLines;
    int fields;
};

const DisplayWay& wayTo(Display display);

class FaultMatrixTest : public ProgramTest, public ::testing::WithParamInterface<MatrixCase> {
protected:
    void SetUp() override;

    // The simulator with the case's fault, the program live on the case's display, acquiring.
    void startLiveOnTheDisplay();
    // The fault begins; what the data set held before it is noted.
    void beginTheFault();
    // The question, each time with its answer; or none while the display rides through the fault.
    void meetTheFault();
    // Live again or in demo mode, as the case ends; the engineering display closed either way.
    void reachTheEnding();
    // File > Save of the data set; the file read back and every sample in it checked.
    void saveAndCheckTheHeldSamples();

private:
    const MatrixCase& tested() const { return GetParam(); }
    const DisplayWay& way() const { return wayTo(tested().display); }
    ze70sim::Config matrixConfig() const;
    bool settled();
    int held(orvex::link::DataSet dataSet);
    // Turns the event loop until `done` holds; a question nobody expected ends the wait and the case.
    void waitWithoutQuestion(const std::function<bool()>& done, const char* what);
    bool asked() { return !answers.seen().isEmpty() || !answers.unexpected().isEmpty(); }
    QString questionsSeen();
    // The case's answers, each noted when given; the Yes of a reconnection plugs the cable in first.
    void scriptTheAnswers();
    void answerTheQuestions();
    void rideThroughTheFault();
    void expectTheQuestion(const SeenMessage& message, Question question);
    // The technician plugs the cable in again before clicking Yes.
    void plugInAgain();
    void closeTheEngineeringDisplay();
    void answerSaveDialogs();
    std::vector<Implausible> implausibleRows(const std::vector<std::vector<double>>& rows,
                                             long stepsMade) const;

    StepClock clock_;
    ScaleTruth truth_ = optimalScale();
    QTemporaryDir files_;
    QString savePath_;
    int heldBeforeFault_ = 0;
    int heldAtQuestion_ = -1;
    long stepsAtEngineering_ = 0;
    std::vector<StepPause> pauses_;
};

} // namespace orvex::test::matrix
