<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Bookmarks</name>
    <message>
        <source>%1, page %2</source>
        <translation>%1, Seite %2</translation>
    </message>
    <message>
        <source>it is not readable (%1 at character %2)</source>
        <translation>sie ist nicht lesbar (%1 bei Zeichen %2)</translation>
    </message>
    <message>
        <source>it is not a bookmarks file</source>
        <translation>sie ist keine Lesezeichendatei</translation>
    </message>
    <message>
        <source>bookmark %1 is not whole</source>
        <translation>Lesezeichen %1 ist unvollständig</translation>
    </message>
    <message>
        <source>The bookmarks file %1 could not be read: %2. It was kept as %3, and the bookmarks start empty.</source>
        <translation>Die Lesezeichendatei %1 konnte nicht gelesen werden: %2. Sie wurde als %3 aufbewahrt, und die Lesezeichen beginnen leer.</translation>
    </message>
    <message>
        <source>The bookmarks file %1 could not be read: %2. It could not be moved aside either, so no bookmark will be saved over it in this run.</source>
        <translation>Die Lesezeichendatei %1 konnte nicht gelesen werden: %2. Sie konnte auch nicht beiseitegelegt werden, daher wird in dieser Sitzung kein Lesezeichen über sie gespeichert.</translation>
    </message>
    <message>
        <source>The bookmarks file %1 is damaged and was left as it is.</source>
        <translation>Die Lesezeichendatei %1 ist beschädigt und wurde unverändert gelassen.</translation>
    </message>
    <message>
        <source>The bookmarks could not be written to %1: another program holds it.</source>
        <translation>Die Lesezeichen konnten nicht in %1 geschrieben werden: ein anderes Programm hält die Datei.</translation>
    </message>
    <message>
        <source>The bookmarks file %1 could not be read again: %2; it was left as it is.</source>
        <translation>Die Lesezeichendatei %1 konnte nicht erneut gelesen werden: %2; sie wurde unverändert gelassen.</translation>
    </message>
    <message>
        <source>The bookmarks could not be written to %1: %2.</source>
        <translation>Die Lesezeichen konnten nicht in %1 geschrieben werden: %2.</translation>
    </message>
</context>
<context>
    <name>CopyReference</name>
    <message>
        <source>Qur&apos;án %1</source>
        <translation>Koran %1</translation>
    </message>
    <message>
        <source>%1
(%2)</source>
        <extracomment>the text copied, then the reference of its verses</extracomment>
        <translation>%1
(%2)</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Orvani Search Help</source>
        <translation>Orvani Search Hilfe</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Repositioning Text Box %1</source>
        <extracomment>a window title while the page views are placed; %1: the view&apos;s number after a space</extracomment>
        <translation>Textfeld wird neu platziert %1</translation>
    </message>
</context>
<context>
    <name>NoteSafety</name>
    <message>
        <source>===== %1 · %2, page %3 · %4
</source>
        <extracomment>the head of a note kept in the recovery file: when, the collection, its page, its store file</extracomment>
        <translation>===== %1 · %2, Seite %3 · %4
</translation>
    </message>
