#pragma once

#include "Core/Store/Notes/ProjectMetadata.h"
#include "Export/DeliveryMeasurements.h"
#include "Export/DeliveryPlatform.h"
#include "Export/DeliveryRequirement.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

class EditorStore;
struct DeliveryMeasurementPlan;

/// The delivery checklist of one open panel: the chosen target, the results of
/// the last check with their counts, and the quick fixes they offer. A check
/// measures the timeline (the mix's loudness offline, on a worker, with progress)
/// and then applies the target's rules. Nothing is stored. Main thread only; every
/// change emits changed().
///
/// A quick fix never marks a result passed: Normalize changes the clips' levels
/// (one undo step) and checks again, the others name the tool that makes the
/// change; a result passes only when a new check measures it passing.
class DeliveryChecklistStore : public QObject {
    Q_OBJECT
public:
    /// Checks run on `jobs` (the shared registry when null; not owned).
    explicit DeliveryChecklistStore(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~DeliveryChecklistStore() override;

    /// Reads the production's stored metadata (its delivery format) at each check
    /// of a store; without one the codec is not checked.
    void setMetadataSource(std::function<std::optional<ProjectMetadata>()> source);
    /// Stores the production's metadata (Transcode's new delivery format); without
    /// one, Transcode opens the advanced export instead.
    void setMetadataSink(std::function<std::expected<void, QString>(const ProjectMetadata&)> sink);

    DeliveryPlatform platform() const { return m_platform; }
    /// Chooses the target of the next check; the shown results stay.
    void setPlatform(DeliveryPlatform platform);

    const QList<DeliveryRequirement>& requirements() const { return m_requirements; }
    /// The target the shown results were checked against.
    DeliveryPlatform shownPlatform() const { return m_shownPlatform; }
    bool isChecking() const { return m_checking; }
    double checkProgress() const { return m_progress; }
    qint64 passCount() const { return m_passCount; }
    qint64 failCount() const { return m_failCount; }
    qint64 warningCount() const { return m_warningCount; }
    /// What the last check measured; none before one finished.
    const std::optional<DeliveryMeasurements>& measurements() const { return m_measurements; }

    /// Checks the current timeline and project of `store` against the chosen target.
    void runChecks(EditorStore& store);
    /// Checks what `plan` describes; a newer check replaces a running one.
    void runChecks(const DeliveryMeasurementPlan& plan);
    void cancelChecks();

    /// The panel flag of the tool that carries out the result's quick fix; none for
    /// an id that is not listed or a result without a fix. Changes nothing.
    std::optional<QString> fixTool(const QString& requirementID) const;
    /// Carries out a quick fix that acts on the document itself, then checks again:
    /// Normalize brings the measured mix to the target's loudness as one undo step;
    /// Transcode makes ProRes 422 HQ the production's delivery format. None for a result whose fix opens a tool
    /// instead; else what the fix did, or why it did nothing.
    std::optional<std::expected<QString, QString>> act(const QString& requirementID, EditorStore& store);
    /// Whether act() carries out the result's fix.
    bool acts(const QString& requirementID) const;

    /// The panel flag of the tool for a quick fix title ("Normalize", "Reframe", …).
    static std::optional<QString> toolForFix(const QString& fixAction);

Q_SIGNALS:
    void changed();

private:
    void publish(DeliveryPlatform platform, const DeliveryMeasurements& measured);

    const DeliveryRequirement* find(const QString& requirementID) const;

    JobSlot<DeliveryMeasurements> m_checks;
    std::function<std::optional<ProjectMetadata>()> m_metadata;
    std::function<std::expected<void, QString>(const ProjectMetadata&)> m_metadataSink;
    DeliveryPlatform m_platform = DeliveryPlatform::youtube;
    /// The target of the results shown.
    DeliveryPlatform m_shownPlatform = DeliveryPlatform::youtube;
    QList<DeliveryRequirement> m_requirements;
    bool m_checking = false;
    double m_progress = 0;
    qint64 m_passCount = 0;
    qint64 m_failCount = 0;
    qint64 m_warningCount = 0;
    std::optional<DeliveryMeasurements> m_measurements;
};

} // namespace oryn
