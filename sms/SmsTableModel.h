#pragma once

#include "sms/SmsListRules.h"

#include <QAbstractTableModel>

#include <vector>

// Owns the rows the SMS list shows: one message a row in the list's columns, the full text of
// the message as each cell's hint, unread messages in bold.
class SmsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<SmsRow> rows);
    const std::vector<SmsRow>& Rows() const { return m_rows; }
    const SmsRecord& Record(int row) const { return *m_rows.at(static_cast<std::size_t>(row)).record; }
    // The message of row read: its status column cleared.
    void MarkRowRead(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SmsRow> m_rows;
};
