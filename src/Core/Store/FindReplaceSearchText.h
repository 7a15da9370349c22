#pragma once

#include <QObject>
#include <QString>

namespace oryn {

/// The find text of the Find & Replace Title Text panel: kept while the editor
/// window lives, so closing and reopening the panel finds the same text. Main
/// thread only.
class FindReplaceSearchText : public QObject {
    Q_OBJECT
public:
    /// The one search text of `owner` (the editor session), made on first use and
    /// owned by it.
    static FindReplaceSearchText& of(QObject& owner);

    const QString& text() const { return m_text; }
    void setText(const QString& text);

Q_SIGNALS:
    void changed();

private:
    using QObject::QObject;
    QString m_text;
};

} // namespace oryn
