#pragma once

#include <QString>

namespace oryn {

/// The error of a failed built-in self-check; its description is the message itself.
struct CheckFailure {
    QString message;

    QString description() const { return message; }
    bool operator==(const CheckFailure&) const = default;
};

} // namespace oryn
