#include "App/Editor/AICommands/AICommandGrammar.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/AddClipCommand.h"
#include "Core/Engine/AddEffectCommand.h"
#include "Core/Engine/DeleteClipCommand.h"
#include "Core/Engine/DetachAudioCommand.h"
#include "Core/Engine/SetClipSpeedCommand.h"
#include "Core/Engine/SetColorGradeCommand.h"
#include "Core/Engine/TimelineEngine.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Engine/ToggleClipLockedCommand.h"
#include "Core/Engine/TrimClipCommand.h"
#include "Core/Engine/UpdateClipAudioCommand.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace oryn::AICommandGrammar {

namespace {

void toast(AICommandRouter& router, bool success, const QString& name, QList<QString> clips, const QString& message)
{
    AIEditResult result;
    result.success = success;
    result.appliedCommandName = name;
    result.affectedClipIDs = std::move(clips);
    result.message = message;
    router.showAIToast(result);
}

/// Every clip, primary storyline first, then the connected clips.
QList<const Clip*> allClips(const Timeline& timeline)
{
    QList<const Clip*> clips;
    for (const Clip& c : timeline.primaryStoryline)
        clips.append(&c);
    for (const Clip& c : timeline.connectedClips)
        clips.append(&c);
    return clips;
}

const Clip* findClip(const Timeline& timeline, const QString& id)
{
    for (const Clip* c : allClips(timeline))
        if (c->id == id)
            return c;
    return nullptr;
}

/// The store's selection as a list, else the inspector's clip (possibly empty).
QList<QString> targetClips(AICommandRouter& router)
{
    const QSet<QString>& selected = router.session().store().selectedClipIDs();
    if (!selected.isEmpty())
        return QList<QString>(selected.cbegin(), selected.cend());
    return {SessionReadouts::selectedClipID(router.session())};
}

/// The ids of `ids` that name a clip of `timeline`, each once, in order.
QList<QString> clipsOnTimeline(const Timeline& timeline, const QList<QString>& ids)
{
    QList<QString> found;
    for (const QString& id : ids)
        if (!id.isEmpty() && !found.contains(id) && findClip(timeline, id))
            found.append(id);
    return found;
}

/// A timeline frame for `seconds` at `fps`, bounded so that a huge number never overflows.
std::optional<qint64> framesFor(double seconds, double fps)
{
    const double frames = seconds * fps;
    if (!std::isfinite(frames) || frames < 0 || frames > double(std::numeric_limits<qint32>::max()) * 1000.0)
        return std::nullopt;
    return qint64(frames);
}

/// The longest duration a command may name: far beyond any timeline.
constexpr double kLongestSeconds = 7.0 * 24 * 3600;

/// A plain decimal number ("12", "1.5", "-3"); no exponents, no infinities.
std::optional<double> readDecimal(const QString& word)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!decimal.match(word).hasMatch())
        return std::nullopt;
    return word.toDouble();
}

bool removable(const Clip& c)
{
    return c.type != NLEClipType::gap && !c.locked
        && !(c.details().constraints && c.details().constraints->protectedRegion);
}

QString plural(qsizetype n, const char* word)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(word), n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

std::optional<double> speedFromText(const AICommandText& text)
{
    struct SpeedWords {
        std::initializer_list<const char*> words;
        double speed;
    };
    // Whole words: "150%" never reads as "50%".
    const SpeedWords table[] = {
        {{"double", "2x", "200%"}, 2.0},
        {{"4x", "quad"}, 4.0},
        {{"1.5x", "150%"}, 1.5},
        {{"half", "0.5x", "50%", "slow"}, 0.5},
        {{"quarter", "0.25x", "25%"}, 0.25},
        {{"normal", "1x", "100%"}, 1.0},
    };
    for (const SpeedWords& row : table)
        if (text.hasAnyWord(row.words))
            return row.speed;
    if (text.contains("slow mo"))
        return 0.5;
    return std::nullopt;
}

