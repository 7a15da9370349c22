#include "Core/Engine/Project/CheckedProjectDocument.h"

#include "Core/Engine/Project/ProjectPackageStore.h"

#include <QFile>

#include <sys/stat.h>

#include <optional>

namespace oryn {

namespace {

std::optional<CheckedProjectDocument::Identity> identityAt(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    constexpr qint64 kNs = 1'000'000'000;
    return CheckedProjectDocument::Identity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                                            qint64(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                                            qint64(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

} // namespace

std::expected<std::shared_ptr<CheckedProjectDocument>, FileError>
CheckedProjectDocument::read(const QString& packagePath)
{
    const QString path = packagePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName);
    // Noted before the read: a file replaced while it is read has another identity
    // by the time the editor asks, so the document read is never taken for it.
    const std::optional<Identity> seen = identityAt(path);
    auto project = ProjectPackageStore::readProject(packagePath);
    if (!project)
        return std::unexpected(project.error());
    auto document = std::make_shared<CheckedProjectDocument>();
    document->project = std::move(*project);
    // No identity (the file could not be looked at) never matches a file's.
    document->identity = seen.value_or(Identity{});
    return document;
}

std::optional<CheckedProjectDocument::Identity> CheckedProjectDocument::identityOf(const QString& documentPath)
{
    return identityAt(documentPath);
}

bool CheckedProjectDocument::isCurrent(const QString& documentPath) const
{
    const std::optional<Identity> now = identityAt(documentPath);
    return now && identity.size >= 0 && *now == identity;
}

} // namespace oryn
