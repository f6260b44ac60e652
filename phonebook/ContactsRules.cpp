/*
 * Holds the contacts window's pure helpers: mapping tree nodes to storages, making and checking
 * group names, matching searches, building export and column texts, splitting contacts for the
 * SIM, merging imported contacts and finding a name by number. Texts are read from fixed byte
 * arrays through FieldText. Number slots are measured with strnlen, so a slot need not end in a
 * zero. Only ContactNameOf calls the engine.
 */
#include "phonebook/ContactsRules.h"

#include "engine/FieldText.h"
#include "engine/card/CardEngine.h"

#include <cstring>

namespace contactsrules {
namespace {

const QString kGroupName = QStringLiteral("my group");

QString number(const ContactRecord& r, int entry)
{
    return FieldText(r.numbers[entry].number);
}

} // namespace

bool IsRoot(std::uint32_t node)
{
    return node == PcRoot || node == ModemRoot || node == SimRoot;
}

std::uint8_t StorageOfNode(std::uint32_t node, std::uint32_t rootOfNode)
{
    // A root is its own root, and for a group node the caller's rootOfNode decides. Any root other
    // than the SIM and modem roots gives PC storage.
    const std::uint32_t root = IsRoot(node) ? node : rootOfNode;
    if (root == SimRoot)
        return contacts::SimStorage;
    if (root == ModemRoot)
        return contacts::ModemStorage;
    return contacts::PcStorage;
}

QString CutGroupName(const QString& name)
{
    QString cut = name;
    // The limit is on UTF-8 bytes. One UTF-16 unit is dropped at a time, and a high surrogate left
    // behind goes too, so a surrogate pair is never split.
    while (cut.toUtf8().size() > static_cast<qsizetype>(GroupRecord::MaxNameBytes)) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

QString NewGroupName(const QStringList& existing)
{
    // Suffixes count up from 0: with "my group" and "my group 0" taken, "my group 1" is returned.
    if (!existing.contains(kGroupName))
        return kGroupName;
    for (int i = 0;; ++i) {
        const QString name = CutGroupName(kGroupName + QStringLiteral(" %1").arg(i));
        if (!existing.contains(name))
            return name;
    }
}

RenameCheck CheckGroupName(const QString& name, const QStringList& others)
{
    // A name of spaces only is Empty. Checks run in this order, so a duplicate that is also too
    // long reports Duplicate. The duplicate test is exact and case-sensitive.
    if (name.trimmed().isEmpty())
        return RenameCheck::Empty;
    if (others.contains(name))
        return RenameCheck::Duplicate;
    // Both the UTF-16 length and the UTF-8 byte count are held to MaxNameBytes, and for non-ASCII
    // text the byte count is the tighter limit.
    if (name.size() > static_cast<qsizetype>(GroupRecord::MaxNameBytes)
        || name.toUtf8().size() > static_cast<qsizetype>(GroupRecord::MaxNameBytes))
        return RenameCheck::TooLong;
    return RenameCheck::Ok;
}

bool MatchesSearch(const ContactRecord& r, const QString& search)
{
    // An empty search matches every contact.
    if (search.isEmpty())
        return true;
    const QString texts[] = {FieldText(r.name), FieldText(r.textA), FieldText(r.email),
                             number(r, ContactRecord::Mobile), number(r, ContactRecord::Home),
                             number(r, ContactRecord::Phone1)};
    for (const QString& text : texts) {
        // A contact matches when any of the six texts contains the search, ignoring case.
        if (text.contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ExportLine(const ContactRecord& r, const QString& groupName)
{
    QStringList fields{FieldText(r.name), number(r, ContactRecord::Mobile), number(r, ContactRecord::Home),
                       number(r, ContactRecord::Phone1), FieldText(r.email), groupName};
    // A tab or line end inside a field would break the line apart.
    for (QString& field : fields) {
        field.replace(QLatin1Char('\t'), QLatin1Char(' '));
        field.replace(QLatin1Char('\r'), QLatin1Char(' '));
        field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return fields.join(QLatin1Char('\t'));
}

QString ColumnText(const ContactRecord& r, int column, const QString& groupName)
{
    // Column 0 and any column outside 1 to 5 give an empty text.
    switch (column) {
    case 1: return FieldText(r.name);
    case 2: return number(r, ContactRecord::Mobile);
    case 3: return number(r, ContactRecord::Home);
    case 4: return number(r, ContactRecord::Phone1);
    case 5: return groupName;
    default: return {};
    }
}

std::vector<ContactRecord> SplitForSim(const ContactRecord& record, int numbersPerEntry)
{
    // perEntry is clamped to 1..NumberCount, so a zero or negative request still puts one number
    // in each entry.
    const int perEntry = std::max(1, std::min(numbersPerEntry, ContactRecord::NumberCount));
    std::vector<ContactNumber> numbers;
    for (const ContactNumber& entry : record.numbers) {
        // Empty slots are left out here, so each entry gets the remaining numbers packed from slot
        // 0.
        if (strnlen(entry.number, sizeof entry.number) > 0)
            numbers.push_back(entry);
    }
    std::vector<ContactRecord> entries;
    std::size_t next = 0;
    // The do-while yields one entry even with no numbers. With 3 numbers and perEntry 2, the first
    // entry gets numbers 1 and 2 and the second gets number 3.
    do {
        ContactRecord entry = record;
        // Every number slot is cleared before filling, so an entry holds only its share. The other
        // fields are copied from the record as they are.
        for (ContactNumber& slot : entry.numbers)
            std::memset(slot.number, 0, sizeof slot.number);
        for (int i = 0; i < perEntry && next < numbers.size(); ++i, ++next)
            std::memcpy(entry.numbers[i].number, numbers[next].number, sizeof entry.numbers[i].number);
        entries.push_back(entry);
    } while (next < numbers.size());
    return entries;
}

QString JoinMobiles(const std::vector<ContactRecord>& records)
{
    QStringList mobiles;
    for (const ContactRecord& r : records) {
        const QString mobile = number(r, ContactRecord::Mobile);
        if (!mobile.isEmpty())
            mobiles << mobile;
    }
    return mobiles.join(QLatin1Char(';'));
}

std::uint32_t PasteGroup(const ContactRecord& record, std::uint8_t targetStorage, std::uint32_t node)
{
    // A non-root node is a group id, and it wins over the record's own group.
    if (!IsRoot(node))
        return node;
    if (record.storage == targetStorage)
        return record.groupId;
    return targetStorage == contacts::SimStorage ? contacts::SimGroupId : 0;
}

bool SharesNumber(const ContactRecord& a, const ContactRecord& b)
{
    for (const ContactNumber& x : a.numbers) {
        for (const ContactNumber& y : b.numbers) {
            // Every number of a is compared with every number of b, and the first match returns.
            if (contacts::SameNumber(std::string_view(x.number, strnlen(x.number, sizeof x.number)),
                                     std::string_view(y.number, strnlen(y.number, sizeof y.number))))
                return true;
        }
    }
    return false;
}

bool MergeInto(ContactRecord& existing, const ContactRecord& imported)
{
    bool changed = false;
    for (const ContactNumber& offered : imported.numbers) {
        const std::string_view number(offered.number, strnlen(offered.number, sizeof offered.number));
        // An imported number already held (by SameNumber) is skipped. A new one goes into the
        // first empty slot, and when no slot is free it is dropped without setting changed.
        if (number.empty())
            continue;
        bool known = false;
        for (const ContactNumber& held : existing.numbers)
            known = known || contacts::SameNumber(number, std::string_view(held.number, strnlen(held.number, sizeof held.number)));
        if (known)
            continue;
        for (ContactNumber& slot : existing.numbers) {
            if (slot.number[0] == 0) {
                std::memcpy(slot.number, offered.number, sizeof slot.number);
                changed = true;
                break;
            }
        }
    }
    // A field is filled only when it is empty in existing and set in imported. Set fields are
    // never overwritten.
    auto fill = [&changed](auto& field, const auto& offered) {
        if (field[0] == 0 && offered[0] != 0) {
            std::memcpy(field, offered, sizeof field);
            changed = true;
        }
    };
    fill(existing.email, imported.email);
    fill(existing.web, imported.web);
    fill(existing.note, imported.note);
    return changed;
}

QString ContactNameOf(CardEngine& engine, const QString& number)
{
    if (number.isEmpty())
        return {};
    const std::string digits = number.toStdString();
    // Storages are tried PC, modem, SIM, and the first FindByNumber returning 0 gives the name.
    for (std::uint8_t storage : {contacts::PcStorage, contacts::ModemStorage, contacts::SimStorage}) {
        ContactRecord found{};
        if (engine.FindByNumber(digits, storage, found) == 0)
            return FieldText(found.name);
    }
    return {};
}

} // namespace contactsrules
