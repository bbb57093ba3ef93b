#include "commands/pending_commands.h"

namespace pending {

namespace {

std::vector<Request>& Log()
{
    static std::vector<Request> requests;
    return requests;
}

void Note(const char* what, std::uint32_t detail = 0) { Log().push_back(Request{what, detail}); }

}  // namespace

const std::vector<Request>& Requests() { return Log(); }
void ForgetRequests() { Log().clear(); }


}  // namespace pending
