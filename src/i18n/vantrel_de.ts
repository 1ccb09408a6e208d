<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BatchConvert</name>
    <message>
        <source>Batch Process - Convert</source>
        <translation>Stapelverarbeitung - Konvertieren</translation>
    </message>
    <message>
        <source>Batch file conversion canceled by user.</source>
        <translation>Die Stapelkonvertierung wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>All images have been converted.</source>
        <translation>Alle Bilder wurden konvertiert.</translation>
    </message>
    <message>
        <source>converted</source>
        <translation>konvertiert</translation>
    </message>
    <message>
        <source>Batch Processing - Resize</source>
        <translation>Stapelverarbeitung - Größe ändern</translation>
    </message>
    <message>
        <source>Batch processing job canceled.</source>
        <translation>Der Stapelverarbeitungsauftrag wurde abgebrochen.</translation>
    </message>
    <message>
        <source>All images have been resized.</source>
        <translation>Die Größe aller Bilder wurde geändert.</translation>
    </message>
    <message>
        <source>Batch Process - Resize</source>
        <translation>Stapelverarbeitung - Größe ändern</translation>
    </message>
    <message>
        <source>resized</source>
        <translation>in der Größe geändert</translation>
    </message>
    <message>
        <source>Estimated time to complete %1 files is %2</source>
        <translation>Geschätzte Restzeit für %1 Dateien: %2</translation>
    </message>
    <message>
        <source>Last resize took &lt; 0 seconds</source>
        <translation>Letzte Größenänderung dauerte &lt; 0 Sekunden</translation>
    </message>
    <message>
        <source>Last resize took %1 seconds</source>
        <translation>Letzte Größenänderung dauerte %1 Sekunden</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
1 image could not be %1; its record was left as it was.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
1 Bild konnte nicht %1 werden; sein Datensatz blieb unverändert.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
%1 images could not be %2; their records were left as they were.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
%1 Bilder konnten nicht %2 werden; ihre Datensätze blieben unverändert.</translation>
    </message>
</context>
<context>
    <name>BatchEnhance</name>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
1 image could not be enhanced; its record was left as it was.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
1 Bild konnte nicht verbessert werden; sein Datensatz blieb unverändert.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
%1 images could not be enhanced; their records were left as they were.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
%1 Bilder konnten nicht verbessert werden; ihre Datensätze blieben unverändert.</translation>
    </message>
    <message>
        <source>Enhancement Status - Record: %1 of %2 - %3% completed</source>
        <translation>Verbesserungsstatus - Datensatz: %1 von %2 - %3 % erledigt</translation>
    </message>
    <message>
        <source>Vantrel - Enhancement Status</source>
        <translation>Vantrel - Verbesserungsstatus</translation>
    </message>
    <message>
        <source>Batch Processing - Image Enhancement - %1 % completed</source>
        <translation>Stapelverarbeitung - Bildverbesserung - %1 % erledigt</translation>
    </message>
    <message>
        <source>Vantrel - Enhancement Paused</source>
        <translation>Vantrel - Verbesserung angehalten</translation>
    </message>
    <message>
        <source>Select Enhancement Settings</source>
        <translation>Verbesserungseinstellungen auswählen</translation>
    </message>
    <message>
        <source>The selected file does not exist.  Please select an existing file.</source>
        <translation>Die ausgewählte Datei existiert nicht.  Bitte wählen Sie eine vorhandene Datei aus.</translation>
    </message>
    <message>
        <source>File does not exist.</source>
        <translation>Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The enhancement settings could not be loaded from %1.<byte value="xd"/>
<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
No image has been enhanced.</source>
        <translation>Die Verbesserungseinstellungen konnten nicht aus %1 geladen werden.<byte value="xd"/>
<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Es wurde kein Bild verbessert.</translation>
    </message>
</context>
<context>
    <name>BatchJob</name>
    <message>
        <source>The starting index and the ending index must be whole numbers.  No record has been changed.</source>
        <translation>Anfangs- und Endindex müssen ganze Zahlen sein.  Es wurde kein Datensatz geändert.</translation>
    </message>
    <message>
        <source>Batch Processing - Error</source>
        <translation>Stapelverarbeitung - Fehler</translation>
    </message>
    <message>
        <source>The index file has fewer records than when it was opened.</source>
        <translation>Die Indexdatei hat weniger Datensätze als beim Öffnen.</translation>
    </message>
    <message>
        <source>The batch job has stopped at record %1.<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Der Stapelauftrag wurde bei Datensatz %1 angehalten.<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Batch Processing - Intelligent Cropping</source>
        <translation>Stapelverarbeitung - Intelligentes Zuschneiden</translation>
    </message>
    <message>
        <source>Batch processing job has been completed.</source>
        <translation>Der Stapelverarbeitungsauftrag ist abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>BatchRotate</name>
    <message>
        <source>Batch Rotate - Left 90°</source>
        <translation>Stapeldrehung - 90° nach links</translation>
    </message>
    <message>
        <source>Batch Rotate - Rotate 180°</source>
        <translation>Stapeldrehung - 180° drehen</translation>
    </message>
    <message>
        <source>Batch Rotate - Right 90°</source>
        <translation>Stapeldrehung - 90° nach rechts</translation>
    </message>
</context>
<context>
    <name>CleanupSettings</name>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>Begradigen</translation>
    </message>
    <message>
        <source>Black Border Removal</source>
        <translation>Schwarze Ränder entfernen</translation>
    </message>
    <message>
        <source>Hole-Punch Removal</source>
        <translation>Lochungen entfernen</translation>
    </message>
    <message>
        <source>Line Removal</source>
        <translation>Linien entfernen</translation>
    </message>
    <message>
        <source>Despeckle</source>
        <translation>Flecken entfernen</translation>
    </message>
    <message>
        <source>Intelligent Cropping</source>
        <translation>Intelligentes Zuschneiden</translation>
    </message>
    <message>
        <source>Background and Binarisation</source>
        <translation>Hintergrund und Binarisierung</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Change Resolution</source>
        <translation>Auflösung ändern</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Turn sideways and upside-down pages</source>
        <translation>Quer liegende und auf dem Kopf stehende Seiten drehen</translation>
    </message>
    <message>
        <source>Straighten skewed pages</source>
        <translation>Schiefe Seiten gerade ausrichten</translation>
    </message>
    <message>
        <source>Largest skew</source>
        <translation>Größte Schräglage</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>Grad</translation>
    </message>
    <message>
        <source>Remove dark borders at the page edges</source>
        <translation>Dunkle Ränder an den Seitenkanten entfernen</translation>
    </message>
    <message>
        <source>Remove punched holes</source>
        <translation>Lochungen entfernen</translation>
    </message>
    <message>
        <source>Smallest hole</source>
        <translation>Kleinstes Loch</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Largest hole</source>
        <translation>Größtes Loch</translation>
    </message>
    <message>
        <source>Search from the edges</source>
        <translation>Suchbereich ab den Kanten</translation>
    </message>
    <message>
        <source>Remove long thin lines</source>
        <translation>Lange dünne Linien entfernen</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>Waagerechte Linien</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>Senkrechte Linien</translation>
    </message>
    <message>
        <source>Shortest line</source>
        <translation>Kürzeste Linie</translation>
    </message>
    <message>
        <source>Thickest line</source>
        <translation>Dickste Linie</translation>
    </message>
    <message>
        <source>Remove isolated specks</source>
        <translation>Einzelne Flecken entfernen</translation>
    </message>
    <message>
        <source>Largest speck</source>
        <translation>Größter Fleck</translation>
    </message>
    <message>
        <source>px at 300 dpi</source>
        <translation>px bei 300 dpi</translation>
    </message>
    <message>
        <source>Crop to the content</source>
        <translation>Auf den Inhalt zuschneiden</translation>
    </message>
    <message>
        <source>Margin around the content</source>
        <translation>Rand um den Inhalt</translation>
    </message>
    <message>
        <source>Make grey and colour pages black and white</source>
        <translation>Graustufen- und Farbseiten in Schwarzweiß umwandeln</translation>
    </message>
    <message>
        <source>Even out the background first</source>
        <translation>Zuerst den Hintergrund ausgleichen</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Empfindlichkeit</translation>
    </message>
    <message>
        <source>Resize the image</source>
        <translation>Bildgröße ändern</translation>
    </message>
    <message>
        <source>Percent=By percent|PageSize=To a page size</source>
        <translation>Percent=Prozentual|PageSize=Auf ein Seitenformat</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>Seitenformat</translation>
    </message>
    <message>
        <source>Change the resolution</source>
        <translation>Auflösung ändern</translation>
    </message>
    <message>
        <source>New resolution</source>
        <translation>Neue Auflösung</translation>
    </message>
    <message>
        <source>dpi</source>
        <translation>dpi</translation>
    </message>
    <message>
        <source>Convert the image</source>
        <translation>Bild konvertieren</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Same=Same as the input|TiffG4=TIFF G4|TiffLzw=TIFF LZW|Png=PNG|Jpeg=JPEG</source>
        <translation>Same=Wie die Eingabe|TiffG4=TIFF G4|TiffLzw=TIFF LZW|Png=PNG|Jpeg=JPEG</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Same=Same as the input|Bilevel=Black and white|Grey=Grey|Colour=Colour</source>
        <translation>Same=Wie die Eingabe|Bilevel=Schwarzweiß|Grey=Graustufen|Colour=Farbe</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>JPEG-Qualität</translation>
    </message>
    <message>
        <source>Some values in the settings file were adjusted:
</source>
        <translation>Einige Werte in der Einstellungsdatei wurden angepasst:
</translation>
    </message>
