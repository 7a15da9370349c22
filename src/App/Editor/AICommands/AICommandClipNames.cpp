#include "App/Editor/AICommands/AICommandClipNames.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace oryn::AICommandClipNames {

namespace {

/// A toast is one line: names are cut well before they could fill it.
constexpr qsizetype kNameBound = 40;
/// Up to this many names are listed in full; past it, the first two and a count.
constexpr qsizetype kListedInFull = 3;

QString shownName(const Clip& c)
{
    return c.name.isEmpty() ? QStringLiteral("an unnamed clip") : ShownText::escaped(c.name, kNameBound);
}

/// Whether `was` and `now` differ only in where they start.
bool onlyMoved(const Clip& was, const Clip& now)
{
    if (was.timelineStartFrame == now.timelineStartFrame)
        return false;
    Clip placed = now;
    placed.timelineStartFrame = was.timelineStartFrame;
    return placed == was;
}

} // namespace

QStringList changed(const Timeline& before, const Timeline& after)
{
    if (before.primaryStoryline == after.primaryStoryline && before.connectedClips == after.connectedClips)
        return {};
    const QHash<QString, const Clip*> was = clipsByID(before);
    const QHash<QString, const Clip*> now = clipsByID(after);
    // Each clip of either state in timeline order, the removed ones where they were.
    QList<const Clip*> edited;
    QList<const Clip*> moved;
    for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
        for (const Clip& c : *list) {
            const Clip* later = now.value(c.id);
            if (!later)
                edited.append(&c);
            else if (onlyMoved(c, *later))
                moved.append(later);
            else if (!(*later == c))
                edited.append(later);
        }
    for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (const Clip& c : *list)
            if (!was.contains(c.id))
                edited.append(&c);
    QStringList names;
    QSet<QString> seen;
    for (const Clip* c : edited.isEmpty() ? moved : edited) {
        const QString name = shownName(*c);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

QString listed(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return names.front();
    if (names.size() <= kListedInFull)
        return QStringList(names.mid(0, names.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
            + names.back();
    return QStringLiteral("%1, %2 and %3").arg(names.at(0), names.at(1), CountText::of(names.size() - 2, u"more clip"));
}

QString withNames(const QString& message, const QStringList& names)
{
    if (names.isEmpty()
        || std::all_of(names.cbegin(), names.cend(), [&](const QString& n) { return message.contains(n); }))
        return message;
    QString head = message.trimmed();
    if (head.endsWith(u'.'))
        head.chop(1);
    return QStringLiteral("%1: %2.").arg(head, listed(names));
}

} // namespace oryn::AICommandClipNames
