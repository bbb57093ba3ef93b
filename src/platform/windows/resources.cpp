// The string and message tables: converted to CP932 once, at registration,
// and copied out by WinLoadString and WinLoadMessage.
#include "platform/resources.h"
#include "platform/windows/lasting.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/cp932.h"
#include "platform/win.h"

namespace {

using TextTable = std::map<ULONG, std::string>;

struct RegisteredTexts {
    std::mutex mutex;
    TextTable strings;
    TextTable messages;
};

RegisteredTexts& Texts()
{
    return layer::Lasting<RegisteredTexts>();
}

TextTable ConvertTable(const ResourceText* texts, std::size_t count)
{
    TextTable table;
    for (std::size_t i = 0; i < count; ++i) {
        table.emplace(texts[i].id, cp932::FromUtf8(texts[i].utf8));
    }
    return table;
}

// The longest prefix of text that fits `room` bytes without splitting a
// double-byte character.
std::size_t FittingLength(const std::string& text, std::size_t room)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next =
            end + (cp932::IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > room || next > text.size()) {
            break;
        }
        end = next;
    }
    return end;
}

// bufferLength counts the terminating NUL.
LONG CopyText(TextTable RegisteredTexts::*table, ULONG id, LONG bufferLength, PSZ buffer)
{
    if (buffer == nullptr || bufferLength <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    RegisteredTexts& texts = Texts();
    std::lock_guard lock(texts.mutex);
    const TextTable& entries = texts.*table;
    const auto found = entries.find(id);
    if (found == entries.end()) {
        return 0;
    }
    const std::size_t length =
        FittingLength(found->second, static_cast<std::size_t>(bufferLength) - 1);
    std::memcpy(buffer, found->second.data(), length);
    buffer[length] = '\0';
    return static_cast<LONG>(length);
}

}  // namespace

void PlatformRegisterResources(const ResourceTables& tables)
{
    TextTable strings = ConvertTable(tables.strings, tables.stringCount);
    TextTable messages = ConvertTable(tables.messages, tables.messageCount);
    RegisteredTexts& texts = Texts();
    std::lock_guard lock(texts.mutex);
    texts.strings = std::move(strings);
    texts.messages = std::move(messages);
}

// There is one set of resources: every module handle names it.
LONG WinLoadString(HAB /*hab*/, HMODULE /*module*/, ULONG id, LONG bufferLength, PSZ buffer)
{
    return CopyText(&RegisteredTexts::strings, id, bufferLength, buffer);
}

ULONG WinLoadMessage(HAB /*hab*/, HMODULE /*module*/, ULONG id, LONG bufferLength, PSZ buffer)
{
    return static_cast<ULONG>(CopyText(&RegisteredTexts::messages, id, bufferLength, buffer));
}
