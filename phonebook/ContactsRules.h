#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CardEngine;

// The contacts window's rules apart from its widgets: tree nodes, group names, search, export
// lines, sorting and how contacts are split for a SIM that keeps fewer numbers.
namespace contactsrules {

// Tree node values: the roots; a group node's value is its group id.
constexpr std::uint32_t PcRoot = 100;
constexpr std::uint32_t ModemRoot = 200;
constexpr std::uint32_t SimRoot = 300;

// The storage of the view a node shows (a root or a group under the PC root).
std::uint8_t StorageOfNode(std::uint32_t node, std::uint32_t rootOfNode);
bool IsRoot(std::uint32_t node);

// "my group", or when that name exists "my group 0", "my group 1", ... (at most 32 bytes).
QString NewGroupName(const QStringList& existing);

enum class RenameCheck { Ok, Empty, Duplicate, TooLong };
// A group's new name against the other groups' names (the group's own name excluded).
RenameCheck CheckGroupName(const QString& name, const QStringList& others);
// The name cut to the 32 bytes a group name holds, whole characters only.
QString CutGroupName(const QString& name);

// The contact's texts a search looks through: name, text field A, e-mail, mobile, home, phone 1.
bool MatchesSearch(const ContactRecord& record, const QString& search);

// One export line: name, mobile, home, phone 1, e-mail and group name, tab-separated.
QString ExportLine(const ContactRecord& record, const QString& groupName);

// The texts of the list's columns 1 to 5: name, mobile, home, phone 1, group.
QString ColumnText(const ContactRecord& record, int column, const QString& groupName);

// The SIM entries a contact becomes in a storage that keeps numbersPerEntry numbers: its
// non-empty numbers in order, numbersPerEntry to an entry (one entry without numbers when it
// has none); each entry carries the contact's other fields.
std::vector<ContactRecord> SplitForSim(const ContactRecord& record, int numbersPerEntry);

// The mobile numbers of records joined by ";" (contacts without one are left out).
QString JoinMobiles(const std::vector<ContactRecord>& records);

// The group a pasted record gets: in a group view that group; in a root view the record's
// own group when it stays in its storage, else none for the PC and the SIM's group for the SIM.
std::uint32_t PasteGroup(const ContactRecord& record, std::uint8_t targetStorage, std::uint32_t node);

// Whether the two contacts share a number (compared on the last nine characters).
bool SharesNumber(const ContactRecord& a, const ContactRecord& b);
// Adds to existing what imported has and it lacks: its numbers into free number entries, the
// e-mail, web address and note when empty. True when existing changed.
bool MergeInto(ContactRecord& existing, const ContactRecord& imported);

// The name of the contact that holds number: the PC's first, then the modem memory's, then
// the SIM's (the store's look-up, safe on the UI thread); empty when none.
QString ContactNameOf(CardEngine& engine, const QString& number);

} // namespace contactsrules
