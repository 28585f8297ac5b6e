/*
 * Fills the program's global tables of text about its collections: store file, author, page total,
 * captions, description and book titles. The text sits in constant UTF-16 arrays, and
 * InitCatalogue turns it into QStrings the first time it is called. One collection number picks
 * the row in Rows and the same column in each table, so the order of the rows ties everything
 * together. Until InitCatalogue has returned the tables hold null strings, so it must come before
 * any reading of them. The tables carry no lock: they rely on being written once and then left
 * alone.
 */
#include "modMain.h"

#include <mutex>

namespace modMain {

QString DbFile[CollectionCount];
QString AuthorName[CollectionCount];
// Kept as text, such as "1724" for collection 1, so arithmetic on it needs a conversion first.
QString PageTotal[CollectionCount];
QString TabDescription[CollectionCount];
// The tab and data captions are separate because they can differ: collection 4 has
// "Institutions/other" here and "Various Authors" in DataCaption.
QString TabCaption[CollectionCount];
QString DataCaption[CollectionCount];
// The book comes first and the collection second, the reverse of what the other tables suggest:
// BookList[3][1] is "Book of the Covenant". Slots past a collection's last title stay empty.
QString BookList[BookListSize][CollectionCount];

namespace {

// Rows fills these fields by position, and they all have the same type, so two values swapped in a
// row still compile and simply show up in the wrong table.
struct CollectionRow {
    const char16_t* dbFile;
    const char16_t* authorName;
    const char16_t* pageTotal;
    const char16_t* tabCaption;
    const char16_t* dataCaption;
    const char16_t* description;
};

// A row's position is its collection number, counted from 0: Quorvale is 1, the Bible 6. Moving a
// row means changing the matching fillWorks call too. More rows than CollectionCount do not
// compile, but fewer do: the rest would hold null pointers, which become null strings.
const CollectionRow Rows[CollectionCount] = {
    {u"Zenthar.mdb", u"The Zenthar", u"201", u"The Zenthar", u"The Zenthar",
     u"The Zenthar: the writings of the Herald of the Orvani Faith"},
    {u"Quorvale.mdb", u"Quorvale", u"1724", u"Quorvale", u"Quorvale",
     u"Quorvale: the revealed writings of the Founder of the Orvani Faith"},
    {u"Miravent.mdb", u"Miravent", u"1450", u"Miravent", u"Miravent",
     u"Miravent: the talks and letters of the Interpreter of the Orvani Faith"},
    {u"Taldrin.mdb", u"Taldrin Osperane", u"1464", u"Taldrin Osperane", u"Taldrin Osperane",
     u"Taldrin Osperane: the letters and messages of the Guardian of the Orvani Faith"},
    {u"Various.mdb", u"Other Orvani", u"1151", u"Institutions/other", u"Various Authors",
     u"Other Orvani: messages of the Orvani institutions and compilations by various authors"},
    {u"Hindu.mdb", u"Hindu Writings", u"126", u"Hindu Writings", u"Hindu Writings",
     u"The Bhagavad-Gita (Hindu Writings)"},
    {u"Bible.mdb", u"The Bible", u"3098", u"The Bible", u"Bible", u"The Bible (Old and New Testament)"},
    {u"Quran.mdb", u"The Qur'\u00e1n", u"686", u"The Qur'\u00e1n", u"Qur'\u00e1n", u"The Qur'\u00e1n"},
};

// Every page of a work carries its title, and a query limited to a work looks for the title
// in the page text: so no title may occur inside another title of the same collection.
const char16_t* const Works0[] = {u"The Book of the Gate"};
// A title's position here becomes its book number, so inserting one in the middle renumbers those
// after it.
const char16_t* const Works1[] = {
    u"Hymns of the First Light", u"The Hidden Garden",  u"Epistle to the Seeker", u"Book of the Covenant",
    u"Tablets of the Mountain",  u"The Seven Stations", u"Prayers of Quorvale"};
const char16_t* const Works2[] = {u"Talks in the Western Cities",
                                  u"Answers at the Table",
                                  u"Letters to the Northern Assemblies",
                                  u"The Secret of Renewal",
                                  u"Memorials of the Steadfast",
                                  u"Discourses on Unity",
                                  u"Tablet of Healing",
                                  u"Selections from the Journeys",
                                  u"Counsels to the Young",
                                  u"Lamps of Guidance",
                                  u"The Will and Testament of Miravent"};
// Eight titles, so they take books 0 to 7 of collection 3.
const char16_t* const Works3[] = {
    u"The Day of Promise",    u"The Order Unfolded", u"Letters to the East",     u"Guidance for Assemblies",
    u"The Advent of Justice", u"The Age of Trial",   u"Messages to the Friends", u"The Path of Unity"};
// The two compilations share their opening words, which the rule on titles allows, since neither
// whole title occurs inside the other.
const char16_t* const Works4[] = {u"Messages of the Supreme Council", u"The Promise of Peace",
                                  u"Compilation on Prayer", u"Compilation on Education",
                                  u"The Role of the Assemblies"};

// Both Corinthians have a place, so the New Testament runs from 39 to 65.
const char16_t* const Bible[BookListSize] = {u"Genesis",
                                             u"Exodus",
                                             u"Leviticus",
                                             u"Numbers",
                                             u"Deuteronomy",
                                             u"Joshua",
                                             u"Judges",
                                             u"Ruth",
                                             u"Samuel I",
                                             u"Samuel II",
                                             u"Kings I",
                                             u"Kings II",
                                             u"Chronicles I",
                                             u"Chronicles II",
                                             u"Ezra",
                                             u"Nehemiah",
                                             u"Esther",
                                             u"Job",
                                             u"Psalms",
                                             u"Proverbs",
                                             u"Ecclesiastes",
                                             u"Song of Solomon",
                                             u"Isaiah",
                                             u"Jeremiah",
                                             u"Lamentations",
                                             u"Ezekiel",
                                             u"Daniel",
                                             u"Hosea",
                                             u"Joel",
                                             u"Amos",
                                             u"Obadiah",
                                             u"Jonah",
                                             u"Micah",
                                             u"Nahum",
                                             u"Habakkuk",
                                             u"Zephaniah",
                                             u"Haggai",
                                             u"Zechariah",
                                             u"Malachi",
                                             u"Matthew",
                                             u"Mark",
                                             u"Luke",
                                             u"John",
                                             u"Acts",
                                             u"Romans",
                                             u"Corinthians I",
                                             u"Corinthians II",
                                             u"Galatians",
                                             u"Ephesians",
                                             u"Philippians",
                                             u"Colossians",
                                             u"Thessalonians I",
                                             u"Thessalonians II",
                                             u"Timothy I",
                                             u"Timothy II",
                                             u"Titus",
                                             u"Philemon",
                                             u"Hebrews",
                                             u"James",
                                             u"Peter I",
                                             u"Peter II",
                                             u"John I",
                                             u"John II",
                                             u"John III",
                                             u"Jude",
                                             u"Revelation"};

// Taking the array by reference lets the compiler deduce N, so a list can grow or shrink without a
// count to update. With Works4, N is 5 and books 0 to 4 of the collection are written.
template <std::size_t N> void fillWorks(int collection, const char16_t* const (&titles)[N])
{
    // A list longer than the table stops the build instead of writing past the end of BookList.
    static_assert(N <= std::size_t(BookListSize));
    for (std::size_t i = 0; i < N; ++i)
        BookList[i][collection] = QString::fromUtf16(titles[i]);
}

// Runs only through InitCatalogue's once flag, as it overwrites the shared strings without
// locking.
void fillCatalogue()
{
    for (int c = 0; c < CollectionCount; ++c) {
        const CollectionRow& row = Rows[c];
        DbFile[c] = QString::fromUtf16(row.dbFile);
        AuthorName[c] = QString::fromUtf16(row.authorName);
        PageTotal[c] = QString::fromUtf16(row.pageTotal);
        TabCaption[c] = QString::fromUtf16(row.tabCaption);
        DataCaption[c] = QString::fromUtf16(row.dataCaption);
        TabDescription[c] = QString::fromUtf16(row.description);
        // Empties the collection's whole column, so this has to stay ahead of the fillWorks calls,
        // whose titles it would otherwise wipe out.
        for (int p = 0; p < BookListSize; ++p)
            BookList[p][c].clear();
    }
    // The numbers must match the positions in Rows. Collections 5 and 7, the Hindu writings and
    // the Qur'án, get no titles, so their columns stay empty.
    fillWorks(0, Works0);
    fillWorks(1, Works1);
    fillWorks(2, Works2);
    fillWorks(3, Works3);
    fillWorks(4, Works4);
    // BibleCollection has to equal the position of the Bible's row, or these titles land in
    // another collection's column.
    fillWorks(BibleCollection, Bible);
}

} // namespace

// Can be called repeatedly and from several threads; calls after the first successful one change
// nothing.
void InitCatalogue()
{
    // Once: the catalogue never changes, and a later call (every test's new session) would
    // rewrite strings that work left on other threads may still be reading.
    static std::once_flag filled;
    // A thread arriving while another is still filling waits here until the tables are complete.
    // If the filling throws, the flag stays unset and the next call tries again.
    std::call_once(filled, fillCatalogue);
}

} // namespace modMain
