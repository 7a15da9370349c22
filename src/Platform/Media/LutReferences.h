#pragma once

#include "Platform/Media/LutFileError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>

namespace oryn {

/// The files a LUT makes OpenColorIO read besides itself, checked before it does.
///
/// A Common LUT Format or CTF process list (whatever the file's name: OpenColorIO
/// tries its XML readers on any file its own reader refuses) may name other LUT
/// files in `<Reference path=…>` elements, which OpenColorIO opens by path. Each
/// referenced file must be a regular file of at most the LUT size cap that
/// resolves (through any links) inside the folder of the LUT first opened, and
/// passes the same text checks as that LUT; referenced process lists are followed
/// in turn. References by alias or base path (resolved through a configuration we
/// never load) and document type declarations are refused. The operators of the
/// whole tree are counted, so a list too long to draw in good time is refused
/// before OpenColorIO builds it. An element whose name only begins with
/// "ColorDecisionList" or "ColorCorrectionCollection", which OpenColorIO's
/// decision-list reader crashes on, is refused too.
namespace LutReferences {

/// The most operators a LUT and the files it refers to may hold together.
inline constexpr int kMaxOperators = 256;
/// How deep references may nest (a file referring to itself ends here).
inline constexpr int kMaxDepth = 8;

/// What a LUT's text is checked for, whoever refers to it.
using TextCheck = std::function<std::expected<void, LutFileError>(const QByteArray&)>;

struct Checked {
    int referencedFiles = 0;
    int operators = 0;
    /// SHA-1 over the referenced files' bytes, in the order they are referred to;
    /// empty when the LUT refers to no file.
    QByteArray referencesHash;
};

/// Whether `bytes` is XML text, as OpenColorIO's process list readers take it.
bool isXml(const QByteArray& bytes);

/// Checks the references of the LUT `bytes` read from `path` (nothing to do for
/// a LUT that is not XML), or says why the LUT must be refused.
std::expected<Checked, LutFileError> check(const QString& path, const QByteArray& bytes, const TextCheck& textCheck);

} // namespace LutReferences

} // namespace oryn
