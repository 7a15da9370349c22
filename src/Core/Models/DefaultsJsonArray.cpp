/*
 * Loads and saves a JSON list in the user defaults while carrying along whatever could not be
 * read. Loading hands each element to the caller's reader and remembers the failures; saving puts
 * those back into the array it writes. Both work on that shared memory, so load has to run before
 * the first save, or stored elements that do not read are overwritten unseen.
 */
#include "Core/Models/DefaultsJsonArray.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

DefaultsJsonArray::DefaultsJsonArray(UserDefaults& defaults, QString key, QString component, QString what,
                                     const QLoggingCategory& category)
    : m_defaults(defaults)
    , m_key(std::move(key))
    , m_component(std::move(component))
    , m_what(std::move(what))
    , m_category(category)
{
}

bool DefaultsJsonArray::load(const std::function<JsonStatus(const Json&)>& read)
{
    // A repeated load starts afresh; otherwise the same unreadable elements would be written back
    // twice.
    m_unreadable.clear();
    m_damaged.reset();
    const auto data = m_defaults.dataValue(m_key);
    // Nothing stored counts as an empty list, not as a failure.
    if (!data)
        return true;
    const auto tree = parseJson(*data);
    if (!tree || !tree->is_array()) {
        qCCritical(m_category).noquote() << QStringLiteral("ORYN/%1: Failed to decode %2 —").arg(m_component, m_what)
                                         << (tree ? QStringLiteral("not an array") : tree.error().message());
        m_damaged = *data;
        return false;
    }
    // Counts unreadable elements too, so a logged position refers to the stored array: in [good,
    // bad, good] the failure carries index 1.
    qsizetype index = 0;
    for (const Json& element : *tree) {
        if (auto status = read(element); !status) {
            qCCritical(m_category).noquote()
                << QStringLiteral("ORYN/%1: Failed to decode one of the %2, kept as stored —").arg(m_component, m_what)
                << status.error().within(index).message();
            // Re-encoding a parsed element cannot fail: the parser admits finite numbers only.
            m_unreadable.append(encodeJson(element).value_or(QByteArray("null")));
        }
        ++index;
    }
    return true;
}

bool DefaultsJsonArray::save(const Json& elements)
{
    // With one kept element x, saving [a, b] stores [x, a, b].
    Json all = Json::array();
    for (const QByteArray& text : std::as_const(m_unreadable))
        all.push_back(parseJson(text).value_or(Json()));
    for (const Json& element : elements)
        all.push_back(element);
    const auto data = encodeJson(all);
    if (!data) {
        qCCritical(m_category).noquote() << QStringLiteral("ORYN/%1: Failed to encode %2 —").arg(m_component, m_what)
                                         << data.error().message();
        return false;
    }
    // Comes after encoding has succeeded: a failed save keeps the damaged value in memory for the
    // next attempt.
    if (m_damaged) {
        keepUnreadableCopy(m_defaults, m_key, *m_damaged, m_category, m_component);
        m_damaged.reset();
    }
    m_defaults.setData(m_key, *data);
    return true;
}

void keepUnreadableCopy(UserDefaults& defaults, const QString& key, const QByteArray& data,
                        const QLoggingCategory& category, const QString& component)
{
    // The suffix must stay the same as in `backupKey()`.
    const QString backup = key + QStringLiteral(".unreadable");
    // An existing copy is not overwritten, so the earliest unreadable value is the one that
    // survives.
    if (defaults.contains(backup)) {
        qCCritical(category).noquote() << QStringLiteral("ORYN/%1: An earlier unreadable copy is kept under %2; the "
                                                         "unreadable value of %3 is replaced")
                                              .arg(component, backup, key);
        return;
    }
    defaults.setData(backup, data);
    qCWarning(category).noquote()
        << QStringLiteral("ORYN/%1: The unreadable value of %2 is kept under %3").arg(component, key, backup);
}

} // namespace oryn
