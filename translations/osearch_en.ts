<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DataFolder</name>
    <message numerus="yes">
        <source>%1 was missing from your library in %2 and has been copied into it again from %3. Study notes kept in a store that went missing are not in the new copy.</source>
        <translation>
            <numerusform>%1 was missing from your library in %2 and has been copied into it again from %3. Study notes kept in a store that went missing are not in the new copy.</numerusform>
            <numerusform>%1 were missing from your library in %2 and have been copied into it again from %3. Study notes kept in a store that went missing are not in the new copy.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FoundVerses</name>
    <message numerus="yes">
        <source>%n verse(s)</source>
        <translation>
            <numerusform>%n verse</numerusform>
            <numerusform>%n verses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n page(s)</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; %n more page(s) hold(s) the words in different verses</source>
        <translation>
            <numerusform>%1; %n more page holds the words in different verses</numerusform>
            <numerusform>%1; %n more pages hold the words in different verses</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotesExport</name>
    <message numerus="yes">
        <source>%n study note(s) written to &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n study note written to &quot;%1&quot;.</numerusform>
            <numerusform>%n study notes written to &quot;%1&quot;.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReferenceReader</name>
    <message numerus="yes">
        <source>%1 has no chapter %2; it has %n chapter(s).</source>
        <translation>
            <numerusform>%1 has no chapter %2; it has %n chapter.</numerusform>
            <numerusform>%1 has no chapter %2; it has %n chapters.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 %2 has no verse %3; the chapter has %n verse(s).</source>
        <translation>
            <numerusform>%1 %2 has no verse %3; the chapter has %n verse.</numerusform>
            <numerusform>%1 %2 has no verse %3; the chapter has %n verses.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has no surah %2; it has %n surah(s).</source>
        <translation>
            <numerusform>%1 has no surah %2; it has %n surah.</numerusform>
            <numerusform>%1 has no surah %2; it has %n surahs.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Surah %1 has no verse %2; it has %n verse(s).</source>
        <translation>
            <numerusform>Surah %1 has no verse %2; it has %n verse.</numerusform>
            <numerusform>Surah %1 has no verse %2; it has %n verses.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmSearchAll</name>
    <message numerus="yes">
        <source>%n page(s) found in all; double-click a collection to show its pages</source>
        <translation>
            <numerusform>%n page found in all; double-click a collection to show its pages</numerusform>
            <numerusform>%n pages found in all; double-click a collection to show its pages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n found page(s) shown</source>
        <translation>
            <numerusform>%1: %n found page shown</numerusform>
            <numerusform>%1: %n found pages shown</numerusform>
        </translation>
    </message>
</context>
</TS>
