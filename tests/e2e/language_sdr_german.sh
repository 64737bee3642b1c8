#!/usr/bin/env bash
# German chosen (Language 49), both language libraries installed: the
# cutting-data window shows the German library's texts (never the built-in
# ones with "*"), labels with units, the "Menü" and "Mehr..." popups, the
# field menu, the exit question and the report, metric and in inches.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
sdr_lang_prepare 49
e2e_start
sdr_lang_window 'Schnittdatenberechnung'
e2e expect-no-msgbox 500

sdr_lang_expect_texts "$sdr" <<'TEXTS'
-	Schnittdatenberechnung
45606	Durchmesser D mm
45604	Schnittgeschwindigkeit Vc m/min
45612	Vorschub pro Umdrehung fn mm/U
45610	Zahnvorschub fz mm/Zahn
45608	Anzahl der Zähne z
45628	Eintauchvorschub in % von vf
45657	Umdrehungen während der Verweilzeit
45663	Radius für den Rundachsvorschub mm
45622	Berechnungsgrundlage
45641	Vorschub pro Umdrehung
45642	Vorschub pro Zahn
45643	Axialer Vorschub pro Umdrehung
45645	Nur Drehzahl aus Vc
45623	Drehzahlstufe
45653	Eine Stufe höher
45651	Nächstliegende Stufe
45652	Eine Stufe niedriger
45631	Berechnen
45668	Mehr...
120	Menü
45632	Beenden
45618	Ergebnisse, theoretisch
45614	Vorschubgeschwindigkeit vf mm/min
45616	Eintauchvorschub mm/min
45617	Drehzahl U/min
45619	Ergebnisse, auf Drehzahlstufe korrigiert
45634	Vorschubgeschwindigkeit vf mm/min
45636	Eintauchvorschub mm/min
45637	Drehzahlstufe U/min
45640	Schnittgeschwindigkeit Vc m/min
45620	Verweilzeiten [Millisekunden]
45659	Theoretisch
45661	Auf Drehzahlstufe korrigiert
45621	Rundachsvorschub [°/min]
45664	Theoretisch
45666	Auf Drehzahlstufe korrigiert
TEXTS

sdr_lang_expect_popup "$sdr" 120 <<'MENU'
Maschinenfunktionen
  Kühlschmierstoff mischen
  Teilapparat
  Serielle Datenübertragung
  Werkzeugverwaltung
  Sinuslineal
  Außermittig drehen
  Parallelunterlagen ermitteln
  Material ablängen / abstechen
Konstruktionsfunktionen
  Verstiftungen
  Flansche
  Bohr-, Reib- und Gewindetiefen
Berechnungen
-----
Maschine wählen...
  Konsolfräsmaschine	[x]
  Leer
  Leer
  Leer
  Leer
  Leer
  Leer
  Leer
  Leer
  Leer
-----
Optionen
MENU
sdr_lang_expect_popup "$sdr" 45668 <<'MENU'
Bericht öffnen
Automatisch öffnen
Berechnungen
MENU
sdr_lang_expect_field_menu "$sdr" 45603 <<'MENU'
Berechnen
-----
Kopieren
Einfügen
Feld löschen
MENU

sdr_lang_calculate "$sdr"
sdr_lang_screenshot "$sdr" sdr-german
sdr_lang_report_line "Schnittdatenberechnung"
sdr_lang_report_line "Berechnungsgrundlage: Vorschub pro Umdrehung"
sdr_lang_report_line "Eingaben"
sdr_lang_report_line "Ergebnisse"
sdr_lang_value_line "Durchmesser D mm" "20.000"
sdr_lang_value_line "Schnittgeschwindigkeit Vc m/min" "24.000"
sdr_lang_value_line "Vorschub pro Umdrehung fn mm/U" " 0.100"
sdr_lang_value_line "Eintauchvorschub, Anteil an vf %" "50"
sdr_lang_value_line "Umdrehungen während der Verweilzeit" " 2.000"
sdr_lang_value_line "Radius für den Rundachsvorschub mm" "10.000"
sdr_lang_value_line "Vorschubgeschwindigkeit vf, theoretisch mm/min" "38.100"
sdr_lang_value_line "Eintauchvorschub, theoretisch mm/min" "19.050"
sdr_lang_value_line "Drehzahl, theoretisch U/min" "381"
sdr_lang_value_line "Verweilzeit, theoretisch ms" "314"
sdr_lang_value_line "Vorschubgeschwindigkeit vf, korrigiert mm/min" "40.000"
sdr_lang_value_line "Drehzahlstufe U/min" "400"
sdr_lang_value_line "Schnittgeschwindigkeit Vc, korrigiert m/min" "25.133"
sdr_lang_value_line "Verweilzeit, korrigiert ms" "300"
grep -q "^Rundachsvorschub, theoretisch °/min *"$'\t'": " "$E2E_DIR/report.txt" ||
  e2e_fail "no rotary feed line"
if grep -q '^\*' "$E2E_DIR/report.txt"; then
  e2e_fail "built-in texts in the report: $(grep '^\*' "$E2E_DIR/report.txt" | head -n 3)"
fi

sdr_lang_exit "$sdr" "Frage" "Lurventiko Tools beenden?"

# In inches the labels carry the inch units.
sdr_lang_options inch
e2e_start
sdr_lang_window 'Schnittdatenberechnung'
sdr_lang_expect_texts "$sdr" <<'TEXTS'
45606	Durchmesser D Zoll
45604	Schnittgeschwindigkeit Vc ft/min
45612	Vorschub pro Umdrehung fn Zoll/U
45610	Zahnvorschub fz Zoll/Zahn
45663	Radius für den Rundachsvorschub Zoll
45614	Vorschubgeschwindigkeit vf Zoll/min
45616	Eintauchvorschub Zoll/min
45617	Drehzahl U/min
45640	Schnittgeschwindigkeit Vc ft/min
TEXTS
sdr_lang_screenshot "$sdr" sdr-german-inch
e2e_pass
