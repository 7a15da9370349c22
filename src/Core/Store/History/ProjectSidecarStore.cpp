#include "Core/Store/History/ProjectSidecarStore.h"

#include "Core/Models/Project/PackageFormats.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/ProjectWriteGate.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace oryn {

namespace {

QString asideName(const QDir& dir, const QString& name)
{
    QString candidate = name + QStringLiteral(".unreadable");
    for (int n = 2; dir.exists(candidate); ++n)
        candidate = name + QStringLiteral(".unreadable-%1").arg(n);
    return candidate;
}

constexpr const char* kDocumentMember = "document";

/// Whether `tree` is a document in its versioned envelope rather than a document
/// as builds wrote it before versions were recorded (the whole file).
bool isEnvelope(const Json& tree, const DocumentFormat& format)
{
    return tree.is_object() && tree.size() == 2 && tree.contains(format.versionKey) && tree.contains(kDocumentMember);
}

} // namespace

ProjectSidecarStore::ProjectSidecarStore(QString packagePath, QObject* parent)
    : QObject(parent)
    , m_packagePath(std::move(packagePath))
{
}

QString ProjectSidecarStore::folder() const
{
    return QDir(m_packagePath).filePath(QStringLiteral("metadata"));
}

bool ProjectSidecarStore::isValidName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,120}\\.json$"));
    return pattern.match(name).hasMatch();
}

void ProjectSidecarStore::load(const QStringList& only)
{
    m_documents.clear();
    m_modified.clear();
    m_removed.clear();
    m_problems.clear();
    m_held.clear();
    const QDir dir(folder());
    if (!dir.exists())
        return;
    const QStringList files =
        dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (!isValidName(name) || (!only.isEmpty() && !only.contains(name)))
            continue;
        const QString path = dir.filePath(name);
        QString reason;
        auto bytes = RegularFile::read(path, kMaxDocumentBytes, dir.path());
        if (!bytes) {
            reason = bytes.error().reason;
        } else if (auto tree = parseJson(*bytes); !tree) {
            reason = tree.error().message();
        } else {
            const DocumentFormat format = PackageFormats::metadata(name);
            Json envelope = Json::object();
            if (isEnvelope(*tree, format))
                envelope = std::move(*tree);
            else
                envelope[kDocumentMember] = std::move(*tree);
            auto current = format.upgrade(std::move(envelope));
            if (current) {
                m_documents.insert(name, std::move((*current)[kDocumentMember]));
                continue;
            }
            if (current.error().kind == DocumentFormatError::Kind::newer) {
                // Left where it is, for the build that wrote it; never written over.
                m_held.insert(name);
                m_problems << QStringLiteral("Could not read “%1”: %2").arg(name, current.error().description());
                continue;
            }
            reason = current.error().description();
        }
        // Kept aside under another name, so the next save never writes over it (a
        // read-only window leaves it in place: it saves nothing over it either).
        const QFileInfo info(path);
        if (!info.isSymLink() && info.isFile()
            && !ProjectWriteGate::refusalForPackage(m_packagePath, ProjectWritePath::sidecarDocuments))
            QFile::rename(path, dir.filePath(asideName(dir, name)));
        m_problems << QStringLiteral("Could not read “%1”: %2").arg(name, reason);
    }
}

std::optional<Json> ProjectSidecarStore::document(const QString& name) const
{
    const auto found = m_documents.constFind(name);
    if (found == m_documents.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<Json> ProjectSidecarStore::loadOnly(const QString& name)
{
    load({name});
    return document(name);
}

bool ProjectSidecarStore::setDocument(const QString& name, const Json& document)
{
    if (!isValidName(name))
        return false;
    const auto found = m_documents.constFind(name);
    if (found != m_documents.constEnd() && *found == document)
        return true;
    m_documents.insert(name, document);
    m_modified.insert(name);
    m_removed.remove(name);
    Q_EMIT documentChanged(name);
    return true;
}

void ProjectSidecarStore::removeDocument(const QString& name)
{
    if (!m_documents.remove(name))
        return;
    m_modified.remove(name);
    m_removed.insert(name);
    Q_EMIT documentChanged(name);
}

std::expected<void, QString> ProjectSidecarStore::setAside(const QString& name, const QString& asideName,
                                                           const Json& document)
{
    setDocument(asideName, document);
    removeDocument(name);
    return save();
}

std::expected<void, QString> ProjectSidecarStore::save()
{
    if (!isModified())
        return {};
    // The changes stay in memory, marked, as after any failed save.
    if (const auto refused = ProjectWriteGate::refusalForPackage(m_packagePath, ProjectWritePath::sidecarDocuments))
        return std::unexpected(*refused);
    QStringList failures;
    const QSet<QString> modified = m_modified;
    for (const QString& name : modified) {
        const QString path = QDir(folder()).filePath(name);
        if (m_held.contains(name)) {
            failures << QStringLiteral("%1: a newer version of ORYN saved it, so it was left as it is").arg(path);
            continue;
        }
        if (const auto link = TimelineHistoryArchive::linkOutOfPackage(m_packagePath, path)) {
            failures << *link;
            continue;
        }
        const DocumentFormat format = PackageFormats::metadata(name);
        Json envelope = Json::object();
        envelope[kDocumentMember] = m_documents.value(name);
        format.stamp(envelope);
        auto written =
            AtomicFile::writeJson(path, envelope, JsonStyle::prettySorted(), AtomicFile::ParentFolder::create);
        if (written)
            m_modified.remove(name);
        else
            failures << written.error().message();
    }
    const QSet<QString> removed = m_removed;
    for (const QString& name : removed) {
        const QString path = QDir(folder()).filePath(name);
        const QFileInfo info(path);
        if (const auto link = TimelineHistoryArchive::linkOutOfPackage(m_packagePath, info.absolutePath())) {
            failures << *link;
            continue;
        }
        if (!info.exists() || ((info.isFile() || info.isSymLink()) && QFile::remove(path)))
            m_removed.remove(name);
        else
            failures << QStringLiteral("%1: could not be removed").arg(path);
    }
    failures.removeDuplicates();
    if (!failures.isEmpty())
        return std::unexpected(QStringLiteral("Could not save the project's metadata: %1").arg(failures.join(u"; ")));
    return {};
}

} // namespace oryn