QString speedText(double speed)
{
    QString s = QString::number(speed, 'g', 6);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

std::optional<qint64> goToFrame(const QString& normalized, double fps)
{
    static const QRegularExpression clock(QStringLiteral("(\\d+):(\\d+)(?::(\\d+))?"));
    if (const QRegularExpressionMatch m = clock.match(normalized); m.hasMatch()) {
        QList<double> numbers;
        for (int group = 1; group <= 3; ++group) {
            bool ok = false;
            const double n = m.captured(group).toDouble(&ok);
            if (m.capturedStart(group) >= 0 && ok)
                numbers.append(n);
        }
        double seconds = 0;
        if (numbers.size() == 2)
            seconds = numbers[0] * 60 + numbers[1];
        else if (numbers.size() == 3)
            seconds = numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
        else
            return std::nullopt;
        return framesFor(seconds, fps);
    }
    static const QRegularExpression minutes(QStringLiteral("(?<![\\w.])(\\d+)\\s*m"));
    static const QRegularExpression seconds(QStringLiteral("(?<![\\w.])(\\d+\\.?\\d*)\\s*s"));
    double total = 0;
    if (const QRegularExpressionMatch m = minutes.match(normalized); m.hasMatch())
        total += m.captured(1).toDouble() * 60;
    if (const QRegularExpressionMatch m = seconds.match(normalized); m.hasMatch())
        total += m.captured(1).toDouble();
    if (total > 0)
        return framesFor(total, fps);
    static const QRegularExpression frames(QStringLiteral("(\\d+)\\s*frame"));
    if (const QRegularExpressionMatch m = frames.match(normalized); m.hasMatch()) {
        bool ok = false;
        const qint64 frame = m.captured(1).toLongLong(&ok);
        if (ok && frame <= std::numeric_limits<qint32>::max())
            return frame;
    }
    return std::nullopt;
}

std::optional<double> extractSeconds(const QString& text, std::optional<double> fps)
{
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    const auto bounded = [](double seconds) -> std::optional<double> {
        if (!std::isfinite(seconds) || std::abs(seconds) > kLongestSeconds)
            return std::nullopt;
        return seconds;
    };
    for (const QString& word : words) {
        if (!word.contains(QLatin1Char(':')))
            continue;
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        const double minutes = readDecimal(word.left(colon)).value_or(0);
        const double seconds = readDecimal(word.mid(colon + 1)).value_or(0);
        return bounded(minutes * 60 + seconds);
    }
    const double perSecond = fps ? std::max(1.0, *fps) : 30.0;
    double total = 0;
    bool found = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (const std::optional<double> v = readDecimal(word)) {
            const QString next = i + 1 < words.size() ? words.at(i + 1) : QString();
            if (next.startsWith(QLatin1String("min"))) {
                total += *v * 60;
                found = true;
            } else if (next.startsWith(QLatin1String("sec")) || next == QLatin1String("s")) {
                total += *v;
                found = true;
            } else if (next.startsWith(QLatin1String("frame"))) {
                total += *v / perSecond;
                found = true;
            }
        }
        if (word.endsWith(QLatin1Char('s'))) {
            if (const std::optional<double> v = readDecimal(word.chopped(1))) {
                total += *v;
                found = true;
                continue;
            }
        }
        if (word.endsWith(QLatin1Char('m'))) {
            if (const std::optional<double> v = readDecimal(word.chopped(1))) {
                total += *v * 60;
                found = true;
            }
        }
    }
    if (!found)
        return std::nullopt;
    return bounded(total);
}

bool notAvailable(AICommandRouter& router, const AICommandText& text)
{
    QString name = QStringLiteral("AI Command");
    for (const AICommandRow& row : AICommandRouter::rows())
        if (row.run == &notAvailable && row.matches(text)) {
            name = QString::fromLatin1(row.title);
            break;
        }
    toast(router, false, name, {}, QStringLiteral("%1 is not available in this version yet.").arg(name));
    return true;
}

