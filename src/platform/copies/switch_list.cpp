// The switch list: this copy's entries in a local registry, the other
// copies' asked for over their sockets each time the list is wanted.
#include "platform/switch_list.h"
#include "platform/windows/lasting.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/copies/copy_socket.h"
#include "platform/copies/switch_list_internal.h"

namespace {

struct Registry {
    std::vector<SWENTRY> entries;
    HSWITCH nextHandle = 1;
};

// Only the window thread adds, changes, lists and serves entries.
Registry& R()
{
    return layer::Lasting<Registry>();
}

SWCNTRL Terminated(const SWCNTRL& control)
{
    SWCNTRL copy = control;
    copy.szSwtitle[kSwitchTitleSize - 1] = '\0';
    return copy;
}

SWENTRY* FindEntry(HSWITCH handle)
{
    auto& entries = R().entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [handle](const SWENTRY& e) { return e.hswitch == handle; });
    return found == entries.end() ? nullptr : &*found;
}

constexpr ULONG kInvalidHandle = 1;

}  // namespace

namespace layer {

std::vector<SWENTRY> OwnSwitchEntries() { return R().entries; }

bool CarriesSwitchEntry(HWND hwnd)
{
    return hwnd != NULLHANDLE &&
           std::any_of(R().entries.begin(), R().entries.end(),
                       [hwnd](const SWENTRY& e) { return e.swctl.hwnd == hwnd; });
}

}  // namespace layer

HSWITCH WinAddSwitchEntry(const SWCNTRL* control)
{
    if (control == nullptr) {
        return NULLHANDLE;
    }
    const HSWITCH handle = R().nextHandle++;
    R().entries.push_back(SWENTRY{handle, Terminated(*control)});
    return handle;
}

ULONG WinChangeSwitchEntry(HSWITCH entry, const SWCNTRL* control)
{
    SWENTRY* found = FindEntry(entry);
    if (found == nullptr || control == nullptr) {
        return kInvalidHandle;
    }
    found->swctl = Terminated(*control);
    return 0;
}

ULONG WinRemoveSwitchEntry(HSWITCH entry)
{
    auto& entries = R().entries;
    const auto before = entries.size();
    std::erase_if(entries, [entry](const SWENTRY& e) { return e.hswitch == entry; });
    return entries.size() < before ? 0 : kInvalidHandle;
}

ULONG WinQuerySwitchList(HAB /*hab*/, SWBLOCK* block, ULONG bufferSize)
{
    std::vector<SWENTRY> all = layer::OwnSwitchEntries();
    for (const SWENTRY& entry : layer::OtherCopiesEntries()) {
        all.push_back(entry);
    }
    if (block == nullptr) {
        return static_cast<ULONG>(all.size());
    }
    constexpr std::size_t kEntriesOffset = offsetof(SWBLOCK, aswentry);
    if (bufferSize < kEntriesOffset) {
        return 0;
    }
    const std::size_t room = (bufferSize - kEntriesOffset) / sizeof(SWENTRY);
    const auto count = static_cast<ULONG>(std::min(all.size(), room));
    // The caller sized the block for `room` entries, past the declared one.
    if (count > 0) {  // an empty vector's data() may be null
        std::memcpy(reinterpret_cast<char*>(block) + kEntriesOffset, all.data(), count * sizeof(SWENTRY));
    }
    block->cswentry = count;
    return count;
}
