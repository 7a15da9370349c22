#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QString>

#include <cstddef>

namespace oryn {

/// Asking for a clip's memory ahead of a walk that copies, shares or frees it.
///
/// Copying a clip takes a share of its strings, and sharing a clip node takes a
/// share of the node: each is an atomic count change, which waits for its cache
/// line and lets nothing else go past meanwhile. A walk over thousands of clips,
/// each in a node of its own with strings of its own, so waits on memory once
/// per count; asking for those lines (for writing) some clips ahead overlaps
/// the waits instead.
namespace ClipPrefetch {

/// The count of a string's characters, about to be shared.
inline void share(const QString& text)
{
    if (auto* header = const_cast<QString::DataPointer&>(text.data_ptr()).d_ptr())
        __builtin_prefetch(header, 1);
}

/// The counts a copy of `clip` takes a share of: its strings'. Its node must be
/// at hand already (asked for earlier), or this waits for it.
inline void copy(const Clip& clip)
{
    share(clip.id);
    share(clip.name);
    if (clip.assetId)
        share(*clip.assetId);
    if (clip.parentClipId)
        share(*clip.parentClipId);
}

/// A node about to be read and shared (its count sits beside the clip's first fields).
inline void node(const Clip& clip)
{
    __builtin_prefetch(&clip, 1);
}

/// The line of a clip that holds where its details are, which sits last.
inline void details(const Clip& clip)
{
    __builtin_prefetch(reinterpret_cast<const char*>(&clip) + sizeof(Clip) - 1);
}

/// Every cache line of a clip about to be read: a walk that looks at its lane
/// and frames and at its details reads from several.
inline void read(const Clip& clip)
{
    const char* first = reinterpret_cast<const char*>(&clip);
    for (std::size_t offset = 0; offset < sizeof(Clip); offset += 64)
        __builtin_prefetch(first + offset);
}

/// The node of a clip a walk comes to shortly: all of it when the walk is to copy
/// the clip, only its first line (its count) when it is to share it.
inline void ahead(const Clip& clip, bool copying)
{
    if (copying)
        read(clip);
    else
        node(clip);
}

} // namespace ClipPrefetch

} // namespace oryn