bool freeText(AICommandRouter& router, const AICommandText&)
{
    toast(router, false, QStringLiteral("AI Command"), {},
          QStringLiteral("Typed requests like this are not understood yet. Try a command such as "
                         "\u201Cgo to 1:30\u201D or \u201Cdouble speed\u201D."));
    return true;
}

bool beatSync(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return false;
    for (const Clip* c : allClips(*timeline))
        if (c->details().semanticRole.value_or(QString()).toLower() == QLatin1String("music"))
            return notAvailable(router, text);
    return false;
}

bool rollingShutter(AICommandRouter& router, const AICommandText& text)
{
    const bool enable = !text.contains(" off");
    EditorStore& store = router.session().store();
    const QString id = SessionReadouts::selectedClipID(router.session());
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QString title = QStringLiteral("Rolling Shutter");
    if (id.isEmpty() || !timeline || !findClip(*timeline, id)) {
        toast(router, false, title, {}, QStringLiteral("Select a clip to apply rolling shutter correction."));
        return true;
    }
    Timeline after = *timeline;
    const auto toggle = [&](ClipList& clips) {
        for (qsizetype i = 0; i < clips.size(); ++i) {
            if (clips.at(i).id != id)
                continue;
            Clip& clip = clips[i];
            clip.editDetails().effects.removeIf(
                [](const Effect& e) { return e.type == QLatin1String("rolling_shutter_correction"); });
            if (enable) {
                Effect effect;
                effect.id = newUuidString();
                effect.type = QStringLiteral("rolling_shutter_correction");
                effect.parameters.insert(QStringLiteral("strength"), CodableValue(50.0));
                clip.editDetails().effects.append(effect);
            }
            return true;
        }
        return false;
    };
    if (!toggle(after.primaryStoryline))
        toggle(after.connectedClips);
    store.execute(std::make_shared<TimelineSnapshotCommand>(
        enable ? QStringLiteral("Rolling Shutter Correction") : QStringLiteral("Remove Rolling Shutter Correction"),
        *timeline, after, false));
    toast(router, true, title, {id},
          enable ? QStringLiteral("Rolling shutter correction enabled.")
                 : QStringLiteral("Rolling shutter correction removed."));
    return true;
}

bool enhanceColor(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const QString id = SessionReadouts::selectedClipID(router.session());
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* clip = timeline && !id.isEmpty() ? findClip(*timeline, id) : nullptr;
    if (!clip) {
        toast(router, false, QStringLiteral("Enhance Color"), {},
              QStringLiteral("Select a clip to enhance its color."));
        return true;
    }
    const QString name = clip->name.isEmpty() ? QStringLiteral("clip") : clip->name;
    Effect effect;
    effect.id = newUuidString();
    effect.type = QStringLiteral("ai_color_enhance");
    effect.parameters.insert(QStringLiteral("exposure"), CodableValue(0.1));
    effect.parameters.insert(QStringLiteral("contrast"), CodableValue(15.0));
    effect.parameters.insert(QStringLiteral("highlights"), CodableValue(-10.0));
    effect.parameters.insert(QStringLiteral("shadows"), CodableValue(12.0));
    store.execute(std::make_shared<AddEffectCommand>(*timeline, id, effect));
    toast(router, true, QStringLiteral("Enhance Color"), {id}, QStringLiteral("Color enhanced on %1.").arg(name));
    return true;
}

bool selectByRating(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return false;
    int minimum = 1;
    if (text.containsAny({"5 star", "five star", "excellent"}))
        minimum = 5;
    else if (text.containsAny({"4 star", "four star", "best", "great"}))
        minimum = 4;
    else if (text.containsAny({"3 star", "good"}))
        minimum = 3;
    const bool rejected = text.containsAny({"reject", "worst"});
    QList<QString> ids;
    for (const Clip* c : allClips(*timeline)) {
        const qint64 rating = c->details().rating.value_or(0);
        if (rejected ? rating < 2 : rating >= minimum)
            ids.append(c->id);
    }
    if (ids.isEmpty())
        return false;
    router.session().store().setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    const QString label = rejected ? QStringLiteral("rejected") : QStringLiteral("%1+ star").arg(minimum);
    toast(router, true, QStringLiteral("Select by Rating"), ids,
          QStringLiteral("%1 %2 clips selected.").arg(ids.size()).arg(label));
    return true;
}

