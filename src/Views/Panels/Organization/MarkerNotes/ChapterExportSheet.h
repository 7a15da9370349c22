#pragma once

#include "Core/Models/Timeline/Marker.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

namespace oryn {

/// "YouTube Chapter List": the chapter markers as "m:ss name" lines for a video
/// description, with "Copy" (to the clipboard, then close) and "Cancel".
class ChapterExportSheet : public QWidget {
    Q_OBJECT
public:
    explicit ChapterExportSheet(std::function<void()> onClose, QWidget* parent = nullptr);

    /// Shows the list of `markers` (in the order given) at `fps`.
    void setChapters(const QList<Marker>& markers, double fps);
    const QString& chapterList() const { return m_list; }
    /// Puts the list on the clipboard (an empty text when there are no chapters) and closes.
    void copy();

private:
    std::function<void()> m_onClose;
    QString m_list;
    QLabel* m_text = nullptr;
};

} // namespace oryn
