// The main menu bar (`MainMenu1`) built from the menu table. Every menu, submenu and item is a child
// named as in the table; a click on an item raises its command.
#pragma once

#include "main/form_command.h"

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace orvex::main {

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Fills `bar` (which keeps ownership of the menus).
    explicit MainMenu(QMenuBar* bar);

    // The action of an item, or the action that opens a menu or submenu; null for an unknown name.
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;

    void setEnabled(const QString& name, bool enabled);

signals:
    void commandTriggered(main::FormCommand command);

private:
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
};

} // namespace orvex::main
