#include "AI/LearningEvents/ExportLearningSignal.h"

#include "AI/LearningEvents/StyleClone.h"
#include "AI/Provider/AILearningEvent.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn {

namespace {

void putFinite(QMap<QString, CodableValue>& signal, const char* key, double value)
{
    if (std::isfinite(value))
        signal.insert(QString::fromLatin1(key), CodableValue(value));
}

} // namespace

QMap<QString, CodableValue> ExportLearningSignal::measure(const Timeline& timeline, double activeCutsPerMinute,
                                                          std::optional<double> integratedLUFS)
{
    QMap<QString, CodableValue> signal;
    if (integratedLUFS)
        putFinite(signal, StyleClone::kLoudnessKey, *integratedLUFS);

    const qsizetype clips = timeline.primaryStoryline.size();
    const double minutes = timeline.frameRate > 0 ? double(timeline.durationFrames) / timeline.frameRate / 60.0 : 0;
    if (clips > 0 && minutes > 0 && activeCutsPerMinute > 0)
        putFinite(signal, StyleClone::kPacingKey, (double(clips - 1) / minutes) / activeCutsPerMinute);

    double exposure = 0;
    double saturation = 0;
    qsizetype graded = 0;
    QList<QPair<QString, int>> transitions;
    for (const ClipList* lane : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *lane) {
            const VideoGradeValues grade = VideoGradeValues::stored(clip);
            exposure += grade[VideoGradeControl::exposure];
            saturation += grade[VideoGradeControl::saturation];
            ++graded;
            if (!clip.details().transitionOut || clip.details().transitionOut->type.isEmpty())
                continue;
            const QString type = clip.details().transitionOut->type;
            auto it =
                std::find_if(transitions.begin(), transitions.end(), [&](const auto& t) { return t.first == type; });
            if (it == transitions.end())
                transitions.append({type, 1});
            else
                ++it->second;
        }
    }
    if (graded > 0) {
        putFinite(signal, StyleClone::kExposureKey, exposure / double(graded));
        putFinite(signal, StyleClone::kSaturationKey, saturation / double(graded));
    }
    // Clips joined without a transition are cuts.
    QString most = clips > 1 ? QStringLiteral("cut") : QString();
    int mostCount = 0;
    for (const auto& [type, count] : transitions) {
        if (count > mostCount) {
            most = type;
            mostCount = count;
        }
    }
    if (!most.isEmpty())
        signal.insert(QString::fromLatin1(StyleClone::kTransitionKey), CodableValue(most));
    return signal;
}

AILearningEvent ExportLearningSignal::event(const QString& projectID, const Timeline& timeline,
                                            double activeCutsPerMinute, std::optional<double> integratedLUFS,
                                            const QDateTime& nowUtc)
{
    AILearningEvent e;
    e.id = newUuidString();
    e.projectID = projectID;
    e.createdAtISO8601 = nowUtc.toUTC().toString(Qt::ISODate);
    e.eventType = AILearningEventType::exportCompleted;
    e.compactSignal = measure(timeline, activeCutsPerMinute, integratedLUFS);
    return e;
}

} // namespace oryn
