// A small reference model of what the edit window's keys do to a text, in
// insert or overwrite mode, with marks as blocks or boxes, with and without
// auto-indent, tab stops every four columns, the cursor free to stand
// beyond a line's end and a window wide enough for every column of a line
// (so that the view never scrolls sideways).
//
// The text is a list of rows of CP932 bytes; the last row is the open line
// after the last line of the text.  A row remembers whether its bytes came
// from a row that held a broken double-byte character, so that the
// character checks can leave such rows to the byte comparison alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

bool IsLead(unsigned char byte);
// True when byte k of `line` is the second byte of a double-byte character,
// counting the characters from the line's start; positions past the end
// read as spaces.
bool IsSecondByteAt(std::string_view line, int k);
// Every double-byte character of `line` has its second byte, and that byte
// is one a CP932 character can end with.
bool CharactersWhole(std::string_view line);

struct Row {
    std::string bytes;
    bool broken = false;  // holds bytes of a row that had a broken character
};

struct Position {
    std::int32_t line = 0;
    std::int32_t column = 0;
};

class EditModel {
public:
    explicit EditModel(const std::vector<std::string>& lines);

    // Typing: one character of one or two bytes, the Space and Tab keys.
    void Type(std::string_view character);
    void Space();
    void Tab();
    void Enter();
    void InsertKey();  // insert and overwrite mode
    void IndentKey();  // auto-indent on and off

    void BackSpace();
    void Delete();
    void DeleteWordBefore();
    void DeleteToNextWord();
    void DeleteToLineEnd();

    void Left();
    void Right();
    void Up();
    void Down();
    // A page up or down from the view's first line, which the model does
    // not follow: the caller says where it was.
    void PageUp(std::int32_t topLine, std::int32_t visibleRows);
    void PageDown(std::int32_t topLine, std::int32_t visibleRows);
    void NextWord();
    void PreviousWord();
    // The moves within the window, which the model does not follow either.
    void ScreenTop(std::int32_t topLine);
    void ScreenBottom(std::int32_t topLine, std::int32_t visibleRows);
    void ScrollForward(std::int32_t topLine, std::int32_t visibleRows);
    void ScrollBack(std::int32_t topLine);
    void Home();
    void End();
    void FileTop();
    void FileEnd();

    // A movement with Shift held: it starts the mark when there is none and
    // takes the mark's end along.
    void Marking(void (EditModel::*move)());
    void BoxKey();  // the mark as a block or as a box
    void ReleaseMark();
    void BlockCopy();
    void BlockCut();
    void BlockPaste();

    void InsertLine();
    void DeleteLine();
    void PasteLine();

    const std::vector<Row>& Rows() const { return rows_; }
    // The rows as they stand now, to come back to.
    void Restore(const std::vector<Row>& rows) { rows_ = rows; }
    Position Cursor() const { return {line_, column_}; }
    bool MarkActive() const { return markActive_; }
    std::int32_t LineCount() const { return static_cast<std::int32_t>(rows_.size()) - 1; }
    // The lines a paste would put in (0 with an empty clipboard), and the
    // lines the mark spans (0 without one).
    std::size_t ClipboardLines() const;
    std::size_t MarkedLines() const;
    // How often a full line refused a key: with the alarm alone (a typed
    // character), and with the message that says so (Space, Tab).
    int Alarms() const { return alarms_; }
    int FullLineMessages() const { return fullLineMessages_; }

private:
    struct Area {
        Position start;
        Position end;  // column exclusive
    };

    Row& Current() { return rows_[static_cast<std::size_t>(line_)]; }
    std::string& Bytes() { return Current().bytes; }
    int Length() const { return static_cast<int>(rows_[static_cast<std::size_t>(line_)].bytes.size()); }
    std::string RowBytes(std::int32_t line) const;
    bool RowBroken(std::int32_t line) const;
    void Settle();
    void EnterAtColumn(int column);
    void JoinWithNextLine();
    void JoinWithPreviousLine();
    void DropRow(std::int32_t line);
    void StoreRow(std::int32_t line, std::string bytes, bool broken);
    int IndentationAbove(int p) const;
    std::optional<int> NextWordStop(int p) const;
    Area NormalisedMark() const;
    void DeleteBlockLines(const Area& area);
    void ShowCursorAt(std::int32_t line, std::int32_t column);
    void PasteOver(const std::vector<std::string>& lines);
    void PasteBox(const std::vector<std::string>& lines);

    std::vector<Row> rows_;
    std::int32_t line_ = 0;
    std::int32_t column_ = 0;
    bool insertMode_ = true;
    bool boxMode_ = false;
    bool autoIndent_ = true;
    bool snapLeftNext_ = true;  // the alternating snap of a vertical move
    bool markActive_ = false;
    Position anchor_;
    Position markEnd_;
    Row lineClipboard_;
    std::optional<Row> clipboard_;  // CR LF between its lines
    int alarms_ = 0;
    int fullLineMessages_ = 0;
};

}  // namespace model
