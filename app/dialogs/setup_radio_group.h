// A captioned column of radio items whose items can be replaced at run time, for the encoder set-up
// window. Selecting an item in code reports nothing; a click by the user is reported, also on the item
// already selected.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace orvex {

class SetupRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    SetupRadioGroup(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // Replaces the items; none is selected afterwards.
    void setItems(const QStringList& items);
    QStringList items() const;
    int count() const;
    // -1 (or any index outside the items) selects none.
    void setItemIndex(int index);
    int itemIndex() const; // -1 when none is selected
    QString selectedText() const;
    QRadioButton* button(int index) const;

signals:
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
    QVBoxLayout* column_;
};

} // namespace orvex
