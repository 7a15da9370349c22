#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The music library's genres; `all` switches the genre filter off.
enum class MusicLibraryGenre { all, cinematic, electronic, hiphop, acoustic, ambient, rock, corporate, sfx };

template <>
struct EnumTraits<MusicLibraryGenre> {
    using G = MusicLibraryGenre;
    static constexpr std::array<EnumCase<G>, 9> cases{{
        {G::all, "All"},
        {G::cinematic, "Cinematic"},
        {G::electronic, "Electronic"},
        {G::hiphop, "Hip Hop"},
        {G::acoustic, "Acoustic"},
        {G::ambient, "Ambient"},
        {G::rock, "Rock"},
        {G::corporate, "Corporate"},
        {G::sfx, "SFX"},
    }};
};

} // namespace oryn
