#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class CardEngine;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class TImButton;
}

// The contact picker of the composer: the contacts of a storage on the left, the chosen ones on
// the right, moved by double click or the arrow buttons; a PC contact's other numbers can be
// chosen in place of its mobile. PickNumbers gives the chosen numbers.
class TFrmSel : public QDialog {
    Q_OBJECT

public:
    TFrmSel(QWidget* owner, CardEngine& engine);

    // Shows the picker modally; the chosen numbers joined by ";" (empty when cancelled).
    QString PickNumbers();
    void SetStorageChoiceEnabled(bool enabled);
    // The chosen rows' numbers in order, joined by ";".
    QString ChosenNumbers() const;
    bool Cancelled() const { return m_cancelled; }

    // Fills the available list from the chosen storage and empties the chosen list.
    void FillAvailable();
    // Moves the ticked rows of from to the other list.
    void MoveTicked(QTreeWidget* from);
    void MoveRow(QTreeWidgetItem* item);
    // The numbers a row can take (a PC contact's non-empty numbers).
    QStringList NumbersOf(QTreeWidgetItem* item) const;
    void SortBy(QTreeWidget* list, int column);
    void OkClick();
    void CancelClick();

    QComboBox* ComboBox_Storage = nullptr;
    QTreeWidget* LvAvailable = nullptr;
    QTreeWidget* LvChosen = nullptr;
    QComboBox* ComboBox_Number = nullptr;
    controls::TImButton* BtAdd = nullptr;
    controls::TImButton* BtRemove = nullptr;
    controls::TImButton* BtOK = nullptr;
    controls::TImButton* BtCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* CreateList(const char* name, int left);
    void ShowNumberChoice();
    std::uint8_t ChosenStorage() const;

    CardEngine& m_engine;
    std::vector<ContactRecord> m_records;
    bool m_cancelled = true;
    bool m_syncing = false;
    int m_sortColumn = 0;
    bool m_sortAscending = true;
};
