#include "Core/Input/KeyboardShortcut2.h"

#include <nlohmann/json.hpp>

namespace oryn {

namespace {

QString glyphOf(const QString& modifier)
{
    if (modifier == u"cmd")
        return QStringLiteral("⌘");
    if (modifier == u"opt")
        return QStringLiteral("⌥");
    if (modifier == u"shift")
        return QStringLiteral("⇧");
    if (modifier == u"ctrl")
        return QStringLiteral("⌃");
    return modifier;
}

Json stringList(const QStringList& list)
{
    Json array = Json::array();
    for (const QString& s : list)
        array.push_back(s.toStdString());
    return array;
}

JsonStatus readString(const Json& json, const char* key, QString& out)
{
    const auto it = json.find(key);
    if (it == json.end())
        return std::unexpected(jsonError(QStringLiteral("missing key \"%1\"").arg(QLatin1String(key))));
    if (!it->is_string())
        return std::unexpected(jsonError(QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key))));
    out = QString::fromStdString(it->get<std::string>());
    return {};
}

JsonStatus readStringList(const Json& value, const char* key, QStringList& out)
{
    if (!value.is_array())
        return std::unexpected(jsonError(QStringLiteral("\"%1\" is not an array").arg(QLatin1String(key))));
    QStringList list;
    for (const Json& element : value) {
        if (!element.is_string())
            return std::unexpected(
                jsonError(QStringLiteral("\"%1\" holds a value that is not a string").arg(QLatin1String(key))));
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    out = std::move(list);
    return {};
}

} // namespace

QString KeyboardShortcut2::displayBinding() const
{
    QString text;
    for (const QString& modifier : customModifiers.value_or(defaultModifiers))
        text += glyphOf(modifier);
    return text + customKey.value_or(defaultKey).toUpper();
}

Json toJson(const KeyboardShortcut2& entry)
{
    Json json = Json::object();
    json["id"] = entry.id.toStdString();
    json["action"] = entry.action.toStdString();
    json["category"] = entry.category.toStdString();
    json["displayName"] = entry.displayName.toStdString();
    json["defaultKey"] = entry.defaultKey.toStdString();
    json["defaultModifiers"] = stringList(entry.defaultModifiers);
    if (entry.customKey)
        json["customKey"] = entry.customKey->toStdString();
    if (entry.customModifiers)
        json["customModifiers"] = stringList(*entry.customModifiers);
    json["isEnabled"] = entry.isEnabled;
    return json;
}

JsonStatus fromJson(const Json& json, KeyboardShortcut2& entry)
{
    if (!json.is_object())
        return std::unexpected(jsonError(QStringLiteral("not an object")));
    KeyboardShortcut2 read;
    for (const auto& [key, field] :
         {std::pair{"id", &read.id}, std::pair{"action", &read.action}, std::pair{"category", &read.category},
          std::pair{"displayName", &read.displayName}, std::pair{"defaultKey", &read.defaultKey}})
        if (auto status = readString(json, key, *field); !status)
            return status;
    const auto modifiers = json.find("defaultModifiers");
    if (modifiers == json.end())
        return std::unexpected(jsonError(QStringLiteral("missing key \"defaultModifiers\"")));
    if (auto status = readStringList(*modifiers, "defaultModifiers", read.defaultModifiers); !status)
        return status;
    const auto enabled = json.find("isEnabled");
    if (enabled == json.end())
        return std::unexpected(jsonError(QStringLiteral("missing key \"isEnabled\"")));
    if (!enabled->is_boolean())
        return std::unexpected(jsonError(QStringLiteral("\"isEnabled\" is not a Boolean")));
    read.isEnabled = enabled->get<bool>();
    if (json.contains("customKey") && !json.at("customKey").is_null()) {
        QString key;
        if (auto status = readString(json, "customKey", key); !status)
            return status;
        read.customKey = key;
    }
    if (json.contains("customModifiers") && !json.at("customModifiers").is_null()) {
        QStringList list;
        if (auto status = readStringList(json.at("customModifiers"), "customModifiers", list); !status)
            return status;
        read.customModifiers = list;
    }
    entry = std::move(read);
    return {};
}

} // namespace oryn
