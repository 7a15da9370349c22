#pragma once

#include "AI/Studio/PremiumWorkflowTemplate.h"

#include <QObject>
#include <QSet>

namespace oryn {

/// The workflow templates and the ids whose cloud metadata is still being
/// fetched. The system ships no templates and defines no operation beyond
/// replacing the two fields; each change is announced. Kept in memory only.
class PremiumWorkflowComposer : public QObject {
    Q_OBJECT
public:
    explicit PremiumWorkflowComposer(QObject* parent = nullptr);

    const QList<PremiumWorkflowTemplate>& templates() const { return m_templates; }
    const QSet<QString>& pendingCloudFetchIDs() const { return m_pending; }
    void setTemplates(QList<PremiumWorkflowTemplate> templates);
    void setPendingCloudFetchIDs(QSet<QString> ids);

Q_SIGNALS:
    void changed();

private:
    static constexpr const char* kDefaultsKey = "oryn.studio.workflowTemplates.v1";
    QList<PremiumWorkflowTemplate> m_templates;
    QSet<QString> m_pending;
};

} // namespace oryn
