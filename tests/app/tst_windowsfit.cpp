// SPDX-License-Identifier: GPL-2.0-or-later
// Every window of the program, opened as the user opens it, fits its texts with the font in use:
// no caption of a button, label, check box, option button, frame, tab or list row is cut, no
// drop-down list is lower than its font, and every window lies on the available screen. The
// suite runs at the default font, at a font 1.5 times larger (OSEARCH_TEST_FONT_SCALE) and at
// QT_SCALE_FACTOR=2, each a CTest entry of its own.

#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "OptionsOpeners.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Translations.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using modMain::Form;
using platform::Dialogs;
using platform::RecordStore::Page;

namespace {

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString sizeText(const QSize& s)
{
    return u"%1x%2"_s.arg(s.width()).arg(s.height());
}

// The size a caption takes in the widget's own font, its mnemonic marker not counted.
QSize textSize(const QWidget* w, const QString& text)
{
    return w->fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text);
}

bool shownIn(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && !w->size().isEmpty();
}

// Where a control cannot show all of its text. Each fault is one line naming the window, the
// control and what it shows against what it needs.
class Faults
{
public:
    // Scroll arrows on a tab bar are a fault at the default font; at a larger one a bar may scroll.
    Faults(QWidget* window, bool arrowsAllowed) : m_window(window), m_arrowsAllowed(arrowsAllowed) {}

    QStringList check()
    {
        onScreen();
        for (auto* b : m_window->findChildren<QAbstractButton*>())
            button(b);
        for (auto* l : m_window->findChildren<QLabel*>())
            label(l);
        for (auto* c : m_window->findChildren<QComboBox*>())
            combo(c);
        for (auto* g : m_window->findChildren<QGroupBox*>())
            frame(g);
        for (auto* t : m_window->findChildren<QTabBar*>())
            tabs(t);
        for (auto* v : m_window->findChildren<QAbstractItemView*>())
            rows(v);
        for (auto* h : m_window->findChildren<QHeaderView*>())
            heads(h);
        // The navigation bar shortens a caption that does not fit: it shows it whole.
        for (auto* bar : m_window->findChildren<platform::DataControlBar*>()) {
            auto* caption = bar->findChild<QLabel*>(u"caption"_s);
            if (shownIn(bar, m_window) && caption && caption->text() != bar->captionText())
                fault(bar, u"shows \"%1\" of \"%2\""_s.arg(caption->text(), bar->captionText()));
        }
        return m_out;
    }

private:
    void fault(const QWidget* w, const QString& what)
    {
        m_out << nameOf(m_window) + u" / "_s + nameOf(w) + u": "_s + what;
    }

    void onScreen()
    {
        const QRect room = m_window->screen()->availableGeometry();
        if (!room.contains(m_window->frameGeometry()))
            fault(m_window, u"window at %1,%2 %3 is off the screen %4"_s.arg(m_window->frameGeometry().x())
                                .arg(m_window->frameGeometry().y())
                                .arg(sizeText(m_window->frameGeometry().size()), sizeText(room.size())));
    }

