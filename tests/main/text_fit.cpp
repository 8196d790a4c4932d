/*
 * Walks the child widgets of a window, works out how much space each caption needs and how much is
 * left for it, and returns a line of text for a caption that needs more. textMisfits picks the
 * measuring function by widget class: labels, buttons and group boxes are measured differently,
 * but the three functions share one contract, nullopt for an empty text or one that fits. The room
 * is cut down to what the parent widgets leave visible, so a control pushed partly outside its
 * parent counts as smaller. Geometry is read as it stands, so pending layouts must be settled
 * before the call.
 */
#include "text_fit.h"

#include "widgets/speed_button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

using namespace orvex::widgets;

namespace orvex::test {

namespace {

// Parents between the window and the widget are left out. A widget without an object name is shown
// by its class name.
QString pathOf(const QWidget& window, const QWidget& widget) {
    const QString name = widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                                       : widget.objectName();
    return window.objectName() + QLatin1Char('/') + name;
}

QString describe(const QWidget& window, const QWidget& widget, const QString& text, QSize needed,
                 QSize room) {
    return QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
        .arg(pathOf(window, widget), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// The part of a widget's rectangle (in its own coordinates) that its parents leave visible.
QRect unclipped(const QWidget& widget) {
    QRect visible = widget.rect();
    QPoint offset(0, 0);
    // The offset is the widget's position in the parent reached so far, and subtracting it brings
    // that parent's rectangle into the widget's coordinates. A widget at x = 80, 50 wide, in a
    // parent 100 wide keeps 0 to 19, which is 20 pixels. The walk stops at the window, whose own
    // position is relative to the screen.
    for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget() != nullptr; w = w->parentWidget()) {
        offset += w->pos();
        visible &= w->parentWidget()->rect().translated(-offset);
    }
    return visible;
}

bool fits(QSize needed, QSize room) {
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The rectangle a label draws its text in: inside its frame and margin, less the indent on the
// side the text is aligned to (a framed label without an indent of its own indents by half an "x").
QRect labelTextRoom(const QLabel& label) {
    const int margin = label.margin();
    QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0) {
        // The margin is already off the rectangle, so it is taken out of the indent here: an "x" 7
        // wide with margin 1 gives 3 - 1 = 2. A result of zero or less means no indent.
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    }
    if (indent > 0) {
        // Left and right swap in a right-to-left layout, so the indent has to come off the side
        // where the text really stands. Horizontally centred text loses no width.
        const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
        if (align & Qt::AlignLeft) {
            room.setLeft(room.left() + indent);
        }
        if (align & Qt::AlignRight) {
            room.setRight(room.right() - indent);
        }
        if (align & Qt::AlignTop) {
            room.setTop(room.top() + indent);
        }
        if (align & Qt::AlignBottom) {
            room.setBottom(room.bottom() - indent);
        }
    }
    return room;
}

// Lines of plain text: the widest line's advance, and a line height for each line.
QSize plainTextSize(const QFontMetrics& metrics, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // The gap between lines counts only between lines: height 14 and spacing 16 give 14 + 2 * 16 =
    // 46 for three lines. Splitting an empty text still yields one line, so the factor does not go
    // below zero.
    return {widest, metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing()};
}

bool isRichText(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

std::optional<QString> labelMisfit(const QWidget& window, const QLabel& label) {
    if (label.text().isEmpty() || !label.pixmap().isNull()) {
        return std::nullopt;
    }
    const QRect room = labelTextRoom(label) & unclipped(label);
    const QFontMetrics metrics(label.font());
    QSize needed;
    if (isRichText(label)) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        // A text document has a margin of its own by default, which would be added to the size
        // needed.
        document.setDocumentMargin(0);
        document.setHtml(label.text());
        if (label.wordWrap()) {
            document.setTextWidth(room.width());
        }
        needed = QSize(static_cast<int>(std::ceil(document.idealWidth())),
                       static_cast<int>(std::ceil(document.size().height())));
        // Once wrapped to the room's width, rich text is judged by its height alone.
        if (label.wordWrap()) {
            needed.setWidth(std::min(needed.width(), room.width()));
        }
    } else if (label.wordWrap()) {
        // Wrapped: every word must fit the width and all lines the height.
        int widestWord = 0;
        // Word wrap does not break inside a word, so one word wider than the room is a misfit
        // however many lines there are.
        for (const QString& word : label.text().split(QRegularExpression(QStringLiteral("\\s+")))) {
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        }
        // The rectangle is far taller than a label, so the height that comes back is set by the
        // wrapping at the room's width.
        const QRect lines =
            metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                 Qt::TextWordWrap | static_cast<int>(label.alignment()), label.text());
        needed = QSize(widestWord, lines.height());
    } else {
        needed = plainTextSize(metrics, label.text());
    }
    if (fits(needed, room.size())) {
        return std::nullopt;
    }
    return describe(window, label, label.text(), needed, room.size());
}

// What the style draws around the text of a push button, radio button or check box: frame, margins,
// indicator and the spacing to the text. Measured with a wide text, so that a style's minimum
// button width does not count as margin.
QSize styleMargins(const QAbstractButton& button, QStyle::ContentsType type, QStyleOptionButton option) {
    // If the style turns 1000 x 17 into 1012 x 25, the margins are 12 x 8.
    const QSize wide(1000, option.fontMetrics.height());
    const QSize outer = button.style()->sizeFromContents(type, &option, wide, &button);
    return outer - wide;
}

// The font is a parameter because a speed button is measured a second time in its highlight font.
std::optional<QString> buttonMisfit(const QWidget& window, const QAbstractButton& button, const QFont& font) {
    if (button.text().isEmpty()) {
        return std::nullopt;
    }
    const QFontMetrics metrics(font);
    QString caption = button.text();
    // Each match takes two characters, so "&File" becomes "File" and "&&" becomes a single "&", as
    // drawn on the button.
    caption.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1")); // mnemonics
    QSize needed = plainTextSize(metrics, caption);
    const QSize room = unclipped(button).size();
    if (qobject_cast<const SpeedButton*>(&button) != nullptr) {
        // A flat caption centred on the button: it keeps a pixel clear of each edge.
        needed += QSize(2, 0);
    } else {
        QStyleOptionButton option;
        option.initFrom(&button);
        // initFrom took the metrics from the button's own font; they must match the font being
        // measured.
        option.fontMetrics = metrics;
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        if (!button.icon().isNull()) {
            needed.rwidth() += button.iconSize().width() + 4;
        }
        // Push button margins also serve for button classes not recognised below.
        QStyle::ContentsType type = QStyle::CT_PushButton;
        if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
            // A style may reserve extra space for default buttons or less for flat ones, so the
            // option has to mirror the button's state.
            if (push->autoDefault()) {
                option.features |= QStyleOptionButton::AutoDefaultButton;
            }
            if (push->isDefault()) {
                option.features |= QStyleOptionButton::DefaultButton;
            }
            if (push->isFlat()) {
                option.features |= QStyleOptionButton::Flat;
            }
        } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
            type = QStyle::CT_RadioButton;
        } else if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
            type = QStyle::CT_CheckBox;
        }
        // Just the width of the margins is added; for the height, the bare text is compared with
        // the button.
        needed.rwidth() += styleMargins(button, type, option).width();
    }
    if (fits(needed, room)) {
        return std::nullopt;
    }
    return describe(window, button, button.text(), needed, room);
}

