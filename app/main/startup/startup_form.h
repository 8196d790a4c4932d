// The start-up window: a small window without title-bar buttons, kept above every other window and
// centred on the screen, whose one label shows the progress of the search for the electronics, of a
// reconnection and of the shutdown. The search runs on the window thread, so every change of the
// text is painted at once instead of waiting for the event loop.
#pragma once

#include <QString>
#include <QWidget>

class QCloseEvent;
class QLabel;

namespace orvex::main {

class TStartup : public QWidget {
    Q_OBJECT
public:
    explicit TStartup(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

    // Sets the label text and, while the window is shown, paints it at once.
    void setLabelText(const QString& text);
    QString labelText() const;

    // Shows the window centred on the screen, above the others, and paints it at once. A window
    // that was hidden is first given up to half a second to be mapped by the window system;
    // meanwhile only events other than user input are handled (timers among them).
    void showAndRepaint();
    // Paints the window now, without returning to the event loop.
    void repaintNow();

    QLabel& label() { return *label1_; }

protected:
    // Refused: the window disappears only when the program hides it, never by a close request.
    void closeEvent(QCloseEvent* event) override;

private:
    void waitUntilExposed();

    QLabel* label1_;
};

} // namespace orvex::main
