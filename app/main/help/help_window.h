// The program's help window: the help pages in a browser with Back, Forward and Contents. It is
// not modal. Show it as a window of its own (no parent, or a parent with the Qt::Window flag kept)
// so that it stays usable beside the main window.
//
// The message dialogs that offer Help ask again after the topic has been opened; while they are
// open an application-modal dialog would block this window, so those dialogs are best shown
// window-modal to the main window.
#pragma once

#include "main/help/help_topics.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class QTextBrowser;

namespace orvex::main {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens the page (and the place in it) of a topic: "contents", "noOrvex", "mainwizard" or an
    // anchor of a page; an unknown topic opens the contents. Then shows the window and brings it
    // to the front.
    void showTopic(const QString& topic);

    void goBack();
    void goForward();
    void showContents();

    // The page shown, with the anchor scrolled to as its fragment.
    QUrl currentSource() const;
    // The title of the page shown.
    QString currentTitle() const;

    QTextBrowser& browser() { return *browser_; }
    const QTextBrowser& browser() const { return *browser_; }
    QPushButton& backButton() { return *backButton_; }
    QPushButton& forwardButton() { return *forwardButton_; }
    QPushButton& contentsButton() { return *contentsButton_; }
    const HelpTopics& topics() const { return topics_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open(const QUrl& target);
    void bringToFront();

    HelpTopics topics_;
    QTextBrowser* browser_;
    QPushButton* backButton_;
    QPushButton* forwardButton_;
    QPushButton* contentsButton_;
    bool placed_ = false;
};

} // namespace orvex::main
