// Stand-ins for the commands and steps whose work is built later (typing,
// line breaking, deletion, blocks, search, tag jumps).
// Each changes nothing; it only notes that it was asked for, so that what
// calls it can be checked now.  The real handler replaces its stand-in in
// the command table when it lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pending {

struct Request {
    std::string what;          // the stand-in's name
    std::uint32_t detail = 0;  // the typed character, the key flags
};
// What was asked for since the last ForgetRequests, oldest first.
const std::vector<Request>& Requests();
void ForgetRequests();

}  // namespace pending
