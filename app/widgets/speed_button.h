// A flat speed button: a white caption on the window's black background. The window paints the
// raised bevel around it; the font changes when the mouse is over it (ButtonHighlighter).
#pragma once

#include <QAbstractButton>

namespace orvex::widgets {

class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    SpeedButton(const QString& name, const QString& caption, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvex::widgets
