#pragma once

#include "Core/Models/Timeline/Subclip.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace oryn {

class ProjectSidecarStore;

/// The subclip tool's subclips: named frame ranges of the project's media, kept
/// with the project in its package's sidecar "subclips.json" (in memory only for a
/// project without a package). Every change is written at once; a file that cannot
/// be read is set aside under its own name, never overwritten. Main thread only.
class SubclipStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "subclips.json";
    static constexpr qsizetype kMaxSubclips = 10000;

    explicit SubclipStore(QString packagePath, QObject* parent = nullptr);
    ~SubclipStore() override;

    /// Every subclip, of all assets, in creation order.
    const QList<Subclip>& subclips() const { return m_subclips; }
    /// The subclips of one asset, by in frame (ties keep creation order).
    QList<Subclip> subclipsFor(const QString& assetID) const;

    /// Appends a subclip of `assetID` over [in, out): named `typedName` as typed, or
    /// "Subclip N" (N one more than the asset's subclips) when it is empty.
    Subclip create(const QString& assetID, qint64 in, qint64 out, const QString& typedName);
    void rename(const QString& id, const QString& name);
    void remove(const QString& id);

    /// Why the stored list was not read, or the last save failed; empty when fine.
    const QStringList& problems() const { return m_problems; }

Q_SIGNALS:
    void changed();

private:
    void persist();

    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QList<Subclip> m_subclips;
    QStringList m_problems;
};

} // namespace oryn