bool selectByRole(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return false;
    const std::initializer_list<const char*> roles[] = {
        {"broll", "b-roll", "b roll"}, {"dialogue", "dialog", "interview", "talking"},
        {"music", "bed", "score"},     {"sfx", "sound effect", "effects"},
        {"title", "text", "caption"},
    };
    QList<QString> ids;
    for (const auto& keywords : roles) {
        if (!text.containsAny(keywords))
            continue;
        for (const Clip* c : allClips(*timeline)) {
            const QString role = c->details().semanticRole.value_or(QString()).toLower();
            for (const char* k : keywords)
                if (role.contains(QLatin1String(k)) && !ids.contains(c->id))
                    ids.append(c->id);
        }
    }
    if (ids.isEmpty())
        return false;
    router.session().store().setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    toast(router, true, QStringLiteral("Select by Role"), ids, QStringLiteral("%1 clips selected.").arg(ids.size()));
    return true;
}

bool nudge(AICommandRouter& router, const AICommandText& text)
{
    const bool left = text.containsAny({"left", "back", "earlier"});
    qint64 amount = 1;
    for (const QString& word : text.normalized.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = word.toLongLong(&ok);
        if (ok) {
            amount = n;
            break;
        }
    }
    EditorStore& store = router.session().store();
    if (store.selectedClipIDs().isEmpty()) {
        toast(router, false, QStringLiteral("Nudge"), {}, QStringLiteral("Select clips first to nudge."));
        return true;
    }
    // A nudge beyond a day of frames is no nudge: refuse it rather than throw clips away.
    if (amount < 0 || amount > 24 * 3600 * 120) {
        toast(router, false, QStringLiteral("Nudge"), {}, QStringLiteral("That nudge is too large."));
        return true;
    }
    const QList<QString> ids(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    store.nudgeSelectedClips(left ? -amount : amount);
    toast(router, true, QStringLiteral("Nudge"), ids,
          QStringLiteral("Nudged %1 clip(s) %2 by %3 frame(s).")
              .arg(ids.size())
              .arg(left ? QStringLiteral("left") : QStringLiteral("right"))
              .arg(amount));
    return true;
}

bool zoomToSelection(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    store.zoomToSelection(router.session().windowState().measuredTimelineWidth);
    const QList<QString> ids(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    toast(router, true, QStringLiteral("Zoom to Selection"), ids, QStringLiteral("Timeline zoomed to selected clips."));
    return true;
}

bool setSpeed(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<double> speed = speedFromText(text);
    if (!speed) {
        toast(router, false, QStringLiteral("Speed"), {},
              QStringLiteral("Name a speed such as 2x, half or 150%; nothing was changed."));
        return true;
    }
    EditorStore& store = router.session().store();
    if (!store.currentTimeline())
        return true;
    const QList<QString> targets = targetClips(router);
    const QList<QString> found = clipsOnTimeline(*store.currentTimeline(), targets);
    if (!found.isEmpty()) {
        store.beginTransaction();
        for (const QString& id : found) {
            const std::optional<Timeline> current = store.currentTimeline();
            // Each clip keeps its direction.
            const bool reversed = findClip(*current, id)->details().reversed.value_or(false);
            store.execute(std::make_shared<SetClipSpeedCommand>(*current, id, *speed, reversed));
        }
        store.commitTransaction(QStringLiteral("Set Speed %1\u00D7").arg(speedText(*speed)), false);
    }
    toast(router, true, QStringLiteral("Speed"), targets,
          QStringLiteral("Set %1 clip(s) to %2\u00D7 speed.").arg(targets.size()).arg(speedText(*speed)));
    return true;
}

bool resetGrade(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    if (!store.currentTimeline())
        return true;
    const QList<QString> targets = targetClips(router);
    const QList<QString> found = clipsOnTimeline(*store.currentTimeline(), targets);
    if (!found.isEmpty()) {
        store.beginTransaction();
        for (const QString& id : found)
            store.execute(std::make_shared<SetColorGradeCommand>(*store.currentTimeline(), id, 0, 0, 0, 0, 0, 0, 0));
        store.commitTransaction(QStringLiteral("Reset Grade"), false);
    }
    toast(router, true, QStringLiteral("Reset Grade"), targets,
          QStringLiteral("Grade reset on %1 clip(s).").arg(targets.size()));
    return true;
}

bool goToStart(AICommandRouter& router, const AICommandText&)
{
    router.session().store().seek(0);
    toast(router, true, QStringLiteral("Go to Start"), {}, QStringLiteral("Playhead moved to start."));
    return true;
}

bool goToEnd(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    store.seek(TimelineEngine::timelineDurationFrames(*timeline));
    toast(router, true, QStringLiteral("Go to End"), {}, QStringLiteral("Playhead moved to end."));
    return true;
}

bool goToTime(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const double fps = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    const std::optional<qint64> frame = goToFrame(text.normalized, fps);
    if (!frame)
        return true;
    const qint64 target = std::max<qint64>(0, *frame);
    store.seek(target);
    toast(router, true, QStringLiteral("Navigate"), {},
          QStringLiteral("Playhead \u2192 %1").arg(SessionReadouts::formatTimecode(target, fps)));
    return true;
}

bool selectByName(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    QString name;
    if (const QRegularExpressionMatch m = quoted.match(text.normalized); m.hasMatch()) {
        name = m.captured(0);
        name.remove(QLatin1Char('\''));
    } else {
        name = text.normalized;
        name.remove(QStringLiteral("select clip"));
        name.remove(QStringLiteral("select"));
        name = AICommandText::from(name).normalized;
    }
    if (name.isEmpty())
        return true;
    QList<QString> ids;
    for (const Clip* c : allClips(*timeline))
        if (c->name.contains(name, Qt::CaseInsensitive))
            ids.append(c->id);
    const QString title = QStringLiteral("Select Clip");
    if (ids.isEmpty()) {
        toast(router, false, title, {}, QStringLiteral("No clips found matching \"%1\".").arg(name));
        return true;
    }
    store.setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    const QList<QString> selected(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    toast(router, true, title, selected,
          QStringLiteral("Selected %1 matching \"%2\".").arg(plural(ids.size(), "clip"), name));
    return true;
}

bool tightenPacing(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QString title = QStringLiteral("Tighten Pacing");
    if (!timeline) {
        toast(router, false, title, {}, QStringLiteral("No active timeline."));
        return true;
    }
    QList<const Clip*> candidates;
    for (const Clip& c : timeline->primaryStoryline)
        if (c.type != NLEClipType::gap)
            candidates.append(&c);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Clip* a, const Clip* b) { return a->durationFrames > b->durationFrames; });
    QList<QString> ids;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, candidates.size()); ++i)
        ids.append(candidates.at(i)->id);
    const qint64 floor = qint64(timeline->frameRate * 0.5);
    // A clip at or below the floor keeps its length: tightening never lengthens.
    QList<QString> trimmed;
    for (const QString& id : ids) {
        const Clip* c = findClip(*timeline, id);
        if (std::max(floor, qint64(double(c->durationFrames) * 0.9)) < c->durationFrames)
            trimmed.append(id);
    }
    if (!trimmed.isEmpty()) {
        store.beginTransaction();
        for (const QString& id : trimmed) {
            const std::optional<Timeline> current = store.currentTimeline();
            const Clip* c = findClip(*current, id);
            if (!c)
                continue;
            const qint64 length = std::max(floor, qint64(double(c->durationFrames) * 0.9));
            store.execute(std::make_shared<TrimClipCommand>(*current, id, TimelineTrimEdge::end,
                                                            c->timelineStartFrame + length, true));
        }
        store.commitTransaction(title, false);
    }
    toast(router, true, title, ids, QStringLiteral("Trimmed %1 by 10%.").arg(plural(ids.size(), "longest clip")));
    return true;
}

