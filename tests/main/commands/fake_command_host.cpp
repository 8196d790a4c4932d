/*
 * Builds the main window, the dialogs that get it as their parent, and the link the commands work
 * on.
 */
#include "fake_command_host.h"

#include <QSize>

using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {

FakeCommandHost::FakeCommandHost(int portNumber)
    : form_(std::make_unique<TMainForm>(ScreenInfo{QSize(1024, 768), 96.0})),
      radio_(std::make_unique<TRadioDialog>(form_.get())),
      edit_(std::make_unique<TEditDialogForm>(form_.get())), info_(std::make_unique<TInfoForm>(form_.get())),
      engineering_(std::make_unique<TEngineeringDisplay>(engineeringHost_, form_.get())),
      link_(std::make_unique<ElectronicsLink>(portNumber)) {
    dialogs_.radio = radio_.get();
    dialogs_.edit = edit_.get();
    dialogs_.info = info_.get();
    dialogs_.engineering = engineering_.get();
    conversion.unitsPerCount = 1.0f;
    conversion.interpolationScale = 1.0f;
}

FakeCommandHost::~FakeCommandHost() {
    // The window must outlive the dialogs: as their parent it would delete them, and their owners
    // would then delete them again.
    link_.reset();
    engineering_.reset();
    info_.reset();
    edit_.reset();
    radio_.reset();
}

ElectronicsLink& FakeCommandHost::replaceLink(int portNumber) {
    // Assigning alone would construct the new link while the old one still existed. References
    // from an earlier link() dangle after this.
    link_.reset();
    link_ = std::make_unique<ElectronicsLink>(portNumber);
    return *link_;
}

} // namespace orvex::test
