/*
 * Plays the user on the encoder set-up window: it finds each control by its object name at the
 * moment of use, then clicks it, types into it or reads it. The recording host takes the window's
 * requests, logs them by name in call order and carries out the conversion and the save for real,
 * on the same settings object the form was built with. The action methods stop on gtest fatal
 * assertions, which leave only the method itself, so callers have to check for them before going
 * on.
 */
#include "setup_form_driver.h"

#include "core/install_directory.h"
#include "core/settings_files.h"
#include "dialogs/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::dialogs;

namespace orvex::test {

void typeInto(QLineEdit* edit, const QString& text) {
    // Key clicks know only ASCII keys; other characters arrive as a paste would bring them.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QTest::keyClicks(edit, text);
    } else {
        edit->insert(text);
    }
}

void RecordingSetupHost::ShowUnits(const QString& units) {
    calls.emplace_back("ShowUnits");
    shownUnits = units;
}

void RecordingSetupHost::RecomputeUnitConversion() {
    calls.emplace_back("RecomputeUnitConversion");
    // Sampled during the call, so a test can tell a recompute made while the window is open from
    // one made after it closed. Without a window it reads false.
    windowOpenAtRecompute = window != nullptr && window->isVisible();
    ComputeUnitConversion(settings_, conversion, code);
}

void RecordingSetupHost::RequestRescale() {
    calls.emplace_back("RequestRescale");
}

void RecordingSetupHost::SaveSettings() {
    calls.emplace_back("SaveSettings");
    // The copy is taken before the file is written, so it shows what was to be saved even if the
    // write fails.
    lastSaved = settings_;
    EXPECT_TRUE(orvex::core::SaveSettings(installDirectory(), settings_));
}

// The header declares settings and host before form, so both exist when the form is built on them.
// The host gets its window only afterwards.
SetupFormDriver::SetupFormDriver() : form(std::make_unique<TEncoderSetupForm>(settings, host)) {
    host.window = form.get();
}

SetupFormDriver::~SetupFormDriver() {
    // The form goes first, while the host and the settings it was given still exist.
    form.reset();
    QApplication::processEvents();
}

void SetupFormDriver::open() {
    form->show();
    QApplication::processEvents();
}

QWidget* SetupFormDriver::widget(const char* name) const {
    auto* found = form->findChild<QWidget*>(QString::fromLatin1(name));
    // A wrong name fails the test but does not stop it, so callers still receive null and have to
    // check, as enabled() does.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

bool SetupFormDriver::enabled(const char* name) const {
    const QWidget* found = widget(name);
    return found != nullptr && found->isEnabled();
}

namespace {
// Radio buttons and check boxes react to a click on their indicator or text, near the left edge.
void clickLeft(QWidget* target) {
    // A target 20 pixels high is clicked at (6, 10).
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(6, target->height() / 2));
}
} // namespace

void SetupFormDriver::chooseEncoderType(const QString& caption) {
    auto* group = form->findChild<RadioGroup*>(QStringLiteral("encoderunittypegroup"));
    ASSERT_NE(group, nullptr);
    for (QRadioButton* item : group->findChildren<QRadioButton*>()) {
        if (item->text() == caption) {
            clickLeft(item);
            return;
        }
    }
    FAIL() << "no encoder type item " << caption.toStdString();
}

QStringList SetupFormDriver::unitItems() const {
    return form->findChild<RadioGroup*>(QStringLiteral("unittypegroup"))->items();
}

int SetupFormDriver::unitIndex() const {
    return form->findChild<RadioGroup*>(QStringLiteral("unittypegroup"))->itemIndex();
}

QString SetupFormDriver::selectedUnit() const {
    return form->findChild<RadioGroup*>(QStringLiteral("unittypegroup"))->selectedText();
}

QComboBox* SetupFormDriver::gratingList() const {
    return form->findChild<QComboBox*>(QStringLiteral("opticaldiameterbox"));
}

QStringList SetupFormDriver::gratingLines() const {
    QStringList lines;
    for (int i = 0; i < gratingList()->count(); ++i) {
        lines.append(gratingList()->itemText(i));
    }
    return lines;
}

QString SetupFormDriver::pitchText() const {
    return form->findChild<QLineEdit*>(QStringLiteral("gratingpitchbox"))->text();
}

void SetupFormDriver::click(const char* buttonName) {
    auto* button = form->findChild<QPushButton*>(QString::fromLatin1(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

void SetupFormDriver::tickCustomGrating() {
    auto* box = form->findChild<QCheckBox*>(QStringLiteral("RadioButton1"));
    ASSERT_NE(box, nullptr);
    // A click toggles the box, so one already ticked is left alone.
    if (!box->isChecked()) {
        clickLeft(box);
    }
}

void SetupFormDriver::type(const char* editName, const QString& text) {
    auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(editName));
    ASSERT_NE(edit, nullptr) << editName;
    // Selecting and deleting first makes the new text replace the old one; an empty text just
    // clears the field.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeInto(edit, text);
}

void SetupFormDriver::addGrating(const QString& size, const QString& cpr) {
    ASSERT_NO_FATAL_FAILURE(tickCustomGrating());
    ASSERT_NO_FATAL_FAILURE(type("gratingsizebox", size));
    ASSERT_NO_FATAL_FAILURE(type("fprbox", cpr));
    ASSERT_NO_FATAL_FAILURE(click("addgratingbutton"));
}

} // namespace orvex::test