bool editScore(AICommandRouter& router, const AICommandText&)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return true;
    const double fps = std::max(1.0, timeline->frameRate);
    QList<double> lengths;
    for (const Clip& c : timeline->primaryStoryline)
        if (c.type != NLEClipType::gap && c.durationFrames > 0)
            lengths.append(double(c.durationFrames) / fps);
    double pacing = 0.5;
    if (lengths.size() >= 2) {
        double mean = 0;
        for (double l : lengths)
            mean += l;
        mean /= double(lengths.size());
        double variance = 0;
        for (double l : lengths)
            variance += (l - mean) * (l - mean);
        const double spread = std::sqrt(variance / double(lengths.size()));
        pacing = mean > 0 ? std::max(0.0, 1.0 - spread / mean * 0.8) : 1.0;
    }
    // No perception graph is kept for the timeline: the other parts read as neutral.
    const double audio = 0.5;
    const double color = 0.5;
    const double composition = 0.5;
    const double overall = (composition + audio + pacing + color) * 0.25;
    const char* grade = overall >= 0.85 ? "A"
        : overall >= 0.7                ? "B"
        : overall >= 0.55               ? "C"
        : overall >= 0.4                ? "D"
                                        : "F";
    const auto percent = [](double score) { return QStringLiteral("%1%").arg(qint64(score * 100)); };
    const QString advice = pacing < 0.5 ? QStringLiteral("\u2192 Tighten clip timing")
        : color < 0.5                   ? QStringLiteral("\u2192 Apply color grade")
        : audio < 0.5                   ? QStringLiteral("\u2192 Fix audio levels")
                                        : QStringLiteral("Looking good");
    const QString message = QStringLiteral("Edit Score: %1 (%2 overall)\n  Pacing: %3  \u00B7  Color: %4\n  Audio: %5  "
                                           "\u00B7  Composition: %6\n")
                                .arg(QLatin1String(grade), percent(overall), percent(pacing), percent(color),
                                     percent(audio), percent(composition))
        + advice;
    toast(router, true, QStringLiteral("Edit Score"), {}, message);
    return true;
}

