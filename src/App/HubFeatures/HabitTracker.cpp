/*
 * Counts how often each kind of activity occurs in the log and turns the most frequent kinds into
 * quick actions. A title is assigned to a row of one fixed table by the words it contains, and the
 * same row supplies the label, command and icon. topActions() tallies in table order, sorts by
 * count and cuts to the limit; menuActions() builds on it and substitutes a set list when nothing
 * was counted. No state is kept, and only the overload without entries reads the shared
 * ActivityCenter.
 */
#include "App/HubFeatures/HabitTracker.h"

#include "Core/Activity/ActivityCenter.h"
#include "Platform/Foundation/RecordJson.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace oryn {

namespace {

// One row of the table. The key becomes HabitAction::id, so it has to be unique and should stay
// the same.
struct Bucket {
    const char* key;
    // Must be lower case, as bucket() compares them with the lowered title. One hit is enough; an
    // empty list matches nothing by itself.
    std::initializer_list<const char*> needles;
    const char* label;
    const char* command;
    const char* icon;
};

// Tested top to bottom; the last row takes every other title.
const std::array<Bucket, 10> kBuckets{{
    {"apply_style", {"apply style"}, "Apply style", "apply style cinematic", "paintpalette.fill"},
    {"color_match", // the habit, not an effect type
     {"color match"},
     "Color match",
     "phase4 cross_shot_color_match_suggestions",
     "circle.lefthalf.filled"},
    {"fix_audio", {"audio"}, "Fix audio", "fix audio", "waveform"},
    {"loudness", {"loudness"}, "Loudness", "phase4 loudness_normalization_recommendations", "speaker.wave.3"},
    {"captions", {"caption"}, "Captions", "phase4 caption_styling_placement_optimization", "captions.bubble"},
    {"generate_variants", {"rough", "variant"}, "Variants", "generate variants", "scissors"},
    {"relayer", {"relayer", "re-layer"}, "Re-layer", "relayer", "rectangle.3.group"},
    {"export", {"export"}, "Export", HabitTracker::kExportCommand, "square.and.arrow.up"},
    {"silences", {"silenc"}, "Trim silences", "remove silent pauses", "moon.zzz"},
    {"check_readiness", {}, "AI Check", "check timeline readiness", "checkmark.seal"},
}};

// Null for an unknown key; label(), command() and icon() each answer that with a default of their
// own.
const Bucket* find(const QString& key)
{
    for (const Bucket& b : kBuckets) {
        if (key == QLatin1String(b.key))
            return &b;
    }
    return nullptr;
}

} // namespace

Json toJson(const HabitAction& action)
{
    return RecordJson::write(action);
}

JsonStatus fromJson(const Json& j, HabitAction& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const HabitAction& action, size_t seed)
{
    return RecordJson::hash(action, seed);
}

namespace HabitTracker {

// The first row with a hit wins, so the order of the table matters: "Normalize audio loudness"
// lands in "fix_audio", because "audio" is tested before "loudness".
QString bucket(const QString& title)
{
    const QString lower = title.toLower();
    for (const Bucket& b : kBuckets) {
        for (const char* needle : b.needles) {
            if (lower.contains(QLatin1String(needle)))
                return QString::fromLatin1(b.key);
        }
    }
    // The last row has no words to match and is reached only here, so this key must stay equal to
    // that row's.
    return QStringLiteral("check_readiness");
}

QString label(const QString& key)
{
    const Bucket* b = find(key);
    return b ? QString::fromLatin1(b->label) : QStringLiteral("AI Check");
}

QString command(const QString& key)
{
    const Bucket* b = find(key);
    return b ? QString::fromLatin1(b->command) : QStringLiteral("check timeline readiness");
}

QString icon(const QString& key)
{
    const Bucket* b = find(key);
    // An unknown key gets its own symbol here, while its label and command are those of the
    // "check_readiness" row.
    return b ? QString::fromLatin1(b->icon) : QStringLiteral("sparkles");
}

QList<HabitAction> topActions(const QList<ActivityEntry>& entries, qsizetype limit)
{
    // Runs parallel to kBuckets by index, starting at zero.
    std::array<qint64, kBuckets.size()> counts{};
    for (const ActivityEntry& entry : entries) {
        if (entry.kind != ActivityEntry::Kind::aiAction && entry.kind != ActivityEntry::Kind::timelineEdit)
            continue;
        const QString key = bucket(entry.title);
        for (size_t i = 0; i < kBuckets.size(); ++i) {
            if (key == QLatin1String(kBuckets[i].key)) {
                ++counts[i];
                break;
            }
        }
    }
    QList<HabitAction> actions;
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        if (counts[i] == 0)
            continue;
        const QString key = QString::fromLatin1(kBuckets[i].key);
        actions.append(HabitAction{key, label(key), command(key), icon(key), counts[i]});
    }
    // Being stable, the sort leaves equal counts in table order: apply_style 2, fix_audio 5 and
    // export 2 come out as fix_audio, apply_style, export.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const HabitAction& a, const HabitAction& b) { return a.useCount > b.useCount; });
    // A negative limit is treated as 0 and gives an empty list.
    if (actions.size() > std::max<qsizetype>(limit, 0))
        actions.resize(std::max<qsizetype>(limit, 0));
    return actions;
}

QList<HabitAction> menuActions(const QList<ActivityEntry>& entries, qsizetype limit)
{
    QList<HabitAction> actions = topActions(entries, limit);
    if (!actions.isEmpty())
        return actions;
    for (const char* key : {"check_readiness", "fix_audio", "apply_style", "generate_variants", "relayer", "export"}) {
        const QString k = QString::fromLatin1(key);
        // A count of 0 tells these from counted actions, since topActions() drops rows that were
        // not used.
        actions.append(HabitAction{k, label(k), command(k), icon(k), 0});
    }
    return actions;
}

QList<HabitAction> topActions(qsizetype limit)
{
    return topActions(ActivityCenter::shared().entries(), limit);
}

} // namespace HabitTracker

} // namespace oryn
