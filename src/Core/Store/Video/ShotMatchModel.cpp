/*
 * Carries a shot match from the panel's choices to an undoable edit of the clips' grades.
 * changeReference and refreshTargets settle which clips take part, and the setters hold the
 * options. analyze copies what the match needs out of the store and starts a job that samples and
 * fits from those copies; finish then takes the result and writes it to the timeline. m_analyzing
 * ties the steps together: it blocks a second start, lets progress through, and is cleared by
 * finish or cancel.
 */
#include "Core/Store/Video/ShotMatchModel.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/ClipAnalysisSource.h"
#include "Core/Store/Video/ShotMatchFit.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/GradeSettings.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Holds brightness too, although no property fits it: the clip's own value must be part of the
// grade when its statistics are measured.
const QStringList& gradeKeys()
{
    static const QStringList keys{
        QStringLiteral("exposure"),   QStringLiteral("contrast"),    QStringLiteral("brightness"),
        QStringLiteral("highlights"), QStringLiteral("shadows"),     QStringLiteral("saturation"),
        QStringLiteral("hue"),        QStringLiteral("temperature"), QStringLiteral("tint")};
    return keys;
}

ShotMatchFit::GradeValues gradeOf(const Clip& clip)
{
    ShotMatchFit::GradeValues values;
    const Effect* grade = DedicatedEffect::find(clip.details().effects, EffectTypeName::colorGrade);
    // A missing or disabled grade reads as all zeros, so the clip is measured as ungraded.
    for (const QString& key : gradeKeys())
        values.insert(key, grade && grade->enabled ? CodableNumber::in(grade->parameters, key) : 0.0);
    return values;
}

// Falls back from the clip's name to its asset's name and then to the id, so the panel has
// something to show for an unnamed clip.
QString nameOf(const Clip& clip, const QList<MediaAsset>& assets)
{
    if (!clip.name.isEmpty())
        return clip.name;
    for (const MediaAsset& asset : assets)
        if (clip.assetId && asset.id == *clip.assetId)
            return asset.name;
    return clip.id;
}

std::optional<MediaAsset> assetOf(const Clip& clip, const QList<MediaAsset>& assets)
{
    if (!clip.assetId)
        return std::nullopt;
    for (const MediaAsset& asset : assets)
        if (asset.id == *clip.assetId)
            return asset;
    return std::nullopt;
}

// The one test for both reference and targets. A clip without an asset has no file to sample, so
// it is ruled out here.
bool isPictureClip(const Clip& clip)
{
    return clip.assetId && (ClipKind::isVideo(clip.type) || ClipKind::isMulticam(clip.type));
}

// A copy by value of what the worker needs from one clip, so the job reads neither the store nor
// the timeline.
struct MatchInput {
    QString clipID;
    ClipAnalysisSource source;
    ShotMatchFit::GradeValues grade;
};

} // namespace

// The job's result, filled on the worker and read by finish.
struct ShotMatchRun {
    struct Fitted {
        QString clipID;
        ShotMatchFit::GradeValues values;
    };
    // Stays false if the reference has no usable source or no picture of it decodes; finish then
    // writes nothing.
    bool referenceRead = false;
    QList<Fitted> fitted;
    // Starts at the number of targets without a source and grows by one for each target whose
    // pictures fail to decode.
    int unreadable = 0;
    // The set in force when the match began. Ticks changed during a run therefore cannot alter
    // which keys are written.
    QSet<MatchProperty> properties;
};

