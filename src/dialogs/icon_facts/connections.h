#pragma once

// Which icons refer to which.

#include <string>
#include <vector>

#include "storage/references/icon_reference.h"

namespace loom {

struct Connection {
    IconId from;
    IconId to;
    ReferenceOrigin origin = ReferenceOrigin::Setting;

    friend auto operator<=>(const Connection&, const Connection&) = default;
};

struct ConnectionFilter {
    bool from = false;
    bool to = false;
    bool within = false;  ///< Also of the icons inside. By itself it gives those that lead from them.
};

/// Each once, in the order in which they are found. Those of an icon to itself are always among them.
std::vector<Connection> connectionsOf(IconId icon, ConnectionFilter filter);
/// "Expression", "Hot text", "Erase" ...
std::string connectionTypeName(const Connection& connection);

}  // namespace loom
