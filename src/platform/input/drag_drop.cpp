// Dropped files.  The names are copied into a record of the layer's when
// Qt's event arrives, since the procedure reads them later from its queue;
// each DM_DRAGOVER and DM_DROP gets a record of its own, so that freeing one
// never pulls the other from under a message still waiting.
#include "platform/drag_drop.h"
#include "platform/windows/lasting.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/input/drag_drop_internal.h"
#include "platform/windows/point_coordinates.h"
#include "platform/win.h"
#include "platform/windows/window_system.h"

namespace layer {
namespace {

// One dropped path, split at its last slash; container and name joined give the path without
// trailing slashes.
struct DroppedFile {
    std::string container;  // CP932, ending in "/"
    std::string name;       // CP932
    bool isObject = false;
};

// What one message's DRAGINFO pointer stands for. `objects` runs parallel to `items`, so both must
// be filled together and in the same order.
struct DragRecord {
    DRAGINFO info{};
    std::vector<DRAGITEM> items;
    std::vector<bool> objects;
};

// Owns each live record and string. A record's key is the address of the `info` inside it, which
// holds because the record sits behind a unique_ptr and does not move. String handles count up
// from 1.
struct DragTables {
    std::map<const DRAGINFO*, std::unique_ptr<DragRecord>> records;
    std::map<HSTR, std::string> strings;
    HSTR nextString = 1;
};

DragTables& T()
{
    return layer::Lasting<DragTables>();
}

// Looks the pointer up without dereferencing it, so null or a pointer that is not registered gives
// nullptr.
DragRecord* RecordOf(const DRAGINFO* info)
{
    auto it = T().records.find(info);
    return it == T().records.end() ? nullptr : it->second.get();
}

// Equal texts still get separate handles, so erasing one handle leaves the others usable.
HSTR AddString(std::string text)
{
    const HSTR hstr = T().nextString++;
    T().strings.emplace(hstr, std::move(text));
    return hstr;
}

// The dragged URLs as host paths, when every one is a local file.
std::optional<std::vector<QString>> LocalFiles(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) {
        return std::nullopt;
    }
    std::vector<QString> paths;
    for (const QUrl& url : mime->urls()) {
        // A single remote URL refuses the whole drag, so no window is handed part of a selection.
        if (!url.isLocalFile()) {
            return std::nullopt;
        }
        paths.push_back(url.toLocalFile());
    }
    return paths;
}

// Both are needed: the source must offer a copy, and each dragged URL must be a local file.
bool CanTakeCopy(const QDropEvent& event)
{
    return (event.possibleActions() & Qt::CopyAction) && LocalFiles(event.mimeData());
}

// Never a move: a source told "moved" may delete the file it dragged.
void TakeCopy(QDropEvent& event)
{
    // Set before accepting, because accept() alone would leave the action Qt had proposed, which
    // can be a move.
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

// "/home/u/a.txt" becomes "/home/u/" and "a.txt"; "/home/u/dir/" loses its last slash first and
// becomes "/home/u/" and "dir". The root "/" keeps its slash and gets an empty name.
std::optional<DroppedFile> Split(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) {
        trimmed.chop(1);
    }
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    DroppedFile file;
    // Exact conversion only: a substituted character would name a different file. Either half
    // failing fails the path.
    if (!cp932::FromUtf8Exact(trimmed.left(slash + 1).toStdString(), &file.container) ||
        !cp932::FromUtf8Exact(trimmed.mid(slash + 1).toStdString(), &file.name)) {
        return std::nullopt;
    }
    // Folders and .desktop files count as objects, which is what DrgVerifyRMF later reports.
    file.isObject = QFileInfo(path).isDir() || trimmed.endsWith(u".desktop");
    return file;
}

// Every file, or nothing when one of them has no exact CP932 name.
std::optional<std::vector<DroppedFile>> DroppedFiles(const QMimeData* mime)
{
    const auto paths = LocalFiles(mime);
    if (!paths) {
        return std::nullopt;
    }
    std::vector<DroppedFile> files;
    for (const QString& path : *paths) {
        auto file = Split(path);
        if (!file) {
            return std::nullopt;
        }
        files.push_back(std::move(*file));
    }
    return files;
}

// Registers a record and its strings for one message. The table owns them until DrgFreeDraginfo,
// so whoever receives the message has to free the pointer it carries.
PDRAGINFO NewRecord(const std::vector<DroppedFile>& files, POINTL at)
{
    auto record = std::make_unique<DragRecord>();
    record->info = DRAGINFO{sizeof(DRAGINFO), sizeof(DRAGITEM),     DO_COPY, NULLHANDLE,
                            static_cast<SHORT>(at.x), static_cast<SHORT>(at.y),
                            static_cast<USHORT>(files.size())};
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Container, source name and target name. The last two hold the same text under separate
        // handles, which DrgFreeDraginfo erases one by one.
        record->items.push_back(DRAGITEM{NULLHANDLE, static_cast<ULONG>(i),
                                         AddString(files[i].container), AddString(files[i].name),
                                         AddString(files[i].name)});
        record->objects.push_back(files[i].isObject);
    }
    // Taken before the move below empties `record`; moving the unique_ptr leaves the record at the
    // same address.
    PDRAGINFO info = &record->info;
    T().records.emplace(info, std::move(record));
    return info;
}

