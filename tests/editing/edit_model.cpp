/*
 * Plays an editor's commands on rows of double-byte text held in memory, with a cursor given as
 * line and byte column, a mark and two clipboards. The last row is the open line: it may be
 * emptied but has to exist, which is why removals of possibly open rows go through DropRow. Edits
 * change the rows directly and mostly finish in Settle or ShowCursorAt, which take the cursor off
 * the second byte of a character. A cut orders the mark, copies, and deletes just what was copied;
 * a paste splits the clipboard at line ends and then inserts, overwrites or fills a box. The
 * broken flag travels with the bytes from row to row and through both clipboards.
 */
#include "edit_model.h"

#include <algorithm>
#include <cstdlib>

namespace model {

namespace {

// The longest line in bytes, and also the last column the cursor can take: column 255 is the place
// after a full line.
constexpr int kMaxLine = 255;
constexpr int kTabWidth = 4;

// Everything past the end counts as a space, so word scans can run on to column 255 without
// looking at the length. k must not be negative.
bool IsSpaceIn(std::string_view line, int k) { return k >= static_cast<int>(line.size()) || line[static_cast<std::size_t>(k)] == ' '; }

// Grows a line with spaces up to a column and never shortens it. The edits need it when the cursor
// stands past the line's end, where no bytes exist yet.
void PadTo(std::string* bytes, int length)
{
    if (static_cast<int>(bytes->size()) < length) {
        bytes->append(static_cast<std::size_t>(length) - bytes->size(), ' ');
    }
}

// The largest column up to `p` where a word follows a space; 0 when none.
int IndentationColumn(std::string_view line, int p)
{
    // This is the nearest word start, not just the first one of the line: in "  ab cd" p = 6 gives
    // 5 and p = 4 gives 2. A word at column 0 has no space before it and gives 0 as well.
    for (int k = p; k >= 1; --k) {
        if (!IsSpaceIn(line, k) && IsSpaceIn(line, k - 1)) {
            return k;
        }
    }
    return 0;
}

// How many leading bytes of `text` fit in `room` without splitting a
// character.
int FittingPrefix(std::string_view text, int room)
{
    const int size = static_cast<int>(text.size());
    if (room <= 0) {
        return 0;
    }
    if (room >= size) {
        return size;
    }
    // When the byte at the cut is a second byte, its character began one byte earlier and is left
    // out whole. Two double-byte characters with room 3 give 2; with room 1 the result is 0, so
    // callers must cope with nothing fitting.
    return IsSecondByteAt(text, room) ? room - 1 : room;
}

// `bytes` cut into rows of at most 255 bytes at character boundaries.
std::vector<std::string> Wrapped(std::string bytes)
{
    std::vector<std::string> rows;
    // The body runs once even for empty input, so there is at least one row and callers may take
    // the first or last unchecked. It ends because a piece cut from a longer text has 254 or 255
    // bytes.
    do {
        const int fit = FittingPrefix(bytes, kMaxLine);
        rows.push_back(bytes.substr(0, static_cast<std::size_t>(fit)));
        bytes.erase(0, static_cast<std::size_t>(fit));
    } while (!bytes.empty());
    return rows;
}

bool IsLetterOrDigit(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool InSet(unsigned char c, std::string_view set) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

// Columns start..end-1 of a line without a character that either edge cuts.
std::pair<int, int> Columns(std::string_view line, int start, int end)
{
    const int length = static_cast<int>(line.size());
    if (start >= length || end <= start) {
        return {0, 0};
    }
    // With two double-byte characters and columns 1 to 3, the start moves to 2 and the end back to
    // 2: neither character lies wholly inside, so the range is empty.
    int first = start;
    if (IsSecondByteAt(line, first)) {
        ++first;
    }
    int last = std::min(end, length);
    if (last < length && IsSecondByteAt(line, last)) {
        --last;
    }
    return {first, std::max(first, last)};
}

std::string Slice(std::string_view line, int first, int last)
{
    // substr throws when its start lies beyond the text, so a line too short for the range is
    // answered here. A last column past the end needs no check, as substr clips the count.
    if (last <= first || first >= static_cast<int>(line.size())) {
        return {};
    }
    return std::string(line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

// The result has one entry more than there are line ends, so it is never empty. "a\r\n" gives "a"
// and an empty line, and the pastes recognise a closing line end by that empty last entry.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // CR LF and LF CR each count as one line end, while two equal bytes in a row are two line
        // ends with an empty line between them.
        const char partner = text[i] == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == partner) {
            ++i;
        }
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace

// The ranges are 0x80 to 0x9F and 0xE0 to 0xFF; the bytes from 0xA0 to 0xDF stand alone.
bool IsLead(unsigned char byte) { return byte >= 0x80 && (byte < 0xA0 || byte >= 0xE0); }

bool IsSecondByteAt(std::string_view line, int k)
{
    const int length = static_cast<int>(line.size());
    int i = 0;
    // Walks from the start of the line because a byte's value does not tell its role: 0x82 can be
    // a first or a second byte. For the bytes 82 A0 and k = 1, i goes from 0 to 2, passes k, and
    // the answer is true.
    while (i < k && i < length) {
        i += IsLead(static_cast<unsigned char>(line[static_cast<std::size_t>(i)])) ? 2 : 1;
    }
    // A lone first byte at the line's end also makes the column just behind it count as a second
    // byte. Callers for whom the line's end is a valid edge therefore compare with the length
    // first.
    return k > 0 && i > k;
}

bool CharactersWhole(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!IsLead(static_cast<unsigned char>(line[i]))) {
            continue;
        }
        // Steps on to the second byte, so the loop's own increment then lands on the next
        // character. A first byte with nothing after it makes the line broken.
        if (++i == line.size()) {
            return false;
        }
        const auto second = static_cast<unsigned char>(line[i]);
        if (second < 0x40 || second == 0x7F || second > 0xFC) {
            return false;
        }
    }
    return true;
}

EditModel::EditModel(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // The flag is worked out from the bytes here; later edits carry it along or combine it and
        // do not check the bytes again.
        rows_.push_back({line, !CharactersWhole(line)});
    }
    // The open line, which follows the given lines even when there are none.
    rows_.push_back({});
}

// Gives a copy, which stays valid while rows are erased, and an empty string for a line outside
// the text.
std::string EditModel::RowBytes(std::int32_t line) const
{
    return line >= 0 && line < static_cast<std::int32_t>(rows_.size()) ? rows_[static_cast<std::size_t>(line)].bytes
                                                                      : std::string();
}

bool EditModel::RowBroken(std::int32_t line) const
{
    return line >= 0 && line < static_cast<std::int32_t>(rows_.size()) && rows_[static_cast<std::size_t>(line)].broken;
}

void EditModel::Settle()
{
    // One step is enough, since a character has at most two bytes.
    if (IsSecondByteAt(Bytes(), column_)) {
        --column_;
    }
}

// ---- typing ----

void EditModel::Type(std::string_view character)
{
    const int n = static_cast<int>(character.size());
    const int p = column_;
    const int length = Length();
    // Overwriting or writing at the line's end needs room up to p + n alone; inserting inside the
    // line also pushes the tail along. At column 254 of a full line one byte may be overwritten,
    // but inserting it would make 256.
    if (p + n > kMaxLine || (insertMode_ && p < length && length + n > kMaxLine)) {
        ++alarms_;  // the line is full; the cursor is settled where it is
        Settle();
        return;
    }
    std::string& bytes = Bytes();
    if (length < p) {
        PadTo(&bytes, p);
        bytes += character;
    } else if (insertMode_) {
        bytes.insert(static_cast<std::size_t>(p), character);
    } else {
        // Overwriting: a character whose first byte is covered loses its
        // second byte to a space, one whose second byte is covered too.
        const auto leadAt = [&](int k) {
            return k < static_cast<int>(bytes.size()) && IsLead(static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]));
        };
        if (n == 1 && leadAt(p) && p + 1 < static_cast<int>(bytes.size())) {
            bytes[static_cast<std::size_t>(p + 1)] = ' ';
        }
        // Overwriting a one-byte character and the first half of the next: "a" plus a double-byte
        // character becomes the new character and a space. The test that p is no first byte
        // matters because a second byte at p + 1 can itself have the value of a first byte.
        if (n == 2 && !leadAt(p) && leadAt(p + 1) && p + 2 < static_cast<int>(bytes.size())) {
            bytes[static_cast<std::size_t>(p + 2)] = ' ';
        }
        // The count is clipped to the bytes that are left, so a double-byte character over the
        // last byte lengthens the line, and at the line's end nothing is replaced and the
        // character is appended.
        bytes.replace(static_cast<std::size_t>(p), std::min<std::size_t>(character.size(), bytes.size() - static_cast<std::size_t>(p)), character);
    }
    column_ = p + n;
    Settle();
}

