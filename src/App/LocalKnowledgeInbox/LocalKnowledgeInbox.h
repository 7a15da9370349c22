#pragma once

#include "App/LocalKnowledgeInbox/KnowledgeNote.h"

#include <QObject>

#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The notes a creator keeps on this machine. Kept under "oryn.knowledgeInbox.v1"; every change is saved at once and
/// emits changed(). A stored list that does not read is kept aside, never overwritten. Main thread only.
class LocalKnowledgeInbox : public QObject {
    Q_OBJECT

public:
    explicit LocalKnowledgeInbox(UserDefaults& defaults, QObject* parent = nullptr);
    ~LocalKnowledgeInbox() override;

    const QList<KnowledgeNote>& notes() const;
    /// False (logged) when the list could not be written; it is still used for this run.
    bool setNotes(QList<KnowledgeNote> items);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<KnowledgeNote>> m_items;
};

} // namespace oryn