</context>
<context>
    <name>CleanupSettingsDialog</name>
    <message>
        <source>Enhancement Settings</source>
        <translation>Verbesserungseinstellungen</translation>
    </message>
    <message>
        <source>Enhancement Settings (*.INI)|*.INI|All Files (*.*)|*.*</source>
        <translation>Verbesserungseinstellungen (*.INI)|*.INI|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Enhancement Operations</source>
        <translation>Verbesserungsschritte</translation>
    </message>
    <message>
        <source>&amp;Load...</source>
        <translation>&amp;Laden...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Save Enhancement Settings</source>
        <translation>Verbesserungseinstellungen speichern</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Load Enhancement Settings</source>
        <translation>Verbesserungseinstellungen laden</translation>
    </message>
    <message>
        <source>The settings could not be loaded: %1</source>
        <translation>Die Einstellungen konnten nicht geladen werden: %1</translation>
    </message>
</context>
<context>
    <name>CliCommand</name>
    <message>
        <source>Usage: vantrel-batch clean [--settings FILE.ini] IN OUT

Cleans the image IN the way the Enhance button does and writes the result to
OUT, replacing any file there. Without --settings the station&apos;s default
enhancement settings are used; with it, those of the settings file.

Exit status: 0 when OUT was written, 1 when the engine failed (its reason is
printed on stderr), 2 when the command line was wrong.
</source>
        <translation>Aufruf: vantrel-batch clean [--settings DATEI.ini] EIN AUS

Bereinigt das Bild EIN wie die Schaltfläche Verbessern und schreibt das Ergebnis
nach AUS; eine dort vorhandene Datei wird ersetzt. Ohne --settings gelten die
Standard-Verbesserungseinstellungen der Station, mit --settings die der
Einstellungsdatei.

Exit-Status: 0, wenn AUS geschrieben wurde, 1, wenn die Verarbeitung
fehlschlug (der Grund steht auf stderr), 2 bei einer falschen Befehlszeile.
</translation>
    </message>
    <message>
        <source>vantrel-batch clean: --settings needs a file
</source>
        <translation>vantrel-batch clean: --settings braucht eine Datei
</translation>
    </message>
    <message>
        <source>vantrel-batch clean: unknown option &apos;%1&apos;
</source>
        <translation>vantrel-batch clean: unbekannte Option „%1“
</translation>
    </message>
    <message>
        <source>vantrel-batch clean: expected IN and OUT
</source>
        <translation>vantrel-batch clean: EIN und AUS erwartet
</translation>
    </message>
    <message>
        <source>vantrel-batch clean: %1 (error %2, %3)
</source>
        <translation>vantrel-batch clean: %1 (Fehler %2, %3)
</translation>
    </message>
    <message>
        <source>vantrel-batch clean: %1
</source>
        <translation>vantrel-batch clean: %1
</translation>
    </message>
    <message>
        <source>clean one image as the Enhance button does</source>
        <translation>ein Bild bereinigen wie die Schaltfläche Verbessern</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch pdf INDEX OUT.pdf [--from N] [--to N] [--lang eng+deu] [--jobs N]

Writes the pages of the index&apos;s records N to N (all by default) into one PDF
with an invisible text layer, so that the text can be searched and selected.
Each page is the image as a commit would leave it: the enhanced image where
the record is enhanced, turned by its pending rotation; deleted records are
left out. --lang names Tesseract&apos;s languages (installed ones only), --jobs the
pages read at once (one per core by default). OUT.pdf is replaced only when
the whole PDF is written; Ctrl-C stops and writes nothing.

Exit status: 0 when the PDF was written (pages that could not be read are
named on stderr), 1 when nothing could be written, 2 when the command line
was wrong.
</source>
        <translation>Aufruf: vantrel-batch pdf INDEX AUS.pdf [--from N] [--to N] [--lang eng+deu] [--jobs N]

Schreibt die Seiten der Datensätze N bis N des Index (vorgegeben: alle) in ein PDF
mit unsichtbarer Textebene, sodass der Text durchsucht und markiert werden kann.
Jede Seite ist das Bild, wie eine Übernahme es hinterließe: das verbesserte Bild,
wo der Datensatz verbessert ist, gedreht um seine ausstehende Drehung; gelöschte
Datensätze fehlen. --lang nennt Tesseracts Sprachen (nur installierte), --jobs die
gleichzeitig gelesenen Seiten (vorgegeben: eine je Kern). AUS.pdf wird erst
ersetzt, wenn das ganze PDF geschrieben ist; Strg+C hält an und schreibt nichts.

Rückgabewert: 0, wenn das PDF geschrieben wurde (nicht lesbare Seiten werden auf
stderr genannt), 1, wenn nichts geschrieben werden konnte, 2, wenn die
Befehlszeile falsch war.
</translation>
    </message>
    <message>
        <source>write the records&apos; pages as one searchable PDF</source>
        <translation>die Seiten der Datensätze als ein durchsuchbares PDF schreiben</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch blanks INDEX [--mark] [--from N] [--to N] [--jobs N]

Judges each page of the index&apos;s records (deleted ones left out) by the ink in
its content area, after borders, punched holes, specks and bleed-through are
set aside, and prints one line per page:
  RECORD&lt;TAB&gt;blank|content&lt;TAB&gt;MARKS&lt;TAB&gt;INK&lt;TAB&gt;PATH
With --mark the blank pages&apos; records are marked, for review with the mark
filter; nothing is ever deleted. Ctrl-C stops after the page under way.

Exit status: 0 when every page was judged, 1 when a page could not be read,
the index could not be used or Ctrl-C stopped it, 2 when the command line was
wrong.
</source>
        <translation>Aufruf: vantrel-batch blanks INDEX [--mark] [--from N] [--to N] [--jobs N]

Beurteilt jede Seite der Datensätze des Index (ohne gelöschte) nach der Tinte in
ihrem Inhaltsbereich, nachdem Ränder, Lochungen, Flecken und Durchscheinen
beiseitegelassen sind, und gibt je Seite eine Zeile aus:
  DATENSATZ&lt;TAB&gt;blank|content&lt;TAB&gt;STELLEN&lt;TAB&gt;TINTE&lt;TAB&gt;PFAD
Mit --mark werden die Datensätze leerer Seiten markiert, zur Prüfung mit dem
Markierungsfilter; gelöscht wird nie etwas. Strg+C hält nach der laufenden Seite an.

Rückgabewert: 0, wenn jede Seite beurteilt wurde, 1, wenn eine Seite nicht
gelesen, der Index nicht benutzt werden konnte oder Strg+C anhielt, 2, wenn die
Befehlszeile falsch war.
</translation>
    </message>
    <message>
        <source>find blank pages by their content (and mark them)</source>
        <translation>leere Seiten an ihrem Inhalt erkennen (und markieren)</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch orient INDEX [--apply] [--from N] [--to N] [--jobs N]

Detects which way up each page of the index&apos;s records is (deleted ones left
out) and prints one line per page:
  RECORD&lt;TAB&gt;TURN&lt;TAB&gt;CONFIDENCE&lt;TAB&gt;sure|unsure&lt;TAB&gt;PATH
TURN is the clockwise turn in degrees that sets the page upright. With --apply
each sure turn becomes the record&apos;s pending rotation, to be seen on review and
carried out by a commit. Ctrl-C stops after the page under way.

Exit status: 0 when every page was looked at, 1 when a page could not be
read, the orientation data are missing, the index could not be used or
Ctrl-C stopped it, 2 when the command line was wrong.
</source>
        <translation>Aufruf: vantrel-batch orient INDEX [--apply] [--from N] [--to N] [--jobs N]

Erkennt, wie herum jede Seite der Datensätze des Index liegt (ohne gelöschte),
und gibt je Seite eine Zeile aus:
  DATENSATZ&lt;TAB&gt;DREHUNG&lt;TAB&gt;SICHERHEIT&lt;TAB&gt;sure|unsure&lt;TAB&gt;PFAD
DREHUNG ist die Drehung im Uhrzeigersinn in Grad, die die Seite aufrichtet. Mit
--apply wird jede sichere Drehung zur ausstehenden Drehung des Datensatzes, bei
der Prüfung zu sehen und bei der Übernahme ausgeführt. Strg+C hält nach der
laufenden Seite an.

Rückgabewert: 0, wenn jede Seite betrachtet wurde, 1, wenn eine Seite nicht
gelesen werden konnte, die Ausrichtungsdaten fehlen, der Index nicht benutzt
werden konnte oder Strg+C anhielt, 2, wenn die Befehlszeile falsch war.
</translation>
    </message>
    <message>
        <source>detect turned pages (and set their pending rotation)</source>
        <translation>gedrehte Seiten erkennen (und ihre ausstehende Drehung setzen)</translation>
    </message>
    <message>
        <source>vantrel-batch %1: %2 done, %3 skipped, %4 failed</source>
        <translation>vantrel-batch %1: %2 erledigt, %3 übersprungen, %4 fehlgeschlagen</translation>
    </message>
    <message>
        <source>, stopped by a signal before %1 more</source>
        <translation>, durch ein Signal angehalten vor %1 weiteren</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch enhance INDEX [--from N] [--to N] [--settings FILE.ini]
                             [--max-kb K] [--skip-enhanced] [--jobs N] [--shard K/N]

Enhances the images of the records FROM to TO of INDEX (all by default) as
the window&apos;s batch enhancement does: each enhanced image is written beside its
image (the record&apos;s enhanced path, or IMAGE.fix when it has none) and the
record is marked enhanced. An image the engine cannot enhance leaves its record
as it was and counts as failed.

  --settings FILE.ini  enhancement settings (default: the station&apos;s defaults);
                       a file with values that cannot be used is refused
  --max-kb K           only images smaller than K kilobytes (the size filter)
  --skip-enhanced      pass over records already marked enhanced
  --jobs N             pages enhanced at once (default: one per core); records
                       are stored in record order, as one worker stores them
  --shard K/N          only the records whose number leaves K mod N when
                       divided by N: N runs share one index

