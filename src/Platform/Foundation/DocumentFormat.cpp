#include "Platform/Foundation/DocumentFormat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <limits>

namespace oryn {

std::expected<int, DocumentFormatError> DocumentFormat::versionOf(const Json& tree) const
{
    if (!tree.is_object())
        return 0;
    const auto it = tree.find(versionKey);
    if (it == tree.end())
        return 0;
    const auto unreadable = [&] {
        return std::unexpected(DocumentFormatError{
            DocumentFormatError::Kind::unreadable, 0, version, what,
            QStringLiteral("its \"%1\" is not a whole number from 0 up").arg(QString::fromStdString(versionKey))});
    };
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        // Any version past an int is newer than every build.
        return value > std::uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
    }
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        if (value < 0)
            return unreadable();
        return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(value);
    }
    return unreadable();
}

DocumentFormatError DocumentFormat::newerError(int found) const
{
    return DocumentFormatError{DocumentFormatError::Kind::newer, found, version, what, {}};
}

std::expected<Json, DocumentFormatError> DocumentFormat::upgrade(Json tree) const
{
    auto found = versionOf(tree);
    if (!found)
        return std::unexpected(found.error());
    if (*found > version)
        return std::unexpected(newerError(*found));
    for (int from = *found; from < version; ++from) {
        const auto failed = [&](const QString& reason) {
            return std::unexpected(
                DocumentFormatError{DocumentFormatError::Kind::unreadable, *found, version, what,
                                    QStringLiteral("the step from format %1: %2").arg(from).arg(reason)});
        };
        if (from >= upgrades.size() || !upgrades.at(from))
            return failed(QStringLiteral("this version has no such step"));
        try {
            auto next = upgrades.at(from)(std::move(tree));
            if (!next)
                return failed(next.error().message());
            tree = std::move(*next);
        } catch (const std::exception& e) {
            return failed(QString::fromUtf8(e.what()));
        }
    }
    stamp(tree);
    return tree;
}

void DocumentFormat::stamp(Json& tree) const
{
    if (tree.is_object())
        tree[versionKey] = version;
}

DocumentFormat firstVersionedFormat(QString what, std::string versionKey)
{
    DocumentFormat format;
    format.what = std::move(what);
    format.versionKey = std::move(versionKey);
    format.version = 1;
    format.upgrades = {[](Json tree) -> JsonResult<Json> { return tree; }};
    return format;
}

} // namespace oryn
