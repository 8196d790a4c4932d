/*
 * Owns the open lines, one slot per COM number, where an empty slot means closed. A pointer lent
 * by find is valid only until that port is closed.
 */
#include "port_table.hpp"

#include "port_map.hpp"

namespace zecmds {

int32_t PortTable::open(int32_t port) {
    // Set ahead of the range check, so even a refused open ends the special case in close.
    initialised_ = true;
    if (!inRange(port)) {
        return -1;
    }
    auto& entry = entries_[indexOf(port)];
    if (entry) {
        return 0;
    }
    const auto path = devicePathForPort(port);
    if (!path) {
        return -1;
    }
    entry = os::openSerialPort(*path);
    return entry ? 0 : -1;
}

int32_t PortTable::close(int32_t port) {
    if (!inRange(port)) {
        return 0;
    }
    const std::size_t index = indexOf(port);
    if (!initialised_ && !emptiedEarly_.test(index)) {
        emptiedEarly_.set(index);
        return -1;
    }
    // The slot is emptied first, so the port counts as closed even if the system call fails.
    auto handle = std::move(entries_[index]);
    if (!handle) {
        return 0;
    }
    return handle->close() ? 0 : -1;
}

os::SerialPort* PortTable::find(int32_t port) {
    return inRange(port) ? entries_[indexOf(port)].get() : nullptr;
}

PortTable& portTable() {
    static PortTable table;
    return table;
}

} // namespace zecmds