Ctrl+C starts no new page; the pages under way are finished and stored.
Exit status: 0 all done, 1 a record failed or the job stopped on an error,
2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch enhance INDEX [--from N] [--to N] [--settings DATEI.ini]
                             [--max-kb K] [--skip-enhanced] [--jobs N] [--shard K/N]

Verbessert die Bilder der Datensätze FROM bis TO des INDEX (vorgegeben: alle) wie
die Stapelverbesserung des Fensters: jedes verbesserte Bild wird neben sein Bild
geschrieben (der verbesserte Pfad des Datensatzes oder BILD.fix, wenn er keinen
hat) und der Datensatz als verbessert markiert. Ein Bild, das die Bereinigung
nicht verbessern kann, lässt seinen Datensatz unverändert und zählt als
fehlgeschlagen.

  --settings DATEI.ini  Verbesserungseinstellungen (vorgegeben: die der Station);
                        eine Datei mit unbrauchbaren Werten wird abgelehnt
  --max-kb K            nur Bilder kleiner als K Kilobyte (der Größenfilter)
  --skip-enhanced       bereits als verbessert markierte Datensätze übergehen
  --jobs N              gleichzeitig verbesserte Seiten (vorgegeben: eine je Kern);
                        Datensätze werden in ihrer Reihenfolge gespeichert, wie
                        ein einzelner Arbeiter sie speichert
  --shard K/N           nur die Datensätze, deren Nummer bei Teilung durch N den
                        Rest K mod N lässt: N Läufe teilen sich einen Index

Strg+C beginnt keine neue Seite; laufende Seiten werden beendet und gespeichert.
Rückgabewert: 0 alles erledigt, 1 ein Datensatz schlug fehl oder der Auftrag hielt
bei einem Fehler an, 2 die Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM
angehalten.
</translation>
    </message>
    <message>
        <source>enhance the images of an index as batch enhancement does</source>
        <translation>die Bilder eines Index wie die Stapelverbesserung verbessern</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch rotate INDEX --by 90|180|270 [--from N] [--to N] [--shard K/N]

Turns the pending rotation of the records FROM to TO of INDEX clockwise by
the given degrees, as the window&apos;s batch rotate does; the image files are
turned when the records are committed.

Exit status: 0 all done, 1 the index could not be read or written, 2 the
command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch rotate INDEX --by 90|180|270 [--from N] [--to N] [--shard K/N]

Dreht die ausstehende Drehung der Datensätze FROM bis TO des INDEX um die
angegebenen Grad im Uhrzeigersinn weiter, wie die Stapeldrehung des Fensters;
die Bilddateien werden gedreht, wenn die Datensätze übernommen werden.

Rückgabewert: 0 alles erledigt, 1 der Index konnte nicht gelesen oder geschrieben
werden, 2 die Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM angehalten.
</translation>
    </message>
    <message>
        <source>turn the pending rotation of records (batch rotate)</source>
        <translation>die ausstehende Drehung von Datensätzen ändern (Stapeldrehung)</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch commit INDEX [--from N] [--to N] [--jobs N] [--shard K/N]

Makes the recorded changes of the records FROM to TO of INDEX permanent, as
the window&apos;s &quot;Process Multiple Images&quot; does: deleted records lose their files,
turned images are saved turned, enhanced images take the place of their images.
The first file that cannot be changed stops the job; its record keeps the
steps that were completed.

  --jobs N      records committed at once (default: one per core); records
                are stored in record order, as one worker stores them
  --shard K/N   only the records whose number leaves K mod N when divided by N

Ctrl+C starts no new record; the ones under way are finished and stored.
Exit status: 0 all done, 1 the job stopped on an error, 2 the command line was
wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch commit INDEX [--from N] [--to N] [--jobs N] [--shard K/N]

Führt die vermerkten Änderungen der Datensätze FROM bis TO des INDEX aus, wie
„Mehrere Bilder verarbeiten“ im Fenster: gelöschte Datensätze verlieren ihre
Dateien, gedrehte Bilder werden gedreht gespeichert, verbesserte Bilder treten an
die Stelle ihrer Bilder. Die erste Datei, die nicht geändert werden kann, hält
den Auftrag an; ihr Datensatz behält die erledigten Schritte.

  --jobs N      gleichzeitig übernommene Datensätze (vorgegeben: einer je Kern);
                Datensätze werden in ihrer Reihenfolge gespeichert, wie ein
                einzelner Arbeiter sie speichert
  --shard K/N   nur die Datensätze, deren Nummer bei Teilung durch N den Rest
                K mod N lässt

Strg+C beginnt keinen neuen Datensatz; laufende werden beendet und gespeichert.
Rückgabewert: 0 alles erledigt, 1 der Auftrag hielt bei einem Fehler an, 2 die
Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM angehalten.
</translation>
    </message>
    <message>
        <source>make the recorded changes permanent (Process Multiple Images)</source>
        <translation>die vermerkten Änderungen ausführen (Mehrere Bilder verarbeiten)</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch replace-enhanced INDEX [--from N] [--to N] [--shard K/N]

Moves the enhanced image of each of the records FROM to TO of INDEX over its
image and clears the record&apos;s enhanced mark, as the window&apos;s &quot;Replace Images
with Enhanced Image&quot; does. Records without an enhanced file are passed over.
The image&apos;s name always names a whole picture; the first move that fails stops
the job.

Exit status: 0 all done, 1 the job stopped on an error, 2 the command line was
wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch replace-enhanced INDEX [--from N] [--to N] [--shard K/N]

Verschiebt das verbesserte Bild jedes der Datensätze FROM bis TO des INDEX über
sein Bild und hebt die Verbessert-Markierung auf, wie „Bilder durch verbesserte
Bilder ersetzen“ im Fenster. Datensätze ohne verbesserte Datei werden übergangen.
Der Name des Bildes nennt immer ein ganzes Bild; die erste fehlgeschlagene
Verschiebung hält den Auftrag an.

Rückgabewert: 0 alles erledigt, 1 der Auftrag hielt bei einem Fehler an, 2 die
Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM angehalten.
</translation>
    </message>
    <message>
        <source>put enhanced images in place of their images</source>
        <translation>verbesserte Bilder an die Stelle ihrer Bilder setzen</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch remove-fixed INDEX [--from N] [--to N] [--shard K/N]

Deletes the enhanced files of the enhanced records FROM to TO of INDEX
(write-protected ones too) and clears the enhanced mark of every record in
the range, as the window&apos;s &quot;Remove fixed images&quot; does. The enhanced paths
stay in the records. A file that cannot be deleted is passed over.

Exit status: 0 all done, 1 the index could not be read or written, 2 the
command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch remove-fixed INDEX [--from N] [--to N] [--shard K/N]

Löscht die verbesserten Dateien der verbesserten Datensätze FROM bis TO des INDEX
(auch schreibgeschützte) und hebt die Verbessert-Markierung jedes Datensatzes im
Bereich auf, wie „Verbesserte Bilder entfernen“ im Fenster. Die verbesserten Pfade bleiben
in den Datensätzen. Eine Datei, die nicht gelöscht werden kann, wird übergangen.

Rückgabewert: 0 alles erledigt, 1 der Index konnte nicht gelesen oder geschrieben
werden, 2 die Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM angehalten.
</translation>
    </message>
    <message>
        <source>delete the enhanced images of records</source>
        <translation>die verbesserten Bilder von Datensätzen löschen</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch remove-blank INDEX --below-kb K [--from N] [--to N]
                                  [--shard K/N]

Marks deleted each of the records FROM to TO of INDEX whose image file is
smaller than K kilobytes, as the window&apos;s &quot;Remove Blank Pages&quot; does with the
size of the record on screen. The files go when the records are committed.

Exit status: 0 all done, 1 the index could not be read or written, 2 the
command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch remove-blank INDEX --below-kb K [--from N] [--to N]
                                  [--shard K/N]

Markiert jeden der Datensätze FROM bis TO des INDEX als gelöscht, dessen
Bilddatei kleiner als K Kilobyte ist, wie „Leere Seiten entfernen“ im Fenster mit
der Größe des angezeigten Datensatzes. Die Dateien verschwinden, wenn die
Datensätze übernommen werden.

Rückgabewert: 0 alles erledigt, 1 der Index konnte nicht gelesen oder geschrieben
werden, 2 die Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM angehalten.
</translation>
    </message>
    <message>
        <source>mark small (blank) pages deleted</source>
        <translation>kleine (leere) Seiten als gelöscht markieren</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch convert INDEX --settings FILE.ini [--from N] [--to N]
                             [--jobs N] [--shard K/N]

Converts the images of the records FROM to TO of INDEX (all by default) as the
window&apos;s batch convert does, with the output format of the settings file: each
record&apos;s enhanced image is written (IMAGE plus its own last four characters, as
PAGE1.TIF.TIF, for a record not yet enhanced) and the record marked enhanced.
A record whose image cannot be converted is left as it was and counts as failed.

  --settings FILE.ini  the operation&apos;s settings, as the settings dialog saves them;
                       the conversion is on whatever the file says, as in the window
  --jobs N             pages converted at once (default: one per core)
  --shard K/N          only the records whose number leaves K mod N when divided by N

Exit status: 0 all done, 1 a record failed or the job stopped on an error,
2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch convert INDEX --settings DATEI.ini [--from N] [--to N]
                             [--jobs N] [--shard K/N]

