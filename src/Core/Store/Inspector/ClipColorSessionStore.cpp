#include "Core/Store/Inspector/ClipColorSessionStore.h"

#include "Core/Engine/TimelineAccess.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/VideoGradeValues.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcColorSession, "oryn.inspector.color")

constexpr char kObjectName[] = "ClipColorSessionStore";

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

ClipColorSessionStore& ClipColorSessionStore::of(EditorStore& store)
{
    if (auto* existing =
            store.findChild<ClipColorSessionStore*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ClipColorSessionStore(store);
}

ClipColorSessionStore::ClipColorSessionStore(EditorStore& store)
    : QObject(&store)
    , m_store(store)
{
    setObjectName(QString::fromLatin1(kObjectName));
}

ClipColorSession ClipColorSessionStore::session(const QString& clipID) const
{
    return m_sessions.value(clipID);
}

void ClipColorSessionStore::update(const QString& clipID, ClipColorSession session)
{
    if (m_sessions.value(clipID) == session)
        return;
    m_sessions.insert(clipID, std::move(session));
    Q_EMIT changed(clipID);
}

void ClipColorSessionStore::addLUT(const QString& clipID, const ColorLUT& lut)
{
    ClipColorSession s = session(clipID);
    s.lutStack.entries.append(LUTStackEntry{newID(), lut, true, lut.intensity});
    update(clipID, std::move(s));
}

void ClipColorSessionStore::setLUTStack(const QString& clipID, const LUTStack& stack)
{
    ClipColorSession s = session(clipID);
    s.lutStack = stack;
    update(clipID, std::move(s));
}

void ClipColorSessionStore::setSecondaries(const QString& clipID, const QList<SecondaryColorCorrection>& secondaries)
{
    ClipColorSession s = session(clipID);
    s.secondaries = secondaries;
    update(clipID, std::move(s));
}

std::optional<ColorVersion> ClipColorSessionStore::saveVersion(const QString& clipID)
{
    const auto timeline = m_store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    if (!clip) {
        qCInfo(lcColorSession) << "colour version not saved: the clip is not in the timeline";
        return std::nullopt;
    }
    const VideoGradeValues grade = VideoGradeValues::stored(*clip);
    ClipColorSession s = session(clipID);
    ColorVersion v;
    v.id = newID();
    v.name = QStringLiteral("Version ") + QString::number(s.colorVersions.size() + 1);
    v.createdAt = QDateTime::currentDateTime();
    v.lutStack = s.lutStack;
    v.secondaries = s.secondaries;
    v.exposure = grade[VideoGradeControl::exposure];
    v.contrast = grade[VideoGradeControl::contrast];
    v.brightness = grade[VideoGradeControl::brightness];
    v.highlights = grade[VideoGradeControl::highlights];
    v.shadows = grade[VideoGradeControl::shadows];
    v.saturation = grade[VideoGradeControl::saturation];
    v.hue = grade[VideoGradeControl::hue];
    v.temperature = grade[VideoGradeControl::temperature];
    v.tint = grade[VideoGradeControl::tint];
    s.colorVersions.append(v);
    s.activeColorVersionID = v.id;
    update(clipID, std::move(s));
    return v;
}

bool ClipColorSessionStore::restoreVersion(const QString& clipID, const QString& versionID)
{
    ClipColorSession s = session(clipID);
    const auto it = std::find_if(s.colorVersions.cbegin(), s.colorVersions.cend(),
                                 [&](const ColorVersion& v) { return v.id == versionID; });
    const auto timeline = m_store.currentTimeline();
    if (it == s.colorVersions.cend() || !timeline || !findClip(*timeline, clipID))
        return false;
    const ColorVersion version = *it;
    VideoGradeValues grade;
    grade[VideoGradeControl::exposure] = version.exposure;
    grade[VideoGradeControl::contrast] = version.contrast;
    grade[VideoGradeControl::brightness] = version.brightness;
    grade[VideoGradeControl::highlights] = version.highlights;
    grade[VideoGradeControl::shadows] = version.shadows;
    grade[VideoGradeControl::saturation] = version.saturation;
    grade[VideoGradeControl::hue] = version.hue;
    grade[VideoGradeControl::temperature] = version.temperature;
    grade[VideoGradeControl::tint] = version.tint;
    const QString name = QStringLiteral("Restore Color Version");
    m_store.editClips(
        {clipID},
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            Timeline after = t;
            if (!mutateClip(after, id, [&](Clip& clip) { grade.writeInto(clip); }))
                return nullptr;
            return std::make_shared<const TimelineSnapshotCommand>(name, t, after, false);
        },
        name);
    s.activeColorVersionID = version.id;
    s.lutStack = version.lutStack;
    s.secondaries = version.secondaries;
    update(clipID, std::move(s));
    return true;
}

} // namespace oryn
