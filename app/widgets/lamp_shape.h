// A round lamp: the alarm and index lamps of the Status and Setup display.
#pragma once

#include <QColor>
#include <QWidget>

namespace orvex::widgets {

inline const QColor kLampNeutral{128, 128, 128};

class LampShape : public QWidget {
    Q_OBJECT
public:
    LampShape(const QString& name, QWidget* parent);

    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = kLampNeutral;
};

} // namespace orvex::widgets
