/*
 * Builds the menu bar from the menu tables and keeps its actions and menus findable by object
 * name. The constructor creates the top menus first, then walks the entries once, turning a row
 * with a command into a clickable item and a row without one into a submenu. A click travels from
 * the action's triggered signal to commandTriggered. The two maps are filled only during
 * construction; the other methods just look names up in them.
 */
#include "main/main_menu.h"

#include "main/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace orvex::main {

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar) {
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto addMenu = [this](QMenu* menu, const char* name) {
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        menus_.insert(menu->objectName(), menu);
        // A menu is entered in both maps, so setEnabled can grey out a whole menu by name just as
        // it does a single item.
        items_.insert(menu->objectName(), menu->menuAction());
    };
    for (const TopMenu& top : topMenus()) {
        addMenu(bar->addMenu(QString::fromLatin1(top.caption)), top.name);
    }
    for (const MenuEntry& entry : menuEntries()) {
        // The parent must already be in the map, so a submenu's row has to precede the rows that
        // name it.
        QMenu* parent = menus_.value(QString::fromLatin1(entry.parent));
        Q_ASSERT(parent != nullptr);
        const QString caption = QString::fromLatin1(entry.caption);
        if (!entry.command) {
            addMenu(parent->addMenu(caption), entry.name);
            continue;
        }
        QAction* action = parent->addAction(caption);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        const FormCommand command = *entry.command;
        connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
        items_.insert(action->objectName(), action);
    }
}

QAction* MainMenu::item(const QString& name) const {
    return items_.value(name);
}

QMenu* MainMenu::menu(const QString& name) const {
    return menus_.value(name);
}

// An unknown name is ignored.
void MainMenu::setEnabled(const QString& name, bool enabled) {
    if (QAction* action = item(name)) {
        action->setEnabled(enabled);
    }
}

} // namespace orvex::main
