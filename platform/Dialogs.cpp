/*
 * Shows the program's message, choice, file, print, font and colour dialogs; in test mode it shows
 * none, but logs each question and answers it from a queue. The state is held at file scope: the
 * mode, the queue, the log and the list of open message boxes. Boxes enter that list while their
 * nested event loop runs, which is how closeOpenMessage() and endAll() reach them from inside it.
 * After endAll(), message() answers at once as Esc would, until resumeAll() is called. Tests must
 * queue an answer before the call that is to use it.
 */
#include "Dialogs.h"

#include "Files.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
bool inTestMode = false;
QList<QVariant> queued;
QList<Dialogs::Asked> askedLog;
// The message boxes shown now, innermost last (nullptr for one of test mode).
std::vector<QMessageBox*> openMessages;
// Set when a test mode message is closed while its step runs, as it has no box to reject;
// message() reads it once the step is over.
bool messageClosed = false;
bool endingNow = false;
std::function<void()> whileOpen;

using Accepts = bool (*)(const QVariant&);

// Takes the first queued answer that this kind of dialog can use.
std::optional<QVariant> takeAnswer(Accepts accepts)
{
    // Answers of another kind stay queued in their order: with "a.txt" and then 6 queued, a
    // message takes the 6 and the next file dialog still finds "a.txt".
    for (qsizetype i = 0; i < queued.size(); ++i) {
        if (accepts(queued.at(i)))
            return queued.takeAt(i);
    }
    return std::nullopt;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        // An enum value put into a QVariant carries its own type rather than Int, and toInt() can
        // still read it. A bool does not count as a number, so it stays queued for print().
        return v.metaType().flags().testFlag(QMetaType::IsEnumeration);
    }
}
bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}
bool isFlag(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool;
}
// An invalid QVariant in the queue stands for a cancelled dialog. Font and colour dialogs both
// accept one, so whichever asks first takes it.
bool isFontOrNone(const QVariant& v)
{
    return !v.isValid() || v.typeId() == QMetaType::QFont;
}
bool isColorOrNone(const QVariant& v)
{
    return !v.isValid() || v.typeId() == QMetaType::QColor;
}

QString shownTitle(const QString& title)
{
    return title.isEmpty() ? Dialogs::programTitle() : title;
}

void record(const QString& kind, const QString& text, const QString& title, const QString& folder = {})
{
    Dialogs::Asked a;
    a.kind = kind;
    a.text = text;
    a.title = title;
    a.folder = folder;
    askedLog.append(a);
}

QMessageBox::Icon qtIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Exclamation:
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Dialogs::Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// What a box's Esc answers.
int escapeAnswer(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::OkCancel:
    case Dialogs::Buttons::YesNoCancel:
        return Dialogs::Cancel;
    case Dialogs::Buttons::YesNo:
        return Dialogs::No;
    case Dialogs::Buttons::Ok:
        break;
    }
    return Dialogs::Ok;
}

// Maps the codes of the buttons that qtButtons() can offer; Ok itself comes under the default.
int answerOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Cancel:
        return Dialogs::Cancel;
    case QMessageBox::Yes:
        return Dialogs::Yes;
    case QMessageBox::No:
        return Dialogs::No;
    default:
        return Dialogs::Ok;
    }
}
} // namespace

QString Dialogs::programTitle()
{
    return u"Orvani Search"_s;
}