ShotMatchModel::ShotMatchModel(EditorStore& store, JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_slot(std::make_unique<JobSlot<ShotMatchRun>>(jobs))
{
    const QList<MatchProperty> all = allCases<MatchProperty>();
    m_properties = QSet<MatchProperty>(all.begin(), all.end());
    // The job reports 0…1 and the panel shows 0…100. A report that arrives after a cancel finds
    // m_analyzing false and is dropped, so the bar stays at zero.
    m_slot->setProgressHandler([this](float fraction) {
        const double percent = std::clamp(double(fraction) * 100.0, 0.0, 100.0);
        if (m_analyzing && percent != m_progress) {
            m_progress = percent;
            Q_EMIT changed();
        }
    });
    refreshTargets();
}

// Defined here because the header only forward declares JobSlot and ShotMatchRun, and the
// unique_ptr needs the complete types to delete its object.
ShotMatchModel::~ShotMatchModel() = default;

void ShotMatchModel::setStrength(MatchStrength strength)
{
    if (strength == m_strength)
        return;
    m_strength = strength;
    Q_EMIT changed();
}

void ShotMatchModel::setProperties(const QSet<MatchProperty>& properties)
{
    if (properties == m_properties)
        return;
    m_properties = properties;
    Q_EMIT changed();
}

void ShotMatchModel::toggleProperty(MatchProperty property)
{
    QSet<MatchProperty> next = m_properties;
    // remove returns false when the property was not in the set, and that is the case in which it
    // must be added.
    if (!next.remove(property))
        next.insert(property);
    setProperties(next);
}

void ShotMatchModel::setPreserveFilmLook(bool on)
{
    if (on == m_preserveFilmLook)
        return;
    m_preserveFilmLook = on;
    Q_EMIT changed();
}

void ShotMatchModel::setApplyToAll(bool on)
{
    if (on == m_applyToAll)
        return;
    m_applyToAll = on;
    // This emits changed by itself if the list differs; the emit below announces the option even
    // when the targets stay the same.
    refreshTargets();
    Q_EMIT changed();
}

void ShotMatchModel::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

void ShotMatchModel::changeReference()
{
    const std::optional<Clip> clip = m_store.selectedClip();
    if (!clip || !isPictureClip(*clip)) {
        setStatus(QStringLiteral("Select the clip to match to, then press Change."));
        return;
    }
    // Must be set before refreshTargets, which leaves the clip with this id out of the targets.
    m_referenceID = clip->id;
    m_referenceName = nameOf(*clip, m_store.mediaAssets());
    refreshTargets();
    Q_EMIT changed();
}

// Rebuilds both lists side by side, so index i names the same clip in each. The order is the
// timeline's, storyline first, whatever order the clips were selected in. Without a timeline both
// end up empty.
void ShotMatchModel::refreshTargets()
{
    QStringList ids, names;
    if (const std::optional<Timeline> timeline = m_store.currentTimeline()) {
        const QList<MediaAsset> assets = m_store.mediaAssets();
        const QSet<QString>& selected = m_store.selectedClipIDs();
        const auto consider = [&](const Clip& clip, bool storyline) {
            if (clip.id == m_referenceID || !isPictureClip(clip) || clip.disabled)
                return;
            // With the option on, the selection is ignored and connected clips are left out; with
            // it off, selected clips of either kind count.
            if (m_applyToAll ? !storyline : !selected.contains(clip.id))
                return;
            ids.append(clip.id);
            names.append(nameOf(clip, assets));
        };
        for (const Clip& clip : timeline->primaryStoryline)
            consider(clip, true);
        for (const Clip& clip : timeline->connectedClips)
            consider(clip, false);
    }
    // Names are compared as well, so renaming a target is announced even though the ids are
    // unchanged.
    if (ids == m_targetIDs && names == m_targetNames)
        return;
    m_targetIDs = ids;
    m_targetNames = names;
    Q_EMIT changed();
}

void ShotMatchModel::analyze()
{
    if (m_analyzing)
        return;
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const QList<MediaAsset> assets = m_store.mediaAssets();
    // The pointer is good only while this function's timeline copy lives, which is why the job
    // below captures MatchInput values instead.
    const Clip* reference = timeline && !m_referenceID.isEmpty() ? findClip(*timeline, m_referenceID) : nullptr;
    if (!reference) {
        setStatus(QStringLiteral("Choose a reference: select a clip and press Change."));
        return;
    }
    // The selection or timeline may have changed since the last refresh, so the targets are read
    // again before they are used.
    refreshTargets();
    if (m_targetIDs.isEmpty()) {
        setStatus(QStringLiteral("No clips to match: select them, or turn on Apply to All Clips."));
        return;
    }
    const QSet<MatchProperty> properties = ShotMatchFit::effectiveProperties(m_properties, m_preserveFilmLook);
    if (properties.isEmpty()) {
        setStatus(QStringLiteral("Tick a property to match."));
        return;
    }
    const auto inputOf = [&](const Clip& clip) -> std::optional<MatchInput> {
        const auto source = ClipAnalysisSource::of(assetOf(clip, assets), clip, timeline->frameRate);
        if (!source)
            return std::nullopt;
        return MatchInput{clip.id, *source, gradeOf(clip)};
    };
    // A reference without a source does not stop the match here. The job returns at once with
    // referenceRead false, and finish reports it.
    const std::optional<MatchInput> referenceInput = inputOf(*reference);
    QList<MatchInput> targets;
    int missing = 0;
    for (const QString& id : m_targetIDs) {
        const Clip* clip = findClip(*timeline, id);
        // A target that is gone or has no source is only counted, so the others are still matched.
        const auto input = clip ? inputOf(*clip) : std::nullopt;
        if (input)
            targets.append(*input);
        else
            ++missing;
    }
    // Set before the job starts, because the progress handler ignores reports while this is false.
    m_analyzing = true;
    m_progress = 0;
    m_status = QStringLiteral("Matching ") + CountText::of(m_targetIDs.size(), u"clip") + QStringLiteral("…");
    Q_EMIT changed();
    const double fraction = matchFraction(m_strength);
    // The work lambda captures copies and not `this`, since it runs on a worker; members are
    // touched only by the second lambda, through finish.
    m_slot->start(
        [referenceInput, targets, missing, properties, fraction](JobContext& job) {
            ShotMatchRun run;
            run.properties = properties;
            run.unreadable = missing;
            const auto cancel = job.cancelFlag();
            // One step for the reference and two for each target, sampling and fitting. Three
            // targets make 7 steps: 1/7 after the reference, 2/7 once the first target is sampled,
            // 3/7 once it is fitted.
            const double steps = 1.0 + 2.0 * double(targets.size());
            const QImage referencePixels = referenceInput
                ? ShotMatchFit::sample(referenceInput->source.filePath, referenceInput->source.startSeconds,
                                       referenceInput->source.durationSeconds, cancel.get())
                : QImage();
            job.setProgress(float(1.0 / steps));
            if (referencePixels.isNull())
                return run;
            run.referenceRead = true;
            // The reference is measured through its own grade, so targets are drawn towards its
            // graded look and not its raw footage.
            const ShotStatistics referenceStats =
                ShotStatistics::of(referencePixels, ShotMatchFit::settingsOf(referenceInput->grade));
            int done = 0;
            for (const MatchInput& target : targets) {
                if (job.isCancelled())
                    return run;
                const QImage pixels = ShotMatchFit::sample(target.source.filePath, target.source.startSeconds,
                                                           target.source.durationSeconds, cancel.get());
                job.setProgress(float((2.0 + 2.0 * done) / steps));
                if (pixels.isNull()) {
                    ++run.unreadable;
                } else {
                    // The same pixels serve this measurement and the fit, so each target is
                    // decoded once and the goal starts from exactly what the fit measures.
                    const ShotStatistics own = ShotStatistics::of(pixels, ShotMatchFit::settingsOf(target.grade));
                    const ShotStatistics goal = ShotMatchFit::goal(own, referenceStats, fraction);
                    run.fitted.append(
                        {target.clipID, ShotMatchFit::fit(pixels, target.grade, goal, properties, cancel.get())});
                }
                // Unreadable targets count too, so progress still reaches 1 at the end.
                ++done;
                job.setProgress(float((1.0 + 2.0 * done) / steps));
            }
            return run;
        },
        [this](const ShotMatchRun& run) { finish(run); });
}

void ShotMatchModel::finish(const ShotMatchRun& run)
{
    m_analyzing = false;
    m_progress = 0;
    if (!run.referenceRead) {
        m_status = QStringLiteral("Could not read the reference clip's pictures.");
        Q_EMIT changed();
        return;
    }
    // Only these keys are written. The fitted values hold all nine, but writing the others would
    // undo grade changes made to them while the match ran.
    QStringList keys;
    for (MatchProperty p : allCases<MatchProperty>())
        if (run.properties.contains(p))
            keys += ShotMatchFit::keysOf(p);
    QHash<QString, ShotMatchFit::GradeValues> values;
    QStringList ids;
    for (const ShotMatchRun::Fitted& f : run.fitted) {
        values.insert(f.clipID, f.values);
        ids.append(f.clipID);
    }
    // With nothing fitted the edit is skipped altogether, and wrote stays false.
    const bool wrote = !ids.isEmpty()
        && m_store.editClips(
            ids,
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                Timeline after = t;
                // The clip may have been deleted during the match; it is then not found and a null
                // command is returned for it.
                const bool found = mutateClip(after, id, [&](Clip& clip) {
                    // Adds a grade to a clip that has none, so ungraded targets can be matched
                    // too.
                    Effect& grade = DedicatedEffect::findOrAdd(clip, EffectTypeName::colorGrade,
                                                               EffectTypeName::colorGrade.name() + u'_');
                    for (const QString& key : keys)
                        grade.parameters.insert(key, CodableValue(values.value(id).value(key)));
                });
                if (!found)
                    return nullptr;
                return std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Shot Match"), t, after, false);
            },
            QStringLiteral("Shot Match"));
    const qsizetype matched = run.fitted.size();
    // A false wrote with fitted clips is reported as already matching; with none fitted, as no
    // match.
    QString status = wrote
        ? QStringLiteral("Matched %1 to %2.").arg(CountText::of(matched, u"clip")).arg(m_referenceName)
        : matched > 0 ? QStringLiteral("The clips already match %1.").arg(m_referenceName)
                      : QStringLiteral("No clip was matched.");
    if (run.unreadable > 0)
        status += QStringLiteral(" %1 could not be read.").arg(run.unreadable);
    m_status = status;
    Q_EMIT changed();
}

void ShotMatchModel::cancel()
{
    m_slot->cancel();
    // Resets the state here without waiting for finish. When no match is running, the last status
    // is left in place.
    if (m_analyzing) {
        m_analyzing = false;
        m_progress = 0;
        m_status = QStringLiteral("Shot match cancelled.");
        Q_EMIT changed();
    }
}

} // namespace oryn
