#pragma once

#include "Media/Management/ProxyQuality.h"
#include "Media/Management/ProxyRecord.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The records of a fuller proxy workflow: plain observable data. It starts
/// empty, on the originals, idle, with no progress and no error.
class ProxyWorkflowStore : public QObject {
    Q_OBJECT
public:
    explicit ProxyWorkflowStore(QObject* parent = nullptr);

    const QList<ProxyRecord>& records() const { return m_records; }
    ProxyQuality activeQuality() const { return m_activeQuality; }
    bool isGenerating() const { return m_isGenerating; }
    double batchProgress() const { return m_batchProgress; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    void changed();

private:
    QList<ProxyRecord> m_records;
    ProxyQuality m_activeQuality = ProxyQuality::original;
    bool m_isGenerating = false;
    double m_batchProgress = 0;
    std::optional<QString> m_errorMessage;
};

} // namespace oryn
