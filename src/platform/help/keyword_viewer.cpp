/*
 * Turns command-line arguments into the content of a help window: a library and the panel to open
 * in it. The first argument selects the source, either a manual page or one or more books joined
 * by "+", and the remaining ones form the topic. Books are searched along a list of directories,
 * and the first index word that begins with the topic decides the panel. When nothing fits, the
 * result is still a page that says so.
 */
#include "platform/help/keyword_viewer.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/help/manual_page.h"

namespace layer {
namespace {

constexpr USHORT kPagePanel = 1;
constexpr char kManualBook[] = "man";
// Tried in this order in each directory, the bare name first, so a name given with its ending is
// found too.
constexpr const char* kBookEndings[] = {"", ".inf", ".hlp", ".txt"};

// Wraps a plain text as a library of one panel without index or pictures, so messages and manual
// pages take the same form as books.
ViewerContent OnePage(const std::string& title, const std::string& text)
{
    ViewerContent content;
    content.title = title;
    content.library.panels[kPagePanel] = helplib::Panel{title, text};
    content.panel = kPagePanel;
    return content;
}

// Empty parts are dropped: "a++b" gives "a" and "b". The search result is capped at the text's
// size, so the last part needs no separator after it.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    // With the empty ending, a directory named like the book would match; only regular files
    // count.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> BookDirectories(const std::string& programDirectory)
{
    const char* shelf = std::getenv("BOOKSHELF");
    // The program's directory is used only when BOOKSHELF is not set. If it is set but empty,
    // there are no directories and no book is found.
    return shelf != nullptr ? Split(shelf, ':') : std::vector<std::string>{programDirectory};
}

// The first readable library of that name along the shelf.
bool FindBook(const std::string& book, const std::string& programDirectory, helplib::Library* library)
{
    if (book.find('/') != std::string::npos) {
        return false;  // a book is a name on the shelf, never a path
    }
    for (std::string directory : BookDirectories(programDirectory)) {
        if (!directory.empty() && directory.back() != '/') {
            directory += '/';
        }
        for (const char* ending : kBookEndings) {
            const std::string path = directory + book + ending;
            std::vector<helplib::ParseError> errors;
            // A file with faults does not end the search: the next ending or directory is tried,
            // and its Load() overwrites what the failed one left.
            if (IsRegularFile(path) && helplib::Load(path, library, &errors)) {
                return true;
            }
        }
    }
    return false;
}

ViewerContent ManualContent(const std::string& topic)
{
    if (auto page = ManualPageText(topic)) {
        ViewerContent content = OnePage("man " + topic, *page);
        content.fixedPitch = true;
        return content;
    }
    return OnePage("man " + topic, "「" + topic + "」のマニュアル ページはありません。\n\nNo manual entry for " + topic + ".");
}

ViewerContent BookContent(const std::string& books, const std::string& topic,
                          const std::string& programDirectory)
{
    std::optional<ViewerContent> first;
    for (const std::string& book : Split(books, '+')) {
        helplib::Library library;
        if (!FindBook(book, programDirectory, &library) || library.panels.empty()) {
            continue;
        }
        for (const helplib::IndexEntry& entry : library.index) {
            // A prefix is enough, so "cop" finds "copy"; case matters, and entries are tried in
            // the order written. An empty topic is kept out because every word begins with it.
            if (!topic.empty() && entry.word.starts_with(topic) && library.panels.count(entry.panel)) {
                return ViewerContent{book, std::move(library), entry.panel};
            }
        }
        // The first book that could be read is kept for the fallback while later books are still
        // searched for the topic.
        if (!first) {
            first = ViewerContent{book, std::move(library), 0};
        }
    }
    if (!first) {
        return OnePage(books, "ヘルプ「" + books + "」が見つかりません。");
    }
    // Nothing names the topic: the book's first panel, saying so.
    auto panel = first->library.panels.begin();
    panel->second.text = "「" + topic + "」は見つかりませんでした。\n\n" + panel->second.text;
    first->panel = panel->first;
    return std::move(*first);
}

}  // namespace

ViewerContent KeywordViewerContent(const std::vector<std::string>& arguments,
                                   const std::string& programDirectory)
{
    if (arguments.empty()) {
        return OnePage("tqe-view", "使い方: tqe-view BOOK[+BOOK...] TOPIC\n\nUsage: tqe-view BOOK[+BOOK...] TOPIC");
    }
    std::string topic;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // Joins the words with single spaces, so the arguments "copy" and "block" give the topic
        // "copy block".
        topic += (i > 1 ? " " : "") + arguments[i];
    }
    if (arguments[0] == kManualBook) {
        return ManualContent(topic);
    }
    return BookContent(arguments[0], topic, programDirectory);
}

}  // namespace layer
