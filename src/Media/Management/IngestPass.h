#pragma once

#include "Media/Management/IngestedFile.h"

#include <QList>

namespace oryn {

/// What one ingest pass left: the checked copies, and whether it was cancelled.
struct IngestPass {
    quint64 pass = 0;
    QList<IngestedFile> files;
    bool cancelled = false;
};

} // namespace oryn