void EditModel::InsertKey() { insertMode_ = !insertMode_; }

// With a mark, the switch paints it anew, which takes its end to the cursor.
void EditModel::IndentKey() { autoIndent_ = !autoIndent_; }

void EditModel::BoxKey()
{
    boxMode_ = !boxMode_;
    if (markActive_) {
        markEnd_ = {line_, column_};
    }
}

void EditModel::Space()
{
    // Catches the full line before Type does, so that it is counted as a message and not as an
    // alarm. At or past the line's end the space still goes to Type.
    if (insertMode_ && column_ < Length() && Length() + 1 > kMaxLine) {
        ++fullLineMessages_;
        return;
    }
    Type(" ");
}

void EditModel::Tab()
{
    const int p = column_;
    // From column 5 the stop is 8; from 253 it would be 256 and is held at 255. Bytes are added
    // just when inserting inside the line, otherwise the cursor alone moves.
    const int stop = std::min((p / kTabWidth + 1) * kTabWidth, kMaxLine);
    const int spaces = stop - p;
    if (insertMode_ && p < Length() && spaces > 0) {
        if (Length() + spaces > kMaxLine) {
            ++fullLineMessages_;
            return;
        }
        Bytes().insert(static_cast<std::size_t>(p), static_cast<std::size_t>(spaces), ' ');
    }
    column_ = stop;
    Settle();
}

