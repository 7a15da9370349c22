#include "Core/Engine/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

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

bool isSameExistingFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first { };
    struct stat second { };
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<QString> linkBelow(const QString& root, const QString& path)
{
    const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (!full.startsWith(prefix))
        return full;
    QString walked = base;
    for (const QString& part : full.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        struct stat st { };
        if (::lstat(QFile::encodeName(walked).constData(), &st) != 0)
            return std::nullopt; // what does not exist yet is made as a real folder or file
        if (S_ISLNK(st.st_mode))
            return walked;
    }
    return std::nullopt;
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
