#pragma once

#include "Core/Style/EditorColorScheme.h"

#include <QHashFunctions>
#include <QRgba64>
#include <QtGlobal>

namespace oryn {

/// Everything a clip's picture shows while its box is too narrow for a name, a
/// filmstrip, a waveform, badges or handles: its size, fill, label stripe and
/// state marks. Clips with the same look have the same picture, so zoomed out on a
/// long timeline hundreds of clips share a few dozen pictures.
struct NarrowClipLook {
    double width = 0;
    double height = 0;
    qreal devicePixelRatio = 1;
    EditorColorScheme scheme = EditorColorScheme::dark;
    /// 0 a clip with media or a title, 1 a gap, 2 an adjustment clip.
    quint8 kind = 0;
    bool selected = false;
    bool missing = false;
    bool disabled = false;
    QRgba64 fill{};
    /// The colour label's stripe, when the box is wide enough to show it.
    QRgba64 stripe{};

    bool operator==(const NarrowClipLook&) const = default;
};

inline size_t qHash(const NarrowClipLook& look, size_t seed = 0)
{
    return qHashMulti(seed, look.width, look.height, look.devicePixelRatio, int(look.scheme), look.kind, look.selected,
                      look.missing, look.disabled, quint64(look.fill), quint64(look.stripe));
}

} // namespace oryn
