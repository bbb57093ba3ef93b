/*
 * Turns each candidate text into CP932 bytes and answers Acceptable or Invalid, never
 * Intermediate, so a refused edit is not left half entered.
 */
#include "platform/controls/cp932_validator.h"

#include <string>

#include "platform/cp932.h"
#include "platform/win.h"

namespace layer {

QValidator::State Cp932Validator::validate(QString& input, int& /*position*/) const
{
    std::string bytes;
    if (cp932::FromUtf8Exact(input.toStdString(), &bytes) && (limit_ == 0 || bytes.size() <= limit_)) {
        return Acceptable;
    }
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return Invalid;
}

}  // namespace layer
