// A captioned group of radio items (the plot-type selector). A click on an item is reported even
// when that item was already selected.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

namespace orvex {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, QWidget* parent);

    void setItems(const QStringList& items); // replaces the items; none is selected
    QStringList items() const;
    void setItemIndex(int index); // -1 selects none
    int itemIndex() const;

signals:
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
    QVBoxLayout* column_;
};

} // namespace orvex
