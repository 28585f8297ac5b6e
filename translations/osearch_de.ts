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
    <name>ColorName</name>
    <message>
        <source>black</source>
        <translation>schwarz</translation>
    </message>
    <message>
        <source>white</source>
        <translation>weiß</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>grau</translation>
    </message>
    <message>
        <source>silver</source>
        <translation>silbern</translation>
    </message>
    <message>
        <source>red</source>
        <translation>rot</translation>
    </message>
    <message>
        <source>maroon</source>
        <translation>kastanienbraun</translation>
    </message>
    <message>
        <source>crimson</source>
        <translation>karmesinrot</translation>
    </message>
    <message>
        <source>orange</source>
        <translation>orange</translation>
    </message>
    <message>
        <source>coral</source>
        <translation>korallenrot</translation>
    </message>
    <message>
        <source>salmon</source>
        <translation>lachsrosa</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>gelb</translation>
    </message>
    <message>
        <source>gold</source>
        <translation>golden</translation>
    </message>
    <message>
        <source>olive</source>
        <translation>olivgrün</translation>
    </message>
    <message>
        <source>khaki</source>
        <translation>khaki</translation>
    </message>
    <message>
        <source>lime</source>
        <translation>hellgrün</translation>
    </message>
    <message>
        <source>green</source>
        <translation>grün</translation>
    </message>
    <message>
        <source>teal</source>
        <translation>blaugrün</translation>
    </message>
    <message>
        <source>cyan</source>
        <translation>cyan</translation>
    </message>
    <message>
        <source>turquoise</source>
        <translation>türkis</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blau</translation>
    </message>
    <message>
        <source>navy</source>
        <translation>marineblau</translation>
    </message>
    <message>
        <source>indigo</source>
        <translation>indigo</translation>
    </message>
    <message>
        <source>purple</source>
        <translation>purpur</translation>
    </message>
    <message>
        <source>violet</source>
        <translation>violett</translation>
    </message>
    <message>
        <source>magenta</source>
        <translation>magenta</translation>
    </message>
    <message>
        <source>pink</source>
        <translation>rosa</translation>
    </message>
    <message>
        <source>lavender</source>
        <translation>lavendel</translation>
    </message>
    <message>
        <source>brown</source>
        <translation>braun</translation>
    </message>
    <message>
        <source>chocolate</source>
        <translation>schokoladenbraun</translation>
    </message>
    <message>
        <source>tan</source>
        <translation>hellbraun</translation>
    </message>
    <message>
        <source>beige</source>
        <translation>beige</translation>
    </message>
    <message>
        <source>ivory</source>
        <translation>elfenbein</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A colour button&apos;s description: the colour&apos;s name and its value, &quot;navy (#000080)&quot;.</extracomment>
        <translation>%1 (%2)</translation>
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
    <name>DataControl</name>
    <message>
        <source>No current record.</source>
        <translation>Kein aktueller Datensatz.</translation>
    </message>
    <message>
        <source>No store file is set for this data control.</source>
        <translation>Für dieses Datensteuerelement ist keine Speicherdatei festgelegt.</translation>
    </message>
    <message>
        <source>The %1 of page %2 could not be saved in the store file %3: %4</source>
        <translation>Der Inhalt „%1“ der Seite %2 konnte nicht in der Speicherdatei %3 gespeichert werden: %4</translation>
    </message>
    <message>
        <source>study note</source>
        <translation>Studiennotiz</translation>
    </message>
    <message>
        <source>the file is read-only.</source>
        <translation>die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>the page is no longer in the file.</source>
        <translation>die Seite ist nicht mehr in der Datei.</translation>
    </message>
    <message>
        <source>The data control has no open store; refresh it first.</source>
        <translation>Das Datensteuerelement hat keinen geöffneten Speicher; bitte zuerst aktualisieren.</translation>
    </message>
    <message>
        <source>The record of page %1 has been deleted from the store file %2.</source>
        <translation>Der Datensatz der Seite %1 wurde aus der Speicherdatei %2 gelöscht.</translation>
    </message>
</context>
<context>
    <name>DataFolder</name>
    <message>
        <source>%1: the file could not be put in place</source>
        <translation>%1: die Datei konnte nicht an ihren Platz gestellt werden</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist</source>
        <translation>%1 ist eine Verknüpfung auf %2, das es nicht gibt</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 ist eine Datei, kein Ordner</translation>
    </message>
    <message>
        <source>the library holds no %1</source>
        <translation>die Bibliothek enthält kein %1</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written to</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written to: %2</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 was missing from your library in %2 and has been copied into it again from %3. Study notes kept in a store that went missing are not in the new copy.</source>
        <translation>
            <numerusform>%1 fehlte in Ihrer Bibliothek in %2 und wurde erneut aus %3 hineinkopiert. Studiennotizen aus einem fehlenden Speicher sind nicht in der neuen Kopie.</numerusform>
            <numerusform>%1 fehlten in Ihrer Bibliothek in %2 und wurden erneut aus %3 hineinkopiert. Studiennotizen aus einem fehlenden Speicher sind nicht in der neuen Kopie.</numerusform>
        </translation>
    </message>
    <message>
        <source>The Orvani library could not be copied to %1: %2.

The library in %3 is opened read-only: study notes cannot be saved in it, and every note you write is kept in the file of unsaved study notes instead.</source>
        <translation>Die Orvani-Bibliothek konnte nicht nach %1 kopiert werden: %2.

Die Bibliothek in %3 wird schreibgeschützt geöffnet: Studiennotizen können darin nicht gespeichert werden, und jede Notiz, die Sie schreiben, wird stattdessen in der Datei der ungespeicherten Studiennotizen aufbewahrt.</translation>
    </message>
    <message>
        <source>The Orvani library in %1 cannot be written to, so study notes could not be saved there. It has been copied to %2, and that copy will be used from now on.</source>
        <translation>In die Orvani-Bibliothek in %1 kann nicht geschrieben werden, daher konnten dort keine Studiennotizen gespeichert werden. Sie wurde nach %2 kopiert, und diese Kopie wird von nun an verwendet.</translation>
    </message>
    <message>
        <source>Locate ANY Orvani Database</source>
        <translation>IRGENDEINE Orvani-Datenbank suchen</translation>
    </message>
    <message>
        <source>Databses (*.mdb)|*.mdb</source>
        <translation>Datenbanken (*.mdb)|*.mdb</translation>
    </message>
    <message>
        <source>Please make sure that the *.mdb files are located in the Orvani Search folder (usually C:\Program Files\OSearch).</source>
        <translation>Bitte stellen Sie sicher, dass die *.mdb-Dateien im Ordner von Orvani Search liegen (üblicherweise C:\Program Files\OSearch).</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>it is a symbolic link that goes round in a loop</source>
        <translation>es ist eine symbolische Verknüpfung, die im Kreis führt</translation>
    </message>
    <message>
        <source>it is a symbolic link to a file that is not there</source>
        <translation>es ist eine symbolische Verknüpfung auf eine Datei, die es nicht gibt</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, a device or a socket)</source>
        <translation>es ist keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)</translation>
    </message>
