#pragma once

#include <QObject>
#include <QString>

namespace oryn {

class UserDefaults;

/// The remembered expanded flags of the inspector sections. Sections whose titles agree
/// in lower case share one flag, across the application and across launches; a change in
/// one reaches all of them through `changed`.
class InspectorSectionFlags : public QObject {
    Q_OBJECT
public:
    /// `defaults` is not owned; null means whatever the shared user defaults are at the
    /// time of each read or write (they can be substituted after this object exists).
    explicit InspectorSectionFlags(UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~InspectorSectionFlags() override;
    static InspectorSectionFlags& shared();

    /// "oryn.inspector.section." + the title in lower case (locale-independent) with every
    /// space replaced by "_"; other characters stay.
    static QString key(const QString& title);
    /// True when never stored.
    bool isExpanded(const QString& key) const;
    void setExpanded(const QString& key, bool expanded);

Q_SIGNALS:
    void changed(const QString& key);

private:
    UserDefaults& userDefaults() const;

    UserDefaults* m_defaults = nullptr;
};

} // namespace oryn