void PostWithRecord(HWND hwnd, ULONG msg, const std::vector<DroppedFile>& files,
                    const QWidget& receiver, const QDropEvent& event)
{
    // The event's position is relative to the receiver, which may be a widget inside the window,
    // so it goes through global coordinates first.
    const POINTL at = DesktopPointFromQt(receiver.mapToGlobal(event.position().toPoint()));
    WinPostMsg(hwnd, msg, MPFROMP(NewRecord(files, at)), 0);
}

}  // namespace

// Posts one DM_DRAGOVER as the drag enters; later moves are answered without a message.
void AnswerDragEnter(HWND hwnd, const QWidget& receiver, QDragEnterEvent& event)
{
    if (!CanTakeCopy(event)) {
        event.ignore();
        return;
    }
    TakeCopy(event);
    // A name without a CP932 form is refused at the drop, with an alarm;
    // until then the window hears nothing of it.
    if (const auto files = DroppedFiles(event.mimeData())) {
        PostWithRecord(hwnd, DM_DRAGOVER, *files, receiver, event);
    }
}

// Repeats the test for each move, since every drag event carries its own answer to the source.
void AnswerDragMove(QDragMoveEvent& event)
{
    if (CanTakeCopy(event)) {
        TakeCopy(event);
    } else {
        event.ignore();
    }
}

void AnswerDrop(HWND hwnd, const QWidget& receiver, QDropEvent& event)
{
    if (!CanTakeCopy(event)) {
        event.ignore();
        return;
    }
    const auto files = DroppedFiles(event.mimeData());
    // Decided before TakeCopy, so the source is not told of a copy that will not happen. One name
    // that cannot be converted refuses all the files.
    if (!files) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        event.ignore();
        return;
    }
    TakeCopy(event);
    PostWithRecord(hwnd, DM_DROP, *files, receiver, event);
}

}  // namespace layer

// Qt sends drag events only to widgets that accept drops, so this switch decides whether the
// answers above are reached.
BOOL WinAcceptDrops(HWND hwnd, BOOL accept)
{
    QWidget* widget = layer::WidgetOf(hwnd);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->setAcceptDrops(accept != FALSE);
    return TRUE;
}

// Only tells whether the record is still registered. No use is counted, so one DrgFreeDraginfo
// ends it however often it was accessed.
BOOL DrgAccessDraginfo(PDRAGINFO info) { return layer::RecordOf(info) ? TRUE : FALSE; }

// Ends the record, its strings and the item pointers handed out from it. A second call with the
// same pointer finds nothing and returns FALSE.
BOOL DrgFreeDraginfo(PDRAGINFO info)
{
    layer::DragRecord* record = layer::RecordOf(info);
    if (record == nullptr) {
        return FALSE;
    }
    // The strings go first, because their handles are found only in the record's items.
    for (const DRAGITEM& item : record->items) {
        for (HSTR hstr : {item.hstrContainerName, item.hstrSourceName, item.hstrTargetName}) {
            layer::T().strings.erase(hstr);
        }
    }
    layer::T().records.erase(info);
    return TRUE;
}

ULONG DrgQueryDragitemCount(PDRAGINFO info)
{
    const layer::DragRecord* record = layer::RecordOf(info);
    return record ? static_cast<ULONG>(record->items.size()) : 0;
}

// The pointer leads into the record's own vector, which does not grow after NewRecord, so it stays
// valid until the record is freed.
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO info, ULONG index)
{
    layer::DragRecord* record = layer::RecordOf(info);
    if (record == nullptr || index >= record->items.size()) {
        return nullptr;
    }
    return &record->items[index];
}

// Returns the length copied, without the terminating NUL. An unknown handle, a null buffer or a
// zero length gives 0 and leaves the buffer untouched.
ULONG DrgQueryStrName(HSTR hstr, ULONG bufferLength, PSZ buffer)
{
    auto it = layer::T().strings.find(hstr);
    if (it == layer::T().strings.end() || buffer == nullptr || bufferLength == 0) {
        return 0;
    }
    // One byte is kept back for the NUL: a buffer of 10 takes at most 9 bytes of text, and a
    // buffer of 1 gets an empty string.
    const std::string_view text = layer::CutToCharacters(it->second, bufferLength - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<ULONG>(text.size());
}

// Accepts just the pair DRM_OBJECT and DRF_OBJECT, compared case-sensitively, and then only for an
// item marked as an object.
BOOL DrgVerifyRMF(PDRAGITEM item, PCSZ mechanism, PCSZ format)
{
    if (item == nullptr || mechanism == nullptr || format == nullptr ||
        std::strcmp(mechanism, "DRM_OBJECT") != 0 || std::strcmp(format, "DRF_OBJECT") != 0) {
        return FALSE;
    }
    for (const auto& [info, record] : layer::T().records) {
        for (std::size_t i = 0; i < record->items.size(); ++i) {
            // Items are recognised by address, so a caller's own copy of a DRAGITEM is not found
            // and gives FALSE.
            if (&record->items[i] == item) {
                return record->objects[i] ? TRUE : FALSE;
            }
        }
    }
    return FALSE;
}