void EditModel::Enter()
{
    if (!insertMode_ && line_ < LineCount()) {
        column_ = 0;  // overwriting, Enter only goes back to the line's start
        return;
    }
    const int p = column_;
    std::string head = Bytes().substr(0, static_cast<std::size_t>(std::min(Length(), p)));
    // Taken from the text before the cursor: splitting "    foo" at column 7 starts the new line
    // with four spaces. The indent is at most p, so it cannot push the tail past 255 bytes.
    const int indent = insertMode_ && autoIndent_ ? IndentationColumn(head, p) : 0;
    const std::string tail = Length() > p ? Bytes().substr(static_cast<std::size_t>(p)) : std::string();
    PadTo(&head, p);
    const bool broken = Current().broken;
    Current().bytes = head;
    // On the open line the head becomes an ordinary line and the inserted row is the new open
    // line. Both halves keep the broken flag, as the bad bytes may be in either.
    rows_.insert(rows_.begin() + line_ + 1, Row{std::string(static_cast<std::size_t>(indent), ' ') + tail, broken});
    ++line_;
    column_ = indent;
    Settle();
}

// ---- deleting ----

int EditModel::IndentationAbove(int p) const
{
    for (std::int32_t line = line_ - 1; line >= 0; --line) {
        const int w = IndentationColumn(RowBytes(line), p);
        // A line whose nearest word starts exactly at p gives no step back, so the search goes on
        // to the lines above it.
        if (w > 0 && w < p) {
            return w;
        }
    }
    return 0;
}

void EditModel::BackSpace()
{
    const int p = column_;
    const int length = Length();
    // Deleting needs a byte before the cursor. At column 0 the line joins the one above, and from
    // past the end the cursor merely returns to the end.
    if (p > 0 && length > 0 && p <= length) {
        int spaces = p;
        while (spaces > 0 && Bytes()[static_cast<std::size_t>(spaces - 1)] == ' ') {
            --spaces;
        }
        int from = 0;
        if (autoIndent_ && spaces < p - 1) {
            // Two or more spaces: back to the indentation of a line above.
            from = std::max(spaces, IndentationAbove(p));
        } else {
            from = IsSecondByteAt(Bytes(), p - 1) ? p - 2 : p - 1;
        }
        Bytes().erase(static_cast<std::size_t>(from), static_cast<std::size_t>(p - from));
        column_ = from;
    } else if (p == 0 && line_ > 0) {
        JoinWithPreviousLine();
    } else if (p == 0) {
        return;
    } else {
        column_ = length;
    }
    Settle();
}

void EditModel::JoinWithPreviousLine()
{
    const Row current = Current();
    Row& previous = rows_[static_cast<std::size_t>(line_ - 1)];
    const int before = static_cast<int>(previous.bytes.size());
    // Moves what fits whole: 250 bytes above and ten below move five. The other five stay on their
    // line, and the cursor goes to column 255 of the line above.
    const int moved = FittingPrefix(current.bytes, kMaxLine - before);
    previous.bytes += current.bytes.substr(0, static_cast<std::size_t>(moved));
    previous.broken = previous.broken || (moved > 0 && current.broken);
    if (moved < static_cast<int>(current.bytes.size())) {
        Current().bytes.erase(0, static_cast<std::size_t>(moved));
        column_ = before + moved;
    } else {
        DropRow(line_);
        column_ = before;
    }
    // Comes last, because Current and DropRow above still need the number of the lower line.
    --line_;
}

