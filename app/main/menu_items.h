// The main menu as data: every menu, submenu and item with its object name, caption (the ampersand
// marks the underlined letter), shortcut and the command it raises.
#pragma once

#include "main/form_command.h"

#include <optional>
#include <span>

namespace orvex::main {

struct MenuEntry {
    const char* parent; // object name of the menu or submenu that holds the entry
    const char* name;   // object name of the entry
    const char* caption;
    const char* shortcut;               // in QKeySequence's portable text form; empty for none
    std::optional<FormCommand> command; // empty for a submenu
};

struct TopMenu {
    const char* name;
    const char* caption;
};

// "&File", "&View", "&Settings", "&Tools", "&Help", left to right.
std::span<const TopMenu> topMenus();

// Every entry in the order it appears; a submenu comes before its items.
std::span<const MenuEntry> menuEntries();

} // namespace orvex::main
