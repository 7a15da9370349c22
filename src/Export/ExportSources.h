#pragma once

#include "Export/ExportSourceFile.h"

#include <QList>

namespace oryn {

class EditorStore;

/// The files the open project plays (the current timeline's clips first, so they
/// name a file before other timelines do) and their proxies: what no export may
/// replace.
namespace ExportSources {

QList<ExportSourceFile> of(const EditorStore& store);

} // namespace ExportSources

} // namespace oryn