bool detachAudio(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QString id = SessionReadouts::selectedClipID(router.session());
    if (!timeline || id.isEmpty() || !findClip(*timeline, id))
        return true;
    const qint64 changes = store.mutationCount();
    store.execute(std::make_shared<DetachAudioCommand>(*timeline, id));
    if (store.mutationCount() == changes) {
        toast(router, false, QStringLiteral("Detach Audio"), {}, QStringLiteral("This clip has no audio to detach."));
        return true;
    }
    toast(router, true, QStringLiteral("Detach Audio"), {id}, QStringLiteral("Audio detached into a connected clip."));
    return true;
}

bool addFades(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    QSet<QString> chosen = store.selectedClipIDs();
    if (chosen.isEmpty())
        for (const Clip& c : timeline->primaryStoryline)
            chosen.insert(c.id);
    const qint64 length = text.contains("slow") ? 12 : text.contains("fast") ? 3 : 6;
    const bool fadeIn = text.containsAny({"fade in", "crossfade", "add fade"});
    const bool fadeOut = text.containsAny({"fade out", "crossfade", "add fade"});
    Timeline after = *timeline;
    QList<QString> ids;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i) {
            const Clip& c = list->at(i);
            if (c.type == NLEClipType::gap || !chosen.contains(c.id) || ids.contains(c.id))
                continue;
            ids.append(c.id);
            AudioSettings& audio = (*list)[i].editDetails().audio;
            if (fadeIn)
                audio.fadeInFrames = length;
            if (fadeOut)
                audio.fadeOutFrames = length;
        }
    if (!ids.isEmpty())
        store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Add Fades"), *timeline, after, true));
    toast(router, true, QStringLiteral("Add Fades"), ids,
          QStringLiteral("Fades applied to %1 clips (%2 frames).").arg(ids.size()).arg(length));
    return true;
}

