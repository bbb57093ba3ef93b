/*
 * Keeps a list of strings in memory in step with a settings file. AddToHistory puts a string at
 * the head and writes the whole list back; RememberSearch first takes out equal entries and then
 * relies on it. The list is filled from the file by ReloadHistory, or by AddToHistory when none is
 * loaded yet. The pointer is shared through the editor state, and null there means "not loaded",
 * which differs from a loaded list without entries.
 */
#include "search/search_history.h"

#include <cstring>
#include <optional>

#include "core/editor_state.h"
#include "core/settings_bytes.h"
#include "store/memory_pool.h"
#include "store/ptr_list.h"

namespace {

PtrList*& History() { return g_editor.lists.searchHistory; }

// A NUL-ended pool copy of `text`, or null.
char* PoolCopy(std::string_view text)
{
    auto* copy = static_cast<char*>(PoolAlloc(static_cast<std::uint32_t>(text.size() + 1)));
    if (copy != nullptr) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

bool Append(PtrList* list, std::string_view text)
{
    char* copy = PoolCopy(text);
    if (copy == nullptr) {
        return false;
    }
    // The list owns the copy once PtrListAdd succeeds; until then it must be freed here.
    if (!PtrListAdd(list, copy, list->head == nullptr ? kPtrListStart : kPtrListAppend)) {
        PoolFree(copy);
        return false;
    }
    return true;
}

// Appends the file's strings; false when the file cannot be opened.
bool LoadHistory()
{
    const std::optional<std::string> bytes = ReadSettingsBytes(kHistoryFileName);
    if (!bytes) {
        return false;
    }
    // Appending keeps the file's order, newest first. If storage runs out, the strings loaded so
    // far stay and the load still counts as done.
    for (const std::string& text : ParseHistoryFile(*bytes)) {
        if (!Append(History(), text)) {
            break;
        }
    }
    return true;
}

}  // namespace

bool HistoryExists() { return History() != nullptr; }

std::vector<std::string> HistoryStrings()
{
    std::vector<std::string> strings;
    for (const PtrNode* node = History() ? History()->head : nullptr; node != nullptr; node = node->next) {
        strings.emplace_back(static_cast<const char*>(node->data));
    }
    return strings;
}

bool SaveHistory() { return WriteSettingsBytes(kHistoryFileName, FormatHistoryFile(HistoryStrings())); }

bool AddToHistory(std::string_view text)
{
    // Entries end at their first NUL, so a text with one inside would be stored cut short.
    if (text.size() >= kHistoryStringLimit || text.find('\0') != std::string_view::npos) {
        return false;
    }
    if (History() == nullptr) {
        History() = PtrListInit(1);
        // A history file that is not there yet is an empty history, which
        // this string starts; one that is there but cannot be read is not
        // written over.
        if (History() == nullptr || (!LoadHistory() && SettingsFileExists(kHistoryFileName))) {
            return false;
        }
    }
    char* copy = PoolCopy(text);
    if (copy == nullptr) {
        return false;
    }
    if (!PtrListAdd(History(), copy, History()->head == nullptr ? kPtrListStart : kPtrListPrepend)) {
        PoolFree(copy);
        return false;
    }
    return SaveHistory();
}

// `text` must not point into the history itself: the equal entries are freed before AddToHistory
// makes its copy.
bool RememberSearch(std::string_view text)
{
    PtrList* list = History();
    if (list == nullptr) {
        return false;
    }
    list->current = list->head;
    while (list->current != nullptr) {
        if (std::string_view(static_cast<const char*>(list->current->data)) == text) {
            PoolFree(PtrListRemoveCurrent(list));  // the cursor passes to the next entry
        } else {
            list->current = list->current->next;
        }
    }
    return AddToHistory(text);
}

// When the file cannot be opened, the new empty list stays, so a following RememberSearch has a
// list to add to.
bool ReloadHistory()
{
    DropHistory();
    History() = PtrListInit(1);
    return History() != nullptr && LoadHistory();
}

// The pointer is cleared so that the next AddToHistory reads the file again instead of using freed
// entries.
void DropHistory()
{
    if (History() != nullptr) {
        PtrListDestroy(History(), 1);
        History() = nullptr;
    }
}
