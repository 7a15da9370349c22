/*
 * Walks the command line for prefixed keys and puts each one's following argument into the
 * overlay.
 */
#include "Core/Engine/LaunchArgumentDefaults.h"

#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

QStringList applyLaunchArgumentDefaults(UserDefaults& defaults, const QStringList& arguments)
{
    QStringList applied;
    // The first argument is the program itself.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("-oryn.")))
            continue;
        const QString key = argument.mid(1);
        if (key.size() <= 5) // "oryn." alone names nothing
            continue;
        defaults.setOverlayValue(key, arguments.at(i + 1));
        applied.append(key);
        // Steps over the value, so a value that itself begins with "-oryn." is not read as the
        // next key.
        ++i;
    }
    return applied;
}

} // namespace oryn