bool muteClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const bool unmute = text.hasWord("unmute");
    QList<QString> ids;
    for (const Clip* c : allClips(*timeline)) {
        const bool candidate = unmute
            ? c->details().audio.muted
            : c->details().semanticRole == QStringLiteral("music") || c->type == NLEClipType::audio;
        if (candidate && !ids.contains(c->id))
            ids.append(c->id);
    }
    if (!ids.isEmpty()) {
        store.beginTransaction();
        for (const QString& id : ids) {
            const std::optional<Timeline> current = store.currentTimeline();
            AudioSettings audio = findClip(*current, id)->details().audio;
            audio.muted = !unmute;
            store.execute(std::make_shared<UpdateClipAudioCommand>(*current, id, audio));
        }
        store.commitTransaction(unmute ? QStringLiteral("Unmute All") : QStringLiteral("Mute Music"), false);
    }
    toast(router, true, unmute ? QStringLiteral("Unmute") : QStringLiteral("Mute"), ids,
          QStringLiteral("%1 %2 clip(s).")
              .arg(unmute ? QStringLiteral("Unmuted") : QStringLiteral("Muted"))
              .arg(ids.size()));
    return true;
}

bool removeAfter(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const std::optional<double> seconds = extractSeconds(text.normalized, timeline->frameRate);
    if (!seconds || *seconds < 0)
        return false;
    const qint64 frame = qint64(*seconds * std::max(1.0, timeline->frameRate));
    QSet<QString> ids;
    QList<QString> ordered;
    for (const Clip* c : allClips(*timeline))
        if (removable(*c) && c->timelineStartFrame >= frame && !ids.contains(c->id)) {
            ids.insert(c->id);
            ordered.append(c->id);
        }
    if (ids.isEmpty()) {
        toast(router, false, QStringLiteral("Remove After"), {},
              QStringLiteral("No removable clips found after that position (locked or protected clips skipped)."));
        return true;
    }
    store.execute(std::make_shared<DeleteClipCommand>(*timeline, ids, TimelineEditMode::constrained));
    const qint64 whole = qint64(*seconds);
    toast(router, true, QStringLiteral("Remove After %1s").arg(whole), ordered,
          QStringLiteral("Removed %1 clip(s) after %2s.").arg(ordered.size()).arg(whole));
    return true;
}

bool removeShort(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const double seconds = std::max(0.0, extractSeconds(text.normalized, timeline->frameRate).value_or(0.5));
    const qint64 threshold = qint64(seconds * std::max(1.0, timeline->frameRate));
    QSet<QString> ids;
    QList<QString> ordered;
    for (const Clip& c : timeline->primaryStoryline)
        if (removable(c) && c.durationFrames < threshold && !ids.contains(c.id)) {
            ids.insert(c.id);
            ordered.append(c.id);
        }
    const QString secondsText = QString::number(seconds, 'f', 1);
    if (ids.isEmpty()) {
        toast(router, false, QStringLiteral("Remove Short Clips"), {},
              QStringLiteral("No removable clips found under %1s.").arg(secondsText));
        return true;
    }
    store.execute(std::make_shared<DeleteClipCommand>(*timeline, ids, TimelineEditMode::constrained));
    toast(router, true, QStringLiteral("Remove Short Clips"), ordered,
          QStringLiteral("Removed %1 clip(s) under %2s.").arg(ordered.size()).arg(secondsText));
    return true;
}