</context>
<context>
    <name>FoundVerses</name>
    <message>
        <source>%1, page %2 ¶%3</source>
        <translation>%1, Seite %2 ¶%3</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 auf %2</translation>
    </message>
    <message numerus="yes">
        <source>%n verse(s)</source>
        <translation>
            <numerusform>%n Vers</numerusform>
            <numerusform>%n Verse</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n page(s)</source>
        <translation>
            <numerusform>%n Seite</numerusform>
            <numerusform>%n Seiten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; %n more page(s) hold(s) the words in different verses</source>
        <translation>
            <numerusform>%1; %n weitere Seite enthält die Wörter in verschiedenen Versen</numerusform>
            <numerusform>%1; %n weitere Seiten enthalten die Wörter in verschiedenen Versen</numerusform>
        </translation>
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
    <message>
        <source>the other program&apos;s note, replaced by yours</source>
        <translation>die Notiz des anderen Programms, durch Ihre ersetzt</translation>
    </message>
    <message>
        <source>your note, left out for the other program&apos;s</source>
        <translation>Ihre Notiz, zugunsten der des anderen Programms weggelassen</translation>
    </message>
</context>
<context>
    <name>NoteSearch</name>
    <message>
        <source>, page %1</source>
        <translation>, Seite %1</translation>
    </message>
</context>
<context>
    <name>NotesExport</name>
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
    <message numerus="yes">
        <source>%n study note(s) written to &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n Studiennotiz in „%1“ geschrieben.</numerusform>
            <numerusform>%n Studiennotizen in „%1“ geschrieben.</numerusform>
        </translation>
    </message>
    <message>
        <source>Error in Exporting Study Notes: 

%1</source>
        <translation>Fehler beim Exportieren der Studiennotizen: 

%1</translation>
    </message>
    <message>
        <source>Error in Exporting Study Notes: 

The study notes could not be written to &quot;%1&quot;: %2.</source>
        <translation>Fehler beim Exportieren der Studiennotizen: 

Die Studiennotizen konnten nicht in „%1“ geschrieben werden: %2.</translation>
    </message>
