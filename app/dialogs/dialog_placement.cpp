#include "dialogs/dialog_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace orvex::dialogs {

namespace {

const QString kKeeperName = QStringLiteral("WindowsOnScreenKeeper");

// Windows with a frame of their own; menus, tool tips and other pop-ups place themselves.
bool isFramedWindow(const QWidget& window) {
    switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The window system's frame (title bar and borders) around the window. Known once the window has
// been framed; before that the frame of another shown window is the best guess.
QMargins frameMargins(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return {};
    }
    if (const QWindow* handle = window.windowHandle();
        handle != nullptr && !handle->frameMargins().isNull()) {
        return handle->frameMargins();
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && isFramedWindow(*other) &&
            other->windowHandle() != nullptr && !other->windowHandle()->frameMargins().isNull()) {
            return other->windowHandle()->frameMargins();
        }
    }
    return {};
}

// Moves the window's frame (of the given outer size) to `wanted`, or as near to it as keeps it inside
// `area`; a frame larger than the area keeps its top left corner inside.
void moveFrameInside(QWidget& window, QPoint wanted, QSize outer, const QRect& area) {
    const auto inside = [](int position, int extent, int first, int room) {
        return std::max(first, std::min(position, first + room - extent));
    };
    const QPoint target(inside(wanted.x(), outer.width(), area.left(), area.width()),
                        inside(wanted.y(), outer.height(), area.top(), area.height()));
    if (target != window.frameGeometry().topLeft()) {
        window.move(target);
    }
}

// Makes the window no larger than the area allows; returns the outer size of its frame.
QSize limitToArea(QWidget& window, const QRect& area, const QMargins& frame) {
    const QSize room = area.size().shrunkBy(frame);
    const QSize limited = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (limited != window.size()) {
        window.resize(limited);
    }
    return window.size().grownBy(frame);
}

bool leftAlone(const QWidget& window) {
    return !window.isWindow() || window.isMaximized() || window.isFullScreen();
}

class OnScreenKeeper final : public QObject {
public:
    explicit OnScreenKeeper(QObject* parent) : QObject(parent) { setObjectName(kKeeperName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The show event comes before the window appears: it appears where it may stay.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && isFramedWindow(*widget)) {
                keepOnScreen(*widget);
            }
        }
        return false;
    }
};

} // namespace

Qt::WindowFlags dialogFrameFlags(bool stayOnTop) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (stayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void keepOnScreen(QWidget& window) {
    const QRect area = availableArea(window);
    if (leftAlone(window) || area.isEmpty()) {
        return;
    }
    const QSize outer = limitToArea(window, area, frameMargins(window));
    moveFrameInside(window, window.frameGeometry().topLeft(), outer, area);
}

void centreOnScreen(QWidget& window) {
    const QRect area = availableArea(window);
    if (leftAlone(window) || area.isEmpty()) {
        return;
    }
    const QSize outer = limitToArea(window, area, frameMargins(window));
    QRect frame(QPoint(0, 0), outer);
    frame.moveCenter(area.center());
    moveFrameInside(window, frame.topLeft(), outer, area);
}

void keepWindowsOnScreen(QCoreApplication& application) {
    if (application.findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly) == nullptr) {
        application.installEventFilter(new OnScreenKeeper(&application));
    }
}

} // namespace orvex::dialogs
