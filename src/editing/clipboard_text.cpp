#include "editing/clipboard_text.h"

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

std::string_view Slice(std::string_view line, int first, int last)
{
    if (last <= first || first >= static_cast<int>(line.size())) {
        return {};
    }
    return line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
}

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

// List copies fail silently; the mark's commands say what went wrong.
Handover HandOver(std::string_view text, bool reportFailures)
{
    const HAB hab = g_editor.windows.hab;
    if (!WinOpenClipbrd(hab)) {
        return Handover::NotOpened;
    }
    void* object = nullptr;
    if (DosAllocSharedMem(&object, nullptr, static_cast<ULONG>(text.size() + 1),
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR) {
        WinCloseClipbrd(hab);
        if (reportFailures) {
            ShowDebugBox("MemError");
        }
        return Handover::Failed;
    }
    std::memcpy(object, text.data(), text.size());
    static_cast<char*>(object)[text.size()] = '\0';
    if (!WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(object), CF_TEXT, CFI_POINTER)) {
        DosFreeMem(object);
        WinCloseClipbrd(hab);
        if (reportFailures) {
            ShowDebugBox("ClipBordError");
        }
        return Handover::Failed;
    }
    WinCloseClipbrd(hab);
    return Handover::Done;
}

}  // namespace

std::string MarkedText(const MarkArea& area, bool box)
{
    std::string text;
    for (std::int32_t line = area.startLine; line <= area.endLine; ++line) {
        const std::string bytes = CommittedLine(line);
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
    text = text.substr(0, std::min(text.size(), text.find('\0')));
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
        const char partner = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == partner) {
            ++i;
        }
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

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
