// The system's manual page for a word, as plain UTF-8 text: what the
// keyword-help viewer shows for its book "man".  Private to the layer.
#pragma once

#include <optional>
#include <string>

namespace layer {

// The page `man` prints for `topic` (library and system calls first), with
// overstrikes and colour sequences removed and bytes that are not UTF-8
// replaced; none when there is no such page or `man` cannot be run.
std::optional<std::string> ManualPageText(const std::string& topic);

}  // namespace layer