    // A control that reaches beyond its parent, or the window, is cut by it.
    bool inside(const QWidget* w)
    {
        const QWidget* parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry())) {
            fault(w, u"reaches beyond %1"_s.arg(nameOf(parent)));
            return false;
        }
        return true;
    }

    void button(QAbstractButton* b)
    {
        if (!shownIn(b, m_window) || b->text().isEmpty() || qobject_cast<QToolButton*>(b))
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            opt.features = p->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        } else if (qobject_cast<QCheckBox*>(b)) {
            room = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<QRadioButton*>(b)) {
            room = QStyle::SE_RadioButtonContents;
        }
        const QRect given = b->style()->subElementRect(room, &opt, b);
        QSize need = textSize(b, b->text());
        if (b->property("captionWraps").toBool()) {
            // Wrapped onto as many lines as its room holds, in its own font.
            const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
            const QRect wrapped = b->fontMetrics().boundingRect(given, flags, b->text());
            if (wrapped.height() > given.height() || wrapped.width() > given.width())
                fault(b, u"\"%1\" wrapped needs %2, has %3"_s.arg(b->text(), sizeText(wrapped.size()),
                                                                  sizeText(given.size())));
            inside(b);
            return;
        }
        if (given.width() < need.width() || given.height() < b->fontMetrics().height())
            fault(b, u"\"%1\" has %2, needs %3"_s.arg(b->text(), sizeText(given.size()), sizeText(need)));
        inside(b);
    }

    void label(QLabel* l)
    {
        if (!shownIn(l, m_window) || l->text().isEmpty())
            return;
        const QRect given = l->contentsRect();
        QSize need = textSize(l, l->text());
        if (l->wordWrap())
            need = QSize(0, l->heightForWidth(l->width()));
        if (given.width() < need.width() || given.height() < need.height())
            fault(l, u"\"%1\" has %2, needs %3"_s.arg(l->text(), sizeText(given.size()), sizeText(need)));
        inside(l);
    }

    void combo(QComboBox* c)
    {
        if (!shownIn(c, m_window))
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (field.height() < c->fontMetrics().height())
            fault(c, u"drop-down field %1 high, its font needs %2"_s.arg(field.height())
                         .arg(c->fontMetrics().height()));
        const int shown = c->fontMetrics().horizontalAdvance(c->currentText());
        if (field.width() < shown)
            fault(
                c,
                u"\"%1\" in a field %2 wide, needs %3"_s.arg(c->currentText()).arg(field.width()).arg(shown));
        inside(c);
    }

    void frame(QGroupBox* g)
    {
        if (!shownIn(g, m_window) || g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (title.right() > g->rect().right() || title.width() < textSize(g, g->title()).width())
            fault(g, u"title \"%1\" needs %2, the frame is %3 wide"_s.arg(g->title())
                         .arg(title.right() + 1)
                         .arg(g->width()));
        // Nothing it holds, or that is drawn over it, covers its title (descenders aside).
        const QRect covered = title.adjusted(0, 0, 0, -3);
        QList<QWidget*> near = g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (g->parentWidget())
            near += g->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : near) {
            if (w == g || !w->isVisible() || w->isWindow())
                continue;
            const QRect r = w->parentWidget() == g ? w->geometry() : w->geometry().translated(-g->pos());
            if (g->rect().contains(r) && r.intersects(covered))
                fault(w, u"covers the title \"%1\""_s.arg(g->title()));
        }
        inside(g);
    }

    void tabs(QTabBar* bar)
    {
        if (!shownIn(bar, m_window))
            return;
        bool arrows = false;
        for (auto* arrow : bar->findChildren<QToolButton*>())
            arrows = arrows || arrow->isVisible();
        if (arrows && !m_arrowsAllowed)
            fault(bar, u"scroll arrows shown: the tabs do not fit in %1"_s.arg(bar->width()));
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            const int need = textSize(bar, bar->tabText(i)).width();
            if (r.width() < need || (!arrows && !bar->rect().contains(r)))
                fault(bar,
                      u"tab \"%1\" has %2, needs %3"_s.arg(bar->tabText(i), sizeText(r.size())).arg(need));
        }
    }

    void rows(QAbstractItemView* v)
    {
        if (!shownIn(v, m_window) || !v->model() || v->model()->rowCount() == 0)
            return;
        const QModelIndex first = v->model()->index(0, 0);
        const int given = v->visualRect(first).height();
        if (given < v->fontMetrics().height())
            fault(v, u"row %1 high, its font needs %2"_s.arg(given).arg(v->fontMetrics().height()));
    }

    // A column head shows its whole text, with the style's margins, unless it is the last,
    // which reaches to the list's edge.
    void heads(QHeaderView* h)
    {
        if (!shownIn(h, m_window) || !h->model())
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int visual = 0; visual + 1 < h->count(); ++visual) {
            const int i = h->logicalIndex(visual);
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, h->orientation()).toString();
            const int need = textSize(h, text).width() + 2 * margin;
            if (h->sectionSize(i) < need)
                fault(h, u"head \"%1\" has %2, needs %3"_s.arg(text).arg(h->sectionSize(i)).arg(need));
        }
    }

    QWidget* m_window;
    bool m_arrowsAllowed;
    QStringList m_out;
};

// The suite's font is larger than the default.
bool largeFont()
{
    return qEnvironmentVariableIsSet("OSEARCH_TEST_FONT_SCALE") ||
           qEnvironmentVariableIsSet("OSEARCH_TEST_FONT_POINTS") ||
           qEnvironmentVariableIsSet("OSEARCH_TEST_FONT_PIXELS");
}

// A window that grows lays its controls out again on the next round of events.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
}

