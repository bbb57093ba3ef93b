/*
 * Turns lines of the text into clipboard bytes and clipboard bytes back into lines. On the way
 * out, MarkedText or ListRowsText builds one string, and HandOver opens the clipboard, lets
 * HandOverForms place both forms and closes it again. On the way in, ReadClipboardLines asks for
 * the editor's own form first and falls back on CF_TEXT; both end in SplitTextLines. The own form
 * is a ULONG byte count followed by the bytes, a layout that HandOverForms and ReadClipboardLines
 * must keep in step.
 */
#include "editing/clipboard_text.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "core/messages.h"
#include "editing/line_edits.h"
#include "editing/mark_area.h"
#include "platform/clipboard.h"
#include "platform/dos.h"
#include "platform/shared_memory.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Bytes first..last-1, clipped to the line's end: "abcde" with 3 and 9 gives "de". The test for a
// start at or past the end also keeps substr from throwing; `first` must not be negative.
std::string_view Slice(std::string_view line, int first, int last)
{
    if (last <= first || first >= static_cast<int>(line.size())) {
        return {};
    }
    return line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
}

// One row of a running (not box) mark over several lines: the first from the start column on, the
// last up to the end column, those between whole. A one-line area must not come here, because the
// start test would win and the end column be ignored.
std::string BlockRow(const MarkArea& area, std::int32_t line, std::string_view text)
{
    const int length = static_cast<int>(text.size());
    if (line == area.startLine) {
        return std::string(Slice(text, area.startColumn, length));
    }
    if (line == area.endLine) {
        return std::string(Slice(text, 0, std::min<std::int32_t>(area.endColumn, length)));
    }
    return std::string(text);
}

enum class Handover { Done, NotOpened, Failed };

// A giveable object holding `head` then `text`, then a zero when asked for.
void* GiveableObject(std::string_view head, std::string_view text, bool zero)
{
    void* object = nullptr;
    const std::size_t size = head.size() + text.size() + (zero ? 1 : 0);
    if (DosAllocSharedMem(&object, nullptr, static_cast<ULONG>(size),
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR) {
        return nullptr;
    }
    char* bytes = static_cast<char*>(object);
    // An empty view may have no bytes at all (null), which memcpy must not see.
    std::copy_n(head.data(), head.size(), bytes);
    std::copy_n(text.data(), text.size(), bytes + head.size());
    if (zero) {
        bytes[size - 1] = '\0';
    }
    return object;
}

// The text in both forms: CF_TEXT for other programs (it ends at a NUL
// byte), the editor's own form with every byte.  Done only when both went
// over, so that nobody takes a text the clipboard does not hold whole.
Handover HandOverForms(HAB hab, std::string_view text, const char** failure)
{
    const auto count = static_cast<ULONG>(text.size());
    const std::string_view countBytes(reinterpret_cast<const char*>(&count), sizeof count);
    void* plain = GiveableObject({}, text, true);
    // Tried only when the first allocation worked, so the failure branch below has at most `plain`
    // to free.
    void* own = plain != nullptr ? GiveableObject(countBytes, text, false) : nullptr;
    if (own == nullptr) {
        if (plain != nullptr) {
            DosFreeMem(plain);
        }
        *failure = "MemError";
        return Handover::Failed;
    }
    // An object the clipboard has not accepted still belongs to this process and is freed here.
    if (!WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(plain), CF_TEXT, CFI_POINTER)) {
        DosFreeMem(plain);
        DosFreeMem(own);
        *failure = "ClipBordError";
        return Handover::Failed;
    }
    // `plain` has gone over to the clipboard by now and must not be freed; only `own` is still
    // ours.
    if (!WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(own), CF_CP932BYTES, CFI_POINTER)) {
        DosFreeMem(own);
        *failure = "ClipBordError";
        return Handover::Failed;
    }
    return Handover::Done;
}

