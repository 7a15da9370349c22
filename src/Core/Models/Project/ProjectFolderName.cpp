/*
 * Applies one naming rule in two ways: a check that explains what is wrong with a typed name, and
 * a repair that always yields a usable one. Both share the character tests below, and a repaired
 * name passes the check.
 */
#include "Core/Models/Project/ProjectFolderName.h"

namespace oryn {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}
// Format characters are invisible but can change how a name is shown, such as the right-to-left
// override.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

std::optional<QString> projectFolderNameProblem(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Tested before the general dot rule, which would otherwise catch ".." with a less exact
    // message.
    if (trimmed == QLatin1String(".."))
        return QStringLiteral("A project name can't be \"..\".");
    if (trimmed.startsWith(u'.'))
        return QStringLiteral("A project name can't start with a dot.");
    for (const QChar c : trimmed) {
        if (isSeparator(c))
            return QStringLiteral("A project name can't contain / or \\.");
        if (isControl(c))
            return QStringLiteral("A project name can't contain control characters.");
    }
    return std::nullopt;
}

QString safeProjectFolderName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (isSeparator(c) || isControl(c)) ? QChar(u'-') : c;
    // Dots and spaces are skipped together, since trimming alone would turn " .x" into a hidden
    // ".x". For example "../Film" becomes "..-Film" and then "-Film".
    qsizetype dots = 0;
    while (dots < out.size() && (out[dots] == u'.' || out[dots].isSpace()))
        ++dots;
    out = out.mid(dots).trimmed();
    return out.isEmpty() ? QStringLiteral("Untitled Project") : out;
}

} // namespace oryn
