/*
 * Checks the program's dialogs, mostly without showing them: in test mode a call records what was
 * asked and takes its answer from a queue. Mode, record and queue are static and shared by all
 * tests, so init() resets them and cleanup() leaves test mode. The last two tests work on real
 * widgets instead, a font chooser closed by a timer and a print dialog whose choices are searched.
 */
#include "Dialogs.h"
#include "Files.h"

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Dialogs;

class tst_Dialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingQueued();
    void answersGoToTheirOwnKind();
    void messageRecordsWhatWasAsked();
    void clearingDropsAnswers();
    void fileFilters_data();
    void fileFilters();
    void realFontChooserGivesBackFontAndColour_data();
    void realFontChooserGivesBackFontAndColour();
    void printDialogOffersNoPageRange_data();
    void printDialogOffersNoPageRange();
};

void tst_Dialogs::init()
{
    // Qt Test calls init() before each test function and again for each data row, so no row
    // inherits answers from the one before.
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
}

void tst_Dialogs::cleanup()
{
    // Runs after a failed test too, so test mode does not stay on.
    Dialogs::setTestMode(false);
}

void tst_Dialogs::nothingQueued()
{
    // With nothing queued a message answers Ok, even where only Yes and No are offered; the other
    // dialogs behave as if cancelled.
    QCOMPARE(Dialogs::message(u"Sure?"_s, Dialogs::Icon::Question, Dialogs::Buttons::YesNo),
             int(Dialogs::Ok));
    QCOMPARE(Dialogs::openFileName(u"Open"_s, u"Text (*.txt)|*.txt"_s, u"/tmp"_s), QString());
    QCOMPARE(Dialogs::saveFileName(u"Save"_s, u"Text (*.txt)|*.txt"_s, u"/tmp"_s), QString());
    QVERIFY(!Dialogs::print(nullptr, true));
    QVERIFY(!Dialogs::font(QFont()));
    QVERIFY(!Dialogs::color(Qt::red));
    const auto asked = Dialogs::asked();
    QCOMPARE(asked.size(), 6);
    QStringList kinds;
    for (const auto& a : asked)
        kinds.append(a.kind);
    QCOMPARE(kinds, (QStringList{u"message"_s, u"open"_s, u"save"_s, u"print"_s, u"font"_s, u"color"_s}));
    // Entry 3 is the print call, and the flag is the true passed to it above.
    QVERIFY(asked.at(3).selectionChosen);
}

void tst_Dialogs::answersGoToTheirOwnKind()
{
    // Queued out of order: each dialog takes the first answer it can use.
    Dialogs::queueAnswer(u"/data/export.txt"_s);
    Dialogs::queueAnswer(QColor(Qt::blue));
    Dialogs::queueAnswer(Dialogs::No);
    Dialogs::queueAnswer(true);
    Dialogs::queueAnswer(QFont(u"Serif"_s, 14));
    Dialogs::queueAnswer(QVariant()); // cancels the next font or colour dialog

    // No is third in the queue. The path and the colour before it do not answer a message, so they
    // are passed over and stay for later calls.
    QCOMPARE(Dialogs::message(u"Save?"_s, Dialogs::Icon::Question, Dialogs::Buttons::YesNo),
             int(Dialogs::No));
    QVERIFY(Dialogs::print(nullptr, false));
    const auto font = Dialogs::font(QFont());
    QVERIFY(font);
    QCOMPARE(font->family(), u"Serif"_s);
    QCOMPARE(font->pointSize(), 14);
    // The colour comes before the cancel in the queue.
    const auto colour = Dialogs::color(Qt::red);
    QVERIFY(colour);
    QCOMPARE(*colour, QColor(Qt::blue));
    // Only the path and the empty variant are left; the path is no font, so the empty variant is
    // taken and cancels.
    QVERIFY(!Dialogs::font(QFont()));
    QCOMPARE(Dialogs::saveFileName(u"Export"_s, u"Text (*.txt)|*.txt"_s, u"/data"_s), u"/data/export.txt"_s);
    // The save dialog has used up the only path, so this one finds nothing.
    QCOMPARE(Dialogs::openFileName(u"Open"_s, u"Text (*.txt)|*.txt"_s, u"/data"_s), QString());
}

void tst_Dialogs::messageRecordsWhatWasAsked()
{
    // Buttons and title are left out here: the record must show Ok alone and the program's title.
    Dialogs::message(u"No title of its own"_s, Dialogs::Icon::Information);
    Dialogs::message(u"With a title"_s, Dialogs::Icon::Exclamation, Dialogs::Buttons::OkCancel, u"Search"_s);
    const auto asked = Dialogs::asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).text, u"No title of its own"_s);
    QCOMPARE(asked.at(0).title, u"Orvani Search"_s);
    QCOMPARE(asked.at(0).icon, Dialogs::Icon::Information);
    QCOMPARE(asked.at(0).buttons, Dialogs::Buttons::Ok);
    QCOMPARE(asked.at(1).title, u"Search"_s);
    QCOMPARE(asked.at(1).icon, Dialogs::Icon::Exclamation);
    QCOMPARE(asked.at(1).buttons, Dialogs::Buttons::OkCancel);
    QCOMPARE(Dialogs::programTitle(), u"Orvani Search"_s);
}

