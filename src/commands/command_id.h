// Editor command numbers.  A command's display name is the string-table
// entry of the same number; the key file and toolbar records store the
// numbers, so they never change.  0 stands for no command.
#pragma once

#include <cstdint>

using CommandId = std::uint16_t;

namespace cmd {

// The table lookup refuses this number before it searches, so RunCommand returns false for it. The
// key-assignment dialog removes a binding by storing it in the key map.
inline constexpr CommandId kNone = 0;
// A new number needs more than a constant. A registered command must also have a non-empty string
// of the same number, or the key-assignment dialog closes with an error while it fills its list.
// That dialog reads at most 25 bytes of the name and finds the command again by that text, so the
// first 25 bytes must differ from those of other commands.
inline constexpr CommandId kInsertKey = 55;
inline constexpr CommandId kDelete = 56;
inline constexpr CommandId kHome = 57;
inline constexpr CommandId kEnd = 58;
inline constexpr CommandId kPageUp = 59;
inline constexpr CommandId kPageDown = 60;
inline constexpr CommandId kLeft = 61;
inline constexpr CommandId kRight = 62;
inline constexpr CommandId kUp = 63;
inline constexpr CommandId kDown = 64;
inline constexpr CommandId kBackspace = 65;
inline constexpr CommandId kSpace = 66;
inline constexpr CommandId kTab = 67;
inline constexpr CommandId kNewLine = 68;
// Number 99, in the gap before this block, is the version number's resource string in
// app/startup.cpp and so is not free for a command.
inline constexpr CommandId kSave = 101;
inline constexpr CommandId kSaveAndExit = 102;
inline constexpr CommandId kDiscard = 103;
inline constexpr CommandId kFileTop = 106;
inline constexpr CommandId kFileEnd = 107;
inline constexpr CommandId kDeleteLine = 108;
inline constexpr CommandId kInsertLine = 109;
inline constexpr CommandId kPasteLine = 110;
inline constexpr CommandId kLineEnd = 111;
inline constexpr CommandId kLineStart = 112;
inline constexpr CommandId kNextWord = 116;
inline constexpr CommandId kPreviousWord = 117;
inline constexpr CommandId kDeleteNextWord = 120;
inline constexpr CommandId kScrollUp = 123;
inline constexpr CommandId kScrollDown = 124;
inline constexpr CommandId kScreenTop = 125;
inline constexpr CommandId kScreenEnd = 126;
inline constexpr CommandId kGoToLine = 127;
inline constexpr CommandId kRepeatSearch = 130;
inline constexpr CommandId kInsertModeToggle = 132;
inline constexpr CommandId kLineNumbersToggle = 133;
inline constexpr CommandId kIndentModeToggle = 134;
inline constexpr CommandId kReleaseMark = 136;
inline constexpr CommandId kBlockCopy = 137;
inline constexpr CommandId kBlockPaste = 138;
inline constexpr CommandId kBlockDelete = 139;
inline constexpr CommandId kBlockBoxToggle = 140;
inline constexpr CommandId kRegisterSearchString = 150;
inline constexpr CommandId kClearSearchStrings = 151;
inline constexpr CommandId kMemReport = 152;
inline constexpr CommandId kKeywordHelp = 153;
inline constexpr CommandId kInlineConversion = 154;
inline constexpr CommandId kKanaKanjiSwitch = 155;
inline constexpr CommandId kKanaKanjiSettings = 156;
inline constexpr CommandId kLineInfo = 157;
inline constexpr CommandId kMatchingBracket = 158;
inline constexpr CommandId kDeleteRight = 160;
inline constexpr CommandId kDeleteLeft = 161;
inline constexpr CommandId kUndoDialog = 162;
inline constexpr CommandId kEditRetrieve = 163;
inline constexpr CommandId kRunMacro = 164;
inline constexpr CommandId kRecordMacro = 165;
inline constexpr CommandId kShowToolbar = 166;
inline constexpr CommandId kShowMenuBar = 167;
// Gaps such as 168 to 199 carry no meaning for the lookup, which compares numbers one by one and
// does not index by them.
inline constexpr CommandId kExtend1 = 200;
inline constexpr CommandId kExtend2 = 201;
inline constexpr CommandId kFileMenu = 210;
inline constexpr CommandId kEditMenu = 211;
inline constexpr CommandId kOptionsMenu = 212;
inline constexpr CommandId kHelpMenu = 213;
inline constexpr CommandId kTagJump = 214;
inline constexpr CommandId kFunctionList = 215;
inline constexpr CommandId kPipeShell = 216;
// The highest number here. RegisterCommand refuses anything above 255, which leaves 218 to 255
// beyond it. Two constants with one value would both run the handler registered first.
inline constexpr CommandId kFunctionReference = 217;

}  // namespace cmd
