/*
 * Keeps one process-wide map from project id to package path; setting an empty path drops the
 * project, and an unknown id reads as empty.
 */
#include "Core/Store/History/OpenProjectPackages.h"

#include <QHash>

namespace oryn {

namespace {

QHash<QString, QString>& paths()
{
    static QHash<QString, QString> map;
    return map;
}

} // namespace

void OpenProjectPackages::set(const QString& projectID, const QString& packagePath)
{
    if (packagePath.isEmpty())
        paths().remove(projectID);
    else
        paths().insert(projectID, packagePath);
}

QString OpenProjectPackages::path(const QString& projectID)
{
    return paths().value(projectID);
}

} // namespace oryn
