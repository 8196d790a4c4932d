// Where the window that became active came from: from another of the program's windows (a message,
// a dialog, the help, a menu), or from outside the program (another application was in front, or
// the program was minimised). On X11 activation reaches a window asynchronously, often after the
// command that opened and closed a message has drawn what it shows: only a window truly coming back
// to the front may treat its activation as a reason to start its figures afresh.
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

    // The program's window active before the one active now; null before a second window was
    // active, or when that window is gone.
    const QWidget* previousWindow() const { return previous_.data(); }

    // Whether the latest activation came from outside the program: the application lost the
    // activation since the program's last active window, while that window was still open (a window
    // that closes hands the activation on within the program, even when the window system has the
    // program briefly without an active window in between). True for the first activation.
    bool cameFromOutside() const { return cameFromOutside_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowActivated(QWidget* window);

    QPointer<QWidget> current_;
    QPointer<QWidget> previous_;
    bool outside_ = true;
    bool cameFromOutside_ = true;
};

} // namespace orvex::main
