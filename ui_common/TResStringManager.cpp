/*
 * Loads a language pack from a folder into a string table guarded by a mutex and serves its texts
 * by message number. ResStringManager returns the installed manager if one is set, otherwise a
 * static one built from the application's language folder on first call. GetString forwards to
 * whichever of the two is current.
 */
#include "ui_common/TResStringManager.h"

#include "platform/core/AppDirectory.h"
#include "ui_common/FindFirstMatch.h"

#include <QFile>

#include <atomic>

namespace {

std::optional<StringTable> LoadPack(const QString& folder, QString& problem)
{
    const QString path = FindFirstMatch(folder, QStringLiteral("*.lng"));
    if (path.isEmpty()) {
        problem = QStringLiteral("No language pack (*.lng) was found in %1.").arg(folder);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("The language pack %1 could not be read: %2.").arg(path, file.errorString());
        return std::nullopt;
    }
    // Reading one byte past the limit tells an oversized file apart from one exactly at the limit,
    // without reading all of it.
    const QByteArray content = file.read(TResStringManager::kMaxPackBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        problem = QStringLiteral("The language pack %1 could not be read: %2.").arg(path, file.errorString());
        return std::nullopt;
    }
    if (content.size() > TResStringManager::kMaxPackBytes) {
        problem = QStringLiteral("The language pack %1 is too large to be one.").arg(path);
        return std::nullopt;
    }
    StringTable table = ParseStringTable(content);
    // A file in which no line parses, such as one in another format, is reported as damaged.
    if (table.isEmpty()) {
        problem = QStringLiteral("The language pack %1 is empty or damaged.").arg(path);
        return std::nullopt;
    }
    return table;
}

std::atomic<TResStringManager*> g_installed{nullptr};

} // namespace

TResStringManager::TResStringManager(const QString& languageFolder)
{
    m_library = LoadPack(languageFolder, m_problem);
    // Without a pack no mutex is made, and GetString checks for it before locking.
    if (m_library)
        m_lock = std::make_unique<std::mutex>();
}

TResStringManager::TResStringManager(StringTable texts)
    : m_library(std::move(texts))
    , m_lock(std::make_unique<std::mutex>())
{
}

QString TResStringManager::GetString(MsgId id) const
{
    if (!m_lock || !m_library)
        return {};
    std::lock_guard guard(*m_lock);
    // value() gives an empty QString for a number the pack lacks.
    return m_library->value(id.value);
}

TResStringManager& ResStringManager()
{
    if (TResStringManager* installed = g_installed.load())
        return *installed;
    // A function-local static is built once, on the first call made while nothing is installed,
    // and the language makes that initialization thread-safe.
    static TResStringManager processWide(QString::fromStdString(platform::appFile("language").string()));
    return processWide;
}

void SetResStringManager(TResStringManager* manager)
{
    // The pointer is atomic, so it can be swapped while other threads look texts up. The caller
    // keeps the manager alive while it is installed.
    g_installed.store(manager);
}

QString GetString(MsgId id)
{
    return ResStringManager().GetString(id);
}
