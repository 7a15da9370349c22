#pragma once

#include "App/Editor/EditorFileDialogs.h"

#include <QList>

#include <optional>

namespace oryn::test {

/// File dialogs that answer from a script, in order, and remember what was asked.
/// An exhausted script answers "cancelled".
class ScriptedFileDialogs final : public EditorFileDialogs {
public:
    QList<QStringList> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<OpenRequest> openRequests;
    QList<SaveRequest> saveRequests;

    QStringList chooseFilesToOpen(const OpenRequest& request) override
    {
        openRequests.append(request);
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    std::optional<QString> chooseSaveLocation(const SaveRequest& request) override
    {
        saveRequests.append(request);
        return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
    }
};

} // namespace oryn::test