Wandelt die Bilder der Datensätze FROM bis TO des INDEX (vorgegeben: alle) wie
die Stapelumwandlung des Fensters in das Ausgabeformat der Einstellungsdatei um:
das verbesserte Bild jedes Datensatzes wird geschrieben (BILD plus seine eigenen
letzten vier Zeichen, etwa PAGE1.TIF.TIF, für einen noch nicht verbesserten
Datensatz) und der Datensatz als verbessert markiert. Ein Datensatz, dessen Bild
nicht umgewandelt werden kann, bleibt unverändert und zählt als fehlgeschlagen.

  --settings DATEI.ini  die Einstellungen des Vorgangs, wie der Einstellungsdialog
                        sie speichert; umgewandelt wird, was die Datei sagt, wie im
                        Fenster
  --jobs N              gleichzeitig umgewandelte Seiten (vorgegeben: eine je Kern)
  --shard K/N           nur die Datensätze, deren Nummer bei Teilung durch N den
                        Rest K mod N lässt

Rückgabewert: 0 alles erledigt, 1 ein Datensatz schlug fehl oder der Auftrag hielt
bei einem Fehler an, 2 die Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM
angehalten.
</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch resize INDEX --settings FILE.ini [--from N] [--to N]
                            [--jobs N] [--shard K/N]

Resizes the images of the records FROM to TO of INDEX (all by default) as the
window&apos;s batch resize does, with the size and resolution of the settings file,
into each record&apos;s enhanced image (IMAGE plus its own last four characters for
a record not yet enhanced); the record is marked enhanced. A record whose image
cannot be resized is left as it was and counts as failed.

  --settings FILE.ini  the operation&apos;s settings, as the settings dialog saves them;
                       resize and resolution are on whatever the file says,
                       as in the window
  --jobs N             pages resized at once (default: one per core)
  --shard K/N          only the records whose number leaves K mod N when divided by N

Exit status: 0 all done, 1 a record failed or the job stopped on an error,
2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch resize INDEX --settings DATEI.ini [--from N] [--to N]
                            [--jobs N] [--shard K/N]

Ändert die Größe der Bilder der Datensätze FROM bis TO des INDEX (vorgegeben:
alle) wie die Stapel-Größenänderung des Fensters, mit Größe und Auflösung der
Einstellungsdatei, in das verbesserte Bild jedes Datensatzes (BILD plus seine
eigenen letzten vier Zeichen für einen noch nicht verbesserten Datensatz); der
Datensatz wird als verbessert markiert. Ein Datensatz, dessen Bild nicht
geändert werden kann, bleibt unverändert und zählt als fehlgeschlagen.

  --settings DATEI.ini  die Einstellungen des Vorgangs, wie der Einstellungsdialog
                        sie speichert; Größe und Auflösung gelten, wie die Datei
                        sagt, wie im Fenster
  --jobs N              gleichzeitig bearbeitete Seiten (vorgegeben: eine je Kern)
  --shard K/N           nur die Datensätze, deren Nummer bei Teilung durch N den
                        Rest K mod N lässt

Rückgabewert: 0 alles erledigt, 1 ein Datensatz schlug fehl oder der Auftrag hielt
bei einem Fehler an, 2 die Befehlszeile war falsch, 130 durch Strg+C oder SIGTERM
angehalten.
</translation>
    </message>
    <message>
        <source>convert the images of an index to another format</source>
        <translation>die Bilder eines Index in ein anderes Format umwandeln</translation>
    </message>
    <message>
        <source>resize the images of an index</source>
        <translation>die Größe der Bilder eines Index ändern</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch sort INDEX --by name|size

Reorders the records of INDEX by image path or by file size, as the window&apos;s
&quot;Sort Index&quot; does. The sorted index replaces the old one in one step: it is
never left half written.

Exit status: 0 sorted, 1 the index could not be sorted (it is left as it
was), 2 the command line was wrong, 130 stopped by Ctrl+C while loading.
</source>
        <translation>Aufruf: vantrel-batch sort INDEX --by name|size

Ordnet die Datensätze des INDEX nach Bildpfad oder Dateigröße, wie „Index sortieren“
im Fenster. Der sortierte Index ersetzt den alten in einem Schritt: er bleibt nie
halb geschrieben.

Rückgabewert: 0 sortiert, 1 der Index konnte nicht sortiert werden (er bleibt,
wie er war), 2 die Befehlszeile war falsch, 130 durch Strg+C beim Laden angehalten.
</translation>
    </message>
    <message>
        <source>reorder the records of an index by name or size</source>
        <translation>die Datensätze eines Index nach Name oder Größe ordnen</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch make-index DIR OUT.idx [--pattern GLOB] [--append]
                                [--no-subdirectories]

Writes an index of the image files under DIR to OUT.idx, as the window&apos;s
index maker does: the files of each directory in the order the file system
gives them, then its sub-directories depth first, one record per file.

  --pattern GLOB         the files to take (default *.TIF)
  --append               add to OUT.idx instead of starting it afresh
  --no-subdirectories    only the files of DIR itself

Ctrl+C stops the walk; the records found so far stay in OUT.idx.
Exit status: 0 written, 1 the index could not be written or a directory could
not be read, 2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.
</source>
        <translation>Aufruf: vantrel-batch make-index VERZ AUS.idx [--pattern MUSTER] [--append]
                                [--no-subdirectories]

Schreibt einen Index der Bilddateien unter VERZ nach AUS.idx, wie der
Indexersteller des Fensters: die Dateien jedes Verzeichnisses in der Reihenfolge
des Dateisystems, dann seine Unterverzeichnisse der Tiefe nach, ein Datensatz je
Datei.

  --pattern MUSTER       die zu nehmenden Dateien (vorgegeben: *.TIF)
  --append               an AUS.idx anhängen, statt neu zu beginnen
  --no-subdirectories    nur die Dateien von VERZ selbst

Strg+C hält die Suche an; die bis dahin gefundenen Datensätze bleiben in AUS.idx.
Rückgabewert: 0 geschrieben, 1 der Index konnte nicht geschrieben oder ein
Verzeichnis nicht gelesen werden, 2 die Befehlszeile war falsch, 130 durch Strg+C
oder SIGTERM angehalten.
</translation>
    </message>
    <message>
        <source>index the image files of a directory tree</source>
        <translation>die Bilddateien eines Verzeichnisbaums indizieren</translation>
    </message>
    <message>
        <source>Usage: vantrel-batch list INDEX [--from N] [--to N] [--shard K/N] [--json]

Prints the records FROM to TO of INDEX on stdout, one line each, as the
file holds them (the index is not changed):
  NUMBER &lt;tab&gt; DELETED ENHANCED MARKED ROTATION &lt;tab&gt; SIZE &lt;tab&gt; IMAGE &lt;tab&gt; ENHANCED-PATH
with the flags as 0 or 1. With --json each record is one JSON object on its
own line: record, image, enhanced_path, deleted, enhanced,
marked_for_rescan, rotation, file_size.

Exit status: 0 listed, 1 the index could not be read, 2 the command line was wrong.
</source>
        <translation>Aufruf: vantrel-batch list INDEX [--from N] [--to N] [--shard K/N] [--json]

Gibt die Datensätze FROM bis TO des INDEX auf stdout aus, je eine Zeile, wie die
Datei sie enthält (der Index wird nicht geändert):
  NUMMER &lt;tab&gt; DELETED ENHANCED MARKED ROTATION &lt;tab&gt; GRÖSSE &lt;tab&gt; BILD &lt;tab&gt; VERBESSERTER-PFAD
mit den Markierungen als 0 oder 1. Mit --json ist jeder Datensatz ein JSON-Objekt
auf eigener Zeile: record, image, enhanced_path, deleted, enhanced,
marked_for_rescan, rotation, file_size.

Rückgabewert: 0 ausgegeben, 1 der Index konnte nicht gelesen werden, 2 die
Befehlszeile war falsch.
</translation>
    </message>
    <message>
        <source>print the records of an index, as lines or JSON</source>
        <translation>die Datensätze eines Index als Zeilen oder JSON ausgeben</translation>
    </message>
</context>
<context>
    <name>CliDispatcher</name>
    <message>
        <source>Usage: vantrel-batch COMMAND [ARGUMENTS...]
       vantrel-batch COMMAND --help

Commands:
</source>
        <translation>Aufruf: vantrel-batch BEFEHL [ARGUMENTE...]
        vantrel-batch BEFEHL --help

Befehle:
</translation>
    </message>
    <message>
        <source>vantrel-batch: unknown command &apos;%1&apos;
</source>
        <translation>vantrel-batch: unbekannter Befehl „%1“
</translation>
    </message>