void EditModel::JoinWithNextLine()
{
    if (line_ >= LineCount()) {
        return;
    }
    const Row next = rows_[static_cast<std::size_t>(line_ + 1)];
    const bool nextIsOpen = line_ + 1 >= LineCount();
    // An empty next line goes without padding this one, even when the cursor stands past the end.
    if (next.bytes.empty()) {
        DropRow(line_ + 1);
        return;
    }
    // With the cursor past the end the gap becomes spaces: "abc" at column 5 and "def" give "abc
    // def".
    const int p = std::max(column_, Length());
    PadTo(&Bytes(), p);
    const int moved = FittingPrefix(next.bytes, kMaxLine - p);
    Bytes() += next.bytes.substr(0, static_cast<std::size_t>(moved));
    Current().broken = Current().broken || (moved > 0 && next.broken);
    // The open line gives up its bytes but keeps its row, even when all of them have moved.
    if (moved == static_cast<int>(next.bytes.size()) && !nextIsOpen) {
        DropRow(line_ + 1);
    } else {
        rows_[static_cast<std::size_t>(line_ + 1)].bytes.erase(0, static_cast<std::size_t>(moved));
    }
}

// Rows after an erased one move up by one, so a caller dropping several lines passes the same
// number again. The open line is emptied in place, and numbers beyond it are ignored.
void EditModel::DropRow(std::int32_t line)
{
    if (line < LineCount()) {
        rows_.erase(rows_.begin() + line);
    } else if (line == LineCount()) {
        rows_.back() = Row{};
    }
}

// Replaces a row that exists and does not add one; a line beyond the open line is ignored.
void EditModel::StoreRow(std::int32_t line, std::string bytes, bool broken)
{
    if (line <= LineCount()) {
        rows_[static_cast<std::size_t>(line)] = Row{std::move(bytes), broken};
    }
}

void EditModel::Delete()
{
    const int p = column_;
    const int length = Length();
    if (length > 0 && p < length) {
        // A lone first byte at the line's end is removed as a single byte.
        const bool pair = IsLead(static_cast<unsigned char>(Bytes()[static_cast<std::size_t>(p)])) && p + 1 < length;
        Bytes().erase(static_cast<std::size_t>(p), pair ? 2 : 1);
    } else if (length > 0) {
        JoinWithNextLine();
    } else if (line_ < LineCount()) {
        // An empty line is removed itself rather than joined, so the next line moves up unpadded
        // and the column stays.
        rows_.erase(rows_.begin() + line_);  // the open line stays
    }
    Settle();
}

void EditModel::DeleteWordBefore()
{
    const int p = column_;
    if (p == 0) {
        return;
    }
    if (p > Length()) {
        column_ = Length();
        Settle();
        return;
    }
    // The byte before the cursor decides whether a run of spaces or of other bytes goes: in "x foo
    // bar" at column 5 it is "foo", and both spaces stay. Comparing bytes is enough, since the
    // second byte of a whole character is at least 0x40 and so no space.
    const bool spaces = Bytes()[static_cast<std::size_t>(p - 1)] == ' ';
    int from = p;
    while (from > 0 && (Bytes()[static_cast<std::size_t>(from - 1)] == ' ') == spaces) {
        --from;
    }
    Bytes().erase(static_cast<std::size_t>(from), static_cast<std::size_t>(p - from));
    column_ = from;
    Settle();
}

// Looks first for a space, tab or operator, then for the next thing worth stopping at. In
// "foo(bar)" the bracket at 3 has a letter behind it and is the stop; in "foo  bar" the space at 3
// has not, so the search goes on to the b at 5. A stop is always greater than p, so the caller
// deletes at least one byte.
std::optional<int> EditModel::NextWordStop(int p) const
{
    const std::string& line = rows_[static_cast<std::size_t>(line_)].bytes;
    const int length = static_cast<int>(line.size());
    constexpr std::string_view kOperators = "({'\"=[+-*/";
    const auto at = [&](int k) { return static_cast<unsigned char>(line[static_cast<std::size_t>(k)]); };
    bool delimiterSeen = false;
    for (int i = p; i < length;) {
        const unsigned char c = at(i);
        if (delimiterSeen) {
            if (IsLetterOrDigit(c) || IsLead(c) || c == ',' || c == '.' || InSet(c, kOperators)) {
                return i;
            }
        } else if (c == ' ' || c == '\t' || InSet(c, kOperators)) {
            if (i != p && i + 1 < length && IsLetterOrDigit(at(i + 1))) {
                return i;
            }
            delimiterSeen = true;
        }
        // Steps over whole characters, because a second byte can have the value of an operator
        // such as [ or {.
        i += IsLead(c) && i + 1 < length ? 2 : 1;
    }
    return std::nullopt;
}

void EditModel::DeleteToNextWord()
{
    const int p = column_;
    // At or past the end there is no word to delete and the next line is pulled up; the open line
    // stays as it is.
    if (p >= Length()) {
        JoinWithNextLine();
        Settle();
        return;
    }
    const std::optional<int> stop = NextWordStop(p);
    if (!stop) {
        DeleteToLineEnd();
        return;
    }
    Bytes().erase(static_cast<std::size_t>(p), static_cast<std::size_t>(*stop - p));
    Settle();
}

