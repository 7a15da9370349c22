/*
 * Walks the effects of every clip on each timeline's storyline and connected clips, and collects
 * the LUTs for which no file exists. One scan object serves the whole project, so a reference used
 * by many clips is looked up once and a missing name is listed once. The names are sorted at the
 * end because the set that gathers them has no fixed order.
 */
#include "Core/Engine/Picture/MissingLuts.h"

#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Clip.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace oryn::MissingLuts {

namespace {

QString textOf(const Effect& effect, const QString& key)
{
    const auto it = effect.parameters.constFind(key);
    const QString* s = it == effect.parameters.cend() ? nullptr : it->asString();
    return s ? *s : QString();
}

class Scan {
public:
    void check(const QString& id, const std::optional<QString>& filePath, const QString& name)
    {
        // What the renderer draws nothing for is not missing.
        if (id == u"lut_none" || (id.isEmpty() && filePath.value_or(QString()).isEmpty()))
            return;
        // The null character keeps id and path apart, so "a" with "bc" and "ab" with "c" get
        // different keys.
        const QString key = id + QChar(0) + filePath.value_or(QString());
        auto it = m_found.constFind(key);
        if (it == m_found.cend())
            it = m_found.insert(key, [&] {
                // Finding a path is not enough: the file it names may be gone, so its existence is
                // tested as well.
                const std::optional<QString> file = LutLocator::fileFor(id, filePath);
                return file && QFileInfo(*file).isFile();
            }());
        // The dereference holds because an empty id gets this far only with a non-empty path.
        if (!*it)
            m_missing.insert(!name.isEmpty() ? name : !id.isEmpty() ? id : QFileInfo(*filePath).fileName());
    }

    void effect(const Effect& effect)
    {
        if (!effect.enabled)
            return;
        // An effect without a "lutID" gives an empty id and no path, which `check` drops at once.
        check(textOf(effect, u"lutID"_s), std::nullopt, textOf(effect, u"lutName"_s));
        const QString stackText = textOf(effect, u"lutStack"_s);
        if (stackText.isEmpty())
            return;
        // A stack that does not decode is skipped (and logged) by the renderer itself.
        const auto stack = ColorPipelineJson::readStack(stackText);
        if (!stack)
            return;
        for (const LUTStackEntry& entry : stack->entries) {
            if (entry.enabled && entry.intensity > 0)
                check(entry.lut.id, entry.lut.filePath, entry.lut.name);
        }
    }

    QStringList result() const
    {
        QStringList names(m_missing.cbegin(), m_missing.cend());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    QHash<QString, bool> m_found;
    QSet<QString> m_missing;
};

} // namespace

QStringList inProject(const Project& project)
{
    Scan scan;
    for (const Timeline& timeline : project.timelines) {
        for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips}) {
            for (const Clip& clip : *clips) {
                for (const Effect& effect : clip.details().effects)
                    scan.effect(effect);
            }
        }
    }
    return scan.result();
}

} // namespace oryn::MissingLuts
