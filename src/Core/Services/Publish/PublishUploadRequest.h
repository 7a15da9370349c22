#pragma once

#include "Core/Models/Publish/PublishTarget.h"

#include <QStringList>

namespace oryn {

/// One finished file to publish, with the texts that go with it.
struct PublishUploadRequest {
    QString filePath;
    /// The platform the backend delivers to (its case name), empty for the hosted player only.
    QString platform;
    QString title;
    QString description;
    QStringList tags;
    PublishTarget target;
};

} // namespace oryn
