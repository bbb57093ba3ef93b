// The clipboard over QClipboard.  Offscreen Qt keeps an in-process
// clipboard, which is what the tests run against.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/system/shared_memory_internal.h"
#include "platform/testing/test_hooks_clipboard.h"

namespace {

struct ClipboardState {
    bool open = false;
    std::string queried;  // the last query's answer, kept until close
    bool hadSubstitutes = false;
};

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

}  // namespace

BOOL WinOpenClipbrd(HAB /*hab*/)
{
    if (S().open || Host() == nullptr) {
        return FALSE;
    }
    S().open = true;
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
    if (format != CF_TEXT || data == nullptr || !data->hasText()) {
        return FALSE;
    }
    if (info != nullptr) {
        *info = CFI_POINTER;
    }
    return TRUE;
}

BOOL WinSetClipbrdData(HAB /*hab*/, std::uintptr_t data, ULONG format, ULONG info)
{
    if (!S().open || format != CF_TEXT || info != CFI_POINTER) {
        return FALSE;
    }
    std::string bytes;
    if (!layer::TakeGivenObject(static_cast<MRESULT>(data), &bytes)) {
        return FALSE;
    }
    bytes.resize(std::strlen(bytes.c_str()));
    Host()->setText(ToHostText(bytes));
    return TRUE;
}

std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG format)
{
    S().hadSubstitutes = false;
    if (!S().open || !WinQueryClipbrdFmtInfo(hab, format, nullptr)) {
        return 0;
    }
    S().queried = FromHostText(Host()->text(), &S().hadSubstitutes);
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

}  // namespace testhooks
