// Highlights the speed button under the mouse: it gets the highlight font, the other buttons the
// normal font. Moving over the window's background or one of the listed areas gives every button
// the normal font again.
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QSet>

class QWidget;

namespace orvex::widgets {
class SpeedButton;
} // namespace orvex::widgets

namespace orvex::main {

class ButtonHighlighter : public QObject {
    Q_OBJECT
public:
    // background: the window's canvas, whose bare parts end the highlighting.
    explicit ButtonHighlighter(QWidget* background);

    void setFonts(const QFont& normal, const QFont& highlight);
    void addButton(widgets::SpeedButton* button);
    // A component over which the highlighting ends (the graph area and some captions).
    void addResetArea(QWidget* area);

    // The button under the mouse gets the highlight font, all others the normal one.
    void highlight(widgets::SpeedButton* button);
    // Every button gets the normal font.
    void resetAll();

    const widgets::SpeedButton* highlighted() const { return highlighted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* background_;
    QList<widgets::SpeedButton*> buttons_;
    QSet<QObject*> resetAreas_;
    QFont normal_;
    QFont highlight_;
    widgets::SpeedButton* highlighted_ = nullptr;
};

} // namespace orvex::main
