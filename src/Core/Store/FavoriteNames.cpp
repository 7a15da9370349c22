/*
 * Writes favourite names as a JSON array of strings and reads them back, with order and duplicates
 * kept.
 */
#include "Core/Store/FavoriteNames.h"

#include <nlohmann/json.hpp>

namespace oryn {

Json toJson(const FavoriteNames& favorites)
{
    Json out = Json::array();
    for (const QString& name : favorites.names)
        out.push_back(name.toStdString());
    return out;
}

JsonStatus fromJson(const Json& j, FavoriteNames& out)
{
    if (!j.is_array())
        return std::unexpected(jsonError(QStringLiteral("expected a list of names")));
    // Filled apart from `out`, so a bad element part way through leaves the caller's value as it
    // was.
    FavoriteNames read;
    for (const Json& name : j) {
        if (!name.is_string())
            return std::unexpected(jsonError(QStringLiteral("expected a name")));
        read.names.append(QString::fromStdString(name.get<std::string>()));
    }
    out = std::move(read);
    return {};
}

} // namespace oryn