bool duplicateClips(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    if (!store.currentTimeline())
        return true;
    const QList<QString> found = clipsOnTimeline(*store.currentTimeline(), targetClips(router));
    QList<QString> copies;
    if (!found.isEmpty()) {
        store.beginTransaction();
        for (const QString& id : found) {
            const std::optional<Timeline> current = store.currentTimeline();
            const Clip* source = findClip(*current, id);
            if (!source)
                continue;
            Clip copy = *source;
            copy.id = newUuidString();
            copy.timelineStartFrame = source->timelineStartFrame + source->durationFrames;
            copy.selected = false;
            store.execute(std::make_shared<AddClipCommand>(*current, copy, source->layerIndex == 0));
            copies.append(copy.id);
        }
        store.commitTransaction(QStringLiteral("Duplicate Clips"), false);
    }
    toast(router, true, QStringLiteral("Duplicate"), copies,
          QStringLiteral("Duplicated %1 clip(s) \u2014 placed after originals.").arg(copies.size()));
    return true;
}

bool lockClips(AICommandRouter& router, const AICommandText& text)
{
    const bool unlock = text.hasWord("unlock");
    EditorStore& store = router.session().store();
    if (!store.currentTimeline())
        return true;
    const QList<QString> targets = targetClips(router);
    // The lock command flips a clip's protection: decide from that flag, so that
    // locking a locked clip never unlocks it. Nothing to flip records no step.
    QList<QString> toggled;
    const std::optional<Timeline> timeline = store.currentTimeline();
    for (const QString& id : targets) {
        const Clip* clip = id.isEmpty() ? nullptr : findClip(*timeline, id);
        const bool isLocked = clip && clip->details().constraints && clip->details().constraints->protectedRegion;
        if (clip && isLocked == unlock && !toggled.contains(id))
            toggled.append(id);
    }
    if (!toggled.isEmpty()) {
        store.beginTransaction();
        for (const QString& id : toggled)
            store.execute(std::make_shared<ToggleClipLockedCommand>(*store.currentTimeline(), id));
        store.commitTransaction(unlock ? QStringLiteral("Unlock Clips") : QStringLiteral("Lock Clips"), false);
    }
    toast(router, true, unlock ? QStringLiteral("Unlock") : QStringLiteral("Lock"), targets,
          QStringLiteral("%1 %2 clip(s).")
              .arg(unlock ? QStringLiteral("Unlocked") : QStringLiteral("Locked"))
              .arg(targets.size()));
    return true;
}

bool projectSummary(AICommandRouter& router, const AICommandText&)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return true;
    const double fps = std::max(1.0, timeline->frameRate);
    const qint64 total = qint64(double(timeline->durationFrames) / fps);
    qsizetype cuts = 0;
    qsizetype videos = 0;
    qsizetype titles = 0;
    qint64 cutFrames = 0;
    for (const Clip& c : timeline->primaryStoryline) {
        if (c.type == NLEClipType::gap)
            continue;
        ++cuts;
        cutFrames += c.durationFrames;
        videos += c.type == NLEClipType::video;
        titles += c.type == NLEClipType::title;
    }
    qsizetype audio = 0;
    for (const Clip& c : timeline->connectedClips)
        audio += c.type == NLEClipType::audio;
    const double average = cuts == 0 ? 0.0 : (double(cutFrames) / fps) / double(cuts);
    QStringList items;
    items << QStringLiteral("%1m %2s total").arg(total / 60).arg(total % 60) << plural(videos, "video clip");
    if (audio >= 1)
        items << plural(audio, "audio track");
    if (titles >= 1)
        items << plural(titles, "title");
    items << QStringLiteral("avg cut %1s").arg(average, 0, 'f', 1);
    toast(router, true, QStringLiteral("Project Summary"), {}, items.join(QStringLiteral(" \u00B7 ")));
    return true;
}

} // namespace oryn::AICommandGrammar
