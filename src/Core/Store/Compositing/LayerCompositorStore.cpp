/*
 * Keeps a list of layer rows in step with a timeline and applies the user's edits to those rows in
 * memory. A rebuild makes fresh rows from the picture clips, then merges in the flags and order of
 * the old rows by clip id, so the current list is also input to the next one. Blend mode and
 * opacity are read from the clip again at every rebuild, so a value set here lasts only if the
 * clip holds it too. Listeners are signalled after the state has changed.
 */
#include "Core/Store/Compositing/LayerCompositorStore.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

bool isPicture(const Clip& clip)
{
    return !ClipKind::isAudio(clip.type) && !ClipKind::isGap(clip.type);
}

// Fills only what the clip stores; the flags and label colour keep their defaults until
// buildFromTimeline sets them.
LayerEntry entryOf(const Clip& clip, qint64 lane)
{
    LayerEntry e;
    e.id = clip.id;
    e.clipName = clip.name;
    e.lane = lane;
    const Transform& t = clip.details().transform;
    e.blendMode = BlendFormulas::fromStored(t.blendMode).value_or(BlendFormula::normal);
    // The finite test has to come first because clamp passes NaN through. NaN and infinities
    // become 1.0, while -0.2 becomes 0.0 and 1.7 becomes 1.0.
    e.opacity = std::isfinite(t.opacity) ? std::clamp(t.opacity, 0.0, 1.0) : 1.0;
    return e;
}

} // namespace

LayerCompositorStore::LayerCompositorStore(QObject* parent)
    : QObject(parent)
{
}

std::optional<LayerEntry> LayerCompositorStore::selectedLayer() const
{
    if (!m_selected)
        return std::nullopt;
    // A rebuild does not clear m_selected, so the id may have no row for a while and resolves
    // again if its clip returns.
    for (const LayerEntry& e : m_layers)
        if (e.id == *m_selected)
            return e;
    return std::nullopt;
}

void LayerCompositorStore::buildFromTimeline(const std::optional<Timeline>& timeline)
{
    if (!timeline)
        return;
    QList<LayerEntry> fresh;
    for (const Clip& clip : timeline->primaryStoryline)
        if (isPicture(clip))
            fresh.append(entryOf(clip, 0));
    // Pointers into the timeline's own list avoid copying clips for the sort; they are used only
    // within this call, while the timeline is untouched.
    QList<const Clip*> connected;
    for (const Clip& clip : timeline->connectedClips)
        if (isPicture(clip))
            connected.append(&clip);
    // Stable, so clips that share a lane keep their timeline order.
    std::stable_sort(connected.begin(), connected.end(),
                     [](const Clip* a, const Clip* b) { return a->layerIndex < b->layerIndex; });
    for (const Clip* clip : connected)
        fresh.append(entryOf(*clip, clip->layerIndex));

    // What the user set on a row stays with its clip; its place in the order too.
    QHash<QString, qsizetype> before;
    // The old positions serve twice, to find a row's flags and to sort, so m_layers must stay
    // unchanged until both are done.
    for (qsizetype i = 0; i < m_layers.size(); ++i)
        before.insert(m_layers[i].id, i);
    const QList<QColor> palette = labelPalette();
    for (LayerEntry& e : fresh) {
        if (const auto it = before.constFind(e.id); it != before.constEnd()) {
            const LayerEntry& old = m_layers[*it];
            e.isLocked = old.isLocked;
            e.isSolo = old.isSolo;
            e.isMasked = old.isMasked;
            e.colorLabel = old.colorLabel;
        } else {
            // Only clips without an old row draw a random colour. Drawing again for known rows
            // would make the equality test below fail on rebuilds that changed nothing.
            e.colorLabel = palette[qsizetype(QRandomGenerator::global()->bounded(int(palette.size())))];
        }
    }
    // New clips all get the largest key and so sort last, with stability keeping them in timeline
    // order. Old rows B, A and fresh rows A, N, B have keys 1, max, 0 and come out as B, A, N.
    std::stable_sort(fresh.begin(), fresh.end(), [&](const LayerEntry& a, const LayerEntry& b) {
        const qsizetype ia = before.value(a.id, std::numeric_limits<qsizetype>::max());
        const qsizetype ib = before.value(b.id, std::numeric_limits<qsizetype>::max());
        return ia < ib;
    });
    if (fresh == m_layers)
        return;
    m_layers = std::move(fresh);
    Q_EMIT changed();
}

void LayerCompositorStore::select(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

void LayerCompositorStore::toggleSolo(const QString& id)
{
    bool any = false;
    for (LayerEntry& e : m_layers) {
        // One pass sets the target and clears the others, so moving solo from one row to another
        // emits a single signal.
        const bool solo = e.id == id ? !e.isSolo : false;
        any = any || solo != e.isSolo;
        e.isSolo = solo;
    }
    if (any)
        Q_EMIT changed();
}

// Runs the change on a copy, so that it can be compared with the row and a change without effect
// stays silent. An unknown id does nothing.
void LayerCompositorStore::edit(const QString& id, const std::function<void(LayerEntry&)>& change)
{
    for (LayerEntry& e : m_layers) {
        if (e.id != id)
            continue;
        LayerEntry after = e;
        change(after);
        if (after == e)
            return;
        e = std::move(after);
        Q_EMIT changed();
        return;
    }
}

void LayerCompositorStore::setLocked(const QString& id, bool locked)
{
    edit(id, [locked](LayerEntry& e) { e.isLocked = locked; });
}

void LayerCompositorStore::setOpacity(const QString& id, double opacity)
{
    // A value that is not finite is refused and the row keeps its opacity, unlike in entryOf,
    // which falls back to 1.0.
    if (!std::isfinite(opacity))
        return;
    edit(id, [opacity](LayerEntry& e) { e.opacity = std::clamp(opacity, 0.0, 1.0); });
}

void LayerCompositorStore::setBlendMode(const QString& id, BlendFormula mode)
{
    edit(id, [mode](LayerEntry& e) { e.blendMode = mode; });
}

void LayerCompositorStore::move(int from, int to)
{
    if (from < 0 || from >= m_layers.size() || to < 0 || to >= m_layers.size() || from == to)
        return;
    // The target is the row's final position: moving 0 to 2 in A, B, C gives B, C, A. Later
    // rebuilds keep this order because they read positions from m_layers.
    m_layers.move(from, to);
    Q_EMIT changed();
}

QList<std::pair<QString, QList<BlendFormula>>> LayerCompositorStore::blendModesByCategory()
{
    using F = BlendFormula;
    return {{QStringLiteral("Normal"), {F::normal}},
            {QStringLiteral("Arithmetic"), {F::add, F::subtract, F::linearDodge, F::linearBurn}},
            {QStringLiteral("Darken"), {F::multiply, F::colorBurn, F::darken}},
            {QStringLiteral("Lighten"), {F::screen, F::colorDodge, F::lighten}},
            {QStringLiteral("Contrast"), {F::overlay, F::hardLight, F::softLight}},
            {QStringLiteral("Inversion"), {F::difference, F::exclusion}},
            {QStringLiteral("Component"), {F::hue, F::saturation, F::color, F::luminosity}}};
}

QList<QColor> LayerCompositorStore::labelPalette()
{
    // Must not become empty, since buildFromTimeline picks an index below its size.
    return {QColor(107, 160, 224), QColor(176, 122, 216), QColor(125, 201, 152), QColor(226, 169, 107),
            QColor(223, 133, 167)};
}

} // namespace oryn
