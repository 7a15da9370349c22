#include "AI/Director/EmotionalChannel.h"

#include "Platform/Foundation/JsonCodec.h"

#include <cmath>

namespace oryn {

Json toJson(const EmotionalChannelLevels& levels)
{
    Json array = Json::array();
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        array.push_back(toJson(rawValue(it.key())));
        array.push_back(toJson(it.value()));
    }
    return array;
}

JsonStatus fromJson(const Json& j, EmotionalChannelLevels& out)
{
    if (!j.is_array())
        return std::unexpected(jsonTypeMismatch("array", j));
    if (j.size() % 2 != 0)
        return std::unexpected(jsonError(QStringLiteral("a channel without its number")));
    EmotionalChannelLevels levels;
    for (size_t i = 0; i < j.size(); i += 2) {
        const auto index = static_cast<qsizetype>(i);
        QString name;
        if (auto status = fromJson(j[i], name); !status)
            return std::unexpected(status.error().within(index));
        const auto channel = enumFromRaw<EmotionalChannel>(QStringView(name));
        if (!channel)
            return std::unexpected(jsonError(QStringLiteral("unknown channel \"%1\"").arg(name)).within(index));
        double value = 0;
        if (auto status = fromJson(j[i + 1], value); !status)
            return std::unexpected(status.error().within(index + 1));
        if (!std::isfinite(value))
            return std::unexpected(jsonError(QStringLiteral("not a finite number")).within(index + 1));
        levels.insert(*channel, value);
    }
    out = std::move(levels);
    return {};
}

} // namespace oryn
