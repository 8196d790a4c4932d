#include "main/help/help_window.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/message_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace orvex::main {

namespace {

const QSize kDefaultSize{820, 640};

QPushButton* makeButton(const QString& name, const QString& caption, const QKeySequence& key,
                        QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setShortcut(key);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Orvex Software Help"));
    // Opened from the questions that offer Help, which ask again at once: it stays above them.
    dialogs::markUsableBesideQuestions(*this);
    resize(kDefaultSize);

    backButton_ = makeButton(QStringLiteral("BackButton"), QStringLiteral("< &Back"),
                             QKeySequence(QKeySequence::Back), this);
    forwardButton_ = makeButton(QStringLiteral("ForwardButton"), QStringLiteral("&Forward >"),
                                QKeySequence(QKeySequence::Forward), this);
    contentsButton_ = makeButton(QStringLiteral("ContentsButton"), QStringLiteral("&Contents"),
                                 QKeySequence(Qt::ALT | Qt::Key_Home), this);
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QStringLiteral(":/help")});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addWidget(contentsButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(backButton_, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(forwardButton_, &QPushButton::clicked, this, &HelpWindow::goForward);
    connect(contentsButton_, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QPushButton::setEnabled);

    browser_->setSource(HelpTopics::contentsUrl());
    browser_->clearHistory();
}

void HelpWindow::showTopic(const QString& topic) {
    open(topics_.resolve(topic));
    bringToFront();
}

void HelpWindow::goBack() {
    browser_->backward();
}

void HelpWindow::goForward() {
    browser_->forward();
}

void HelpWindow::showContents() {
    open(HelpTopics::contentsUrl());
}

QUrl HelpWindow::currentSource() const {
    return browser_->source();
}

QString HelpWindow::currentTitle() const {
    return browser_->documentTitle();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Its only close button is the one a window manager may put in the title bar; Escape reaches
    // here from the text and the buttons, which leave it unused.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::open(const QUrl& target) {
    if (target == browser_->source()) {
        // The browser does not load the same place again; show it from its start (or anchor).
        if (target.hasFragment()) {
            browser_->scrollToAnchor(target.fragment());
        } else {
            browser_->verticalScrollBar()->setValue(0);
        }
        return;
    }
    browser_->setSource(target);
}

void HelpWindow::bringToFront() {
    if (!placed_) {
        // Centred on the screen the first time, at its usual size where the screen has room for it;
        // afterwards where the user left it, as long as that is on the screen.
        dialogs::centreOnScreen(*this);
        placed_ = true;
    } else {
        dialogs::keepOnScreen(*this);
    }
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

} // namespace orvex::main
