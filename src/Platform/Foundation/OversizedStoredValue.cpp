#include "Platform/Foundation/OversizedStoredValue.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

bool OversizedStoredValue::keepAside(UserDefaults& defaults, const QString& key, qsizetype cap,
                                     const QLoggingCategory& category)
{
    const std::optional<QByteArray> stored = defaults.dataValue(key);
    if (!stored || stored->size() <= cap)
        return false;
    const QString aside = key + QStringLiteral(".tooLarge");
    qCWarning(category).noquote() << QStringLiteral("The value stored under %1 is %2 bytes, over the %3 that are read; "
                                                    "kept aside under %4")
                                         .arg(key)
                                         .arg(stored->size())
                                         .arg(cap)
                                         .arg(aside);
    if (!defaults.setData(aside, *stored))
        return false;
    defaults.remove(key);
    return true;
}

} // namespace oryn
