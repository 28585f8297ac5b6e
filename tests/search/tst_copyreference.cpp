/*
 * Checks the reference made for a selection, first as a function of plain text and two offsets,
 * then through the program with the Options dialog, the stored setting and the clipboard. Both
 * halves use span() to turn two pieces of text into a selection. The second half is one ordered
 * run: copy while the choice is off, cancel it, accept it, copy from two menus, and copy from a
 * collection without verses. Later steps rely on the setting that the earlier ones left behind.
 */
#include "CopyReference.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "OptionsOpeners.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;

// Copy with reference: the reference of the verses a selection lies in, and the Options choice
// that adds it to what Copy puts on the clipboard (off until the reader turns it on).
class TestCopyReference : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectionReference_data();
    void selectionReference();
    void anOptionsChoiceOffByDefault();

private:
    std::unique_ptr<testsupport::Library> m_lib;
};

namespace {
constexpr int Bible = modMain::BibleCollection;
constexpr int Quran = modMain::QuranCollection;

// Lines starting with "--" name a book, and the numbered lines after them are its verses. Two
// books on one page allow a selection that crosses from one into the other.
const QString BiblePage = u"--John\n3:16 For God so loved the world,\n3:17 For God sent not\n3:18 He that "
                          "believeth\n--Acts\n1:1 The former treatise"_s;
const QString QuranPage =
    u"Surah 2\n\n2:255. Allah - there is no deity\n2:256. There shall be no compulsion"_s;

// The selection from the start of one piece to the end of another.
std::pair<int, int> span(const QString& page, const QString& from, const QString& to)
{
    // The end is looked for from the start onwards, so an earlier copy of the piece is not taken,
    // and it lies one past the last character. In BiblePage "God so" to "world" gives 16 and 38.
    const int start = int(page.indexOf(from));
    const int end = int(page.indexOf(to, start)) + int(to.size());
    return {start, end};
}
} // namespace

// The openers and sample pages are left to the Options test; the rows of selectionReference() need
// only strings.
void TestCopyReference::init()
{
    modMain::InitCatalogue();
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
}

void TestCopyReference::cleanup()
{
    m_lib.reset();
}

void TestCopyReference::selectionReference_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("reference");
    // No marker lies inside the selection, so the verse must be found by looking back from its
    // start.
    QTest::newRow("inside one verse") << Bible << BiblePage << u"God so"_s << u"world"_s << u"John 3:16"_s;
    QTest::newRow("its marker too") << Bible << BiblePage << u"3:16"_s << u"loved"_s << u"John 3:16"_s;
    QTest::newRow("to the end of its line")
        << Bible << BiblePage << u"For God so"_s << u"world,"_s << u"John 3:16"_s;
    // Within one chapter only the last verse number follows the dash: 3:16 to 3:18 becomes "3:16"
    // and "18".
    QTest::newRow("three verses") << Bible << BiblePage << u"loved"_s << u"believeth"_s
                                  << u"John 3:16\u201318"_s;
    // The selection passes the "--Acts" line, so both ends are written in full with their books.
    QTest::newRow("into the next book")
        << Bible << BiblePage << u"He that"_s << u"former"_s << u"John 3:18\u2013Acts 1:1"_s;
    QTest::newRow("Qur'an") << Quran << QuranPage << u"Allah"_s << u"compulsion"_s
                            << u"Qur'\u00e1n 2:255\u2013256"_s;
    // "Surah 2" with its line break ends before 2:255, so there is no verse to name and the
    // reference is empty.
    QTest::newRow("a surah heading before the first verse")
        << Quran << QuranPage << u"Surah"_s << u"2\n"_s << QString();
    // The same text as in the first row, but collection 0 has no verses, so its markers count for
    // nothing.
    QTest::newRow("another collection") << 0 << BiblePage << u"God so"_s << u"world"_s << QString();
}