int Dialogs::message(const QString& text, Icon icon, Buttons buttons, const QString& title, QWidget* parent)
{
    if (inTestMode) {
        Asked a;
        a.kind = u"message"_s;
        a.text = text;
        a.title = shownTitle(title);
        a.icon = icon;
        a.buttons = buttons;
        askedLog.append(a);
        // The question is already logged here, but no answer is taken, so the queue is left for
        // later calls.
        if (endingNow)
            return escapeAnswer(buttons);
        // Taken before the step runs, so that a message opened by the step cannot use up this
        // one's answer.
        const auto answer = takeAnswer(isNumber);
        if (whileOpen) {
            // Emptied before it is called: a message opened within the step would otherwise run
            // the same step again, without end.
            const std::function<void()> step = std::exchange(whileOpen, {});
            messageClosed = false;
            openMessages.push_back(nullptr);
            step();
            openMessages.pop_back();
            // A message closed by its step answers Cancel whatever its buttons are, and the queued
            // answer taken above is not used.
            if (messageClosed)
                return Cancel;
        }
        return answer ? answer->toInt() : Ok;
    }
    if (endingNow)
        return escapeAnswer(buttons);
    QMessageBox box(qtIcon(icon), shownTitle(title), text, qtButtons(buttons), parent);
    openMessages.push_back(&box);
    // Takes the box off the list on every way out, an exception included. As shown is declared
    // after box, it is destroyed first, so the list never points to a box that is gone.
    struct Shown {
        ~Shown() { openMessages.pop_back(); }
    } shown;
    // Esc presses the button set here, which keeps a shown box in step with escapeAnswer(). A box
    // with Ok alone needs none, since Qt takes a single button for it.
    switch (buttons) {
    case Buttons::OkCancel:
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNoCancel:
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::Ok:
        break;
    }
    const int shownAnswer = answerOf(box.exec());
    // Closed because the program ends: the answer is the one Esc gives, whatever the box says.
    return endingNow ? escapeAnswer(buttons) : shownAnswer;
}

void Dialogs::endAll()
{
    // Set before anything is rejected, so that a message() called while the loops unwind answers
    // at once instead of opening another box.
    endingNow = true;
    // reject() only tells a box to leave its loop. Its entry is popped later, when exec() returns
    // to message() or choose(), so the list does not shrink during this walk.
    for (QMessageBox* box : openMessages) {
        if (box)
            box->reject();
    }
    // A test mode message has no box, so the flag makes message() answer Cancel once its step
    // returns.
    if (!openMessages.empty() && !openMessages.back())
        messageClosed = true;
    // File, font, colour and print dialogs, innermost first; each rejected one leaves its loop.
    for (int k = 0; k < 32; ++k) {
        // Rejecting hides the innermost dialog, so the next turn finds the one beneath it. The
        // limit on the turns keeps a dialog that will not go from holding the program here for
        // good.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            break;
        dialog->reject();
    }
}

bool Dialogs::ending()
{
    return endingNow;
}

// Needed when the program goes on after endAll(): until then message() keeps answering as Esc
// would, without showing a box.
void Dialogs::resumeAll()
{
    endingNow = false;
}

