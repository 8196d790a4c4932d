// Hides a window when the Escape key is pressed in the window itself or in any control it watches,
// whichever control has the keyboard focus. Other keys pass on unchanged.
#pragma once

#include <QObject>

class QWidget;

namespace orvex::dialogs {

class EscapeKeyHider : public QObject {
    Q_OBJECT
public:
    // Watches `window` itself; the hider is a child of the window.
    explicit EscapeKeyHider(QWidget& window);

    void watch(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace orvex::dialogs
