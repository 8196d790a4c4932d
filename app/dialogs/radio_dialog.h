// The general choice dialog: a radio group with a warning text under it, OK (Enter) and Cancel
// (Escape); beside the warning, a note on the item selected where the caller gives one. Each caller sets the
// caption, the warning, the items and the selected item, shows it modally and, on OK, reads the selected
// item. The dialog keeps what its last caller left in it.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

namespace orvex::dialogs {

class RadioGroup;

class TRadioDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRadioDialog(QWidget* parent = nullptr);

    // Caption, warning text, items and selected item in one call; no item notes.
    void Prepare(const QString& caption, const QString& warning, const QStringList& items, int itemIndex);

    void setWarning(const QString& text);
    QString warning() const;
    // Replaces the items of RadioGroup1; none is selected afterwards.
    void setItems(const QStringList& items);
    QStringList items() const;
    // The selected item, -1 for none. An index outside the items selects none.
    void setItemIndex(int index);
    int itemIndex() const;
    // A note per item, shown under the warning for the item selected (none: no note shown).
    void setItemNotes(const QStringList& notes);
    QString shownNote() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    RadioGroup* radioGroup_;
    void showNote();

    QLabel* warning_;
    QLabel* note_;
    QStringList notes_;
};

} // namespace orvex::dialogs
