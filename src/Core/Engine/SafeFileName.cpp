#include "Core/Engine/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace oryn {

std::optional<QString> safeFileName(QStringView name)
{
    if (name.contains(QChar(u'\0')))
        return std::nullopt;
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QStringView last = slash >= 0 ? name.mid(slash + 1) : name;
    if (last.isEmpty() || last == u"." || last == u"..")
        return std::nullopt;
    return last.toString();
}

bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString canonicalOrCleanPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A missing file: resolve its nearest existing parent so a link in the
    // parent chain still compares equal to its target.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!parent.isEmpty())
        return QDir::cleanPath(parent + u'/' + info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = canonicalOrCleanPath(path);
    const QString f = canonicalOrCleanPath(folder);
    if (p == f)
        return true;
    const QString prefix = f.endsWith(u'/') ? f : f + u'/';
    return p.startsWith(prefix);
}

} // namespace oryn