void EditModel::DeleteToLineEnd()
{
    if (Length() > column_) {
        Bytes().resize(static_cast<std::size_t>(column_));
        Settle();
    }
}

// ---- moving ----

void EditModel::Left()
{
    if (column_ > 0) {
        --column_;
    } else if (line_ > 0) {
        --line_;
        column_ = std::min(Length(), kMaxLine);
    } else {
        return;
    }
    Settle();
}

void EditModel::Right()
{
    // Right goes on past the line's end, so a line is left at column 255 and not at its last byte.
    if (column_ >= kMaxLine) {
        // To the start of the next line, or of this one on the open line.
        column_ = 0;
        if (line_ < LineCount()) {
            ++line_;
        }
        return;
    }
    if (column_ < Length() && IsLead(static_cast<unsigned char>(Bytes()[static_cast<std::size_t>(column_)]))) {
        ++column_;
    }
    column_ = std::min(column_ + 1, kMaxLine);
}

// A vertical move keeps the byte column; where it falls on a second byte
// the cursor steps off it, alternately to the left and to the right.
void EditModel::EnterAtColumn(int column)
{
    column_ = column;
    Settle();
    // Either the column was fine, or it was 1 and the cursor now stands at 0; in both cases the
    // alternation is not advanced.
    if (column_ == column || column_ == 0) {
        return;
    }
    column_ = column;
    // At column 255 there is no place to the right, so the step goes left whatever the turn.
    if (snapLeftNext_ || column_ >= kMaxLine) {
        --column_;
    } else {
        ++column_;
    }
    snapLeftNext_ = !snapLeftNext_;
}

void EditModel::Up()
{
    if (line_ > 0) {
        --line_;
    }
    EnterAtColumn(column_);
}

void EditModel::Down()
{
    if (line_ < LineCount()) {
        ++line_;
        EnterAtColumn(column_);
    }
}

void EditModel::PageUp(std::int32_t topLine, std::int32_t visibleRows)
{
    const std::int32_t row = line_ - topLine;
    line_ = topLine > 0 ? std::max(topLine - visibleRows, 0) + row : 0;
    EnterAtColumn(column_);
}

void EditModel::PageDown(std::int32_t topLine, std::int32_t visibleRows)
{
    if (topLine + visibleRows >= LineCount()) {
        return;  // the end of the text is in view already
    }
    const std::int32_t top = topLine + visibleRows;
    // Where that shows the end, the cursor goes to the open line.
    line_ = top + visibleRows >= LineCount() ? LineCount() : top + (line_ - topLine);
    EnterAtColumn(column_);
}

// The first byte after a space, from the cursor on and over the following
// lines (a line's end counts as a space); the open line's start when there
// is none.
void EditModel::NextWord()
{
    bool spaceSeen = false;
    for (int from = column_;; from = 0) {
        const std::string& bytes = Bytes();
        // Includes column 255, so that even a full line ends in a space and a word at column 0 of
        // the next line is found.
        for (int k = from; k <= kMaxLine; ++k) {
            if (IsSpaceIn(bytes, k)) {
                spaceSeen = true;
            } else if (spaceSeen) {
                column_ = k;
                return;
            }
        }
        if (line_ >= LineCount()) {
            column_ = 0;
            return;
        }
        ++line_;
    }
}

// Back over at least one space to the start of a word, over the lines
// before (entered at their ends); column 0 once a space was seen there.
void EditModel::PreviousWord()
{
    bool spaceSeen = false;
    for (int p = column_;; p = std::min(Length(), kMaxLine)) {
        const std::string& bytes = Bytes();
        // From the end of "foo bar", column 7 counts as the space, and the scan stops at 4, where
        // a word follows a space. From 4 it passes the space at 3 and stops at 0.
        for (int k = p;; --k) {
            if (IsSpaceIn(bytes, k) && !spaceSeen) {
                spaceSeen = true;
            } else if (spaceSeen && (k == 0 || (!IsSpaceIn(bytes, k) && IsSpaceIn(bytes, k - 1)))) {
                column_ = k;
                return;
            }
            if (k == 0) {
                break;
            }
        }
        if (line_ == 0) {
            column_ = 0;
            return;
        }
        --line_;
    }
}

void EditModel::ScreenTop(std::int32_t topLine)
{
    line_ = topLine;
    column_ = 0;
}

void EditModel::ScreenBottom(std::int32_t topLine, std::int32_t visibleRows)
{
    line_ = std::min(topLine + visibleRows, LineCount());
    column_ = 0;
}

