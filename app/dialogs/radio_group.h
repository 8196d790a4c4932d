// The program's radio group: a captioned column of radio items, numbered from 0, whose items can be
// replaced at run time. Selecting an item in code reports nothing; a click by the user is reported,
// also on the item already selected (the windows react to a click on the chosen item, too).
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace orvex::dialogs {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    enum class Look {
        // In a dialog: the items packed at the top of the group, reached with the keyboard.
        Dialog,
        // On the main window's black panel: light circles, the items close together and clicked with
        // the mouse only, so the keys stay with the main window's own buttons.
        Panel,
    };

    RadioGroup(const QString& name, const QString& caption, Look look, QWidget* parent = nullptr);

    // Replaces the items; none is selected afterwards.
    void setItems(const QStringList& items);
    QStringList items() const;
    int count() const;
    // -1 (or any index outside the items) selects none.
    void setItemIndex(int index);
    int itemIndex() const; // -1 when none is selected
    QString selectedText() const;
    QRadioButton* button(int index) const; // nullptr outside the items

signals:
    void itemClicked(int index);

private:
    Look look_;
    QButtonGroup* buttons_;
    QVBoxLayout* column_;
};

} // namespace orvex::dialogs
