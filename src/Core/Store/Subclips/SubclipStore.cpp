#include "Core/Store/Subclips/SubclipStore.h"

#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcSubclips, "oryn.subclips")
} // namespace

SubclipStore::SubclipStore(QString packagePath, QObject* parent)
    : QObject(parent)
{
    if (packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(std::move(packagePath));
    const QString name = QString::fromLatin1(kDocumentName);
    const std::optional<Json> document = m_sidecar->loadOnly(name);
    m_problems = m_sidecar->problems();
    if (document) {
        QList<Subclip> subclips;
        if (const JsonStatus read = fromJson(*document, subclips); read && subclips.size() <= kMaxSubclips) {
            m_subclips = std::move(subclips);
        } else {
            // Kept beside under its own name, so the next write cannot lose it.
            m_problems << QStringLiteral("Could not read “%1”: %2")
                              .arg(name, read ? QStringLiteral("too many subclips") : read.error().message());
            if (const auto saved = m_sidecar->setAside(name, QStringLiteral("subclips-unreadable.json"), *document);
                !saved)
                m_problems << saved.error();
        }
    }
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcSubclips).noquote() << problem;
}

SubclipStore::~SubclipStore() = default;

QList<Subclip> SubclipStore::subclipsFor(const QString& assetID) const
{
    QList<Subclip> list;
    for (const Subclip& s : m_subclips)
        if (s.parentAssetID == assetID)
            list.append(s);
    std::stable_sort(list.begin(), list.end(),
                     [](const Subclip& a, const Subclip& b) { return a.sourceInFrame < b.sourceInFrame; });
    return list;
}

Subclip SubclipStore::create(const QString& assetID, qint64 in, qint64 out, const QString& typedName)
{
    Subclip subclip;
    subclip.id = newUuidString().toUpper();
    subclip.name = typedName.isEmpty() ? QStringLiteral("Subclip %1").arg(subclipsFor(assetID).size() + 1) : typedName;
    subclip.parentAssetID = assetID;
    subclip.sourceInFrame = in;
    subclip.sourceOutFrame = out;
    m_subclips.append(subclip);
    persist();
    return subclip;
}

void SubclipStore::rename(const QString& id, const QString& name)
{
    for (Subclip& s : m_subclips) {
        if (s.id == id) {
            if (s.name == name)
                return;
            s.name = name;
            persist();
            return;
        }
    }
}

void SubclipStore::remove(const QString& id)
{
    if (m_subclips.removeIf([&](const Subclip& s) { return s.id == id; }) > 0)
        persist();
}

void SubclipStore::persist()
{
    if (m_sidecar) {
        m_sidecar->setDocument(QString::fromLatin1(kDocumentName), toJson(m_subclips));
        if (const auto saved = m_sidecar->save(); !saved) {
            m_problems = {QStringLiteral("Subclips not saved: ") + saved.error()};
            qCWarning(lcSubclips).noquote() << m_problems.first();
        } else {
            m_problems.clear();
        }
    }
    Q_EMIT changed();
}

} // namespace oryn