// The view moves a line and the cursor keeps its row, so it moves with it.
void EditModel::ScrollForward(std::int32_t topLine, std::int32_t visibleRows)
{
    if (LineCount() > topLine + visibleRows) {
        ++line_;
        Settle();
    }
}

void EditModel::ScrollBack(std::int32_t topLine)
{
    if (topLine > 0) {
        --line_;
        Settle();
    }
}

void EditModel::Home() { column_ = 0; }

void EditModel::End()
{
    const int end = std::min(Length(), kMaxLine);
    // Moves to the right alone: a cursor past the line's end stays there.
    if (end > column_) {
        column_ = end;
        Settle();
    }
}

void EditModel::FileTop()
{
    line_ = 0;
    column_ = 0;
}

void EditModel::FileEnd()
{
    line_ = LineCount();
    Settle();
}

// ---- marks and blocks ----

void EditModel::Marking(void (EditModel::*move)())
{
    // The anchor is set before the first move, at the line's end if the cursor is past it; later
    // moves extend the same mark and leave the anchor alone.
    if (!markActive_) {
        anchor_ = {line_, std::min(column_, Length())};
        markActive_ = true;
    }
    (this->*move)();
    markEnd_ = {line_, column_};
}

// A block over several lines leaves a character whole that an edge cuts
// (edits after marking can leave an edge on a second byte): the start moves
// right, the end left.
void EditModel::ReleaseMark()
{
    if (markActive_) {
        anchor_ = markEnd_ = {line_, column_};
        markActive_ = false;
    }
    Settle();
}

EditModel::Area EditModel::NormalisedMark() const
{
    Area area{anchor_, markEnd_};
    if (area.end.line < area.start.line || (area.end.line == area.start.line && area.end.column < area.start.column)) {
        std::swap(area.start, area.end);
    }
    if (boxMode_) {
        if (area.end.column < area.start.column) {
            std::swap(area.start.column, area.end.column);
        }
        return area;
    }
    if (area.start.line != area.end.line) {
        const std::string start = RowBytes(area.start.line);
        const std::string end = RowBytes(area.end.line);
        if (area.start.column < static_cast<int>(start.size()) && IsSecondByteAt(start, area.start.column)) {
            ++area.start.column;
        }
        if (area.end.column < static_cast<int>(end.size()) && IsSecondByteAt(end, area.end.column)) {
            --area.end.column;
        }
    }
    return area;
}

void EditModel::BlockCopy()
{
    if (!markActive_) {
        return;
    }
    const Area area = NormalisedMark();
    // Equal columns on different lines do mark something outside box mode, so the lines are
    // compared as well.
    if (area.start.column == area.end.column && (boxMode_ || area.start.line == area.end.line)) {
        return;  // nothing marked: the mark stays
    }
    markActive_ = false;
    Row text;
    for (std::int32_t line = area.start.line; line <= area.end.line; ++line) {
        const std::string bytes = RowBytes(line);
        const int length = static_cast<int>(bytes.size());
        if (boxMode_ || area.start.line == area.end.line) {
            const auto [first, last] = Columns(bytes, area.start.column, area.end.column);
            text.bytes += Slice(bytes, first, last);
        } else if (line == area.start.line) {
            text.bytes += Slice(bytes, area.start.column, length);
        } else if (line == area.end.line) {
            text.bytes += Slice(bytes, 0, std::min(area.end.column, length));
        } else {
            text.bytes += bytes;
        }
        text.broken = text.broken || RowBroken(line);
        // Line ends go between the lines, not after the last. A mark ending at column 0 still
        // closes with one, since its last line adds no bytes.
        if (line != area.end.line) {
            text.bytes += "\r\n";
        }
    }
    clipboard_ = std::move(text);
    Settle();
}

void EditModel::DeleteBlockLines(const Area& area)
{
    const std::string start = RowBytes(area.start.line);
    const bool keepStart = area.start.column > 0 && !start.empty();
    const bool broken = RowBroken(area.start.line);
    std::string head;
    std::int32_t next = area.start.line;
    if (keepStart) {
        head = start.substr(0, static_cast<std::size_t>(area.start.column));
        PadTo(&head, area.start.column);
        StoreRow(next++, head, broken);
    } else {
        DropRow(next);
    }
    for (std::int32_t middle = area.start.line + 1; middle < area.end.line; ++middle) {
        DropRow(next);
    }
    const std::string end = RowBytes(next);
    const bool endBroken = RowBroken(next);
    if (static_cast<int>(end.size()) < area.end.column) {
        DropRow(next);
        return;
    }
    // Nothing of the end line is marked, so it stays as a line of its own and is not joined to the
    // head.
    if (area.end.column == 0) {
        return;
    }
    const std::string rest = end.substr(static_cast<std::size_t>(area.end.column));
    if (!keepStart) {
        StoreRow(next, rest, endBroken);
        return;
    }
    // A head and rest that fit into 255 bytes become one row and the end line's row is dropped;
    // otherwise the second piece takes that row.
    const std::vector<std::string> joined = Wrapped(head + rest);
    StoreRow(next - 1, joined[0], broken || endBroken);
    if (joined.size() == 1) {
        DropRow(next);
    } else {
        StoreRow(next, joined[1], broken || endBroken);
    }
}