void tst_Dialogs::clearingDropsAnswers()
{
    Dialogs::queueAnswer(Dialogs::Cancel);
    // Takes the Cancel queued above, so Yes is the only answer left for clearAsked() to drop. Had
    // it survived, the message "two" would give Yes and not the default Ok.
    Dialogs::message(u"one"_s);
    Dialogs::queueAnswer(Dialogs::Yes);
    Dialogs::clearAsked();
    QVERIFY(Dialogs::asked().isEmpty());
    QCOMPARE(Dialogs::message(u"two"_s, Dialogs::Icon::None, Dialogs::Buttons::YesNo), int(Dialogs::Ok));
}

void tst_Dialogs::fileFilters_data()
{
    QTest::addColumn<QString>("classic");
    QTest::addColumn<bool>("anyCase");
    QTest::addColumn<QString>("qt");
    // Descriptions and patterns alternate between the bars. With anyCase each pattern gets an
    // upper-case twin, and the list in the description is replaced, not repeated.
    QTest::newRow("stores, any case") << u"Databses (*.mdb)|*.mdb"_s << true << u"Databses (*.mdb *.MDB)"_s;
    QTest::newRow("stores, as given") << u"Databses (*.mdb)|*.mdb"_s << false << u"Databses (*.mdb)"_s;
    QTest::newRow("patterns not in the description")
        << u"Text Files|*.txt"_s << false << u"Text Files (*.txt)"_s;
    // A pattern without letters, such as *.*, has no other case and stays single.
    QTest::newRow("two types") << u"Text (*.txt)|*.txt|All Files (*.*)|*.*"_s << true
                               << u"Text (*.txt *.TXT);;All Files (*.*)"_s;
    QTest::newRow("several patterns")
        << u"Pages (*.txt;*.rtf)|*.txt;*.rtf"_s << false << u"Pages (*.txt *.rtf)"_s;
}

void tst_Dialogs::fileFilters()
{
    QFETCH(QString, classic);
    QFETCH(bool, anyCase);
    QFETCH(QString, qt);
    QCOMPARE(platform::Files::qtFileFilter(classic, anyCase), qt);
}

void tst_Dialogs::realFontChooserGivesBackFontAndColour_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

void tst_Dialogs::realFontChooserGivesBackFontAndColour()
{
    QFETCH(bool, accept);
    // init() has switched test mode on, in which the chooser would not be shown at all.
    Dialogs::setTestMode(false);
    QFont preset(u"DejaVu Sans"_s, 13);
    preset.setBold(true);
    bool closed = false;
    // The chooser blocks in its own event loop, so the timer is set before the call and fires
    // inside it, when the dialog is already the active modal widget.
    QTimer::singleShot(0, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                accept ? dialog->accept() : dialog->reject();
                closed = true;
            }
        }
    });
    const auto chosen = Dialogs::fontWithColor(preset, QColor(1, 2, 3));
    // Proves that a dialog was really up; without this the Cancel row would also pass if none had
    // been shown.
    QVERIFY(closed);
    QCOMPARE(chosen.has_value(), accept);
    // Nothing was changed in the chooser, so accepting it must return the preset as it went in,
    // bold and colour included.
    if (accept) {
        QCOMPARE(chosen->font.family(), preset.family());
        QCOMPARE(chosen->font.pointSize(), 13);
        QVERIFY(chosen->font.bold());
        QCOMPARE(chosen->color, QColor(1, 2, 3));
    }
}

void tst_Dialogs::printDialogOffersNoPageRange_data()
{
    QTest::addColumn<bool>("selectionChosen");
    QTest::newRow("all pages") << false;
    QTest::newRow("selection") << true;
}

// The dialog as print() shows it: the whole page or the selection, never a range of pages, also
// when it is shown a second time.
void tst_Dialogs::printDialogOffersNoPageRange()
{
    QFETCH(bool, selectionChosen);
    QPrinter printer;
    QPrintDialog dialog(&printer);
    Dialogs::setUpPrintDialog(dialog, selectionChosen);
    QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    QCOMPARE(dialog.printRange(),
             selectionChosen ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    // Each showing is checked for itself, since a choice disabled for the first could be enabled
    // again by the second.
    for (int round = 0; round < 2; ++round) {
        dialog.show();
        QApplication::processEvents();
        QStringList offered;
        // A page choice may exist as long as it is disabled; only an enabled one counts as
        // offered.
        for (QRadioButton* choice : dialog.findChildren<QRadioButton*>())
            if (choice->isEnabled() && choice->text().contains(u"Pages"_s, Qt::CaseInsensitive))
                offered << choice->text();
        QVERIFY2(offered.isEmpty(), qPrintable(offered.join(u", "_s)));
        // Makes sure the search had radio buttons to look at; with none, the empty list above
        // would prove nothing.
        QVERIFY(!dialog.findChildren<QRadioButton*>().isEmpty());
        dialog.hide();
    }
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
