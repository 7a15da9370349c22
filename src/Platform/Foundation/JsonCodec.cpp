#include "Platform/Foundation/JsonCodec.h"

#include "Platform/Foundation/Checked.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace oryn {

QString jsonTypeName(const Json& j)
{
    return QString::fromUtf8(j.type_name());
}

JsonError jsonTypeMismatch(const char* expected, const Json& found)
{
    return jsonError(QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), jsonTypeName(found)));
}

JsonStatus fromJson(const Json& j, QString& out)
{
    if (!j.is_string())
        return std::unexpected(jsonTypeMismatch("string", j));
    out = QString::fromStdString(j.get_ref<const std::string&>());
    return {};
}

JsonStatus fromJson(const Json& j, bool& out)
{
    if (!j.is_boolean())
        return std::unexpected(jsonTypeMismatch("boolean", j));
    out = j.get<bool>();
    return {};
}

JsonStatus fromJson(const Json& j, double& out)
{
    switch (j.type()) {
    case Json::value_t::number_integer: out = static_cast<double>(j.get<std::int64_t>()); return {};
    case Json::value_t::number_unsigned: out = static_cast<double>(j.get<std::uint64_t>()); return {};
    case Json::value_t::number_float: out = j.get<double>(); return {};
    default: return std::unexpected(jsonTypeMismatch("number", j));
    }
}

JsonStatus fromJson(const Json& j, float& out)
{
    double wide = 0;
    if (auto status = fromJson(j, wide); !status)
        return status;
    if (std::isfinite(wide) && std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::unexpected(jsonError(QStringLiteral("number %1 is out of range").arg(wide)));
    out = static_cast<float>(wide);
    return {};
}

JsonStatus readInt64(const Json& j, qint64& out)
{
    switch (j.type()) {
    case Json::value_t::number_integer: out = j.get<std::int64_t>(); return {};
    case Json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::unexpected(jsonError(QStringLiteral("integer %1 is out of range").arg(u)));
        out = static_cast<qint64>(u);
        return {};
    }
    case Json::value_t::number_float:
        if (const auto whole = exactInt64(j.get<double>())) {
            out = *whole;
            return {};
        }
        return std::unexpected(jsonError(QStringLiteral("expected an integer, found %1").arg(j.get<double>())));
    default: return std::unexpected(jsonTypeMismatch("integer", j));
    }
}

Json toJson(const QString& value)
{
    return Json(value.toStdString());
}

JsonObjectReader::JsonObjectReader(const Json& j)
{
    if (j.is_object()) {
        m_object = &j;
        const auto& members = j.get_ref<const Json::object_t&>();
        m_sortedKeys = std::is_sorted(members.begin(), members.end(),
                                      [](const auto& a, const auto& b) { return jsonKeyLess(a.first, b.first); });
    } else
        m_status = std::unexpected(jsonTypeMismatch("object", j));
}

const Json* JsonObjectReader::find(std::string_view key) const
{
    if (!m_object)
        return nullptr;
    const auto& members = m_object->get_ref<const Json::object_t&>();
    if (m_sortedKeys) {
        const auto it =
            std::lower_bound(members.begin(), members.end(), key,
                             [](const auto& member, std::string_view k) { return jsonKeyLess(member.first, k); });
        return it != members.end() && jsonKeyEqual(it->first, key) ? &it->second : nullptr;
    }
    // The first member of that key, as the object's own lookup finds it.
    for (const auto& member : members)
        if (jsonKeyEqual(member.first, key))
            return &member.second;
    return nullptr;
}

JsonObjectReader& JsonObjectReader::fail(std::string_view key, const JsonError& error)
{
    if (m_status)
        m_status = std::unexpected(error.within(QString::fromUtf8(key.data(), qsizetype(key.size()))));
    return *this;
}

} // namespace oryn
