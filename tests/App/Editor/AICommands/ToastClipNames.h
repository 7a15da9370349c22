#pragma once

// What a typed command's toast of a change must end with, worked out here on its
// own from the timeline before and after: the names of the clips added, removed or
// changed, as the timeline shows them.

#include "Core/Models/Timeline/Timeline.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace oryn::test {

/// The clip of `t` with `id`, else null.
inline const Clip* toastClipIn(const Timeline& t, const QString& id)
{
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return &c;
    return nullptr;
}

/// The names of the clips `after` changed against `before`: the clips of `before`
/// in its order (storyline, then connected) that are gone or changed, then the
/// clips new in `after` in its order, each name once. A clip that only changed
/// place counts only when no clip changed otherwise (a nudge moves clips; a
/// deletion only pushes the ones after it along).
inline QStringList changedClipNames(const Timeline& before, const Timeline& after)
{
    QList<const Clip*> edited;
    QList<const Clip*> moved;
    for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
        for (const Clip& was : *list) {
            const Clip* now = toastClipIn(after, was.id);
            if (!now) {
                edited.append(&was);
                continue;
            }
            Clip placed = *now;
            placed.timelineStartFrame = was.timelineStartFrame;
            if (!(placed == was))
                edited.append(now);
            else if (now->timelineStartFrame != was.timelineStartFrame)
                moved.append(now);
        }
    for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (const Clip& now : *list)
            if (!toastClipIn(before, now.id))
                edited.append(&now);
    QStringList names;
    for (const Clip* c : edited.isEmpty() ? moved : edited)
        if (!names.contains(c->name))
            names.append(c->name);
    return names;
}

/// `message` as a toast of the change from `before` to `after` shows it: ending
/// "…: Intro.", "…: Intro and Talk.", "…: Intro, Talk and Outro." or, past three,
/// "…: Intro, Talk and 38 more clips."; as it is when no clip changed or it
/// already holds every name.
inline QString withChangedNames(const QString& message, const Timeline& before, const Timeline& after)
{
    const QStringList names = changedClipNames(before, after);
    bool all = true;
    for (const QString& n : names)
        all = all && message.contains(n);
    if (names.isEmpty() || all)
        return message;
    QString list;
    if (names.size() == 1)
        list = names.front();
    else if (names.size() <= 3)
        list = QStringList(names.mid(0, names.size() - 1)).join(u", ") + u" and " + names.back();
    else
        list = names.at(0) + u", " + names.at(1) + u" and " + QString::number(names.size() - 2) + u" more clips";
    QString head = message.trimmed();
    if (head.endsWith(u'.'))
        head.chop(1);
    return head + u": " + list + u'.';
}

} // namespace oryn::test
