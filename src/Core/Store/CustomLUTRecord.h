#pragma once

#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// One stored entry of the LUT library: {"id", "name", "path", "fmt"}, all text;
/// "fmt" is ".cube" or ".3dl" (anything else, or none, reads as a cube).
struct CustomLUTRecord {
    QString id;
    QString name;
    QString path;
    std::optional<QString> fmt;

    bool operator==(const CustomLUTRecord&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &CustomLUTRecord::id), field("name", &CustomLUTRecord::name),
                          field("path", &CustomLUTRecord::path), field("fmt", &CustomLUTRecord::fmt)};
    }
};

} // namespace oryn
