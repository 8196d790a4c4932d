#include "main/commands/frequency_command.h"

#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/radio_dialog.h"
#include "dialogs/report/report_texts.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "main/commands/frequency_choices.h"

namespace orvex::main {

namespace {

// The settings in force, as the report's highest scale speed needs them.
dialogs::report::SettingsFacts speedFacts(CommandHost& host) {
    dialogs::report::SettingsFacts facts;
    facts.electronicsType = host.electronicsType();
    facts.interpolationCode = host.link().InterpolationCode();
    facts.units = host.settings().units;
    facts.unitsPerCount = host.unitConversion().unitsPerCount;
    facts.interpolationScale = host.unitConversion().interpolationScale;
    return facts;
}

} // namespace

void FrequencyCommand::Click() {
    CommandHost& host = c_.host();
    // Set before the dialog: a replay that ends while it is open is not taken for a Stop.
    host.setCommandPending(true);
    dialogs::TRadioDialog* radio = host.dialogs().radio;
    if (radio == nullptr) {
        return;
    }
    const ze70::ElectronicsType type = host.electronicsType();
    radio->Prepare(QString::fromLatin1(command_text::kFrequencyCaption),
                   QString::fromLatin1(command_text::kFrequencyWarning), frequencyItems(type),
                   frequencyItemForRegister(type, host.link().FrequencyRegister()));
    // Beside the specified items: how fast the scale may move at each, as the report and help say.
    QList<int> codes;
    for (qsizetype item = 0; item < radio->items().size(); ++item) {
        codes << frequencyCodeForItem(type, static_cast<int>(item));
    }
    radio->setItemNotes(dialogs::report::highestScaleSpeedNotes(speedFacts(host), codes));
    if (c_.ui().runModal(*radio) != QDialog::Accepted) {
        return;
    }
    // The choice is taken now: the dialog may be prepared for another question before the request
    // is served. OK with no item selected chooses nothing.
    const int code = frequencyCodeForItem(type, radio->itemIndex());
    if (code == 0) {
        return;
    }
    code_ = code;
    host.PostRequest(ReadWriteRequest::SetFrequency, request_delay::kSetFrequency);
}

void FrequencyCommand::Serve() {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    if (code_ == 0) {
        host.CommonTail(); // nothing was chosen: only the acquisition that was stopped comes back
        return;
    }
    if (!link.WriteFrequencyCode(code_) || !link.ReadInterpolationAndFrequency()) {
        host.HandleCommunicationError();
        return;
    }
    host.CommonTail();
}

} // namespace orvex::main
