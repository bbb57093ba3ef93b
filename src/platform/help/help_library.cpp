// Reading the help library text.
#include "platform/help/help_library.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace helplib {
namespace {

// Line() tests the directive names before the comment and escape prefixes, and a line starting
// with a dot that matches none of them is a fault.
constexpr std::string_view kPanel = ".panel";
constexpr std::string_view kIndex = ".index";
constexpr std::string_view kPicture = ".picture";
constexpr std::string_view kComment = ".#";
constexpr std::string_view kEscapedDot = "..";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The result is a view into the caller's text, so it is valid only as long as that text. A string
// of blanks alone gives an empty view.
std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The directive name is followed by a blank or ends the line.
bool IsDirective(std::string_view line, std::string_view name)
{
    // Requiring a blank or the end of the line after the name keeps longer words apart: ".panels
    // 5" is not ".panel", so it ends up as an unknown directive.
    return line.substr(0, name.size()) == name &&
           (line.size() == name.size() || line[name.size()] == ' ' || line[name.size()] == '\t');
}

// The whole string must be a decimal number from 1 to 65535: "12x", "", "0" and "65536" all fail.
// On failure *id stays as it was. Zero is refused because the help manager and the viewer use
// panel 0 for "no panel".
bool ParsePanelId(std::string_view digits, USHORT* id)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 0xFFFF) {
        return false;
    }
    *id = static_cast<USHORT>(value);
    return true;
}

// Takes the lines in order through Line(), then one call of Finish(). Faults are collected and
// reading goes on, so one pass reports as many as it can.
class Reader {
public:
    // The error list belongs to the caller and must outlive the reader; new faults are appended to
    // it.
    explicit Reader(std::vector<ParseError>* errors) : errors_(errors) {}

    void Line(std::string_view line)
    {
        // Counted before anything else, so comments and blank lines count too and reported numbers
        // match the file, starting at 1.
        ++lineNumber_;
        // Parse() splits at LF only, so a file with CRLF line ends still carries the CR here; left
        // in place it would become part of titles and names.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (IsDirective(line, kPanel)) {
            StartPanel(Trim(line.substr(kPanel.size())));
        } else if (IsDirective(line, kIndex)) {
            AddIndexEntry(Trim(line.substr(kIndex.size())));
        } else if (IsDirective(line, kPicture)) {
            AddPicture(Trim(line.substr(kPicture.size())));
        } else if (line.substr(0, kComment.size()) == kComment) {
            // a comment
        } else if (line.substr(0, kEscapedDot.size()) == kEscapedDot) {
            // Only the first dot is dropped, so "..panel" is stored as the text ".panel".
            AddText(line.substr(1));
        } else if (!line.empty() && line.front() == '.') {
            Fault("unknown directive");
        } else {
            AddText(line);
        }
    }

    Library Finish()
    {
        // No further .panel line closes the last panel, so its trailing blank lines are trimmed
        // here.
        FinishPanel();
        if (library_.panels.empty()) {
            errors_->push_back({lineNumber_, "the library holds no panel"});
        }
        // Index entries are checked only at the end, because an entry may stand before the panel
        // it names.
        for (const auto& [entryLine, entry] : indexLines_) {
            if (library_.panels.count(entry.panel) == 0) {
                errors_->push_back({entryLine, "index entry names a missing panel"});
            }
        }
        // The library is moved out, so the reader is of no use after this call.
        return std::move(library_);
    }