</context>
<context>
    <name>Commit</name>
    <message>
        <source>Operation has been canceled.</source>
        <translation>Der Vorgang wurde abgebrochen.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Saving record %1 of %2</source>
        <translation>Datensatz %1 von %2 wird gespeichert</translation>
    </message>
    <message>
        <source>There was an internal error with this program.  Please contact technical support and tell them that you recieved this error, along with error code 58x01.</source>
        <translation>In diesem Programm ist ein interner Fehler aufgetreten.  Bitte wenden Sie sich an den technischen Support und nennen Sie diesen Fehler mit dem Fehlercode 58x01.</translation>
    </message>
    <message>
        <source>This program was unable to complete this operation.  There was an [Access] error returned from Windows.  Please make sure that you have the rights to continue with this process, or contact your system administrator.</source>
        <translation>Das Programm konnte diesen Vorgang nicht abschließen.  Das System hat einen [Zugriffs]-Fehler gemeldet.  Bitte stellen Sie sicher, dass Sie die Rechte für diesen Vorgang haben, oder wenden Sie sich an Ihren Systemadministrator.</translation>
    </message>
    <message>
        <source>You currently do not have the necessary rights to continue with this operation.  Please contact your system or network administrator before continuing.</source>
        <translation>Ihnen fehlen zurzeit die nötigen Rechte für diesen Vorgang.  Bitte wenden Sie sich an Ihren System- oder Netzwerkadministrator, bevor Sie fortfahren.</translation>
    </message>
    <message>
        <source>Critical Error</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>There are no records from %1 to %2 in this index.  No record has been changed.</source>
        <translation>Dieser Index enthält keine Datensätze von %1 bis %2.  Es wurde kein Datensatz geändert.</translation>
    </message>
    <message>
        <source>Doing this will make changes to this index permanent. Are you sure that you wish to do this?</source>
        <translation>Damit werden die Änderungen an diesem Index endgültig übernommen. Möchten Sie das wirklich tun?</translation>
    </message>
    <message>
        <source>Processing Image</source>
        <translation>Bild wird verarbeitet</translation>
    </message>
    <message>
        <source>Saving image</source>
        <translation>Bild wird gespeichert</translation>
    </message>
    <message>
        <source>This image file has been closed. All changes have been made permanent.</source>
        <translation>Diese Bilddatei wurde geschlossen. Alle Änderungen wurden endgültig übernommen.</translation>
    </message>
    <message>
        <source>Processing Images</source>
        <translation>Bilder werden verarbeitet</translation>
    </message>
    <message>
        <source>Closing index file</source>
        <translation>Indexdatei wird geschlossen</translation>
    </message>
    <message>
        <source>This index file has been closed. All marked changes have been made permanent.</source>
        <translation>Diese Indexdatei wurde geschlossen. Alle vorgemerkten Änderungen wurden endgültig übernommen.</translation>
    </message>
</context>
<context>
    <name>DoTimes</name>
    <message>
        <source>Last image took %1 seconds</source>
        <translation>Letztes Bild dauerte %1 Sekunden</translation>
    </message>
    <message>
        <source>Last image took &lt;1 seconds</source>
        <translation>Letztes Bild dauerte &lt;1 Sekunde</translation>
    </message>
    <message>
        <source>Estimated time to complete is %1</source>
        <translation>Geschätzte Restzeit: %1</translation>
    </message>
</context>
<context>
    <name>FixedImages</name>
    <message>
        <source>Removing fixed images.</source>
        <translation>Verbesserte Bilder werden entfernt.</translation>
    </message>
    <message>
        <source>All of the fixed images have been removed.</source>
        <translation>Alle verbesserten Bilder wurden entfernt.</translation>
    </message>
    <message>
        <source>Record: %1 of %2</source>
        <translation>Datensatz: %1 von %2</translation>
    </message>
    <message>
        <source>User canceled process.</source>
        <translation>Der Vorgang wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>Batch Processing - Saving Enhancements - %1 % completed</source>
        <translation>Stapelverarbeitung - Verbesserungen werden gespeichert - %1 % erledigt</translation>
    </message>
    <message>
        <source>Batch Processing - Saving Enhancement</source>
        <translation>Stapelverarbeitung - Verbesserungen speichern</translation>
    </message>
    <message>
        <source>Are you sure that you want to delete all files that are smaller then %1 kb</source>
        <translation>Möchten Sie wirklich alle Dateien löschen, die kleiner als %1 kB sind?</translation>
    </message>
    <message>
        <source>Deleting blank records.</source>
        <translation>Leere Datensätze werden gelöscht.</translation>
    </message>
    <message>
        <source>Deleting blank records - %1 of %2</source>
        <translation>Leere Datensätze werden gelöscht - %1 von %2</translation>
    </message>
    <message>
        <source>All of the images smaller then %1kb has been marked as deleted.</source>
        <translation>Alle Bilder kleiner als %1 kB wurden als gelöscht markiert.</translation>
    </message>
</context>
<context>
    <name>FullProgram</name>
    <message>
        <source>vantrel-batch: cannot start %1: %2
</source>
        <translation>vantrel-batch: %1 kann nicht gestartet werden: %2
</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>No scanner was found on this computer.</source>
        <translation>Auf diesem Computer wurde kein Scanner gefunden.</translation>
    </message>
    <message>
        <source>Select Source</source>
        <translation>Quelle auswählen</translation>
    </message>
    <message>
        <source>No scanner is enabled.</source>
        <translation>Es ist kein Scanner aktiviert.</translation>
    </message>
    <message>
        <source>There is no file to save the scan over.</source>
        <translation>Es gibt keine Datei, die durch den Scan ersetzt werden kann.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>No printer is available.</source>
        <translation>Es ist kein Drucker verfügbar.</translation>
    </message>
    <message>
        <source>The page cannot be prepared for printing.</source>
        <translation>Die Seite kann nicht für den Druck vorbereitet werden.</translation>
    </message>
    <message>
        <source>The page could not be handed to the printer.</source>
        <translation>Die Seite konnte nicht an den Drucker übergeben werden.</translation>
    </message>
</context>
<context>
    <name>IndexMaker</name>
    <message>
        <source>The index file [%1] cannot be created: its folder does not exist.</source>
        <translation>Die Indexdatei [%1] kann nicht angelegt werden: Ihr Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>The index file [%1] cannot be opened for writing.  %2</source>
        <translation>Die Indexdatei [%1] kann nicht zum Schreiben geöffnet werden.  %2</translation>
    </message>
    <message>
        <source>The index file [%1] could not be closed.  %2</source>
        <translation>Die Indexdatei [%1] konnte nicht geschlossen werden.  %2</translation>
    </message>
    <message>
        <source>You must supply a directory to scan.</source>
        <translation>Sie müssen ein Verzeichnis zum Durchsuchen angeben.</translation>
    </message>
    <message>
        <source>Find Files - Error</source>
        <translation>Dateisuche - Fehler</translation>
    </message>
    <message>
        <source>Index creation was canceled.</source>
        <translation>Die Index-Erstellung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Scanning subdirectories.</source>
        <translation>Unterverzeichnisse werden durchsucht.</translation>
    </message>
    <message>
        <source>Scanning: %1</source>
        <translation>Durchsuche: %1</translation>
    </message>
    <message>
        <source>Current directory: %1</source>
        <translation>Aktuelles Verzeichnis: %1</translation>
    </message>
    <message>
        <source>Scanning for image files.</source>
        <translation>Bilddateien werden gesucht.</translation>
    </message>
    <message>
        <source>File found: %1</source>
        <translation>Datei gefunden: %1</translation>
    </message>
    <message>
        <source>Record %1 could not be written to the index file [%2]; the index keeps the records written before it.  %3</source>
        <translation>Datensatz %1 konnte nicht in die Indexdatei [%2] geschrieben werden; der Index behält die vorher geschriebenen Datensätze.  %3</translation>
    </message>
    <message>
        <source>Scanning for subdirectories.</source>
        <translation>Unterverzeichnisse werden gesucht.</translation>
    </message>
    <message>
        <source>FAT entry found: %1</source>
        <translation>FAT-Eintrag gefunden: %1</translation>
    </message>
    <message>
        <source>Scanning for directories.</source>
        <translation>Verzeichnisse werden gesucht.</translation>
    </message>
    <message>
        <source>Directory found: %1</source>
        <translation>Verzeichnis gefunden: %1</translation>
    </message>
    <message>
        <source>        Scanning for subdirectories...</source>
        <translation>        Unterverzeichnisse werden gesucht...</translation>
    </message>
    <message>
        <source>Directory cannot be read: %1</source>
        <translation>Verzeichnis kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>IndexNames</name>
    <message>
        <source>There where %1 files found.  (Index Total: %2)</source>
        <translation>Es wurden %1 Dateien gefunden.  (Index gesamt: %2)</translation>
    </message>
    <message>
        <source>Files found: %1  (Total Files: %2)</source>
        <translation>Gefundene Dateien: %1  (Dateien gesamt: %2)</translation>
    </message>
    <message>
        <source>Total Directories: %1</source>
        <translation>Verzeichnisse gesamt: %1</translation>
    </message>
</context>
<context>
    <name>KeyListWindow</name>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
</context>
<context>
    <name>KeyTable</name>
    <message>
        <source>Rotate left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Rotate 180°</source>
        <translation>Um 180° drehen</translation>
    </message>
    <message>
        <source>Mark or unmark for rescan</source>
        <translation>Zum erneuten Scannen markieren oder Markierung aufheben</translation>
    </message>
    <message>
        <source>Delete or undelete</source>
        <translation>Löschen oder wiederherstellen</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Nächster Datensatz</translation>
    </message>
    <message>
        <source>Previous record</source>
        <translation>Vorheriger Datensatz</translation>
    </message>
    <message>
        <source>Go to a record</source>
        <translation>Zu einem Datensatz gehen</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>Verbessern</translation>
    </message>
    <message>
        <source>First record</source>
        <translation>Erster Datensatz</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Letzter Datensatz</translation>
    </message>
    <message>
        <source>Load Index</source>
        <translation>Index laden</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Best Fit</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>This list of keys</source>
        <translation>Diese Tastenliste</translation>
    </message>
