/*
 * Replays an edit's note against the clip lists before and after it and returns the first
 * disagreement as text, or nothing when they agree. One forward walk over the later list pairs
 * each place with the clip it came from, using cursors into the note's sorted places. The timeline
 * form runs this per noted list, and check passes a fault to the one handler shared by the whole
 * program.
 */
#include "Core/Engine/Timeline/DerivationCheck.h"

#include "Core/Engine/Timeline/ClipListDerivation.h"

#include "Platform/Foundation/CountText.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace oryn::DerivationCheck {

namespace {

// Strictly rising: a neighbour that is equal or smaller fails, so 1, 3, 3 is refused, while an
// empty list or a single place passes.
bool rising(const std::vector<qsizetype>& places)
{
    return std::adjacent_find(places.cbegin(), places.cend(), std::greater_equal<>()) == places.cend();
}

/// `was` moved along the timeline by `by`, its start and connection frame together.
std::optional<Clip> movedBy(const Clip& was, qint64 by)
{
    Clip moved = was;
    // A sum that does not fit in 64 bits gives no clip, which the caller reports as a mismatch
    // instead of comparing a wrapped frame.
    if (__builtin_add_overflow(was.timelineStartFrame, by, &moved.timelineStartFrame))
        return std::nullopt;
    if (was.connectionFrame) {
        qint64 connection = 0;
        if (__builtin_add_overflow(*was.connectionFrame, by, &connection))
            return std::nullopt;
        moved.connectionFrame = connection;
    }
    return moved;
}

QString place(qsizetype at, const Clip& clip)
{
    return QStringLiteral("place %1 (clip %2)").arg(at).arg(clip.id);
}

// One handler for the program, created on first use. With NDEBUG defined it starts empty, which
// turns check off until setHandler is called.
Handler& installed()
{
#ifndef NDEBUG
    static Handler handler = [](const QString& edit, const QString& fault) {
        qFatal("%s: its note of the clip lists does not match them: %s", qPrintable(edit), qPrintable(fault));
    };
#else
    static Handler handler;
#endif
    return handler;
}

} // namespace

std::optional<QString> mismatch(const ClipListDerivation& note, const ClipList& before, const ClipList& after)
{
    if (!(note.base == before))
        return QStringLiteral("the list it was made from is not the list before the edit");
    if (!(note.result == after))
        return QStringLiteral("the list it tells of is not the list the edit left");
    // The walk below reads each list with a cursor that only moves forward, so a place out of
    // order or repeated would never be met.
    if (!rising(note.removed) || !rising(note.own) || !rising(note.rewritten))
        return QStringLiteral("its places do not rise");
    for (std::size_t k = 0; k < note.shifted.size(); ++k) {
        const ClipListDerivation::Shift& run = note.shifted[k];
        // Subtracting the count from the size, once it is known to be positive, avoids an overflow
        // that at + count could cause.
        if (run.count <= 0 || run.at < 0 || run.at > after.size() - run.count)
            return QStringLiteral("a shifted run lies outside the list");
        if (k > 0 && run.at < note.shifted[k - 1].at + note.shifted[k - 1].count)
            return QStringLiteral("its shifted runs overlap");
    }
    auto removed = note.removed.cbegin();
    auto own = note.own.cbegin();
    auto rewritten = note.rewritten.cbegin();
    auto shift = note.shifted.cbegin();
    // `from` is the place in the list before, `at` the place in the list after. With before A B C,
    // removed {1}, own {1} and after A X C: A pairs with A, X leaves `from` at 1, then B is
    // skipped and C pairs with C.
    qsizetype from = 0;
    const auto skipRemoved = [&] {
        while (removed != note.removed.cend() && *removed == from) {
            ++removed;
            ++from;
        }
    };
    for (qsizetype at = 0; at < after.size(); ++at) {
        const Clip& now = after.at(at);
        // A clip of the edit's own uses up no place of the list before, and its content is not
        // compared.
        if (own != note.own.cend() && *own == at) {
            ++own;
            continue;
        }
        skipRemoved();
        if (from >= before.size())
            return place(at, now) + QStringLiteral(" stands for no clip of the list before");
        // A rewritten clip does use up a place of the list before, but may differ from it in any
        // way.
        if (rewritten != note.rewritten.cend() && *rewritten == at) {
            ++rewritten;
            ++from;
            continue;
        }
        while (shift != note.shifted.cend() && shift->at + shift->count <= at)
            ++shift;
        // Outside every run the shift is 0, so the clip must equal its old self exactly.
        const qint64 by = shift != note.shifted.cend() && shift->at <= at ? shift->by : 0;
        const Clip& was = before.at(from);
        const std::optional<Clip> expected = movedBy(was, by);
        if (!expected || !(*expected == now))
            return place(at, now) + QStringLiteral(" is not clip %1 of the list before moved by %2")
                                        .arg(was.id)
                                        .arg(by);
        ++from;
    }
    // Clips removed from the end have no later clip to trigger the skip inside the loop.
    skipRemoved();
    if (from != before.size())
        return QStringLiteral("%1 of the list before: neither kept nor removed")
            .arg(CountText::of(before.size() - from, u"clip"));
    // A cursor short of its end names a place the walk never reached, such as own {5} in a list of
    // three. Runs were range-checked above.
    if (removed != note.removed.cend() || own != note.own.cend() || rewritten != note.rewritten.cend())
        return QStringLiteral("it names places the lists do not have");
    return std::nullopt;
}

std::optional<QString> mismatch(const TimelineDerivation& note, const Timeline& before, const Timeline& after)
{
    // A list without a note of its own is not compared.
    if (note.primary)
        if (auto fault = mismatch(*note.primary, before.primaryStoryline, after.primaryStoryline))
            return QStringLiteral("primary storyline: ") + *fault;
    if (note.connected)
        if (auto fault = mismatch(*note.connected, before.connectedClips, after.connectedClips))
            return QStringLiteral("connected clips: ") + *fault;
    return std::nullopt;
}

void setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void check(const QString& edit, const TimelineDerivation& note, const Timeline& before, const Timeline& after)
{
    // Without a handler the walk over both lists is skipped altogether.
    const Handler& handler = installed();
    if (!handler)
        return;
    if (const auto fault = mismatch(note, before, after))
        handler(edit, *fault);
}

} // namespace oryn::DerivationCheck
