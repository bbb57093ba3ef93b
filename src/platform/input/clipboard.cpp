// The clipboard over QClipboard.  Offscreen Qt keeps an in-process
// clipboard, which is what the tests run against.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>

#include <cstring>
#include <optional>
#include <string>

#include "platform/cp932.h"
#include "platform/system/shared_memory_internal.h"
#include "platform/testing/test_hooks_clipboard.h"

namespace {

struct ClipboardState {
    bool open = false;
    std::string queried;  // the last query's answer, kept until close
    bool hadSubstitutes = false;
    // What was set since the clipboard was opened, handed over together.
    std::optional<QString> text;
    std::optional<QByteArray> ownBytes;
};

// The MIME type of the editor's own form on the host's clipboard: the bytes
// alone, their count is the data's size.
constexpr char kOwnBytesType[] = "application/x-tessera-cp932";

ClipboardState& S()
{
    static ClipboardState state;
    return state;
}

QClipboard* Host() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

constexpr char kSubstitute[] = "\x81\x45";  // the middle dot

// CP932 bytes with CR LF line ends to UTF-16 with LF.
QString ToHostText(std::string_view bytes)
{
    std::string lf;
    lf.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        lf.push_back(bytes[i]);
    }
    const std::u16string utf16 = cp932::ToUtf16(lf);
    return QString::fromStdU16String(utf16);
}

// Host text to CP932 with CR LF line ends; a pair of CR and LF in either
// order is one line end.
std::string FromHostText(const QString& text, bool* substituted)
{
    std::string out;
    const std::u32string codePoints = text.toStdU32String();
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (c == U'\r' || c == U'\n') {
            const char32_t partner = c == U'\r' ? U'\n' : U'\r';
            if (i + 1 < codePoints.size() && codePoints[i + 1] == partner) {
                ++i;
            }
            out += "\r\n";
            continue;
        }
        // A NUL would end the text early, so it is a character CP932 text
        // cannot carry here.
        std::string encoded;
        if (c == 0 || !cp932::EncodeChar(c, &encoded)) {
            encoded = kSubstitute;
            *substituted = true;
        }
        out += encoded;
    }
    return out;
}

// Replaces the host's content with every form set since opening.
void Publish()
{
    auto* data = new QMimeData;
    if (S().text) {
        data->setText(*S().text);
    }
    if (S().ownBytes) {
        data->setData(kOwnBytesType, *S().ownBytes);
    }
    Host()->setMimeData(data);
}

// The editor's own form taken from a given object: the count, then the bytes.
bool TakeOwnBytes(std::uintptr_t data, QByteArray* bytes)
{
    std::string object;
    if (!layer::TakeGivenObject(static_cast<MRESULT>(data), &object) || object.size() < sizeof(ULONG)) {
        return false;
    }
    ULONG count = 0;
    std::memcpy(&count, object.data(), sizeof count);
    if (count > object.size() - sizeof count) {
        return false;
    }
    *bytes = QByteArray(object.data() + sizeof count, static_cast<qsizetype>(count));
    return true;
}

}  // namespace

BOOL WinOpenClipbrd(HAB /*hab*/)
{
    if (S().open || Host() == nullptr) {
        return FALSE;
    }
    S().open = true;
    S().text.reset();
    S().ownBytes.reset();
    return TRUE;
}

BOOL WinCloseClipbrd(HAB /*hab*/)
{
    if (!S().open) {
        return FALSE;
    }
    S().open = false;
    S().queried.clear();
    return TRUE;
}

BOOL WinQueryClipbrdFmtInfo(HAB /*hab*/, ULONG format, ULONG* info)
{
    QClipboard* host = Host();
    const QMimeData* data = host ? host->mimeData() : nullptr;
    const bool held = data != nullptr && ((format == CF_TEXT && data->hasText()) ||
                                          (format == CF_CP932BYTES && data->hasFormat(kOwnBytesType)));
    if (!held) {
        return FALSE;
    }
    if (info != nullptr) {
        *info = CFI_POINTER;
    }
    return TRUE;
}

BOOL WinSetClipbrdData(HAB /*hab*/, std::uintptr_t data, ULONG format, ULONG info)
{
    if (!S().open || info != CFI_POINTER) {
        return FALSE;
    }
    if (format == CF_CP932BYTES) {
        QByteArray bytes;
        if (!TakeOwnBytes(data, &bytes)) {
            return FALSE;
        }
        S().ownBytes = bytes;
    } else if (format == CF_TEXT) {
        std::string bytes;
        if (!layer::TakeGivenObject(static_cast<MRESULT>(data), &bytes)) {
            return FALSE;
        }
        bytes.resize(std::strlen(bytes.c_str()));
        S().text = ToHostText(bytes);
    } else {
        return FALSE;
    }
    Publish();
    return TRUE;
}

std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG format)
{
    S().hadSubstitutes = false;
    if (!S().open || !WinQueryClipbrdFmtInfo(hab, format, nullptr)) {
        return 0;
    }
    if (format == CF_CP932BYTES) {
        const QByteArray bytes = Host()->mimeData()->data(kOwnBytesType);
        const auto count = static_cast<ULONG>(bytes.size());
        S().queried.assign(reinterpret_cast<const char*>(&count), sizeof count);
        S().queried.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } else {
        S().queried = FromHostText(Host()->text(), &S().hadSubstitutes);
    }
    return reinterpret_cast<std::uintptr_t>(S().queried.c_str());
}

bool ClipboardTextHadSubstitutes() { return S().hadSubstitutes; }

namespace testhooks {

void SetHostClipboardText(std::string_view utf8)
{
    Host()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string HostClipboardText() { return Host()->text().toStdString(); }

void ClearHostClipboard() { Host()->clear(); }

std::string PasteIntoTextField()
{
    QPlainTextEdit field;
    field.paste();
    return field.toPlainText().toStdString();
}

}  // namespace testhooks
