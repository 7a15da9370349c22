#pragma once

#include "AI/Learning/DatasetEntry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn::test {

/// Stores `count` approved, redacted entries of `kind` (after any stored ones) under
/// the dataset's key in one write, for tests that need a thousand of them.
inline void seedReadyEntries(UserDefaults& defaults, int count, DatasetKind kind,
                             DatasetEntryLanguage language = DatasetEntryLanguage::hindi)
{
    const QString key = QStringLiteral("oryn.dataset.entries.v1");
    Json list = Json::array();
    if (const auto stored = defaults.dataValue(key))
        list = *parseJson(*stored);
    for (int i = 0; i < count; ++i) {
        DatasetEntry e =
            DatasetEntry::make(kind, language, QStringLiteral("input %1").arg(i), QStringLiteral("output"), {}, {});
        e.isApproved = true;
        e.isRedacted = true;
        list.push_back(toJson(e));
    }
    defaults.setData(key, *encodeJson(list));
}

} // namespace oryn::test