</context>
<context>
    <name>Mail</name>
    <message>
        <source>the mail server</source>
        <translation>den Mailserver</translation>
    </message>
    <message>
        <source> Set &quot;TLS Mode&quot; in section &quot;Mail&quot; of the settings to &quot;required&quot;, or give &quot;SMTP Server&quot; an smtps:// address.</source>
        <translation> Setzen Sie „TLS Mode“ im Abschnitt „Mail“ der Einstellungen auf „required“ oder geben Sie für „SMTP Server“ eine smtps://-Adresse an.</translation>
    </message>
    <message>
        <source>The mail was not sent: with &quot;TLS Mode&quot; &quot;starttls&quot; the password for %1 would go out unencrypted to a server that does not offer STARTTLS.</source>
        <translation>Die Mail wurde nicht gesendet: Mit „TLS Mode“ „starttls“ ginge das Passwort für %1 unverschlüsselt an einen Server, der kein STARTTLS anbietet.</translation>
    </message>
    <message>
        <source>The mail was not sent: with &quot;TLS Mode&quot; &quot;%1&quot; the password for %2 would go out unencrypted.</source>
        <translation>Die Mail wurde nicht gesendet: Mit „TLS Mode“ „%1“ ginge das Passwort für %2 unverschlüsselt hinaus.</translation>
    </message>
    <message>
        <source>No mail server is set (setting &quot;SMTP Server&quot; in section &quot;Mail&quot;).</source>
        <translation>Es ist kein Mailserver eingestellt (Einstellung „SMTP Server“ im Abschnitt „Mail“).</translation>
    </message>
    <message>
        <source>The mail session is not signed on.</source>
        <translation>Die Mail-Sitzung ist nicht angemeldet.</translation>
    </message>
    <message>
        <source>No recipient address was given.</source>
        <translation>Es wurde keine Empfängeradresse angegeben.</translation>
    </message>
    <message>
        <source>The recipient address &quot;%1&quot; is not a valid mail address.</source>
        <translation>Die Empfängeradresse „%1“ ist keine gültige Mailadresse.</translation>
    </message>
    <message>
        <source>The sender address &quot;%1&quot; is not a valid mail address.</source>
        <translation>Die Absenderadresse „%1“ ist keine gültige Mailadresse.</translation>
    </message>
    <message>
        <source>The attachment name is not valid.</source>
        <translation>Der Name des Anhangs ist ungültig.</translation>
    </message>
    <message>
        <source>The mail system could not be started.</source>
        <translation>Das Mailsystem konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The message could not be sent: %1</source>
        <translation>Die Nachricht konnte nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>The message could not be put together.</source>
        <translation>Die Nachricht konnte nicht zusammengestellt werden.</translation>
    </message>
</context>
<context>
    <name>Navigation</name>
    <message>
        <source>There are no more files that match your view options in this direction.</source>
        <translation>In dieser Richtung gibt es keine weiteren Dateien, die zu Ihren Anzeigeoptionen passen.</translation>
    </message>
    <message>
        <source>Do you wish to stop Auto Step?</source>
        <translation>Möchten Sie das automatische Blättern beenden?</translation>
    </message>
    <message>
        <source>Please Wait... [%1]</source>
        <translation>Bitte warten... [%1]</translation>
    </message>
    <message>
        <source>User canceled search.</source>
        <translation>Die Suche wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>Record number to move to.</source>
        <translation>Nummer des Datensatzes, zu dem gewechselt werden soll.</translation>
    </message>
    <message>
        <source>Locate Record</source>
        <translation>Datensatz suchen</translation>
    </message>
    <message>
        <source>The record you wish to move to is not found in this index.  Please try again.</source>
        <translation>Der gewünschte Datensatz ist in diesem Index nicht vorhanden.  Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Enter stepping delay in seconds.</source>
        <translation>Geben Sie die Wartezeit zwischen den Seiten in Sekunden ein.</translation>
    </message>
    <message>
        <source>Auto Stepping</source>
        <translation>Automatisch blättern</translation>
    </message>
    <message>
        <source>You have to use a number between 1 and 99 for this tool.</source>
        <translation>Für diese Funktion müssen Sie eine Zahl zwischen 1 und 99 angeben.</translation>
    </message>
    <message>
        <source>AutoStep - Error</source>
        <translation>Automatisch blättern - Fehler</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>There are no compatible TWAIN scanners found on this computer.</source>
        <translation>Auf diesem Computer wurden keine kompatiblen TWAIN-Scanner gefunden.</translation>
    </message>
    <message>
        <source>Is this scan okay?</source>
        <translation>Ist dieser Scan in Ordnung?</translation>
    </message>
    <message>
        <source>The scan was not saved: %1</source>
        <translation>Der Scan wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>The image could not be printed: %1</source>
        <translation>Das Bild konnte nicht gedruckt werden: %1</translation>
    </message>
    <message>
        <source>Vantrel - Send Mail</source>
        <translation>Vantrel - Mail senden</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>Your Requested Image</source>
        <translation>Das angeforderte Bild</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Nachricht:</translation>
    </message>
    <message>
        <source>Your message has been sent.</source>
        <translation>Ihre Nachricht wurde gesendet.</translation>
    </message>
    <message>
        <source>Vantrel - Send to floppy</source>
        <translation>Vantrel - Auf Diskette senden</translation>
    </message>
    <message>
        <source>File name to use:</source>
        <translation>Zu verwendender Dateiname:</translation>
    </message>
    <message>
        <source>Path/File access error: no file name was given.</source>
        <translation>Pfad-/Dateizugriffsfehler: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Path/File access error: &quot;%1&quot; is not a plain file name. Give a name without folders.</source>
        <translation>Pfad-/Dateizugriffsfehler: „%1“ ist kein einfacher Dateiname. Geben Sie einen Namen ohne Ordner an.</translation>
    </message>
    <message>
        <source>Disk not ready: no removable disk is mounted and no folder is set for drive A:.</source>
        <translation>Datenträger nicht bereit: Es ist kein Wechseldatenträger eingehängt und für Laufwerk A: kein Ordner eingestellt.</translation>
    </message>
    <message>
        <source>The image has been sent to the floppy disk.</source>
        <translation>Das Bild wurde auf die Diskette gesendet.</translation>
    </message>
</context>
<context>
    <name>Recognize</name>
    <message>
        <source>There are no pages in this range that are not deleted.</source>
        <translation>In diesem Bereich gibt es keine Seiten, die nicht gelöscht sind.</translation>
    </message>
    <message>
        <source>1 page could not be read and was left as it was.</source>
        <translation>1 Seite konnte nicht gelesen werden und blieb unverändert.</translation>
    </message>
    <message>
        <source>%1 pages could not be read and were left as they were.</source>
        <translation>%1 Seiten konnten nicht gelesen werden und blieben unverändert.</translation>
    </message>
    <message>
        <source>User canceled process.</source>
        <translation>Der Vorgang wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>Export Searchable PDF</source>
        <translation>Durchsuchbares PDF exportieren</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>No page could be read; no PDF has been written.</source>
        <translation>Keine Seite konnte gelesen werden; es wurde kein PDF geschrieben.</translation>
    </message>
    <message>
        <source>The searchable PDF %1 has been written with %2 pages.</source>
        <translation>Das durchsuchbare PDF %1 wurde mit %2 Seiten geschrieben.</translation>
    </message>
    <message>
        <source>Find Blank Pages</source>
        <translation>Leere Seiten finden</translation>
    </message>
    <message>
        <source>1 blank page has been marked.</source>
        <translation>1 leere Seite wurde markiert.</translation>
    </message>
    <message>
        <source>%1 blank pages have been marked.</source>
        <translation>%1 leere Seiten wurden markiert.</translation>
    </message>
    <message>
        <source>Find Turned Pages</source>
        <translation>Gedrehte Seiten finden</translation>
    </message>
    <message>
        <source>1 turned page has been found; it will be turned on commit.</source>
        <translation>1 gedrehte Seite wurde gefunden; sie wird beim Übernehmen gedreht.</translation>
    </message>
    <message>
        <source>%1 turned pages have been found; they will be turned on commit.</source>
        <translation>%1 gedrehte Seiten wurden gefunden; sie werden beim Übernehmen gedreht.</translation>
    </message>
</context>
<context>
    <name>RecordActions</name>
    <message>
        <source>Un&amp;mark File</source>
        <translation>Markierung &amp;aufheben</translation>
    </message>
    <message>
        <source>&amp;Mark File</source>
        <translation>Datei &amp;markieren</translation>
    </message>
    <message>
        <source>Are you sure that you want to undelete this file?</source>
        <translation>Möchten Sie das Löschen dieser Datei wirklich rückgängig machen?</translation>
    </message>
    <message>
        <source>Are you sure that you want to delete this file?</source>
        <translation>Möchten Sie diese Datei wirklich löschen?</translation>
    </message>
    <message>
        <source>Unde&amp;lete File</source>
        <translation>Löschen &amp;rückgängig</translation>
    </message>
    <message>
        <source>De&amp;lete File</source>
        <translation>Datei &amp;löschen</translation>
    </message>
</context>
<context>
    <name>RecordDisplay</name>
    <message>
        <source>Vantrel - %1 - %2 of %3</source>
        <translation>Vantrel - %1 - %2 von %3</translation>
    </message>
    <message>
        <source>Please wait... [%1]</source>
        <translation>Bitte warten... [%1]</translation>
    </message>
    <message>
        <source>%1 kbytes</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source> - AutoStep On</source>
        <translation> - Automatisch blättern an</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Only enhanced image found: %1</source>
        <translation>Nur das verbesserte Bild gefunden: %1</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <translation>Ungültiges Dateiformat.</translation>
    </message>
    <message>
        <source>There has been an error with the program.  The file &apos;Default.BMP&apos; in this programs directory is unable to be found.  This file is not needed, however, I would rather get the image displayed to me then getting this stupid little message box everytime.</source>
        <translation>Im Programm ist ein Fehler aufgetreten.  Die Datei &apos;Default.BMP&apos; im Programmverzeichnis wurde nicht gefunden.  Sie wird nicht unbedingt benötigt, aber statt jedes Mal dieser Meldung sollte hier das Bild angezeigt werden.</translation>
    </message>
