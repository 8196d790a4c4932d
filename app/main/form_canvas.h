// The main window's client area: black, and painted with the frames, bevels and gauge words of the
// current display before its components draw themselves.
#pragma once

#include "core/display_mode.h"

#include <QWidget>
#include <memory>

namespace orvex::main {

class FormPainter;

class FormCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FormCanvas(QWidget* parent);
    ~FormCanvas() override;

    void setPainter(std::unique_ptr<FormPainter> painter);
    void setDisplay(core::DisplayMode display);
    core::DisplayMode display() const { return display_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<FormPainter> painter_;
    core::DisplayMode display_ = core::DisplayMode::StatusAndSetup;
};

} // namespace orvex::main
