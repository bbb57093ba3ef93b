// The host's side of the clipboard for tests: what another program put
// there, and what the host now holds, both in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace testhooks {

void SetHostClipboardText(std::string_view utf8);
std::string HostClipboardText();
// Empties the clipboard, so that it holds no text.
void ClearHostClipboard();
// What a plain Qt text field shows after pasting the clipboard into it.
std::string PasteIntoTextField();

}  // namespace testhooks
