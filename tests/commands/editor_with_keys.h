// The real editor, offscreen with the fixed-cell font, on a small text, with
// every command run noted: each handler of the command table is wrapped so
// that a run records its command number before the real handler runs.  Key
// messages go to the edit window's procedure as the window system sends
// them.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../app/running_editor.h"
#include "commands/command_registry.h"
#include "commands/key_maps.h"
#include "platform/keyboard.h"
#include "platform/testing/test_hooks_graphics.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "view/view_geometry.h"

// Notes the command number of every handler run through the command table.
class CommandRecorder {
public:
    static std::vector<CommandId>& Runs()
    {
        static std::vector<CommandId> runs;
        return runs;
    }

    static void Install()
    {
        Install(std::make_index_sequence<CommandTable::kCapacity>());
        Runs().clear();
    }

private:
    static std::array<CommandHandler, CommandTable::kCapacity>& Originals()
    {
        static std::array<CommandHandler, CommandTable::kCapacity> originals{};
        return originals;
    }

    template <std::size_t I>
    static void Noting()
    {
        Runs().push_back(g_commandTable.entries[I].command);
        Originals()[I]();
    }

    template <std::size_t... I>
    static void Install(std::index_sequence<I...>)
    {
        constexpr CommandHandler noting[] = {&Noting<I>...};
        for (std::uint16_t i = 0; i < g_commandTable.count; ++i) {
            Originals()[i] = g_commandTable.entries[i].handler;
            g_commandTable.entries[i].handler = noting[i];
        }
    }
};

class EditorWithKeys : public RunningEditor {
protected:
    static constexpr int kW = kCellWidth;
    static constexpr int kH = kCellHeight;
    static constexpr int kAscent = kCellAscent;

public:
    // Lines 1 and 5 are shorter than the others; line 2 holds 漢字.
    inline static const std::vector<std::string> kLines = {
        "alpha beta gamma", "delta", "\x8A\xBF\x8E\x9A kanji here", "epsilon zeta eta",
        "theta iota kappa", "mu",    "lambda nu xi omicron",        "pi rho sigma tau",
    };

protected:

    void SetUp() override
    {
        RunningEditor::SetUp();
        UseFixedCells();
        std::string bytes;
        for (const std::string& line : kLines) {
            bytes += line + "\r\n";
        }
        ASSERT_TRUE(StartOnFile("keys.txt", bytes));
        file_ = (scratch_ / "keys.txt").string();
        CommandRecorder::Install();
    }

    static void Press(const CharMsg& key)
    {
        WinSendMsg(g_editor.windows.edit, WM_CHAR, CharMsgMp1(key), CharMsgMp2(key));
    }

    // The committed text, line by line.
    static std::vector<std::string> TextLines()
    {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < g_editor.text.lines->count.load(); ++i) {
            const std::optional<LineEntry> entry = LineIndexEntry(g_editor.text.lines, i);
            lines.emplace_back(entry->text ? std::string(entry->text, entry->length) : std::string());
        }
        return lines;
    }

    // Puts `bytes` into the line buffer as if they had been typed.
    static void TypeIntoCurrentLine(const std::string& bytes)
    {
        LineBuffer& buffer = *g_editor.text.buffer;
        std::memcpy(buffer.data, bytes.data(), bytes.size());
        buffer.length = static_cast<std::uint16_t>(bytes.size());
        buffer.dirty = 1;
    }

    static std::string FrameTitle()
    {
        char title[1024] = {};
        WinQueryWindowText(g_editor.windows.frame, sizeof title, title);
        return title;
    }

    std::string file_;
};

// Key messages as the layer's translation delivers them.
namespace keys {

inline CharMsg Virtual(USHORT virtualKey, USHORT modifiers = 0)
{
    return CharMsg{static_cast<USHORT>(KC_VIRTUALKEY | modifiers), 1, 0, 0, virtualKey};
}
inline CharMsg Character(USHORT character, USHORT modifiers = 0)
{
    return CharMsg{static_cast<USHORT>(KC_CHAR | modifiers), 1, 0, character, 0};
}
// Ctrl with a printable key: the plain character, without KC_CHAR.
inline CharMsg CtrlCharacter(USHORT character) { return CharMsg{KC_CTRL, 1, 0, character, 0}; }
// A virtual key that also carries its character (Space, Enter, Tab...).
inline CharMsg Both(USHORT virtualKey, USHORT character, USHORT modifiers = 0)
{
    return CharMsg{static_cast<USHORT>(KC_VIRTUALKEY | KC_CHAR | modifiers), 1, 0, character, virtualKey};
}
inline CharMsg Released(CharMsg key)
{
    key.flags |= KC_KEYUP;
    return key;
}

}  // namespace keys
