#pragma once

#include "Core/Engine/WebHandoff/WebHandoffAsset.h"
#include "Core/Engine/WebHandoff/WebHandoffMetadata.h"

#include <QList>

namespace oryn {

/// The project content of a web hand-off bundle.
struct WebHandoffBundleContent {
    WebHandoffMetadata metadata;
    QList<WebHandoffAsset> assets;

    bool operator==(const WebHandoffBundleContent&) const = default;
};

JsonStatus fromJson(const Json& j, WebHandoffBundleContent& out);

} // namespace oryn
