// A sunken text box of the Status and Setup display (index state, interpolation, resolution,
// frequency, elapsed time).
#pragma once

#include <QLabel>

namespace orvex::widgets {

class ValueBox : public QLabel {
    Q_OBJECT
public:
    ValueBox(const QString& name, const QString& text, QWidget* parent);
};

} // namespace orvex::widgets