int Dialogs::choose(const QString& text, Icon icon, const QStringList& buttons, const QString& title,
                    QWidget* parent)
{
    // Is -1 for an empty list; the max() calls below turn that into 0.
    const int last = int(buttons.size()) - 1;
    if (inTestMode) {
        Asked a;
        a.kind = u"choice"_s;
        a.text = text;
        a.title = shownTitle(title);
        a.icon = icon;
        a.choices = buttons;
        askedLog.append(a);
        const auto answer = takeAnswer(isNumber);
        // Brings the queued number into the range of the buttons: with three of them 7 becomes 2
        // and -1 becomes 0. Without an answer the first button counts as pressed. The inner max()
        // matters for an empty list, as std::clamp must not get an upper bound below the lower
        // one.
        return answer ? std::clamp(answer->toInt(), 0, std::max(0, last)) : 0;
    }
    QMessageBox box(qtIcon(icon), shownTitle(title), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> pressed;
    // The last of several buttons is the rejecting one; a button that stands alone accepts.
    for (int k = 0; k <= last; ++k)
        pressed.append(box.addButton(buttons[k], k == last && last > 0 ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole));
    if (!pressed.isEmpty()) {
        // Enter presses the first button and Esc the last, so callers should list the usual choice
        // first and the way out last.
        box.setDefaultButton(qobject_cast<QPushButton*>(pressed.first()));
        box.setEscapeButton(pressed.last());
    }
    openMessages.push_back(&box);
    struct Shown {
        ~Shown() { openMessages.pop_back(); }
    } shown;
    box.exec();
    // Found by the button itself, because exec() gives no usable code for buttons with texts of
    // their own. When the box was closed without a press, clickedButton() is null, the index is -1
    // and the last button's index is the answer: 2 with three buttons.
    const qsizetype k = pressed.indexOf(box.clickedButton());
    return k >= 0 ? int(k) : std::max(0, last);
}

// Closes the innermost message alone; those beneath it stay open.
void Dialogs::closeOpenMessage()
{
    if (openMessages.empty())
        return;
    if (QMessageBox* box = openMessages.back())
        box->reject();
    else
        messageClosed = true;
}

// Serves one message() call in test mode and is then forgotten; choose() does not run it. Another
// call before that replaces the waiting step.
void Dialogs::whileNextMessageIsOpen(std::function<void()> step)
{
    whileOpen = std::move(step);
}

QString Dialogs::openFileName(const QString& title, const QString& filter, const QString& folder,
                              QWidget* parent)
{
    if (inTestMode) {
        record(u"open"_s, filter, title, folder);
        const auto answer = takeAnswer(isText);
        // An empty name means cancelled, as it does with QFileDialog, so a test that queues no
        // text sees a cancelled dialog. saveFileName() answers the same way.
        return answer ? answer->toString() : QString();
    }
    return QFileDialog::getOpenFileName(parent, title, folder, Files::qtFileFilter(filter, true));
}

QString Dialogs::saveFileName(const QString& title, const QString& filter, const QString& folder,
                              QWidget* parent)
{
    if (inTestMode) {
        record(u"save"_s, filter, title, folder);
        const auto answer = takeAnswer(isText);
        return answer ? answer->toString() : QString();
    }
    return QFileDialog::getSaveFileName(parent, title, folder, Files::qtFileFilter(filter, false));
}

bool Dialogs::print(QPrinter* printer, bool selectionChosen, QWidget* parent)
{
    // In test mode the printer is not touched and may be null. Without a queued bool the dialog
    // counts as cancelled.
    if (inTestMode) {
        Asked a;
        a.kind = u"print"_s;
        a.selectionChosen = selectionChosen;
        askedLog.append(a);
        const auto answer = takeAnswer(isFlag);
        return answer ? answer->toBool() : false;
    }
    if (!printer)
        return false;
    QPrintDialog dialog(printer, parent);
    setUpPrintDialog(dialog, selectionChosen);
    return dialog.exec() == QDialog::Accepted;
}

namespace {
// Qt's own print dialog leaves its "Pages from" choice enabled without the page-range option,
// and enables it again each time it is shown: it is disabled once the dialog is shown.
class NoPageRange : public QObject
{
public:
    explicit NoPageRange(QPrintDialog* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The radio buttons are looked up by their object names. A dialog that has neither is left
        // as it is.
        if (watched == parent() && e->type() == QEvent::Show)
            for (const char* name : {"printRange", "pagesRadioButton"})
                if (auto* choice = watched->findChild<QRadioButton*>(QString::fromLatin1(name)))
                    choice->setEnabled(false);
        return QObject::eventFilter(watched, e);
    }
};
} // namespace

// Has to run before the dialog is shown, since the filter made at the end acts on the Show event.
// The options are read, changed and put back, so the others keep their values. The filter belongs
// to the dialog and goes with it.
void Dialogs::setUpPrintDialog(QPrintDialog& dialog, bool selectionChosen)
{
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options |= QAbstractPrintDialog::PrintSelection;
    options &= ~QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(options);
    dialog.setPrintRange(selectionChosen ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    new NoPageRange(&dialog);
}

std::optional<QFont> Dialogs::font(const QFont& initial, QWidget* parent)
{
    if (inTestMode) {
        record(u"font"_s, initial.family(), {});
        const auto answer = takeAnswer(isFontOrNone);
        // An empty queue and a queued invalid value both count as cancelled.
        if (!answer || !answer->isValid())
            return std::nullopt;
        return answer->value<QFont>();
    }
    bool ok = false;
    // On cancel getFont() returns the initial font, so only ok tells a cancelled dialog from one
    // accepted unchanged.
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return chosen;
}

namespace {
// Qt's font dialog has no colour control: it is embedded, without its own buttons, beside one.
class FontColorDialog : public QDialog
{
public:
    FontColorDialog(const QFont& font, const QColor& color, QWidget* parent) : QDialog(parent), m_color(color)
    {
        setWindowTitle(QFontDialog::tr("Select Font"));
        m_fonts = new QFontDialog(font, this);
        // As a plain widget the font dialog takes its place in the layout; with its own window
        // flags it would be a separate window.
        m_fonts->setWindowFlags(Qt::Widget);
        // The outer dialog's buttons decide. Buttons of the inner one would close just the font
        // part and leave this dialog open.
        m_fonts->setOption(QFontDialog::NoButtons);
        m_colorButton = new QPushButton(QColorDialog::tr("&Color..."), this);
        m_colorButton->setAccessibleName(QColorDialog::tr("Color"));
        connect(m_colorButton, &QPushButton::clicked, this, [this] {
            // A cancelled colour dialog gives an invalid colour, and the one chosen before is
            // kept.
            const QColor chosen = QColorDialog::getColor(m_color, this);
            if (chosen.isValid()) {
                m_color = chosen;
                showColor();
            }
        });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* row = new QHBoxLayout;
        row->addWidget(m_colorButton);
        row->addStretch();
        row->addWidget(buttons);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_fonts);
        layout->addLayout(row);
        showColor();
    }
    QFont font() const { return m_fonts->currentFont(); }
    QColor color() const { return m_color; }

private:
    void showColor()
    {
        QPixmap swatch(16, 16);
        swatch.fill(m_color);
        m_colorButton->setIcon(QIcon(swatch));
    }
    QFontDialog* m_fonts = nullptr;
    QPushButton* m_colorButton = nullptr;
    QColor m_color;
};
} // namespace

std::optional<Dialogs::FontChoice> Dialogs::fontWithColor(const QFont& initial, const QColor& color,
                                                          QWidget* parent)
{
    if (inTestMode) {
        record(u"font"_s, initial.family(), {});
        // record() has just appended the entry for this call, so last() is the one to complete.
        askedLog.last().color = color;
        // Takes a font, an invalid value for cancel, or a list of exactly two: the font first,
        // then the colour. The size is tested here because both items are read by index below.
        const auto answer = takeAnswer([](const QVariant& v) {
            return isFontOrNone(v) || (v.typeId() == QMetaType::QVariantList && v.toList().size() == 2);
        });
        if (!answer || !answer->isValid())
            return std::nullopt;
        // A font queued alone means that the colour was left as the caller gave it.
        if (answer->typeId() == QMetaType::QFont)
            return FontChoice{answer->value<QFont>(), color};
        const QVariantList pair = answer->toList();
        return FontChoice{pair[0].value<QFont>(), pair[1].value<QColor>()};
    }
    FontColorDialog dialog(initial, color, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The accepted dialog is hidden but still alive here, so its font and colour can be read.
    return FontChoice{dialog.font(), dialog.color()};
}

std::optional<QColor> Dialogs::color(const QColor& initial, QWidget* parent)
{
    if (inTestMode) {
        // The log holds the colour as text in the form #rrggbb, so pure red reads #ff0000; the
        // alpha value is not in it.
        record(u"color"_s, initial.name(), {});
        const auto answer = takeAnswer(isColorOrNone);
        if (!answer || !answer->isValid())
            return std::nullopt;
        return answer->value<QColor>();
    }
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // Cancelling gives an invalid colour, which becomes an empty result here.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void Dialogs::setTestMode(bool on)
{
    // Turning the mode on keeps answers that were queued before; turning it off drops the queue
    // and the log.
    inTestMode = on;
    if (!on) {
        queued.clear();
        askedLog.clear();
    }
}

void Dialogs::queueAnswer(const QVariant& answer)
{
    queued.append(answer);
}

// Returns a copy, so a list already fetched does not grow with later questions.
QList<Dialogs::Asked> Dialogs::asked()
{
    return askedLog;
}

// Besides the log this drops unused answers and a waiting step, so nothing of one test carries
// over into the next. Answers must therefore be queued after this call, not before.
void Dialogs::clearAsked()
{
    askedLog.clear();
    queued.clear();
    whileOpen = {};
}

} // namespace platform