// Right to left the main window reads in a mirror: each control it places itself (the tab
// control, the page view, the note box, the navigation bar, its caption, the button row) stands
// where the left-to-right window has it, mirrored in its parent, and the rows read from the right.
QStringList mainWindowMirrorFaults(frmMain& w)
{
    QStringList out;
    const auto c = viewer::controls(w);
    // The study note shown too, so that the note box is placed.
    QPlainTextEdit* note = c.txtNote(c.tabMain()->currentIndex());
    if (note->isHidden()) {
        c.cmdMain(5)->click();
        settle();
    }
    if (note->isHidden())
        out << u"frmMain: the study note is not shown"_s;
    const int t = c.tabMain()->currentIndex();
    QList<QWidget*> placed = {c.tabMain(), c.txtholytext(t), c.txtNote(t), c.dataBar(t)};
    placed << c.pnlPage();
    for (int k = 0; k < viewer::ButtonCount; ++k)
        placed << c.cmdMain(k);
    const auto geometries = [&placed] {
        QList<QRect> g;
        for (const QWidget* p : placed)
            g << p->geometry();
        return g;
    };
    const QList<QRect> mirrored = geometries();
    w.setLayoutDirection(Qt::LeftToRight);
    settle();
    const QList<QRect> plain = geometries();
    w.setLayoutDirection(Qt::RightToLeft);
    settle();
    if (geometries() != mirrored)
        out << u"frmMain: placed otherwise after being laid out left to right and back"_s;
    for (qsizetype k = 0; k < placed.size(); ++k) {
        const QRect want = QStyle::visualRect(Qt::RightToLeft, placed[k]->parentWidget()->rect(), plain[k]);
        if (mirrored[k] != want)
            out << u"frmMain / %1: at %2,%3 right to left, the mirror of %4,%5 is %6,%7"_s
                       .arg(nameOf(placed[k]))
                       .arg(mirrored[k].x())
                       .arg(mirrored[k].y())
                       .arg(plain[k].x())
                       .arg(plain[k].y())
                       .arg(want.x())
                       .arg(want.y());
    }
    for (int k = 0; k + 1 < viewer::ButtonCount; ++k)
        if (c.cmdMain(k)->x() <= c.cmdMain(k + 1)->x())
            out << u"frmMain: button %1 does not stand right of button %2"_s.arg(k).arg(k + 1);
    if (c.dataBar(t)->x() <= c.pnlPage()->x())
        out << u"frmMain: the navigation bar does not stand right of its page caption"_s;
    const QList<QToolButton*> moves = c.dataBar(t)->findChildren<QToolButton*>();
    for (qsizetype k = 0; k + 1 < moves.size(); ++k)
        if (moves[k]->x() <= moves[k + 1]->x())
            out << u"frmMain: the navigation bar's %1 does not stand right of its %2"_s.arg(
                nameOf(moves[k]), nameOf(moves[k + 1]));
    // Its arrows too: First points to the right, where the row begins, its bar at the right end.
    if (!moves.isEmpty()) {
        const QImage first = moves.first()->icon().pixmap(QSize(64, 64), 1.0).toImage();
        if (first.pixelColor(53, 32).alpha() == 0 || first.pixelColor(10, 32).alpha() != 0)
            out << u"frmMain: the navigation bar's first arrow does not point to the right"_s;
    }
    const QTabBar* bar = c.tabMain()->tabBar();
    if (bar->count() > 1 && bar->tabRect(0).x() <= bar->tabRect(1).x())
        out << u"frmMain: the first tab does not stand right of the second"_s;
    return out;
}

} // namespace

class TestWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyWindowFitsItsText_data();
    void everyWindowFitsItsText();
    void messageBoxFitsItsText();

private:
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

void TestWindowsFit::initTestCase()
{
    // The screen the program is told of is the screen it is on.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1024, 768));
}

void TestWindowsFit::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
    const std::vector<Page> bible = {
        {1, u"--Genesis 1:1 In the beginning God created the heaven"_s, u"a note"_s},
        {2, u"--Exodus 1:1 Now these are the names"_s, QVariant()}};
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_lib->makeStore(3, testsupport::standardPages(3)); // the longest author name
    m_lib->makeStore(modMain::BibleCollection, bible);
    m_lib->makeStore(modMain::QuranCollection, {{1, u"1:1. In the name of God"_s, QVariant()}});
    m_main = m_lib->openWindow();
    // The size a new user's window opens at: nine tenths of the screen.
    m_main->resize(QGuiApplication::primaryScreen()->availableGeometry().size() * 0.9);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestWindowsFit::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_main.get() && w->isVisible())
            w->close();
    QApplication::processEvents();
    m_main.reset();
    m_lib.reset();
}

