// The general input dialog: one edit box in a framed bevel, an information line above it and a
// warning of two lines below, OK (Enter) and Cancel (Escape). Each caller sets the caption, the text
// of the edit box and the three texts (making them visible), shows it modally and, on OK, reads the
// edit box. The dialog keeps what its last caller left in it.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;

namespace orvex::dialogs {

class TEditDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditDialogForm(QWidget* parent = nullptr);

    // Caption, edit box text, information and the two warning lines, the three texts made visible.
    void Prepare(const QString& caption, const QString& text, const QString& information,
                 const QString& warningLine1, const QString& warningLine2);

    QLineEdit* EditBox() const { return editBox_; }
    QLabel* Information() const { return information_; }
    QLabel* StaticText1() const { return staticText1_; }
    QLabel* StaticText2() const { return staticText2_; }
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* bevel_;
    QLineEdit* editBox_;
    QLabel* information_;
    QLabel* staticText1_;
    QLabel* staticText2_;
};

} // namespace orvex::dialogs
