// The validator of the entry fields that take CP932 text: input without an
// exact CP932 form, or longer than the limit in bytes, is refused with an
// alarm.  Private to the layer.
#pragma once

#include <QValidator>

#include <cstddef>

namespace layer {

class Cp932Validator : public QValidator {
public:
    explicit Cp932Validator(QObject* parent) : QValidator(parent) {}

    void SetLimit(std::size_t limit) { limit_ = limit; }

    State validate(QString& input, int& position) const override;

private:
    std::size_t limit_ = 0;  // 0: no limit
};

}  // namespace layer
