/*
 * Keeps the companion mark as a dynamic property on the widget and looks for it up the parent
 * chain.
 */
#include "dialogs/companion_window.h"

#include <QVariant>
#include <QWidget>

namespace orvex::dialogs {

namespace {
constexpr const char* kCompanionProperty = "orvexCompanionWindow";
} // namespace

void markAsCompanion(QWidget& window) {
    window.setProperty(kCompanionProperty, true);
}

bool belongsToCompanion(const QWidget* window) {
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
        // A widget never marked gives an invalid QVariant, which reads as false.
        if (w->property(kCompanionProperty).toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace orvex::dialogs
