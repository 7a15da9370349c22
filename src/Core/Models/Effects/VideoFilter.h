#pragma once

#include "Core/Models/Effects/VideoFilterCategory.h"
#include "Platform/Foundation/RecordField.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace oryn {

/// One entry of the video filter catalogue. `parameterCount` is the number of
/// parameters of the filter's node (see `FilterNodes`).
struct VideoFilter {
    QString id;
    QString name;
    VideoFilterCategory category = VideoFilterCategory::basics;
    QString icon;
    bool isFavorite = false;
    int parameterCount = 0;
    bool isApplied = false;

    bool operator==(const VideoFilter&) const = default;

    static constexpr auto fields()
    {
        using F = VideoFilter;
        return std::tuple{field("id", &F::id),
                          field("name", &F::name),
                          field("category", &F::category),
                          field("icon", &F::icon),
                          field("isFavorite", &F::isFavorite),
                          field("parameterCount", &F::parameterCount),
                          field("isApplied", &F::isApplied)};
    }

    QByteArray toJson() const;
    /// Strict: all seven keys of their kinds and a known category, else none.
    static std::optional<VideoFilter> fromJson(QByteArrayView text);
};

} // namespace oryn