</context>
<context>
    <name>OptionsPreview</name>
    <message>
        <source>A preview of the font styles and colours of the main text and each of the 7 search text styles. Search text one and search text two and  search text three and  search text four and  search text five and search text six and  search text seven each can look different. </source>
        <extracomment>The words of each search text style, as PreviewWords gives them, must stand in this text.</extracomment>
        <translation>Eine Vorschau der Schriftstile und Farben des Haupttexts und jedes der 7 Suchtextstile. Suchtext eins und Suchtext zwei und  Suchtext drei und  Suchtext vier und  Suchtext fünf und Suchtext sechs und  Suchtext sieben können jeweils anders aussehen. </translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>The words of the seven search text styles in the preview text.</extracomment>
        <translation>eins</translation>
    </message>
    <message>
        <source>two</source>
        <translation>zwei</translation>
    </message>
    <message>
        <source>three</source>
        <translation>drei</translation>
    </message>
    <message>
        <source>four</source>
        <translation>vier</translation>
    </message>
    <message>
        <source>five</source>
        <translation>fünf</translation>
    </message>
    <message>
        <source>six</source>
        <translation>sechs</translation>
    </message>
    <message>
        <source>seven</source>
        <translation>sieben</translation>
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
    <name>QueryBuilder</name>
    <message>
        <source>Please enter some text to look for in at least the first text box.</source>
        <translation>Bitte geben Sie wenigstens im ersten Textfeld einen Suchtext ein.</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; has a &quot;[&quot; without its &quot;]&quot;. To look for the character &quot;[&quot; itself, write &quot;[[]&quot;.</source>
        <translation>Der Text „%1“ hat ein „[“ ohne sein „]“. Um das Zeichen „[“ selbst zu suchen, schreiben Sie „[[]“.</translation>
    </message>
</context>
<context>
    <name>QueryDialect</name>
    <message>
        <source>Syntax error in %1: %2.</source>
        <translation>Syntaxfehler in %1: %2.</translation>
    </message>
    <message>
        <source>the text starting %1 has no closing quote</source>
        <translation>dem Text ab %1 fehlt das schließende Anführungszeichen</translation>
    </message>
    <message>
        <source>the record source is empty</source>
        <translation>die Datensatzquelle ist leer</translation>
    </message>
    <message>
        <source>the criteria are empty</source>
        <translation>die Kriterien sind leer</translation>
    </message>
    <message>
        <source>the end of the text</source>
        <translation>das Ende des Texts</translation>
    </message>
    <message>
        <source>expected %1 but found %2</source>
        <translation>%1 erwartet, aber %2 gefunden</translation>
    </message>
    <message>
        <source>the table name holytext</source>
        <translation>den Tabellennamen holytext</translation>
    </message>
    <message>
        <source>a column name</source>
        <translation>einen Spaltennamen</translation>
    </message>
    <message>
        <source>the brackets are nested more than %1 deep (%2)</source>
        <translation>die Klammern sind tiefer als %1 verschachtelt (%2)</translation>
    </message>
    <message>
        <source>a quoted pattern after LIKE</source>
        <translation>ein Muster in Anführungszeichen nach LIKE</translation>
    </message>
    <message>
        <source>the column %1 holds text and cannot equal the number %2 (%3)</source>
        <translation>die Spalte %1 enthält Text und kann nicht gleich der Zahl %2 sein (%3)</translation>
    </message>
    <message>
        <source>the number %1 %2 is too large</source>
        <translation>die Zahl %1 %2 ist zu groß</translation>
    </message>
    <message>
        <source>the query</source>
        <translation>der Abfrage</translation>
    </message>
    <message>
        <source>the criteria</source>
        <translation>den Kriterien</translation>
    </message>
    <message>
        <source>at character %1</source>
        <translation>bei Zeichen %1</translation>
    </message>
    <message>
        <source>unexpected %1</source>
        <translation>unerwartet: %1</translation>
    </message>
</context>
<context>
    <name>RecordStore</name>
    <message>
        <source>The store file %1 is read-only; %2</source>
        <translation>Die Speicherdatei %1 ist schreibgeschützt; %2</translation>
    </message>
    <message>
        <source>The file %1 could not be replaced.</source>
        <translation>Die Datei %1 konnte nicht ersetzt werden.</translation>
    </message>
    <message>
        <source>the pages could not be saved.</source>
        <translation>die Seiten konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>its notes could not be cleared.</source>
        <translation>ihre Notizen konnten nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>its search index could not be built.</source>
        <translation>ihr Suchindex konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The store file %1 is damaged: %2</source>
        <translation>Die Speicherdatei %1 ist beschädigt: %2</translation>
    </message>
</context>
<context>
    <name>ReferenceReader</name>
    <message>
        <source>The number %1 is too large to be a chapter, verse or page.</source>
        <translation>Die Zahl %1 ist zu groß für ein Kapitel, einen Vers oder eine Seite.</translation>
    </message>
    <message>
        <source>The range &quot;%1&quot; ends before it begins.</source>
        <translation>Der Bereich „%1“ endet, bevor er beginnt.</translation>
    </message>
    <message>
        <source>Type a Bible reference such as &quot;John 3:16&quot; or &quot;1 Cor 13&quot;, a Qur&apos;án reference such as &quot;2:255&quot;, or a page such as &quot;page 57&quot;.</source>
        <translation>Geben Sie eine Bibelstelle wie „John 3:16“ oder „1 Cor 13“ ein, eine Qur&apos;án-Stelle wie „2:255“ oder eine Seite wie „page 57“.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a reference. %2</source>
        <translation>„%1“ ist keine Stellenangabe. %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be %2: type more of the name.</source>
        <translation>„%1“ könnte %2 sein: geben Sie mehr vom Namen ein.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>There is no book &quot;%1&quot; in the Bible. The nearest names are %2.</source>
        <translation>Es gibt kein Buch „%1“ in der Bibel. Die ähnlichsten Namen sind %2.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>%1 is not in the Bible&apos;s store: no page holds its marker &quot;%2&quot;.</source>
        <translation>%1 ist nicht im Speicher der Bibel: keine Seite enthält seine Marke „%2“.</translation>
    </message>
    <message numerus="yes">
        <source>%1 has no chapter %2; it has %n chapter(s).</source>
        <translation>
            <numerusform>%1 hat kein Kapitel %2; es hat %n Kapitel.</numerusform>
            <numerusform>%1 hat kein Kapitel %2; es hat %n Kapitel.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 %2 has no verse %3; the chapter has %n verse(s).</source>
        <translation>
            <numerusform>%1 %2 hat keinen Vers %3; das Kapitel hat %n Vers.</numerusform>
            <numerusform>%1 %2 hat keinen Vers %3; das Kapitel hat %n Verse.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has no surah %2; it has %n surah(s).</source>
        <translation>
            <numerusform>%1 hat keine Sure %2; er hat %n Sure.</numerusform>
            <numerusform>%1 hat keine Sure %2; er hat %n Suren.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Surah %1 has no verse %2; it has %n verse(s).</source>
        <translation>
            <numerusform>Sure %1 hat keinen Vers %2; sie hat %n Vers.</numerusform>
            <numerusform>Sure %1 hat keinen Vers %2; sie hat %n Verse.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 has no pages.</source>
        <translation>%1 hat keine Seiten.</translation>
    </message>
    <message>
        <source>%1 has no page %2; its pages run from %3 to %4.</source>
        <translation>%1 hat keine Seite %2; die Seiten reichen von %3 bis %4.</translation>
    </message>
    <message>
        <source>Qur&apos;án %1:%2</source>
        <translation>Qur&apos;án %1:%2</translation>
    </message>
    <message>
        <source>page %1</source>
        <translation>Seite %1</translation>
    </message>
</context>
<context>
    <name>SampleMarking</name>
    <message>
        <source> (sample text)</source>
        <translation> (Beispieltext)</translation>
    </message>
</context>
<context>
    <name>SearchIndex</name>
    <message>
        <source>The search function could not be registered</source>
        <translation>Die Suchfunktion konnte nicht angemeldet werden</translation>
    </message>
</context>
<context>
    <name>SqliteDb</name>
    <message>
        <source>The store file %1 was not found.</source>
        <translation>Die Speicherdatei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The store file %1 could not be opened: %2</source>
        <translation>Die Speicherdatei %1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The store file %1 could not be used: %2</source>
        <translation>Die Speicherdatei %1 konnte nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>nicht geöffnet</translation>
    </message>
    <message>
        <source>%1 in the store file %2: %3</source>
        <translation>%1 in der Speicherdatei %2: %3</translation>
    </message>
    <message>
        <source>A statement could not be prepared</source>
        <translation>Eine Anweisung konnte nicht vorbereitet werden</translation>
    </message>
    <message>
        <source>A value could not be bound</source>
        <translation>Ein Wert konnte nicht gebunden werden</translation>
    </message>
    <message>
        <source>The store file %1 could not be read or written: %2</source>
        <translation>Die Speicherdatei %1 konnte nicht gelesen oder geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The store file %1 has no table holytext.</source>
        <translation>Die Speicherdatei %1 hat keine Tabelle holytext.</translation>
    </message>
    <message>
        <source>The table holytext in the store file %1 lacks the column %2.</source>
        <translation>Der Tabelle holytext in der Speicherdatei %1 fehlt die Spalte %2.</translation>
    </message>
    <message>
        <source>The store file %1 is not a usable store: %2</source>
        <translation>Die Speicherdatei %1 ist kein brauchbarer Speicher: %2</translation>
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
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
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
    <name>frmFoundVerses</name>
    <message>
        <source>Found Verses</source>
        <translation>Gefundene Verse</translation>
    </message>
    <message>
        <source>&amp;Show Page</source>
        <translation>Seite &amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <source>&amp;Also list pages whose words are in different verses</source>
        <translation>&amp;Auch Seiten aufführen, deren Wörter in verschiedenen Versen stehen</translation>
    </message>
    <message>
        <source>No found pages: run a query first.</source>
        <translation>Keine gefundenen Seiten: führen Sie zuerst eine Abfrage aus.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>frmGoTo</name>
    <message>
        <source>Go To Reference</source>
        <translation>Gehe zu Stelle</translation>
    </message>
    <message>
        <source>Type a Bible or Qur&apos;án reference, or a page number</source>
        <translation>Geben Sie eine Bibel- oder Qur&apos;án-Stelle oder eine Seitenzahl ein</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <source>Shows the page that holds the reference</source>
        <translation>Zeigt die Seite, die die Stelle enthält</translation>
    </message>
    <message>
        <source>Closes this window</source>
        <translation>Schließt dieses Fenster</translation>
    </message>
    <message>
        <source>&amp;Reference:</source>
        <translation>&amp;Stelle:</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Stelle</translation>
    </message>
    <message>
        <source>For example: John 3:16, 1 Cor 13, Ps 23, 2:255, page 57</source>
        <translation>Zum Beispiel: John 3:16, 1 Cor 13, Ps 23, 2:255, page 57</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Error in Going to a Reference: 

%1</source>
        <translation>Fehler beim Gehen zu einer Stelle: 

%1</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its store %2 is not loaded.</source>
        <translation>%1 kann nicht gezeigt werden: sein Speicher %2 ist nicht geladen.</translation>
    </message>
    <message>
        <source>The range %1 ends where there is nothing: %2</source>
        <translation>Der Bereich %1 endet, wo nichts ist: %2</translation>
    </message>
    <message>
        <source>%1 has no page %2.</source>
        <translation>%1 hat keine Seite %2.</translation>
    </message>
    <message>
        <source>%1 — %2, page %3</source>
        <translation>%1 — %2, Seite %3</translation>
    </message>
</context>
<context>
    <name>frmHolyTextFind</name>
    <message>
        <source>No more pages found containing the text &apos;%1&apos;</source>
        <translation>Keine weiteren Seiten mit dem Text &apos;%1&apos; gefunden</translation>
    </message>
    <message>
        <source>The page has no page number.</source>
        <translation>Die Seite hat keine Seitenzahl.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search for text on an&amp;y one page.</source>
        <translation>Text auf &amp;irgendeiner Seite suchen.</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Erweitert</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>Find What:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Please enter some text to search for.</source>
        <translation>Bitte geben Sie einen Suchtext ein.</translation>
    </message>
    <message>
        <source>Text not found on this page</source>
        <translation>Text auf dieser Seite nicht gefunden</translation>
    </message>
    <message>
        <source>Error in Text Search: 

%1</source>
        <translation>Fehler bei der Textsuche: 

%1</translation>
    </message>
    <message>
        <source>Search for text on this page &amp;only.</source>
        <translation>Text nur auf &amp;dieser Seite suchen.</translation>
    </message>
    <message>
        <source>&amp;Whole words only (&apos;peace&apos; will not then find &apos;peaceful&apos;)</source>
        <translation>Nur &amp;ganze Wörter (&apos;peace&apos; findet dann nicht &apos;peaceful&apos;)</translation>
    </message>
</context>
<context>
    <name>frmIndex</name>
    <message>
        <source>Double click on item you wish to see. Choose the TOOLS|OPTIONS menu to change preferences.</source>
        <translation>Doppelklicken Sie auf den Eintrag, den Sie sehen möchten. Wählen Sie das Menü EXTRAS|OPTIONEN, um Einstellungen zu ändern.</translation>
    </message>
    <message>
        <source>Index of Found Items</source>
        <translation>Verzeichnis der gefundenen Einträge</translation>
    </message>
    <message>
        <source>Found items</source>
        <translation>Gefundene Einträge</translation>
    </message>
    <message>
        <source>Full text of the item</source>
        <translation>Ganzer Text des Eintrags</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Now building index</source>
        <translation>Verzeichnis wird erstellt</translation>
    </message>
    <message>
        <source>The main window is not open.</source>
        <translation>Das Hauptfenster ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>Adding Item: %1</source>
        <translation>Eintrag wird hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Error in Index Setup: 

%1</source>
        <translation>Fehler beim Erstellen des Verzeichnisses: 

%1</translation>
    </message>
    <message>
        <source>Please click on the page you would like to go to first.</source>
        <translation>Bitte klicken Sie zuerst auf die Seite, zu der Sie gehen möchten.</translation>
    </message>
    <message>
        <source>Error in Getting Index Item: 

%1</source>
        <translation>Fehler beim Holen des Verzeichniseintrags: 

%1</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Go To &apos;This&apos; Page</source>
        <translation>&amp;Zu &apos;dieser&apos; Seite gehen</translation>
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
        <source>Bookmark added: %1</source>
        <translation>Lesezeichen hinzugefügt: %1</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Export to Text File</source>
        <translation>In Textdatei &amp;exportieren</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Search (Query) for many pages</source>
        <translation>Su&amp;chen (Abfrage) auf vielen Seiten</translation>
    </message>
    <message>
        <source>Find P&amp;revious</source>
        <translation>&amp;Vorige finden</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Nächste finden</translation>
    </message>
    <message>
        <source>Show &amp;All Adjacent Pages</source>
        <translation>&amp;Alle Seiten zeigen</translation>
    </message>
    <message>
        <source>&amp;Find text on current page only</source>
        <translation>Text nur auf der aktuellen Seite &amp;finden</translation>
    </message>
    <message>
        <source>&amp;Find text on any one page</source>
        <translation>Text auf &amp;einer beliebigen Seite finden</translation>
    </message>
    <message>
        <source>Find text in your &amp;notes</source>
        <translation>Text in Ihren No&amp;tizen finden</translation>
    </message>
    <message>
        <source>Make &amp;Index</source>
        <translation>&amp;Index erstellen</translation>
    </message>
    <message>
        <source>&amp;Options (Color/Size etc..)</source>
        <translation>&amp;Optionen (Farbe/Größe usw.)</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Find Text</source>
        <translation>Text &amp;finden</translation>
    </message>
    <message>
        <source>Advanced &amp;Search</source>
        <translation>Erweiterte &amp;Suche</translation>
    </message>
    <message>
        <source>Show &amp;Previous Found Page</source>
        <translation>&amp;Vorige Fundseite zeigen</translation>
    </message>
    <message>
        <source>Show &amp;Next Found Page</source>
        <translation>&amp;Nächste Fundseite zeigen</translation>
    </message>
    <message>
        <source>Show &amp;All Adjacent Pages (Reset)</source>
        <translation>&amp;Alle Seiten zeigen (zurücksetzen)</translation>
    </message>
    <message>
        <source>View Study &amp;Note</source>
        <translation>Studien&amp;notiz zeigen</translation>
    </message>
    <message>
        <source>Orvani Search for Windows 95</source>
        <translation>Orvani Search für Windows 95</translation>
    </message>
    <message>
        <source>Orvani Search</source>
        <translation>Orvani Search</translation>
    </message>
    <message>
        <source>Collections</source>
        <translation>Sammlungen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Found page %1, counting the found pages</source>
        <translation>Fundseite %1, die Fundseiten werden gezählt</translation>
    </message>
    <message>
        <source>Found page %1 of %2</source>
        <translation>Fundseite %1 von %2</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>There is no page shown to bookmark.</source>
        <translation>Es wird keine Seite gezeigt, die ein Lesezeichen bekommen könnte.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its store is not loaded.</source>
        <translation>%1 kann nicht gezeigt werden: der Datenbestand ist nicht geladen.</translation>
    </message>
    <message>
        <source>%1 has no page %2.</source>
        <translation>%1 hat keine Seite %2.</translation>
    </message>
    <message>
        <source>View/Hide Notes</source>
        <translation>Notizen zeigen/ausblenden</translation>
    </message>
    <message>
        <source>Page view menu</source>
        <translation>Menü der Seitenansicht</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Change How All Texts Look</source>
        <translation>Aussehen aller Texte ändern</translation>
    </message>
    <message>
        <source>Find text on current page only</source>
        <translation>Text nur auf der aktuellen Seite finden</translation>
    </message>
    <message>
        <source>There are no more pages containing your query.</source>
        <translation>Es gibt keine weiteren Seiten, die Ihre Suche enthalten.</translation>
    </message>
    <message>
        <source>Error in Moving to Found Page: 

%1</source>
        <translation>Fehler beim Wechsel zur Fundseite: 

%1</translation>
    </message>
    <message>
        <source>Hide Study &amp;Note</source>
        <translation>Studien&amp;notiz ausblenden</translation>
    </message>
    <message>
        <source>Please highlight some text first.</source>
        <translation>Bitte markieren Sie zuerst etwas Text.</translation>
    </message>
    <message>
        <source>Error in Showing a Page: 

%1</source>
        <translation>Fehler beim Zeigen einer Seite: 

%1</translation>
    </message>
    <message>
        <source>The page cannot be typed into: &quot;View Study Note&quot; opens this page&apos;s note for writing.</source>
        <translation>In die Seite kann nicht geschrieben werden: „Studiennotiz zeigen“ öffnet die Notiz dieser Seite zum Schreiben.</translation>
    </message>
    <message>
        <source>The page cannot be typed into. Your note goes in the box below it.</source>
        <translation>In die Seite kann nicht geschrieben werden. Ihre Notiz gehört in das Feld darunter.</translation>
    </message>
    <message>
        <source>Assigning Settings</source>
        <translation>Einstellungen werden zugewiesen</translation>
    </message>
    <message>
        <source>Loading Databases</source>
        <translation>Datenbestände werden geladen</translation>
    </message>
    <message>
        <source>Assigning Values</source>
        <translation>Werte werden zugewiesen</translation>
    </message>
    <message>
        <source>Creating Screen</source>
        <translation>Bildschirm wird aufgebaut</translation>
    </message>
    <message>
        <source>Data Control Inits</source>
        <translation>Navigationsleisten werden eingerichtet</translation>
    </message>
    <message>
        <source>Coloring Text</source>
        <translation>Text wird eingefärbt</translation>
    </message>
    <message>
        <source>Resizing Tab control...</source>
        <translation>Registerkarten werden angepasst...</translation>
    </message>
    <message>
        <source>Repositioning Data Control...</source>
        <translation>Navigationsleiste wird neu platziert...</translation>
    </message>
    <message>
        <source>the printer reported an error</source>
        <translation>der Drucker meldete einen Fehler</translation>
    </message>
    <message>
        <source>The page could not be printed on the printer &quot;%1&quot;: the printer reported an error.</source>
        <translation>Die Seite konnte nicht auf dem Drucker „%1“ gedruckt werden: der Drucker meldete einen Fehler.</translation>
    </message>
    <message>
        <source>The page could not be printed to the file &quot;%1&quot;: %2.</source>
        <translation>Die Seite konnte nicht in die Datei „%1“ gedruckt werden: %2.</translation>
    </message>
    <message>
        <source>Error in Printing: 

%1</source>
        <translation>Fehler beim Drucken: 

%1</translation>
    </message>
    <message>
        <source>Save text</source>
        <translation>Text speichern</translation>
    </message>
    <message>
        <source>Text File (*.txt)|*.txt</source>
        <translation>Textdatei (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>Error in Exporting Text: 

The text could not be written to &quot;%1&quot;: %2.</source>
        <translation>Fehler beim Exportieren des Textes: 

Der Text konnte nicht in „%1“ geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>No Current Record. Please contact %1 and tell me.
%2</source>
        <translation>Kein aktueller Datensatz. Bitte wenden Sie sich an %1 und teilen Sie es mir mit.
%2</translation>
    </message>
    <message>
        <source>%1 (%2) database not found.

You can download it for FREE, (Yes, FREE) from %3
Once you have downloaded it, unzip the file into the Search directory: 
%4

You can also order a disk that will add this database for you automatically from %5 for $5.</source>
        <extracomment>%1 the store file, %2 its collection, %3 where to download it, %4 the library folder, %5 where to order a disk</extracomment>
        <translation>Datenbestand %1 (%2) nicht gefunden.

Sie können ihn KOSTENLOS (ja, KOSTENLOS) herunterladen von %3
Entpacken Sie die Datei nach dem Herunterladen in das Suchverzeichnis: 
%4

Sie können auch für 5 $ eine Diskette bestellen, die diesen Datenbestand automatisch hinzufügt, bei %5.</translation>
    </message>
    <message>
        <source>%1 (%2) cannot be used.

%3</source>
        <translation>%1 (%2) kann nicht verwendet werden.

%3</translation>
    </message>
    <message>
        <source>You MUST have %1 on this system. Make sure it is in %2</source>
        <translation>%1 MUSS auf diesem System vorhanden sein. Stellen Sie sicher, dass die Datei in %2 liegt</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <extracomment>what was done (&quot;Bookmark added: …&quot;), then the place spoken after it</extracomment>
        <translation>%1. %2</translation>
    </message>
</context>
<context>
    <name>frmNoteSearch</name>
    <message>
        <source>Search Notes</source>
        <translation>Notizen durchsuchen</translation>
    </message>
    <message>
        <source>Enter text to look for on this database&apos;s notes.</source>
        <translation>Geben Sie den Text ein, der in den Notizen dieser Datenbank gesucht werden soll.</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>in &amp;every collection</source>
        <translation>in &amp;jeder Sammlung</translation>
    </message>
    <message>
        <source>in every collection</source>
        <translation>in jeder Sammlung</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Gefundene Notizen</translation>
    </message>
    <message>
        <source>Text not found in your notes for this database.</source>
        <translation>Text in Ihren Notizen zu dieser Datenbank nicht gefunden.</translation>
    </message>
    <message>
        <source>The page of the note has no page number.</source>
        <translation>Die Seite der Notiz hat keine Seitenzahl.</translation>
    </message>
    <message>
        <source>Error in Note Search: 

%1</source>
        <translation>Fehler bei der Notizsuche: 

%1</translation>
    </message>
    <message>
        <source>Text not found in your notes in any collection.</source>
        <translation>Text in Ihren Notizen in keiner Sammlung gefunden.</translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>%1 per cent of the height for the page, the rest for the study note</source>
        <translation>%1 Prozent der Höhe für die Seite, der Rest für die Studiennotiz</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Main Text</source>
        <translation>Haupttext</translation>
    </message>
    <message>
        <source>Search Text</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>Study Notes</source>
        <translation>Studiennotizen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Study note height</source>
        <translation>Höhe der Studiennotiz</translation>
    </message>
    <message>
        <source>Sets height of study note</source>
        <translation>Legt die Höhe der Studiennotiz fest</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Main text preview</source>
        <translation>Vorschau des Haupttexts</translation>
    </message>
    <message>
        <source>An example of how the main text will look</source>
        <translation>Ein Beispiel, wie der Haupttext aussehen wird</translation>
    </message>
    <message>
        <source>Your study note text.</source>
        <translation>Der Text Ihrer Studiennotiz.</translation>
    </message>
    <message>
        <source>Study note preview</source>
        <translation>Vorschau der Studiennotiz</translation>
    </message>
    <message>
        <source>An example of how the study note text will look</source>
        <translation>Ein Beispiel, wie der Text der Studiennotiz aussehen wird</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Font Style</source>
        <translation>Schriftstil</translation>
    </message>
    <message>
        <source>Text Style</source>
        <translation>Textstil</translation>
    </message>
    <message>
        <source>Change search font settings</source>
        <translation>Schrift des Suchtexts ändern</translation>
    </message>
    <message>
        <source>Advanced Color Selection</source>
        <translation>Erweiterte Farbauswahl</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Change main font color settings</source>
        <translation>Farbe der Hauptschrift ändern</translation>
    </message>
    <message>
        <source>Change main font background color settings</source>
        <translation>Hintergrundfarbe der Hauptschrift ändern</translation>
    </message>
    <message>
        <source>Text Style %1</source>
        <translation>Textstil %1</translation>
    </message>
    <message>
        <source>Text Color %1</source>
        <translation>Textfarbe %1</translation>
    </message>
    <message>
        <source>Change search font color settings</source>
        <translation>Farbe der Suchschrift ändern</translation>
    </message>
    <message>
        <source>Change study note font settings</source>
        <translation>Schrift der Studiennotiz ändern</translation>
    </message>
    <message>
        <source>Change studt note font color settings</source>
        <translation>Schriftfarbe der Studiennotiz ändern</translation>
    </message>
    <message>
        <source>Max Number of Pages to Index</source>
        <translation>Höchstzahl der Seiten im Verzeichnis</translation>
    </message>
    <message>
        <source>pages will be in the index when you ask for it.</source>
        <translation>Seiten kommen ins Verzeichnis, wenn Sie es anfordern.</translation>
    </message>
    <message>
        <source>Font Style of Index</source>
        <translation>Schriftstil des Verzeichnisses</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Changes index font settings</source>
        <translation>Ändert die Schrift des Verzeichnisses</translation>
    </message>
    <message>
        <source>Example Text</source>
        <translation>Beispieltext</translation>
    </message>
    <message>
        <source>Copy with &amp;reference</source>
        <translation>Mit &amp;Stellenangabe kopieren</translation>
    </message>
    <message>
        <source>Copy with reference</source>
        <translation>Mit Stellenangabe kopieren</translation>
    </message>
    <message>
        <source>Text copied from the Bible or the Qur&apos;án gets the reference of its verses</source>
        <translation>Aus der Bibel oder dem Qur&apos;án kopierter Text erhält die Stellenangabe seiner Verse</translation>
    </message>
    <message>
        <source>Reopen &amp;where I left off</source>
        <translation>&amp;Wieder dort öffnen, wo ich aufgehört habe</translation>
    </message>
    <message>
        <source>Reopen where I left off</source>
        <translation>Wieder dort öffnen, wo ich aufgehört habe</translation>
    </message>
    <message>
        <source>The next start shows the tab and the pages shown when the program closed</source>
        <translation>Der nächste Start zeigt die Registerkarte und die Seiten, die beim Schließen des Programms gezeigt wurden</translation>
    </message>
    <message>
        <source>preview text bad</source>
        <translation>Vorschautext fehlerhaft</translation>
    </message>
    <message>
        <source>Change main font settings</source>
        <translation>Hauptschrift ändern</translation>
    </message>
    <message>
        <source>Sets how many pages will be indexed when index is chosen</source>
        <translation>Legt fest, wie viele Seiten ins Verzeichnis kommen, wenn das Verzeichnis gewählt wird</translation>
    </message>
</context>
<context>
    <name>frmQuery</name>
    <message>
        <source>Search current Database</source>
        <translation>Aktuelle Datenbank durchsuchen</translation>
    </message>
    <message>
        <source>Enter the text here to search for</source>
        <translation>Geben Sie hier den Suchtext ein</translation>
    </message>
    <message>
        <source>Starts the search</source>
        <translation>Startet die Suche</translation>
    </message>
    <message>
        <source>Clears all text from this form</source>
        <translation>Leert alle Felder dieses Formulars</translation>
    </message>
    <message>
        <source>Cancels search</source>
        <translation>Bricht die Suche ab</translation>
    </message>
    <message>
        <source>Advanced search techniques for selected texts</source>
        <translation>Erweiterte Suchtechniken für ausgewählte Texte</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>C&amp;lear Form</source>
        <translation>Formular &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Erweitert</translation>
    </message>
    <message>
        <source>Search only these works from %1</source>
        <translation>Nur diese Werke durchsuchen aus: %1</translation>
    </message>
    <message>
        <source>Query the Writings of: %1</source>
        <translation>Die Schriften abfragen von: %1</translation>
    </message>
    <message>
        <source>The main window is not open.</source>
        <translation>Das Hauptfenster ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>Author to Search</source>
        <translation>Zu durchsuchender Autor</translation>
    </message>
    <message>
        <source>Enter text(s) to search for</source>
        <translation>Suchtext(e) eingeben</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>Wort %1</translation>
    </message>
    <message>
        <source>Connector %1</source>
        <translation>Verknüpfung %1</translation>
    </message>
    <message>
        <source>Whole words only (&apos;peace&apos; will not then find &apos;peaceful&apos;)</source>
        <translation>Nur ganze Wörter (&apos;peace&apos; findet dann nicht &apos;peaceful&apos;)</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Search All Texts</source>
        <translation>Alle Texte durchsuchen</translation>
    </message>
    <message>
        <source>Chooses which texts to search through</source>
        <translation>Wählt, welche Texte durchsucht werden</translation>
    </message>
    <message>
        <source>Setting up Query</source>
        <translation>Abfrage wird vorbereitet</translation>
    </message>
    <message>
        <source>Doing the Search</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Error in Displaying Search: 

%1</source>
        <translation>Fehler beim Anzeigen der Suche: 

%1</translation>
    </message>
    <message>
        <source>No collection is chosen.</source>
        <translation>Keine Sammlung ist gewählt.</translation>
    </message>
    <message>
        <source>No matches found</source>
        <translation>Keine Treffer gefunden</translation>
    </message>
    <message>
        <source>No pages contained the text you are looking for.</source>
        <translation>Keine Seite enthielt den gesuchten Text.</translation>
    </message>
    <message>
        <source>Restoring settings</source>
        <translation>Einstellungen werden wiederhergestellt</translation>
    </message>
    <message>
        <source>Error in Setting up Search: 

%1</source>
        <translation>Fehler beim Vorbereiten der Suche: 

%1</translation>
    </message>
</context>
<context>
    <name>frmQuran</name>
    <message>
        <source>Special Qur&apos;án Search</source>
        <translation>Besondere Qur&apos;án-Suche</translation>
    </message>
    <message>
        <source>Suráh</source>
        <translation>Sure</translation>
    </message>
    <message>
        <source>Selects the Surah to look for</source>
        <translation>Wählt die gesuchte Sure</translation>
    </message>
    <message>
        <source>Verse</source>
        <translation>Vers</translation>
    </message>
    <message>
        <source>Selects the Verse to look for</source>
        <translation>Wählt den gesuchten Vers</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Uses settings</source>
        <translation>Übernimmt die Einstellungen</translation>
    </message>
    <message>
        <source>Cancels operation</source>
        <translation>Bricht den Vorgang ab</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>frmSearchAll</name>
    <message>
        <source>Search All Collections</source>
        <translation>Alle Sammlungen durchsuchen</translation>
    </message>
    <message>
        <source>Enter the text here to search for</source>
        <translation>Geben Sie hier den Suchtext ein</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <source>Searches every collection</source>
        <translation>Durchsucht jede Sammlung</translation>
    </message>
    <message>
        <source>Closes this window</source>
        <translation>Schließt dieses Fenster</translation>
    </message>
    <message>
        <source>Double-click a collection, or press Enter, to show its found pages</source>
        <translation>Doppelklicken Sie auf eine Sammlung oder drücken Sie die Eingabetaste, um ihre gefundenen Seiten zu zeigen</translation>
    </message>
    <message>
        <source>Enter text(s) to search for</source>
        <translation>Suchtext(e) eingeben</translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation>Wort %1</translation>
    </message>
    <message>
        <source>Connector %1</source>
        <translation>Verknüpfung %1</translation>
    </message>
    <message>
        <source>&amp;Whole words only (&apos;peace&apos; will
not then find &apos;peaceful&apos;)</source>
        <translation>Nur &amp;ganze Wörter (&apos;peace&apos; findet
dann nicht &apos;peaceful&apos;)</translation>
    </message>
    <message>
        <source>Whole words only (&apos;peace&apos; will not then find &apos;peaceful&apos;)</source>
        <translation>Nur ganze Wörter (&apos;peace&apos; findet dann nicht &apos;peaceful&apos;)</translation>
    </message>
    <message>
        <source>&amp;Found pages in each collection</source>
        <translation>Ge&amp;fundene Seiten in jeder Sammlung</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Sammlung</translation>
    </message>
    <message>
        <source>Pages found</source>
        <translation>Gefundene Seiten</translation>
    </message>
    <message>
        <source>Share of pages</source>
        <translation>Anteil der Seiten</translation>
    </message>
    <message>
        <source>First found page</source>
        <translation>Erste gefundene Seite</translation>
    </message>
    <message>
        <source>Verses found</source>
        <translation>Gefundene Verse</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Search every loaded collection</source>
        <translation>Jede geladene Sammlung durchsuchen</translation>
    </message>
    <message>
        <source>No pages contained the text you are looking for.</source>
        <translation>Keine Seite enthielt den gesuchten Text.</translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) found in all; double-click a collection to show its pages</source>
        <translation>
            <numerusform>Insgesamt %n Seite gefunden; doppelklicken Sie auf eine Sammlung, um ihre Seiten zu zeigen</numerusform>
            <numerusform>Insgesamt %n Seiten gefunden; doppelklicken Sie auf eine Sammlung, um ihre Seiten zu zeigen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 pages</source>
        <translation>%1 von %2 Seiten</translation>
    </message>
    <message>
        <source>Error in Setting up Search: 

%1</source>
        <translation>Fehler beim Vorbereiten der Suche: 

%1</translation>
    </message>
    <message>
        <source>Setting up Query</source>
        <translation>Abfrage wird vorbereitet</translation>
    </message>
    <message>
        <source>Doing the Search</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n found page(s) shown</source>
        <translation>
            <numerusform>%1: %n gefundene Seite gezeigt</numerusform>
            <numerusform>%1: %n gefundene Seiten gezeigt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmVerse</name>
    <message>
        <source>Find Book, Chapter and Verse</source>
        <translation>Buch, Kapitel und Vers suchen</translation>
    </message>
    <message>
        <source>Select Book Chapter and Verse</source>
        <translation>Buch, Kapitel und Vers wählen</translation>
    </message>
    <message>
        <source>Old Testament</source>
        <translation>Altes Testament</translation>
    </message>
    <message>
        <source>New Testament</source>
        <translation>Neues Testament</translation>
    </message>
    <message>
        <source>Select the New or Old Testament</source>
        <translation>Wählen Sie das Neue oder das Alte Testament</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Buch</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Verse</source>
        <translation>Vers</translation>
    </message>
    <message>
        <source>Enter a Chapter number</source>
        <translation>Geben Sie eine Kapitelnummer ein</translation>
    </message>
    <message>
        <source>Enter a Verse number</source>
        <translation>Geben Sie eine Versnummer ein</translation>
    </message>
    <message>
        <source>%1 number</source>
        <translation>%1 (Nummer)</translation>
    </message>
    <message>
        <source>Uses settings</source>
        <translation>Übernimmt die Einstellungen</translation>
    </message>
    <message>
        <source>Cancels operation</source>
        <translation>Bricht den Vorgang ab</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmWorking</name>
    <message>
        <source>Working...</source>
        <translation>In Arbeit...</translation>
    </message>
    <message>
        <source>One Moment Please...</source>
        <translation>Einen Moment bitte...</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>platform::DataControlBar</name>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorige</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
</context>
<context>
    <name>search::FoundVersesModel</name>
    <message>
        <source>%1 (some of the words) %2</source>
        <translation>%1 (einige der Wörter) %2</translation>
    </message>
    <message>
        <source>%1 (some of the words)  </source>
        <extracomment>A row&apos;s head: the verse&apos;s reference (%1) stays first, where it is drawn in bold.</extracomment>
        <translation>%1 (einige der Wörter)  </translation>
    </message>
</context>
<context>
    <name>viewer::CollectionTab</name>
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
        <source>%1 page</source>
        <translation>%1, Seite</translation>
    </message>
    <message>
        <source>%1 study note</source>
        <translation>%1, Studiennotiz</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1 kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>%1 is an Access (Jet) database in a library opened read-only; it was not converted.</source>
        <translation>%1 ist eine Access-(Jet-)Datenbank in einer schreibgeschützt geöffneten Bibliothek; sie wurde nicht umgewandelt.</translation>
    </message>
    <message>
        <source>%1 (%2) is an Access (Jet) database, which this program does not read directly.

Convert it now? The original file is kept beside it as a backup, and your study notes are carried over.</source>
        <translation>%1 (%2) ist eine Access-(Jet-)Datenbank, die dieses Programm nicht direkt liest.

Jetzt umwandeln? Die ursprüngliche Datei bleibt als Sicherung daneben erhalten, und Ihre Studiennotizen werden übernommen.</translation>
    </message>
    <message>
        <source>%1 is an Access (Jet) database, which this program does not read directly; it was not converted.</source>
        <translation>%1 ist eine Access-(Jet-)Datenbank, die dieses Programm nicht direkt liest; sie wurde nicht umgewandelt.</translation>
    </message>
    <message>
        <source>Error in Converting Database: 

%1</source>
        <translation>Fehler beim Umwandeln der Datenbank: 

%1</translation>
    </message>
    <message>
        <source>Page: %1 of %2</source>
        <translation>Seite: %1 von %2</translation>
    </message>
    <message>
        <source>    (This page has a STUDY NOTE)</source>
        <translation>    (Diese Seite hat eine STUDIENNOTIZ)</translation>
    </message>
    <message>
        <source>The study note of page %1 of %2 was changed by another program while you were writing yours.

Yes: keep both, the other note first and yours below it.
No: keep only yours.
Cancel: keep only the other note.

The note left out is kept in %3.</source>
        <translation>Die Studiennotiz von Seite %1 in %2 wurde von einem anderen Programm geändert, während Sie Ihre schrieben.

Ja: beide behalten, die andere Notiz zuerst und Ihre darunter.
Nein: nur Ihre behalten.
Abbrechen: nur die andere Notiz behalten.

Die weggelassene Notiz wird in %3 aufbewahrt.</translation>
    </message>
    <message>
        <source>Error in Saving the Study Note of %1: 

%2</source>
        <translation>Fehler beim Speichern der Studiennotiz von %1: 

%2</translation>
    </message>
    <message>
        <source>

Your note has been kept in %1.</source>
        <translation>

Ihre Notiz wurde in %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>

It could not be kept in %1 either: %2

Your note:

%3</source>
        <translation>

Sie konnte auch nicht in %1 aufbewahrt werden: %2

Ihre Notiz:

%3</translation>
    </message>
    <message>
        <source>Page %1 of %2 cannot be read from the store file %3:

%4

The page is shown empty, and its study note cannot be changed.</source>
        <translation>Seite %1 von %2 kann nicht aus der Datei %3 gelesen werden:

%4

Die Seite wird leer gezeigt, und ihre Studiennotiz kann nicht geändert werden.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>the place spoken after a move, then the verse there</extracomment>
        <translation>%1, %2</translation>
    </message>
</context>
</TS>