</context>
<context>
    <name>Scanner</name>
    <message>
        <source>The scanner system (SANE) could not be started.</source>
        <translation>Das Scannersystem (SANE) konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The scanner %1 cannot be opened</source>
        <translation>Der Scanner %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The scanners cannot be listed</source>
        <translation>Die Scanner können nicht aufgelistet werden</translation>
    </message>
    <message>
        <source>The scan could not be started</source>
        <translation>Der Scan konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>The scan parameters cannot be read</source>
        <translation>Die Scanparameter können nicht gelesen werden</translation>
    </message>
    <message>
        <source>The scanner sends frames this program cannot read</source>
        <translation>Der Scanner sendet Bilddaten, die dieses Programm nicht lesen kann</translation>
    </message>
    <message>
        <source>The scan failed</source>
        <translation>Der Scan ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The scanner sent an empty page</source>
        <translation>Der Scanner hat eine leere Seite gesendet</translation>
    </message>
</context>
<context>
    <name>SingleEnhance</name>
    <message>
        <source>Cannot enhance this file. Object:%1 had this reason: %2
Error number: %3</source>
        <translation>Diese Datei kann nicht verbessert werden. Objekt: %1 meldete diesen Grund: %2
Fehlernummer: %3</translation>
    </message>
    <message>
        <source>Enhancement Error</source>
        <translation>Verbesserungsfehler</translation>
    </message>
    <message>
        <source>This file was not found on your system.  Please make sure that this file exists before trying to enhance it.  (Filename: %1)</source>
        <translation>Diese Datei wurde auf Ihrem System nicht gefunden.  Bitte stellen Sie sicher, dass die Datei existiert, bevor Sie sie verbessern.  (Dateiname: %1)</translation>
    </message>
    <message>
        <source>Enhance - Error</source>
        <translation>Verbessern - Fehler</translation>
    </message>
</context>
<context>
    <name>SortCommands</name>
    <message>
        <source>Record %1 of %2</source>
        <translation>Datensatz %1 von %2</translation>
    </message>
    <message>
        <source>Loading index file for sorting.</source>
        <translation>Indexdatei wird zum Sortieren geladen.</translation>
    </message>
    <message>
        <source>Sorting index file by filename.</source>
        <translation>Indexdatei wird nach Dateinamen sortiert.</translation>
    </message>
    <message>
        <source>Sorting index file by file size.</source>
        <translation>Indexdatei wird nach Dateigröße sortiert.</translation>
    </message>
    <message>
        <source>Saving index file.</source>
        <translation>Indexdatei wird gespeichert.</translation>
    </message>
    <message>
        <source>Sorting index file by file name.</source>
        <translation>Indexdatei wird nach Dateinamen sortiert.</translation>
    </message>
    <message>
        <source>Sort request has been canceled.</source>
        <translation>Das Sortieren wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The index file has been resorted.</source>
        <translation>Die Indexdatei wurde neu sortiert.</translation>
    </message>
    <message>
        <source>The index file could not be resorted; it has been left as it was.<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>Die Indexdatei konnte nicht neu sortiert werden; sie blieb unverändert.<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Vantrel - No Index Loaded</source>
        <translation>Vantrel - Kein Index geladen</translation>
    </message>
    <message>
        <source>The help file for this program is not available.  If this program does not run smoothly, please reinstall it.</source>
        <translation>Die Hilfedatei dieses Programms ist nicht vorhanden.  Falls das Programm nicht einwandfrei läuft, installieren Sie es bitte neu.</translation>
    </message>
    <message>
        <source>Help file is corrupted.  Please reinstall.</source>
        <translation>Die Hilfedatei ist beschädigt.  Bitte installieren Sie das Programm neu.</translation>
    </message>
    <message>
        <source>The index file [%1] cannot be opened: %2</source>
        <translation>Die Indexdatei [%1] kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>This feature will be included with the next version of this software.</source>
        <translation>Diese Funktion wird in der nächsten Version dieser Software enthalten sein.</translation>
    </message>
    <message>
        <source>There was an error while trying to load the last open index file.  The index file [%1] is missing or is invalid.</source>
        <translation>Beim Laden der zuletzt geöffneten Indexdatei ist ein Fehler aufgetreten.  Die Indexdatei [%1] fehlt oder ist ungültig.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Index Files (*.idx)|*.idx|All Files (*.*)|*.*</source>
        <translation>Indexdateien (*.idx)|*.idx|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Are you sure that you want to close this program?</source>
        <translation>Möchten Sie dieses Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>- Exit Program-</source>
        <translation>- Programm beenden -</translation>
    </message>
    <message>
        <source>New refresh delay?</source>
        <translation>Neue Anzeigeverzögerung?</translation>
    </message>
    <message>
        <source>The refresh delay must be a number from 0 to %1. It stays at %2.</source>
        <translation>Die Anzeigeverzögerung muss eine Zahl von 0 bis %1 sein. Sie bleibt bei %2.</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>No index loaded. Please choose Load from the File menu to open one.</source>
        <translation>Kein Index geladen. Bitte öffnen Sie einen über „Index laden“ im Menü Datei.</translation>
    </message>
</context>
<context>
    <name>StripDelegate</name>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Enhanced</source>
        <translation>Verbessert</translation>
    </message>
</context>
<context>
    <name>StripModel</name>
    <message>
        <source>Record %1</source>
        <translation>Datensatz %1</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Turn %1°</source>
        <translation>Drehung %1°</translation>
    </message>
    <message>
        <source>Enhanced</source>
        <translation>Verbessert</translation>
    </message>
</context>
<context>
    <name>ViewLabels</name>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Turn %1°</source>
        <translation>Drehung %1°</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Enhanced</source>
        <translation>Verbessert</translation>
    </message>
</context>
<context>
    <name>frmBatchSettings</name>
    <message>
        <source>Setup Batch Processing</source>
        <translation>Stapelverarbeitung einrichten</translation>
    </message>
    <message>
        <source>Starting Index:</source>
        <translation>Anfangsindex:</translation>
    </message>
    <message>
        <source>Ending Index:</source>
        <translation>Endindex:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Special Processing</source>
        <translation>Sonderverarbeitung</translation>
    </message>
    <message>
        <source>Special Processing Options:</source>
        <translation>Optionen der Sonderverarbeitung:</translation>
    </message>
    <message>
        <source>Image size is:</source>
        <translation>Bildgröße ist:</translation>
    </message>
    <message>
        <source>kbytes.</source>
        <translation>kB.</translation>
    </message>
    <message>
        <source>Skip images with existing enhancements.</source>
        <translation>Verbesserte Bilder überspringen.</translation>
    </message>
    <message>
        <source>equal to</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>less then</source>
        <translation>kleiner als</translation>
    </message>
    <message>
        <source>more then</source>
        <translation>größer als</translation>
    </message>
    <message>
        <source>The ending index must be larger then the starting index.  Please change one of them.</source>
        <translation>Der Endindex muss größer als der Anfangsindex sein.  Bitte ändern Sie einen der beiden.</translation>
    </message>
