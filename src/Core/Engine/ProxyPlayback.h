#pragma once

#include <QString>

#include <functional>

namespace oryn {

struct MediaAsset;

/// Which file plays for an asset in the viewer, by its proxy mode:
/// - absent (auto): the proxy when it exists and its marker names the asset's
///   current file (a proxy of a file the asset no longer points at is ignored);
/// - true: the proxy; when it is missing, the original, with `proxyMissing` set
///   so the viewer can warn;
/// - false: the original.
/// Export never asks: it always reads the originals.
namespace ProxyPlayback {

struct PlaybackFile {
    QString path;
    bool proxy = false;
    /// The asset asks for its proxy but the proxy file is not there.
    bool proxyMissing = false;
};

/// The file beside a proxy that names the source it was made from.
QString markerPath(const QString& proxyPath);
/// The source a proxy's marker names; empty when there is no readable marker.
QString markedSource(const QString& proxyPath);
/// How a source path is written in a marker: canonical when the file exists,
/// else cleaned and absolute.
QString markerForm(const QString& sourcePath);

using Exists = std::function<bool(const QString& path)>;
using Marked = std::function<QString(const QString& proxyPath)>;

/// `exists` and `marked` default to the disk.
PlaybackFile choose(const MediaAsset& asset, const Exists& exists = {}, const Marked& marked = {});

} // namespace ProxyPlayback

} // namespace oryn
