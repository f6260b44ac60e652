#include "ui_common/TResStringManager.h"

#include "ui_common/FindFirstMatch.h"

#include <QFile>

#include <atomic>

namespace {

std::optional<StringTable> LoadPack(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TResStringManager::kMaxPackBytes)
        return std::nullopt;
    const QByteArray content = file.read(TResStringManager::kMaxPackBytes + 1);
    if (file.error() != QFileDevice::NoError || content.size() > TResStringManager::kMaxPackBytes)
        return std::nullopt;
    return ParseStringTable(content);
}

std::atomic<TResStringManager*> g_installed{nullptr};

} // namespace

TResStringManager::TResStringManager(const QString& languageFolder)
    : m_library(LoadPack(FindFirstMatch(languageFolder, QStringLiteral("*.lng"))))
{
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
    return m_library->value(id.value);
}

TResStringManager& ResStringManager()
{
    if (TResStringManager* installed = g_installed.load())
        return *installed;
    static TResStringManager processWide(QStringLiteral("language"));
    return processWide;
}

void SetResStringManager(TResStringManager* manager)
{
    g_installed.store(manager);
}

QString GetString(MsgId id)
{
    return ResStringManager().GetString(id);
}
