// Which of the program's windows was active before the one active now. A trip through another
// application in between does not count: on X11 the program is briefly without an active window
// at every change between its own windows, too.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace orvex::main {

class ActivationOrigin : public QObject {
    Q_OBJECT
public:
    // Watches the whole application's window activation. Filters see an activation before the
    // window does, so the window's own handler can ask where it came from.
    explicit ActivationOrigin(QObject* parent);
    ~ActivationOrigin() override;

    // Null before a second window was active, or when that window is gone.
    const QWidget* previousWindow() const { return previous_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> current_;
    QPointer<QWidget> previous_;
};

} // namespace orvex::main
