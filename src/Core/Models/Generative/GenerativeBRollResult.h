#pragma once

#include "Core/Models/Generative/GenerativeBRollRequest.h"
#include "Core/Models/Generative/GenerativeStatus.h"

#include <QDateTime>
#include <QImage>
#include <QUrl>

namespace oryn {

/// One row of the studio's B-roll list; looked up by `id`, never by value.
struct GenerativeBRollResult {
    QString id;
    GenerativeBRollRequest request;
    GenerativeStatus status = GenerativeStatus::queued;
    std::optional<QUrl> previewURL;
    std::optional<QUrl> outputURL;
    std::optional<QImage> thumbnailImage;
    QDateTime createdAt;
    std::optional<QDateTime> completedAt;
    std::optional<QString> error;
    std::optional<QString> cloudJobID;
};

} // namespace oryn
