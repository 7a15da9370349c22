#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// How a library keeps its media: in its own folder, linked where it lies, or in
/// cloud storage. Stored by its raw value.
enum class LibraryStorageType { managed, external, cloud };

template <>
struct EnumTraits<LibraryStorageType> {
    static constexpr std::array<EnumCase<LibraryStorageType>, 3> cases{{
        {LibraryStorageType::managed, "managed"},
        {LibraryStorageType::external, "external"},
        {LibraryStorageType::cloud, "cloud"},
    }};
};

/// "Managed (In Library)", "External (Linked)", "Cloud Storage".
QString displayName(LibraryStorageType type);
/// The symbol drawn for the kind.
QString iconName(LibraryStorageType type);

} // namespace oryn