std::optional<QString> groupTitleMisfit(const QWidget& window, const QGroupBox& box) {
    if (box.title().isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    if (box.isFlat()) {
        option.features |= QStyleOptionFrame::Flat;
    }
    // The style places the title itself, so the test is whether that rectangle lies inside the
    // visible part of the box.
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    if (unclipped(box).contains(title)) {
        return std::nullopt;
    }
    // The room reported runs from the title's left edge to the box's right edge: a box 120 wide
    // with its title at 9 has 111.
    return describe(window, box, box.title(), title.size(),
                    QSize(box.width() - std::max(0, title.left()), box.height()));
}

} // namespace

QStringList textMisfits(const QWidget& window, const std::optional<QFont>& speedButtonHighlight) {
    QStringList misfits;
    const auto note = [&misfits](const std::optional<QString>& misfit) {
        if (misfit) {
            misfits << *misfit;
        }
    };
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // isVisibleTo also accepts widgets of a window not shown yet. The second condition skips
        // the contents of dialogs that are children of this window but windows themselves.
        if (!widget->isVisibleTo(&window) || widget->window() != &window) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            note(labelMisfit(window, *label));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            note(buttonMisfit(window, *button, button->font()));
            // A button too narrow in both fonts gives two lines.
            if (speedButtonHighlight && qobject_cast<const SpeedButton*>(button) != nullptr) {
                note(buttonMisfit(window, *button, *speedButtonHighlight));
            }
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            note(groupTitleMisfit(window, *box));
        }
    }
    return misfits;
}

} // namespace orvex::test