// List copies fail silently; the mark's commands say what went wrong.
Handover HandOver(std::string_view text, bool reportFailures)
{
    const HAB hab = g_editor.windows.hab;
    if (!WinOpenClipbrd(hab)) {
        return Handover::NotOpened;
    }
    // Every path that returns Failed sets this, so the box never gets a null text. The box comes
    // after the clipboard is closed, which keeps it from being held open meanwhile.
    const char* failure = nullptr;
    const Handover result = HandOverForms(hab, text, &failure);
    WinCloseClipbrd(hab);
    if (result == Handover::Failed && reportFailures) {
        ShowDebugBox(failure);
    }
    return result;
}

}  // namespace

std::string MarkedText(const MarkArea& area, bool box)
{
    std::string text;
    for (std::int32_t line = area.startLine; line <= area.endLine; ++line) {
        const std::string bytes = CommittedLine(line);
        // On a single line both columns limit the same row, just as in a box, so the two cases
        // share the column-to-byte conversion.
        if (box || area.startLine == area.endLine) {
            const ByteRange range = ColumnRange(bytes, area.startColumn, area.endColumn);
            text += Slice(bytes, range.first, range.last);
        } else {
            text += BlockRow(area, line, bytes);
        }
        if (line != area.endLine) {
            text += kLineEnd;
        }
    }
    return text;
}

bool PutOnClipboard(std::string_view text) { return HandOver(text, true) == Handover::Done; }

std::vector<std::string> SplitClipboardLines(std::string_view text)
{
    // Without a NUL, find gives npos, and the minimum then keeps the whole text.
    return SplitTextLines(text.substr(0, std::min(text.size(), text.find('\0'))));
}

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // Only the opposite character pairs up, so two equal ones are two line ends: "a\r\n\nb"
        // gives "a", "" and "b", the CR taking the first LF with it and the second LF ending an
        // empty line.
        const char partner = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == partner) {
            ++i;
        }
        start = i + 1;
    }
    // Whatever follows the last line end, possibly nothing, which is how a text ending in CR LF
    // gets its empty last line.
    lines.emplace_back(text.substr(start));
    return lines;
}

ClipboardLines ReadClipboardLines()
{
    ClipboardLines read;
    const HAB hab = g_editor.windows.hab;
    if (!WinOpenClipbrd(hab)) {
        return read;
    }
    if (const std::uintptr_t own = WinQueryClipbrdData(hab, CF_CP932BYTES); own != 0) {
        ULONG count = 0;
        // The count, not a NUL, bounds this form, so zero bytes inside the text survive.
        // `substituted` stays false on this path.
        std::memcpy(&count, reinterpret_cast<const void*>(own), sizeof count);
        read.held = true;
        read.lines = SplitTextLines({reinterpret_cast<const char*>(own) + sizeof count, count});
    } else if (const std::uintptr_t text = WinQueryClipbrdData(hab, CF_TEXT); text != 0) {
        read.held = true;
        read.lines = SplitClipboardLines(reinterpret_cast<const char*>(text));
        read.substituted = ClipboardTextHadSubstitutes();
    }
    WinCloseClipbrd(hab);
    // Empty text splits into no lines; one empty line keeps the promise of at least one when text
    // was held.
    if (read.held && read.lines.empty()) {
        read.lines.emplace_back();
    }
    return read;
}

// Unlike MarkedText, the last row gets a line end too, so the rows "a" and "b" read back as three
// lines, the last one empty.
std::string ListRowsText(std::string_view fileName, const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) {
        if (!fileName.empty()) {
            text += fileName;
            text += ' ';
        }
        text += std::string_view(item).substr(0, kMaxLineBytes);
        text += kLineEnd;
    }
    return text;
}

void CopyListToClipboard(std::string_view fileName, const std::vector<std::string>& items)
{
    if (!items.empty()) {
        HandOver(ListRowsText(fileName, items), false);
    }
}
