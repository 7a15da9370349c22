/*
 * Builds and recognises backup names. make() and sidecarFolderName() share one cleaning step, so a
 * project's files and its folder carry the same name, and isBackupFile() checks the suffixes
 * make() appends.
 */
#include "Core/Store/History/BackupFileName.h"

#include "Platform/Foundation/IsoDate.h"

namespace oryn::BackupFileName {

namespace {

const QString kPlain = QStringLiteral(".timeline.json");
const QString kCompressed = QStringLiteral(".timeline.json.gz");

QString namePart(const QString& projectName)
{
    QString out;
    out.reserve(projectName.size());
    for (const QChar c : projectName) {
        if (c == u'/' || c == u'\\' || c == u':')
            out += u'-';
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        else
            out += c;
    }
    // Trimmed after the filter, so a name of nothing but spaces and control characters ends up
    // empty and becomes "Untitled".
    out = out.trimmed();
    // A leading dot would hide the file, and "." or ".." would name a folder.
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    // Leave room for the date and suffix within the usual 255-byte name limit.
    while (out.toUtf8().size() > 180)
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("Untitled") : out;
}

} // namespace

QString make(const QString& projectName, const QDateTime& time, bool compressed, int attempt)
{
    QString name = namePart(projectName) + u'_' + IsoDate::toString(time, IsoDate::Form::wholeSeconds);
    if (attempt > 1)
        name += QStringLiteral("-%1").arg(attempt);
    name += compressed ? kCompressed : kPlain;
    // The project name has lost its colons already; this turns the time's 14:05:09 into 14-05-09.
    name.replace(u':', u'-');
    return name;
}

QString sidecarFolderName(const QString& projectName)
{
    return namePart(projectName) + QStringLiteral(" Backups");
}

bool isBackupFile(const QString& fileName)
{
    // namePart() strips leading dots, so make() gives no name starting with one; a bare
    // ".timeline.json" is refused here.
    if (fileName.startsWith(u'.') || fileName.contains(u'/'))
        return false;
    return fileName.endsWith(kPlain) || fileName.endsWith(kCompressed);
}

} // namespace oryn::BackupFileName