void EditModel::ShowCursorAt(std::int32_t line, std::int32_t column)
{
    // The line is brought into range first, because Settle reads the row it names.
    line_ = std::clamp(line, 0, LineCount());
    column_ = std::clamp(column, 0, kMaxLine);
    Settle();
}

void EditModel::BlockCut()
{
    const Area area = NormalisedMark();
    const bool wasActive = markActive_;
    BlockCopy();
    // BlockCopy clears the mark just when it copied something, so a mark that was set and is now
    // cleared shows that the text is on the clipboard.
    if (!wasActive || markActive_) {
        return;  // nothing was copied, so nothing goes
    }
    if (boxMode_ || area.start.line == area.end.line) {
        // The columns go from every line; no line goes.
        for (std::int32_t line = area.start.line; line <= area.end.line; ++line) {
            std::string bytes = RowBytes(line);
            const auto [first, last] = Columns(bytes, area.start.column, area.end.column);
            if (last > first) {
                bytes.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
                StoreRow(line, bytes, RowBroken(line));
            }
        }
    } else {
        DeleteBlockLines(area);
    }
    ShowCursorAt(area.start.line, area.start.column);
}

std::size_t EditModel::MarkedLines() const
{
    // Works for marks in either direction and counts the end line even when the mark ends at its
    // column 0.
    return markActive_ ? static_cast<std::size_t>(std::abs(markEnd_.line - anchor_.line)) + 1 : 0;
}

std::size_t EditModel::ClipboardLines() const { return clipboard_ ? SplitLines(clipboard_->bytes).size() : 0; }

void EditModel::BlockPaste()
{
    if (!clipboard_) {
        return;
    }
    const std::vector<std::string> lines = SplitLines(clipboard_->bytes);
    if (lines.size() == 1 && lines[0].empty()) {
        ShowCursorAt(line_, column_);
        return;
    }
    if (boxMode_) {
        PasteBox(lines);
        return;
    }
    if (!insertMode_) {
        PasteOver(lines);
        return;
    }
    const int p = column_;
    const std::string current = Bytes();
    std::string head = current.substr(0, std::min<std::size_t>(current.size(), static_cast<std::size_t>(p)));
    PadTo(&head, p);
    const std::string tail = static_cast<int>(current.size()) > p ? current.substr(static_cast<std::size_t>(p)) : "";
    std::vector<std::string> built;
    // Holds the row still being built. Pasting "X\r\nY" into "abcd" at column 2 finishes "abX"
    // when the second line begins, leaves "Y" here, and the tail then makes it "Ycd".
    std::string open = head;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
            built.push_back(std::move(open));
            open.clear();
        }
        std::vector<std::string> wrapped = Wrapped(open + lines[k]);
        open = std::move(wrapped.back());
        wrapped.pop_back();
        built.insert(built.end(), wrapped.begin(), wrapped.end());
    }
    // Taken before the tail is attached, so the cursor lands behind the pasted text.
    const Position cursor{line_ + static_cast<std::int32_t>(built.size()), static_cast<std::int32_t>(open.size())};
    for (std::string& piece : Wrapped(open + tail)) {
        built.push_back(std::move(piece));
    }
    const bool broken = Current().broken || clipboard_->broken;
    // The current row is replaced by the pieces, of which there is at least one. On the open line
    // the last piece thereby becomes the new open line.
    rows_.erase(rows_.begin() + line_);
    std::vector<Row> pasted;
    for (std::string& bytes : built) {
        pasted.push_back({std::move(bytes), broken});
    }
    rows_.insert(rows_.begin() + line_, pasted.begin(), pasted.end());
    ShowCursorAt(cursor.line, cursor.column);
}