void TestWindowsFit::everyWindowFitsItsText_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmMain", "frmWorking", "frmAbout", "HelpViewer", "frmQuery", "frmVerse",
                             "frmQuran", "frmHolyTextFind", "frmIndex", "frmNoteSearch", "frmOptions",
                             "frmSearchAll", "frmGoTo", "frmBookmarks", "frmFoundVerses"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWindowsFit::everyWindowFitsItsText()
{
    QFETCH(QString, window);
    frmMain* w = m_main.get();
    QVERIFY(testsupport::openAsUser(*w, *m_lib, window));
    QWidget* shown = nullptr;
    QTRY_VERIFY((shown = testsupport::shownWindow(window)) != nullptr);
    settle();

    // For a look by eye: OSEARCH_TEST_GRAB_DIR names a folder for a picture of each window.
    if (const QString grabs = qEnvironmentVariable("OSEARCH_TEST_GRAB_DIR"); !grabs.isEmpty())
        QVERIFY(
            shown->grab().save(u"%1/%2%3.png"_s.arg(grabs, window, largeFont() ? u"-large"_s : QString())));

    QStringList faults = Faults(shown, largeFont()).check();
    // Right to left the query dialog reads in a mirror: OK on the right, Cancel on the left.
    if (QApplication::isRightToLeft() && window == u"frmQuery"_s) {
        const QWidget* ok = shown->findChild<QWidget*>(u"cmdQuery_0"_s);
        const QWidget* cancel = shown->findChild<QWidget*>(u"cmdQuery_2"_s);
        if (!ok || !cancel || ok->x() <= cancel->x())
            faults << u"frmQuery: OK does not stand right of Cancel right to left"_s;
    }
    if (QApplication::isRightToLeft() && shown == w)
        faults << mainWindowMirrorFaults(*w);
    // A tab widget shows one page at a time: each is looked at in turn (the main window's, each
    // loaded collection).
    for (QTabWidget* tabs : shown->findChildren<QTabWidget*>()) {
        if (tabs == viewer::controls(*w).tabMain() && shown != w)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            QStringList more = Faults(shown, largeFont()).check();
            // each collection's page, note and bar mirrored as it is chosen
            if (QApplication::isRightToLeft() && shown == w && tabs == viewer::controls(*w).tabMain())
                more << mainWindowMirrorFaults(*w);
            for (const QString& f : more)
                if (!faults.contains(f))
                    faults << f;
        }
    }
    // The query dialog's frame of works is titled with the collection chosen: each in turn.
    if (auto* authors = shown->findChild<QComboBox*>(u"cboAuthor"_s)) {
        for (int i = 0; i < authors->count(); ++i) {
            authors->setCurrentIndex(i);
            settle();
            for (const QString& f : Faults(shown, largeFont()).check())
                if (!faults.contains(f))
                    faults << authors->currentText() + u": "_s + f;
        }
    }
    // Each control writes its help line as the mouse or the focus comes to it: the line fits too.
    for (QWidget* control : shown->findChildren<QWidget*>()) {
        if (shown == w || !control->isVisible() || !control->isEnabled() ||
            !(control->focusPolicy() & Qt::TabFocus))
            continue;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(control, &enter);
        control->setFocus();
        settle();
        if (!testsupport::shownWindow(window))
            break; // a dialog that rebuilds itself on losing the focus
        for (const QString& f : Faults(shown, largeFont()).check())
            if (!faults.contains(f))
                faults << control->objectName() + u" given the focus: "_s + f;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    if (window == u"frmWorking"_s)
        modMain::UnloadWorking();
}

void TestWindowsFit::messageBoxFitsItsText()
{
    // A real message box, as the seam shows it outside test mode; looked at while it is open.
    Dialogs::setTestMode(false);
    QStringList faults;
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        seen = true;
        faults = Faults(box, largeFont()).check();
        box->close();
    });
    Dialogs::message(u"No pages contained the text you are looking for."_s, Dialogs::Icon::Exclamation,
                     Dialogs::Buttons::OkCancel, {}, m_main.get());
    Dialogs::setTestMode(true);
    QVERIFY(seen);
    QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool ok = false;
    const double scale = qEnvironmentVariable("OSEARCH_TEST_FONT_SCALE").toDouble(&ok);
    if (ok && scale > 0) {
        QFont f = QApplication::font();
        f.setPointSizeF(f.pointSizeF() * scale);
        QApplication::setFont(f);
    }
    // A desktop's own font size, in points or in pixels, as a desktop setting gives it.
    const double points = qEnvironmentVariable("OSEARCH_TEST_FONT_POINTS").toDouble(&ok);
    if (ok && points > 0) {
        QFont f = QApplication::font();
        f.setPointSizeF(points);
        QApplication::setFont(f);
    }
    const int pixels = qEnvironmentVariable("OSEARCH_TEST_FONT_PIXELS").toInt(&ok);
    if (ok && pixels > 0) {
        QFont f = QApplication::font();
        f.setPixelSize(pixels);
        QApplication::setFont(f);
    }
    // A dark desktop: Fusion with a dark palette, as a dark theme sets them.
    if (qEnvironmentVariableIsSet("OSEARCH_TEST_DARK")) {
        QApplication::setStyle(u"Fusion"_s);
        QApplication::setPalette(testsupport::darkPalette());
    }
    // A translation's longer texts (OSEARCH_TEST_LANGUAGE=de): Qt's own and the program's.
    const QString language = qEnvironmentVariable("OSEARCH_TEST_LANGUAGE");
    if (!language.isEmpty() &&
        platform::Translations::install(QLocale(language), QStringLiteral(OSEARCH_TRANSLATIONS_DIR)).size() !=
            2) {
        std::fprintf(stderr, "no translation for %s\n", qPrintable(language));
        return 1;
    }
    TestWindowsFit suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_windowsfit.moc"