void TestCopyReference::selectionReference()
{
    QFETCH(int, collection);
    QFETCH(QString, page);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, reference);
    const auto [start, end] = span(page, from, to);
    // A first piece missing from the page gives -1; this stops a mistyped row before it is taken
    // for a result.
    QVERIFY(start >= 0 && end > start);
    QCOMPARE(viewer::SelectionReference(collection, page, start, end), reference);
    // An empty reference leaves the text as it is, without an empty pair of brackets.
    QCOMPARE(viewer::TextWithReference(u"x"_s, reference),
             reference.isEmpty() ? u"x"_s : u"x\n("_s + reference + u')');
}

void TestCopyReference::anOptionsChoiceOffByDefault()
{
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
    fixture::MakeLibrary(*m_lib);
    std::unique_ptr<frmMain> m = m_lib->openWindow();
    viewer::controls(*m).tabMain()->setCurrentIndex(Bible);
    viewer::controls(*m).data(Bible).recordset().findFirst(u"index = 1"_s);
    platform::RichTextView* view = viewer::controls(*m).txtholytext(Bible);
    // Taken once as plain text; the offsets found in it serve as cursor positions in the document.
    const QString page = view->document()->toPlainText();
    const auto select = [&] {
        const auto [start, end] = span(page, u"[Genesis 1:1]"_s, u"[Genesis 1:2]"_s);
        QTextCursor c(view->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        view->setTextCursor(c);
        // The fragment's plain text has ordinary line breaks, where selectedText() would give
        // paragraph separators, so it can be compared with the clipboard.
        return c.selection().toPlainText();
    };
    const auto copy = [&] {
        // The selection is made anew before each copy, and its text is returned with the
        // clipboard's so that the two can be compared.
        const QString selected = select();
        viewer::controls(*m).mnuEdit(modMain::at(modMain::EditItem::Copy))->trigger();
        return std::pair(selected, QGuiApplication::clipboard()->text());
    };

    // Off at first: Copy as the system has it.
    QVERIFY(!viewer::CopyWithReference());
    auto [selected, copied] = copy();
    QCOMPARE(copied, selected);

    // Turned on in Options, on its General tab after the system's own controls; Cancel keeps it off.
    viewer::controls(*m).mnuTool(modMain::at(modMain::ToolItem::Options))->trigger();
    frmOptions* d = frmOptions::instance();
    QVERIFY(d);
    QVERIFY(!d->chkCopyReference()->isChecked());
    QCOMPARE(d->chkCopyReference()->accessibleName(), u"Copy with reference"_s);
    d->chkCopyReference()->setChecked(true);
    d->cdmOption(frmOptions::Cancel)->click();
    // Lets the closed dialog be destroyed, so that the next Options command builds a new one from
    // the stored setting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!viewer::CopyWithReference());

    viewer::controls(*m).mnuTool(modMain::at(modMain::ToolItem::Options))->trigger();
    d = frmOptions::instance();
    d->chkCopyReference()->setChecked(true);
    d->cdmOption(frmOptions::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(viewer::CopyWithReference());
    // The choice turned on is stored as the text "-1".
    QCOMPARE(platform::SettingsStore::read(u"CopyWithReference"_s, {}), u"-1"_s);
    std::tie(selected, copied) = copy();
    // The selection ends with the marker of verse 2 and holds none of that verse's words, yet
    // verse 2 counts, so the reference runs from 1:1 to 2.
    QCOMPARE(copied, selected + u"\n(Genesis 1:1\u20132)"_s);
    // The popup's Copy too.
    select();
    viewer::controls(*m).mnuText(modMain::at(modMain::TextItem::Copy))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), selected + u"\n(Genesis 1:1\u20132)"_s);
    // A page of another collection has no verses to name.
    viewer::controls(*m).tabMain()->setCurrentIndex(0);
    QTextCursor c(viewer::controls(*m).txtholytext(0)->document());
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    viewer::controls(*m).txtholytext(0)->setTextCursor(c);
    viewer::controls(*m).mnuEdit(modMain::at(modMain::EditItem::Copy))->trigger();
    // The choice is still on here, so the missing reference is due to the collection alone.
    QCOMPARE(QGuiApplication::clipboard()->text(), c.selection().toPlainText());
}

QTEST_MAIN(TestCopyReference)
#include "tst_copyreference.moc"