// Each clipboard line replaces its text line from the cursor column (the
// first) or from column 0 (the others) to the line's end; lines that reach
// the open line become lines of their own.  A last empty clipboard line
// only moves the cursor down.
void EditModel::PasteOver(const std::vector<std::string>& lines)
{
    Position cursor{line_, column_};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
            cursor = {cursor.line + 1, 0};
            if (k + 1 == lines.size() && lines[k].empty()) {
                break;
            }
        }
        const int start = k == 0 ? column_ : 0;
        Row row = rows_[static_cast<std::size_t>(cursor.line)];
        row.bytes.resize(std::min<std::size_t>(row.bytes.size(), static_cast<std::size_t>(start)));
        PadTo(&row.bytes, start);
        // What does not fit into 255 bytes is dropped here, not wrapped on to another row as when
        // inserting.
        row.bytes += lines[k].substr(0, static_cast<std::size_t>(FittingPrefix(lines[k], kMaxLine - start)));
        row.broken = row.broken || clipboard_->broken;
        // The open line's text has gone into the new line, so the row is emptied. Adding a row
        // here keeps the next cursor line inside the text.
        if (cursor.line >= LineCount()) {
            rows_.insert(rows_.begin() + cursor.line, row);
            rows_.back() = Row{};
        } else {
            rows_[static_cast<std::size_t>(cursor.line)] = row;
        }
        cursor.column = static_cast<std::int32_t>(row.bytes.size());
    }
    ShowCursorAt(cursor.line, cursor.column);
}

// Box: each clipboard line goes into the next text line at the cursor
// column (past a character that column cuts), inserted or overwriting; a
// line that would pass 255 bytes, or a row for a line the text does not
// have, stops the paste with the line-full message.
void EditModel::PasteBox(const std::vector<std::string>& lines)
{
    const int p = column_;
    // The open line takes part in a box paste just when it already holds text.
    const std::int32_t linesWithText = LineCount() + (rows_.back().bytes.empty() ? 0 : 1);
    Position cursor{line_, p};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& piece = lines[k];
        if (k > 0 && k + 1 == lines.size() && piece.empty()) {
            break;  // the text ended with a line end
        }
        const std::int32_t target = line_ + static_cast<std::int32_t>(k);
        cursor = {target, p};
        if (target >= linesWithText) {
            ++fullLineMessages_;
            break;
        }
        if (!piece.empty()) {
            Row& row = rows_[static_cast<std::size_t>(target)];
            // Works on a copy, so a refused line keeps its bytes without even the padding; lines
            // pasted before it stay pasted.
            std::string bytes = row.bytes;
            PadTo(&bytes, p);
            // Past a character the column cuts, or past a lone first byte.
            const int q = IsSecondByteAt(bytes, p) ? p + 1 : p;
            PadTo(&bytes, q);
            const int n = static_cast<int>(piece.size());
            // With 250 bytes, q = 100 and a piece of 10, inserting would make 260 and is refused,
            // while overwriting stays at 250.
            const int grown = insertMode_ ? static_cast<int>(bytes.size()) + n : std::max(static_cast<int>(bytes.size()), q + n);
            if (q + n > kMaxLine || grown > kMaxLine) {
                ++fullLineMessages_;
                break;
            }
            if (insertMode_) {
                bytes.insert(static_cast<std::size_t>(q), piece);
            } else {
                // A character whose first byte is covered loses its second.
                if (q + n < static_cast<int>(bytes.size()) && IsSecondByteAt(bytes, q + n)) {
                    bytes[static_cast<std::size_t>(q + n)] = ' ';
                }
                PadTo(&bytes, q + n);
                bytes.replace(static_cast<std::size_t>(q), piece.size(), piece);
            }
            row.bytes = bytes;
            row.broken = row.broken || clipboard_->broken;
        }
        cursor.column = p + static_cast<std::int32_t>(piece.size());
        // Matters when the last clipboard line is empty and ends the loop: "ab\r\n" pasted at
        // column 4 leaves the cursor at column 6 of the next line.
        if (k + 1 < lines.size()) {
            cursor = {target + 1, p + static_cast<std::int32_t>(piece.size())};
        }
    }
    ShowCursorAt(cursor.line, cursor.column);
}

// ---- whole lines ----

void EditModel::InsertLine()
{
    if (line_ < LineCount()) {
        rows_.insert(rows_.begin() + line_, Row{});
        Settle();
    }
}

void EditModel::DeleteLine()
{
    // Deleting an empty line keeps what the line clipboard held before.
    if (Length() > 0) {
        lineClipboard_ = Current();
    }
    if (line_ < LineCount()) {
        rows_.erase(rows_.begin() + line_);
    }
    Settle();
}

void EditModel::PasteLine()
{
    if (line_ < LineCount()) {
        // The line goes in above the current one and the cursor keeps its line number, so it ends
        // up on the pasted line. The open line is overwritten instead.
        rows_.insert(rows_.begin() + line_, lineClipboard_);
    } else {
        Current() = lineClipboard_;
    }
    Settle();
}

}  // namespace model
