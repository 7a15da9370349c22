#pragma once

#include "Core/Models/Color/MatchProperty.h"
#include "Core/Models/Color/MatchStrength.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace oryn {

class EditorStore;
class JobRegistry;
struct ShotMatchRun;
template <class T>
class JobSlot;

/// The shot match panel's model: a reference clip, the target clips, the strength,
/// the properties to match and two options, and the match itself.
///
/// "Change" takes the editor's selected clip as the reference. The targets are the
/// other selected clips, or, with "Apply to All Clips", every picture clip of the
/// primary storyline but the reference, in timeline order. A match measures the
/// reference and each target over the part of its file it shows (see
/// ShotMatchFit) on a worker of the job registry, with progress, and then writes,
/// for the properties that take part, the fitted values into each target's grade
/// as one undo step, "Shot Match". Cancel, or a newer match, drops a running one.
///
/// Confined to the main thread.
class ShotMatchModel : public QObject {
    Q_OBJECT
public:
    ShotMatchModel(EditorStore& store, JobRegistry& jobs, QObject* parent = nullptr);
    ~ShotMatchModel() override;

    const QString& referenceClip() const { return m_referenceName; }
    const QString& referenceClipID() const { return m_referenceID; }
    const QStringList& targetClips() const { return m_targetNames; }
    const QStringList& targetClipIDs() const { return m_targetIDs; }
    MatchStrength strength() const { return m_strength; }
    void setStrength(MatchStrength strength);
    const QSet<MatchProperty>& properties() const { return m_properties; }
    void setProperties(const QSet<MatchProperty>& properties);
    /// Removes the property when ticked, adds it otherwise.
    void toggleProperty(MatchProperty property);
    bool preserveFilmLook() const { return m_preserveFilmLook; }
    void setPreserveFilmLook(bool on);
    bool applyToAll() const { return m_applyToAll; }
    void setApplyToAll(bool on);
    bool analyzing() const { return m_analyzing; }
    /// 0…100 while a match runs.
    double progress() const { return m_progress; }
    const QString& status() const { return m_status; }

    /// "Change": the selected clip becomes the reference; without one the status says so.
    void changeReference();
    /// Reads the targets again from the selection and the timeline.
    void refreshTargets();
    /// "Match Shots".
    void analyze();
    void cancel();

Q_SIGNALS:
    void changed();

private:
    void finish(const ShotMatchRun& run);
    void setStatus(const QString& status);

    EditorStore& m_store;
    std::unique_ptr<JobSlot<ShotMatchRun>> m_slot;
    QString m_referenceID;
    QString m_referenceName;
    QStringList m_targetIDs;
    QStringList m_targetNames;
    MatchStrength m_strength = MatchStrength::moderate;
    QSet<MatchProperty> m_properties;
    bool m_preserveFilmLook = true;
    bool m_applyToAll = false;
    bool m_analyzing = false;
    double m_progress = 0;
    QString m_status;
};

} // namespace oryn
