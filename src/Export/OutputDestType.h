#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of place an output destination names; stored and shown by its raw text.
enum class OutputDestType { localFolder, externalDrive, networkShare, ftp, cloudFolder, reviewLink, archive };

template <>
struct EnumTraits<OutputDestType> {
    static constexpr std::array<EnumCase<OutputDestType>, 7> cases{{
        {OutputDestType::localFolder, "Local Folder"},
        {OutputDestType::externalDrive, "External Drive"},
        {OutputDestType::networkShare, "Network Share"},
        {OutputDestType::ftp, "FTP/SFTP"},
        {OutputDestType::cloudFolder, "Cloud Folder"},
        {OutputDestType::reviewLink, "Review Link"},
        {OutputDestType::archive, "Archive / LTO"},
    }};
};

/// Kinds that are folders on this machine (local, external, a mounted share),
/// which can be checked and written to; the others need a connection this
/// application does not make.
constexpr bool isFolderDestType(OutputDestType type)
{
    return type == OutputDestType::localFolder || type == OutputDestType::externalDrive
        || type == OutputDestType::networkShare;
}

} // namespace oryn
