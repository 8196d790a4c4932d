// The engineering display: the raw register values the read-all thread reads, in hexadecimal, and a
// write row through which an engineer writes any register as six hexadecimal digits.
#pragma once

#include "link/engineering_view.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex::dialogs {

class EngineeringDisplayHost;

class TEngineeringDisplay : public QWidget, public link::EngineeringView {
    Q_OBJECT
public:
    static constexpr int kSlots = 30;

    // `host` must outlive the window. The write button starts disabled.
    explicit TEngineeringDisplay(EngineeringDisplayHost& host, QWidget* parent = nullptr);

    // One complete pass of the read-all thread: text k into the box of slot k.
    void ShowReadAllPass(const QStringList& texts) override;

    // The engineering write enable (Settings > "&Engineering Display Setup...").
    void SetWriteEnabled(bool enabled);
    bool WriteEnabled() const;

    // The last register word the write button accepted (24 bits: register byte and data).
    std::uint32_t RegisterWord() const { return registerWord_; }

    // The caption beside the box of slot k.
    static QString SlotCaption(int slot);

protected:
    // The title bar's close button, the Close button and Escape: the previous display returns.
    // hide() takes the window away without that.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void writedatabuttonClick();

    EngineeringDisplayHost& host_;
    std::uint32_t registerWord_ = 0;
    bool placed_ = false;

    std::array<QLineEdit*, kSlots> boxes_{};
    QLineEdit* writedatabox_ = nullptr;
    QPushButton* writedatabutton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace orvex::dialogs