private:
    void Fault(std::string what) { errors_->push_back({lineNumber_, std::move(what)}); }

    void StartPanel(std::string_view rest)
    {
        // The previous panel is closed even when this line turns out faulty. Text that follows a
        // faulty .panel line is then reported as well instead of being added to the wrong panel.
        FinishPanel();
        const std::size_t blank = rest.find_first_of(" \t");
        USHORT id = 0;
        const std::string_view title = blank == std::string_view::npos ? "" : Trim(rest.substr(blank));
        if (!ParsePanelId(rest.substr(0, blank), &id) || title.empty()) {
            Fault(".panel needs a resource id from 1 to 65535 and a title");
            return;
        }
        if (library_.panels.count(id) != 0) {
            Fault("panel id used twice");
            return;
        }
        // A std::map keeps its elements in place when others are added, so this pointer stays good
        // while the panel is open.
        current_ = &library_.panels[id];
        current_->title = std::string(title);
    }

    void FinishPanel()
    {
        if (current_ != nullptr) {
            // AddText() ends each line with LF; this removes the last one together with trailing
            // blanks and blank lines. "a\n\n" becomes "a", and a panel without other text becomes
            // empty.
            const std::size_t end = current_->text.find_last_not_of(" \t\n");
            current_->text.resize(end == std::string::npos ? 0 : end + 1);
        }
        current_ = nullptr;
    }

    void AddIndexEntry(std::string_view rest)
    {
        // Splitting at the last blank lets the word itself hold blanks: "copy block 12" gives the
        // word "copy block" and panel 12.
        const std::size_t blank = rest.find_last_of(" \t");
        USHORT panel = 0;
        if (blank == std::string_view::npos || !ParsePanelId(rest.substr(blank + 1), &panel)) {
            Fault(".index needs a word and a resource id");
            return;
        }
        const IndexEntry entry{std::string(Trim(rest.substr(0, blank))), panel};
        library_.index.push_back(entry);
        // The line number is kept beside the entry because IndexEntry has none, and Finish() needs
        // it for its report.
        indexLines_.emplace_back(lineNumber_, entry);
    }

    // A plain file name of the picture folder, never a path elsewhere.
    void AddPicture(std::string_view name)
    {
        if (current_ == nullptr) {
            Fault(".picture before the first panel");
            return;
        }
        // Refusing a leading dot also rules out "." and "..", and refusing blanks means one line
        // names one picture.
        const bool plain = !name.empty() && name.find_first_of("/\\ \t") == std::string_view::npos &&
                           name.front() != '.';
        if (!plain) {
            Fault(".picture needs a file name without a directory");
            return;
        }
        current_->pictures.emplace_back(name);
    }

    void AddText(std::string_view line)
    {
        if (current_ == nullptr) {
            if (!Trim(line).empty()) {
                Fault("text before the first panel");
            }
            return;
        }
        // Testing the collected text, not the line's position, drops blank lines only until the
        // first real line; later ones separate paragraphs.
        if (current_->text.empty() && Trim(line).empty()) {
            return;  // leading blank lines
        }
        current_->text.append(line);
        current_->text.push_back('\n');
    }

    std::vector<ParseError>* errors_;
    Library library_;
    Panel* current_ = nullptr;
    std::size_t lineNumber_ = 0;
    std::vector<std::pair<std::size_t, IndexEntry>> indexLines_;
};

}  // namespace

// Returns whatever could be read even when faults were found, so callers must look at `errors`
// before using the result.
Library Parse(std::string_view text, std::vector<ParseError>* errors)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    Reader reader(errors);
    while (!text.empty()) {
        // A last line without LF is still read, since substr takes the rest when nothing is found.
        // A text ending in LF yields no extra empty line.
        const std::size_t end = text.find('\n');
        reader.Line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return reader.Finish();
}

// When the file holds faults, *library is overwritten although the result is false; when the file
// cannot be read, it is left alone.
bool Load(const std::string& hostPath, Library* library, std::vector<ParseError>* errors)
{
    std::ifstream file(hostPath, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) {
        return false;
    }
    // The list may already hold entries from the caller, so success means that this call added
    // none.
    const std::size_t faultsBefore = errors->size();
    *library = Parse(contents.str(), errors);
    // "books/tqe.hlp" gives "books/help-pictures/", and a path without a slash gives
    // "help-pictures/", relative to the current directory.
    const std::size_t slash = hostPath.rfind('/');
    library->pictureFolder = (slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1)) +
                             std::string(kPictureFolder) + "/";
    return errors->size() == faultsBefore;
}

}  // namespace helplib