</context>
<context>
    <name>frmCreateIndex</name>
    <message>
        <source>Index Maker</source>
        <translation>Index-Erstellung</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Verzeichnis:</translation>
    </message>
    <message>
        <source>Index Filename:</source>
        <translation>Name der Indexdatei:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Append to index.</source>
        <translation>An Index anhängen.</translation>
    </message>
    <message>
        <source>Batch Sub-Directories</source>
        <translation>Unterverzeichnisse einbeziehen</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>Dateityp:</translation>
    </message>
    <message>
        <source>Sub-Image Type:</source>
        <translation>Typ des Nebenbilds:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Save index as</source>
        <translation>Index speichern unter</translation>
    </message>
    <message>
        <source>Index Files|*.idx</source>
        <translation>Indexdateien|*.idx</translation>
    </message>
    <message>
        <source>The selected file already exists, do you wish to append new index to the end of the selected index?</source>
        <translation>Die ausgewählte Datei existiert bereits. Möchten Sie den neuen Index an das Ende des ausgewählten Index anhängen?</translation>
    </message>
    <message>
        <source>Do you wish to overwrite the existing file?</source>
        <translation>Möchten Sie die vorhandene Datei überschreiben?</translation>
    </message>
    <message>
        <source>The file [%1] could not be deleted.  %2</source>
        <translation>Die Datei [%1] konnte nicht gelöscht werden.  %2</translation>
    </message>
    <message>
        <source>This will close the current index file.  Are you sure you want to do this?</source>
        <translation>Damit wird die aktuelle Indexdatei geschlossen.  Möchten Sie das wirklich tun?</translation>
    </message>
    <message>
        <source>Create New Index</source>
        <translation>Neuen Index erstellen</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source> Zoom </source>
        <translation> Zoom </translation>
    </message>
    <message>
        <source>Best Fit</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Fit to Width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Fit to Height</source>
        <translation>Seitenhöhe</translation>
    </message>
    <message>
        <source>&amp;Goto Record</source>
        <translation>&amp;Gehe zu...</translation>
    </message>
    <message>
        <source>Previous     [8]</source>
        <translation>Zurück        [8]</translation>
    </message>
    <message>
        <source>Next            [2]</source>
        <translation>Weiter          [2]</translation>
    </message>
    <message>
        <source>Rotate Left  [4]</source>
        <translation>Links drehen  [4]</translation>
    </message>
    <message>
        <source>Rotate Right [6]</source>
        <translation>Rechts drehen [6]</translation>
    </message>
    <message>
        <source>Rotate 180    [0] </source>
        <translation>180° drehen   [0] </translation>
    </message>
    <message>
        <source>&amp;Enhance</source>
        <translation>&amp;Verbessern</translation>
    </message>
    <message>
        <source>Configure Enhancement</source>
        <translation>Verbesserung einrichten</translation>
    </message>
    <message>
        <source>Remove Enhancement</source>
        <translation>Verbesserung entfernen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Load Index</source>
        <translation>Index &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Close Index</source>
        <translation>Index &amp;schließen</translation>
    </message>
    <message>
        <source>Select S&amp;canner</source>
        <translation>S&amp;canner auswählen</translation>
    </message>
    <message>
        <source>&amp;Rescan</source>
        <translation>&amp;Neu scannen</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Print &amp;Image</source>
        <translation>&amp;Bild drucken</translation>
    </message>
    <message>
        <source>Print &amp;Enhanced Image</source>
        <translation>&amp;Verbessertes Bild drucken</translation>
    </message>
    <message>
        <source>&amp;Send To</source>
        <translation>Senden &amp;an</translation>
    </message>
    <message>
        <source>&amp;Mail Recepiant</source>
        <translation>&amp;E-Mail-Empfänger</translation>
    </message>
    <message>
        <source>&amp;Floppy Disk</source>
        <translation>&amp;Diskette</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Anzeige</translation>
    </message>
    <message>
        <source>Display Options</source>
        <translation>Anzeigeoptionen</translation>
    </message>
    <message>
        <source>Display all files</source>
        <translation>Alle Dateien anzeigen</translation>
    </message>
    <message>
        <source>Display only deleted files</source>
        <translation>Nur gelöschte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Display only files not deleted</source>
        <translation>Nur nicht gelöschte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Display only files with enhancements</source>
        <translation>Nur Dateien mit Verbesserung anzeigen</translation>
    </message>
    <message>
        <source>Display only files without enhancements</source>
        <translation>Nur Dateien ohne Verbesserung anzeigen</translation>
    </message>
    <message>
        <source>Display only marked files</source>
        <translation>Nur markierte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Display only files not marked</source>
        <translation>Nur nicht markierte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Fixed Image</source>
        <translation>&amp;Verbessertes Bild anzeigen</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Side/Side</source>
        <translation>Neben&amp;einander</translation>
    </message>
    <message>
        <source>&amp;Top/Bottom</source>
        <translation>&amp;Untereinander</translation>
    </message>
    <message>
        <source>Show &amp;Administrative Tools</source>
        <translation>Ver&amp;waltungswerkzeuge anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Nag Messages</source>
        <translation>&amp;Hinweismeldungen anzeigen</translation>
    </message>
    <message>
        <source>Set De&amp;lay</source>
        <translation>Ver&amp;zögerung einstellen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Batch Processing</source>
        <translation>&amp;Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Batch &amp;Rotate</source>
        <translation>Stapel &amp;drehen</translation>
    </message>
    <message>
        <source>Rotate 90° &amp;Left</source>
        <translation>90° nach &amp;links drehen</translation>
    </message>
    <message>
        <source>Rotate 1&amp;80°</source>
        <translation>1&amp;80° drehen</translation>
    </message>
    <message>
        <source>Rotate 90° &amp;Right</source>
        <translation>90° nach &amp;rechts drehen</translation>
    </message>
    <message>
        <source>Batch &amp;Convert</source>
        <translation>Stapel &amp;konvertieren</translation>
    </message>
    <message>
        <source>Batch &amp;OCR</source>
        <translation>Stapel-&amp;OCR</translation>
    </message>
    <message>
        <source>Batch Resi&amp;ze</source>
        <translation>Stapel-&amp;Größe ändern</translation>
    </message>
    <message>
        <source>Batch &amp;Enhance</source>
        <translation>Stapel &amp;verbessern</translation>
    </message>
    <message>
        <source>Current &amp;Settings</source>
        <translation>&amp;Aktuelle Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Load Settings</source>
        <translation>Einstellungen &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Custom Settings</source>
        <translation>&amp;Eigene Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Sort Index</source>
        <translation>Index s&amp;ortieren</translation>
    </message>
    <message>
        <source>File &amp;Name</source>
        <translation>Datei&amp;name</translation>
    </message>
    <message>
        <source>File &amp;Size</source>
        <translation>Datei&amp;größe</translation>
    </message>
    <message>
        <source>Administrative Tools</source>
        <translation>Verwaltungswerkzeuge</translation>
    </message>
    <message>
        <source>&amp;Create Index</source>
        <translation>Index &amp;erstellen</translation>
    </message>
    <message>
        <source>Process &amp;Current Image</source>
        <translation>Aktuelles Bild &amp;verarbeiten</translation>
    </message>
    <message>
        <source>&amp;Process Multiple Images</source>
        <translation>&amp;Mehrere Bilder verarbeiten</translation>
    </message>
    <message>
        <source>Remove &amp;fixed images</source>
        <translation>Verbesserte Bilder ent&amp;fernen</translation>
    </message>
    <message>
        <source>Remove &amp;Blank Pages</source>
        <translation>&amp;Leere Seiten entfernen</translation>
    </message>
    <message>
        <source>Replace Images with &amp;Enhanced Image</source>
        <translation>Bilder durch verbesserte Bilder e&amp;rsetzen</translation>
    </message>
    <message>
        <source>&amp;Auto Step</source>
        <translation>&amp;Automatisch blättern</translation>
    </message>
    <message>
        <source>Step &amp;Forward</source>
        <translation>&amp;Vorwärts blättern</translation>
    </message>
    <message>
        <source>Step &amp;Backwards</source>
        <translation>&amp;Rückwärts blättern</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>This will rotate the image left 90°.</source>
        <translation>Dreht das Bild um 90° nach links.</translation>
    </message>
    <message>
        <source>This will rotate the image right 90°.</source>
        <translation>Dreht das Bild um 90° nach rechts.</translation>
    </message>
    <message>
        <source>This will rotate the image 180°.</source>
        <translation>Dreht das Bild um 180°.</translation>
    </message>
    <message>
        <source>This will mark the image for rescan.</source>
        <translation>Markiert das Bild zum erneuten Scannen.</translation>
    </message>
    <message>
        <source>This will move you to the next file in the index.</source>
        <translation>Wechselt zur nächsten Datei im Index.</translation>
    </message>
    <message>
        <source>This will move you to the previous file in the index.</source>
        <translation>Wechselt zur vorherigen Datei im Index.</translation>
    </message>
    <message>
        <source>This will ask you which file to move to in the index.</source>
        <translation>Fragt, zu welcher Datei im Index gewechselt werden soll.</translation>
    </message>
    <message>
        <source>This will remove the selected section from the image.</source>
        <translation>Entfernt den ausgewählten Bereich aus dem Bild.</translation>
    </message>
    <message>
        <source>This will delete the file from disc.</source>
        <translation>Löscht die Datei vom Datenträger.</translation>
    </message>
    <message>
        <source>This displays the file name.</source>
        <translation>Zeigt den Dateinamen.</translation>
    </message>
    <message>
        <source>This displays the file size.</source>
        <translation>Zeigt die Dateigröße.</translation>
    </message>
    <message>
        <source>This displays the images rotation.</source>
        <translation>Zeigt die Drehung des Bildes.</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>&amp;Quick Help</source>
        <translation>&amp;Kurzhilfe</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Page Strip</source>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>Export Searchable PDF…</source>
        <translation>Durchsuchbares PDF exportieren…</translation>
    </message>
    <message>
        <source>Find Blank Pages</source>
        <translation>Leere Seiten finden</translation>
    </message>
    <message>
        <source>Find Turned Pages</source>
        <translation>Gedrehte Seiten finden</translation>
    </message>
    <message>
        <source>&amp;Keys</source>
        <translation>&amp;Tasten</translation>
    </message>
</context>
<context>
    <name>frmQuickHelp</name>
    <message>
        <source>QuickHelp</source>
        <translation>Kurzhilfe</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Wussten Sie schon...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>That the %1 file was not found? <byte value="xd"/>
<byte value="xd"/>
Create a text file named %1 using NotePad with 1 tip per line. Then place it in the same directory as the application. </source>
        <translation>Dass die Datei %1 nicht gefunden wurde? <byte value="xd"/>
<byte value="xd"/>
Legen Sie mit einem Texteditor eine Textdatei namens %1 mit einem Tipp pro Zeile an. Legen Sie sie dann in das Verzeichnis des Programms. </translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Thank you for your interest in this application.</source>
        <translation>Vielen Dank für Ihr Interesse an diesem Programm.</translation>
    </message>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>frmStatusDialog</name>
    <message>
        <source>Please Wait....</source>
        <translation>Bitte warten....</translation>
    </message>
    <message>
        <source>Current File:</source>
        <translation>Aktuelle Datei:</translation>
    </message>
    <message>
        <source>Time Took:</source>
        <translation>Benötigte Zeit:</translation>
    </message>
    <message>
        <source>Estimated Time:</source>
        <translation>Geschätzte Zeit:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Im Vordergrund bleiben</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
</context>
<context>
    <name>frmWaitDialog</name>
    <message>
        <source>Please Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>modDebugLog</name>
    <message>
        <source>---------- Error on processing ---------<byte value="xd"/>
Count       : %1<byte value="xd"/>
Step        : %2<byte value="xd"/>
Event       : %3<byte value="xd"/>
Err Number  : %4<byte value="xd"/>
Description : %5<byte value="xd"/>
Source      : %6<byte value="xd"/>
</source>
        <translation>---------- Fehler bei der Verarbeitung ---------<byte value="xd"/>
Zähler      : %1<byte value="xd"/>
Schritt     : %2<byte value="xd"/>
Ereignis    : %3<byte value="xd"/>
Fehlernummer: %4<byte value="xd"/>
Beschreibung: %5<byte value="xd"/>
Quelle      : %6<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>System Error</source>
        <translation>Systemfehler</translation>
    </message>
    <message>
        <source>Display Error: %1</source>
        <translation>Anzeigefehler: %1</translation>
    </message>
</context>
</TS>