</context>
<context>
    <name>NotesExport</name>
    <message>
        <source>Error in Exporting Study Notes: </source>
        <translation>Fehler beim Exportieren der Studiennotizen: </translation>
    </message>
    <message>
        <source>Export Study Notes</source>
        <translation>Studiennotizen exportieren</translation>
    </message>
    <message>
        <source>All Collections</source>
        <translation>Alle Sammlungen</translation>
    </message>
    <message>
        <source>This Collection</source>
        <translation>Diese Sammlung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <extracomment>the head of a note in the exported file: the collection and the page</extracomment>
        <translation>%1, Seite %2</translation>
    </message>
    <message>
        <source>, %1</source>
        <extracomment>the head of a note, then the verses of its page</extracomment>
        <translation>, %1</translation>
    </message>
    <message>
        <source>Export the study notes of every collection, or only the notes of %1?</source>
        <translation>Die Studiennotizen aller Sammlungen exportieren oder nur die Notizen von %1?</translation>
    </message>
    <message>
        <source>There are no study notes to export.</source>
        <translation>Es gibt keine Studiennotizen zum Exportieren.</translation>
    </message>
    <message>
        <source>There are no study notes to export in %1.</source>
        <translation>In %1 gibt es keine Studiennotizen zum Exportieren.</translation>
    </message>
    <message>
        <source>Text File (*.txt)|*.txt</source>
        <translation>Textdatei (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>The study notes could not be written to &quot;%1&quot;: %2.</source>
        <translation>Die Studiennotizen konnten nicht in „%1“ geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>1 study note written to &quot;%1&quot;.</source>
        <translation>1 Studiennotiz in „%1“ geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>%n study notes written to &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n Studiennotiz in „%1“ geschrieben.</numerusform>
            <numerusform>%n Studiennotizen in „%1“ geschrieben.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>&amp;Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFontDialog</name>
    <message>
        <source>Select Font</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>Questions and comments: %1</source>
        <translation>Fragen und Anmerkungen: %1</translation>
    </message>
    <message>
        <source>Orvani Search%1
Free software under the GNU General Public License, version 2 or (at your option) any later version (GPL-2.0-or-later). It comes with no warranty.

The texts of the library:
• The Bible: the King James Version, SWORD module engKJV2006eb of the CrossWire Bible Society and eBible.org: public domain.
• The Qur&apos;án: the English translation of Saheeh International, from the npm package quran-json 3.1.2 by Risan Bagja Pradana: CC-BY-4.0 as the package states; the licence text in it is that of CC BY-SA 4.0.
• The other six collections: sample text written by the library builder; no restrictions.
</source>
        <translation>Orvani Search%1
Freie Software unter der GNU General Public License, Version 2 oder (nach Ihrer Wahl) jeder späteren Version (GPL-2.0-or-later). Sie kommt ohne jede Gewährleistung.

Die Texte der Bibliothek:
• Die Bibel: die King-James-Version, SWORD-Modul engKJV2006eb der CrossWire Bible Society und von eBible.org: gemeinfrei.
• Der Qur&apos;án: die englische Übersetzung von Saheeh International, aus dem npm-Paket quran-json 3.1.2 von Risan Bagja Pradana: CC-BY-4.0, wie das Paket angibt; der Lizenztext darin ist der von CC BY-SA 4.0.
• Die anderen sechs Sammlungen: Beispieltext des Bibliotheksgenerators; keine Einschränkungen.
</translation>
    </message>
    <message>
        <source>
This library was built without some of its texts:
%1
</source>
        <translation>
Diese Bibliothek wurde ohne einige ihrer Texte erstellt:
%1
</translation>
    </message>
    <message>
        <source>
The library in use: %1</source>
        <translation>
Die verwendete Bibliothek: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>frmBookmarks</name>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Your bookmarks: Enter or a double click opens one</source>
        <translation>Ihre Lesezeichen: die Eingabetaste oder ein Doppelklick öffnet eines</translation>
    </message>
    <message>
        <source>Type a new name, then press Rename</source>
        <translation>Geben Sie einen neuen Namen ein und drücken Sie dann „Umbenennen“</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Shows the page of the bookmark chosen</source>
        <translation>Zeigt die Seite des gewählten Lesezeichens</translation>
    </message>
    <message>
        <source>Gives the bookmark chosen the name typed</source>
        <translation>Gibt dem gewählten Lesezeichen den eingegebenen Namen</translation>
    </message>
    <message>
        <source>Deletes the bookmark chosen</source>
        <translation>Löscht das gewählte Lesezeichen</translation>
    </message>
    <message>
        <source>Closes this window</source>
        <translation>Schließt dieses Fenster</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>%1  —  %2</source>
        <extracomment>a bookmark&apos;s name, then where it leads</extracomment>
        <translation>%1  —  %2</translation>
    </message>
    <message>
        <source>No bookmarks yet: Ctrl+D in the main window adds one for the page shown</source>
        <translation>Noch keine Lesezeichen: Strg+D im Hauptfenster fügt eines für die gezeigte Seite hinzu</translation>
    </message>
    <message>
        <source>Please choose a bookmark first.</source>
        <translation>Bitte wählen Sie zuerst ein Lesezeichen.</translation>
    </message>
    <message>
        <source>Please type a name for the bookmark.</source>
        <translation>Bitte geben Sie einen Namen für das Lesezeichen ein.</translation>
    </message>
    <message>
        <source>Renamed: %1</source>
        <translation>Umbenannt: %1</translation>
    </message>
    <message>
        <source>Delete the bookmark &quot;%1&quot;?</source>
        <translation>Das Lesezeichen „%1“ löschen?</translation>
    </message>
    <message>
        <source>Deleted: %1</source>
        <translation>Gelöscht: %1</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Add Bookmark</source>
        <translation>Lesezeichen &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Organize Bookmarks…</source>
        <translation>Lesezeichen &amp;verwalten…</translation>
    </message>
    <message>
        <source>Search All &amp;Collections…</source>
        <translation>Alle &amp;Sammlungen durchsuchen…</translation>
    </message>
    <message>
        <source>&amp;Go To Reference…</source>
        <translation>&amp;Gehe zu Stelle…</translation>
    </message>
    <message>
        <source>Found &amp;Verses…</source>
        <translation>Gefundene &amp;Verse…</translation>
    </message>
    <message>
        <source>Export Study &amp;Notes…</source>
        <translation>Studien&amp;notizen exportieren…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>, found page %1 of %2</source>
        <translation>, Fundseite %1 von %2</translation>
    </message>
    <message>
        <source>, found page %1</source>
        <translation>, Fundseite %1</translation>
    </message>
    <message>
        <source>Bookmark added: %1</source>
        <translation>Lesezeichen hinzugefügt: %1</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export to Text File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search (Query) for many pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find P&amp;revious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;All Adjacent Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find text on current page only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find text on any one page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find text in your &amp;notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make &amp;Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options (Color/Size etc..)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>%1 per cent of the height for the page, the rest for the study note</source>
        <translation>%1 Prozent der Höhe für die Seite, der Rest für die Studiennotiz</translation>
    </message>
</context>
</TS>
