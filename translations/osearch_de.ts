<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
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
    <name>frmOptions</name>
    <message>
        <source>%1 per cent of the height for the page, the rest for the study note</source>
        <translation>%1 Prozent der Höhe für die Seite, der Rest für die Studiennotiz</translation>
    </message>
</context>
</TS>
