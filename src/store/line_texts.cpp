/*
 * A released text goes to the pool at once or, during a hold, onto a single list shared by all
 * callers, which the end of the hold sorts into texts to free and texts to leave alone.
 */
#include "store/line_texts.h"

#include <vector>

#include "store/line_index.h"
#include "store/memory_pool.h"
#include "store/text_store_lock.h"

namespace {

struct Holding {
    bool active = false;
    std::vector<const char*> texts;
};

Holding& Held()
{
    static Holding holding;
    return holding;
}

}  // namespace

void ReleaseOwnedText(const char* text, bool owned)
{
    if (!owned || text == nullptr) {
        return;
    }
    TextStoreGuard guard;
    if (Held().active) {
        Held().texts.push_back(text);
        return;
    }
    PoolFree(const_cast<char*>(text));
}

void ReleaseLineText(const LineEntry& entry) { ReleaseOwnedText(entry.text, entry.owned != 0); }

void HoldTextReleases()
{
    TextStoreGuard guard;
    Held().active = true;
}

bool TextReleasesHeld() { return Held().active; }

void ReleaseHeldTexts(const std::unordered_set<const char*>& inUse)
{
    TextStoreGuard guard;
    Holding& held = Held();
    held.active = false;
    std::unordered_set<const char*> released;
    for (const char* text : held.texts) {
        // A text shared by several lines can be listed more than once: with A, B, A held and B in
        // use, A is freed once and B stays allocated.
        if (!inUse.contains(text) && released.insert(text).second) {
            PoolFree(const_cast<char*>(text));
        }
    }
    held.texts.clear();
    held.texts.shrink_to_fit();
}
