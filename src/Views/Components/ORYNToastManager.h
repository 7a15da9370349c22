#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace oryn {

/// The general toast model: kinds, items and a manager holding at most `maxVisible`
/// (older toasts beyond it are dropped). No part of the editor posts to it yet.
enum class ORYNToastType { info, success, warning, error };

struct ORYNToastItem {
    QUuid id = QUuid::createUuid();
    ORYNToastType type = ORYNToastType::info;
    QString title;
    std::optional<QString> description;
    std::function<void()> action;
    std::optional<QString> actionLabel;
};

class ORYNToastManager : public QObject {
    Q_OBJECT
public:
    static constexpr int maxVisible = 3;
    ORYNToastManager() = default;
    void post(ORYNToastItem item);
    void dismiss(const QUuid& id);
    void dismissAll();
    const QList<ORYNToastItem>& toasts() const { return m_toasts; }

Q_SIGNALS:
    void changed();

private:
    QList<ORYNToastItem> m_toasts;
};

} // namespace oryn
