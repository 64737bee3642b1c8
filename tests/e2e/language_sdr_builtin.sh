#!/usr/bin/env bash
# German chosen (Language 49) but the German library is missing (the English
# one is there): the program says it cannot load it, and the cutting-data
# window, its popups, its field menu, the exit question and the report show
# the built-in German texts with their leading "*", exactly as built in.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
sdr_lang_prepare 49
rm -f "$E2E_SETUP/Lurventiko_Tools_de_de.DLL"
e2e_start
# The first load of the start-up is English and succeeds; the second one,
# German, fails.
e2e expect-msgbox 20000 'Program Error' "Can't load Lurventiko_de_de.DLL."
e2e answer-msgbox 1
sdr_lang_window '*Schnittdaten Calculator'
e2e expect-no-msgbox 500

sdr_lang_expect_texts "$sdr" <<'TEXTS'
-	*Schnittdaten Calculator
45606	*Durchmesser D [mm]:
45604	*Schnittgeschwindigkeit Vc [m/min]:
45612	*Vorschub pro Umdrehung fn [mm/Umd.]:
45610	*Zahnvorschub fz [mm/min]:
45608	*Zähne Anzahl n:
45628	*Tauchvorschub % von vf:
45657	*Umdrehungen während Verweilzeit:
45663	*Radius für rot. Vorschub [mm]:
45622	*Berechnungsgrundlage
45641	*Vorschub pro Umdrehung
45642	*Vorschub pro Zahn
45643	*Vorschub pro Umdrehung axial
45645	*Nur Drehzahl über Vc
45623	*Drehzahlstufe
45653	*Um eine Stufe erhöht
45651	*Nächstliegende Stufe
45652	*Um eine Stufe vermindert
45631	*Berechnen
45668	*Mehr...
120	*Menü
45632	*Beenden
45618	*Ergebnisse, theoretisch
45614	*Vorschubsgeschwindigkeit vf [mm/min]:
45616	*Tauchvorschub vf [mm/min]:
45617	*Drehzahl [U/min]:
45619	*Ergebnisse, korrigiert über Drehzahlstufe
45634	*Vorschubsgeschwindigkeit vf [mm/min]:
45636	*Tauchvorschub vf [mm/min]:
45637	*Drehzahlstufe [U/min]:
45640	*Schnittgeschwindigkeit Vc [m/min]:
45620	*Verweilzeiten [Millisekunden]
45659	*Theoretisch:
45661	*Drehzahlstufenkorrigiert:
45621	*Vorschubsgeschw. vf [Grad/min]
45664	*Theoretisch:
45666	*Drehzahlstufenkorrigiert:
TEXTS

sdr_lang_expect_popup "$sdr" 120 <<'MENU'
*Maschinenfunktionen
  *KSM Berechnung
  *Teilapparat Berechnungen
  *Serielle Kommunikation
  *Werkzeugverwaltung
  *Sinuslineal
  *Außer mittig drehen...
  *Parallelstückhöhen ermitteln
  *Material ablängen / abstechen
*Konstruktionsfunktionen
  *Verstiftungen
  *Flansche
  *Bohrtiefen
*Berechnungen
-----
*Maschine wählen...
  Konsolfräsmaschine	[x]
  *Leer
  *Leer
  *Leer
  *Leer
  *Leer
  *Leer
  *Leer
  *Leer
  *Leer
-----
*Optionen
MENU
sdr_lang_expect_popup "$sdr" 45668 <<'MENU'
*Report öffnen
*Autom.öffnen
*Berechnungen
MENU
sdr_lang_expect_field_menu "$sdr" 45611 <<'MENU'
*Berechnen
-----
*Kopieren
*Einfügen
*Feld löschen
MENU

sdr_lang_calculate "$sdr"
sdr_lang_screenshot "$sdr" sdr-builtin
sdr_lang_report_line "*Schnittdaten Berechnung"
sdr_lang_report_line "*Vorschub pro Umdrehung"
sdr_lang_report_line "*Eingaben"
sdr_lang_report_line "*Ergebnisse"
# Without a library there are no unit texts.
sdr_lang_value_line "*Durchmesser D" "20.000"
sdr_lang_value_line "*Drehzahl theoretisch" "381"
sdr_lang_value_line "*Verweilzeit korrigiert" "300"

sdr_lang_exit "$sdr" "*Frage" "*Lurventiko Tools beenden?"
e2e expect-reg "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e_pass
