/*
 * Exposes SmsRow records as a Qt table model. SetRows replaces all rows under a model reset.
 * MarkRowRead swaps the row's shared record for a copy with stat 1 and signals the whole row. data
 * gives the column text, the full message as tooltip and a bold font for stat 2.
 */
#include "sms/SmsTableModel.h"

#include "engine/FieldText.h"
#include "ui_common/TResStringManager.h"

#include <QFont>

void SmsTableModel::SetRows(std::vector<SmsRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SmsTableModel::MarkRowRead(int row)
{
    // at() throws std::out_of_range for a row that is not there.
    SmsRow& shown = m_rows.at(static_cast<std::size_t>(row));
    // Copy on write: holders of the old shared record keep it unchanged.
    auto copy = std::make_shared<SmsRecord>(*shown.record);
    copy->stat = 1;
    shown.record = std::move(copy);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int SmsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SmsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(SmsColumn::Count);
}

QVariant SmsTableModel::data(const QModelIndex& index, int role) const
{
    // An index past the rows gives an empty value instead of reaching at().
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SmsRecord& record = Record(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ColumnText(record, static_cast<SmsColumn>(index.column()));
    case Qt::ToolTipRole:
        return FieldText(record.text);
    case Qt::FontRole:
        // Only stat 2 is bold, and MarkRowRead sets stat 1, which ends the bold.
        if (record.stat == 2) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant SmsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (static_cast<SmsColumn>(section)) {
    case SmsColumn::Number:
        return GetString(2014_msg);
    case SmsColumn::Name:
        return GetString(2015_msg);
    case SmsColumn::Time:
        return GetString(7011_msg);
    case SmsColumn::Status:
        return GetString(2060_msg);
    // The Parts column has no header text.
    case SmsColumn::Parts:
    case SmsColumn::Count:
        break;
    }
    return {};
}
