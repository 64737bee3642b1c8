#!/usr/bin/env bash
# The support services from the Options dialog's general page, in English and
# then in German: the About box (build, edition, one at a time), the support
# e-mail dialog (the checks, the text on the clipboard) and the manual that is
# missing and not downloaded. No network is used: the update check itself is
# tested in process against a loopback server. Pictures of both dialogs in
# both languages.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 44

# One language: $1 code, $2 cutting-data title, $3 Options title, $4 About
# title, $5 e-mail title, $6 "Check for update", $7 subject, $8 question
# caption, $9 error caption, ${10} name missing, ${11} "Not found" suffix,
# ${12} manual file, ${13} download question.
run_language() {
  e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD "$1"
  e2e_start
  opts_sdr_window "$2"
  opts_open "$sdr" "$3"
  opts_page "$sheet" 0

  e2e_log "$1: Options dialog open"
  # About box; a second request while it is open shows no second one.
  e2e click "$page" 46201
  about=$(e2e wait-visible '#32770' "$4" 10000)
  main=$(e2e wait-window LURVENTIKOTOOLS '*' 5000)
  e2e_script <<SCRIPT
settle $about 300 5000
expect-text $about 46984 "64bit Edition"
expect-text $about 46383 "Build 9699"
expect-text $about 46381 "Lurventiko Tools 2025"
expect-text $about 46384 "$6"
post-message $main 4418 0 0
sleep 300
expect-count '#32770' "$4" 1 2000
SCRIPT
  e2e_screenshot "about-$1"
  e2e_script <<SCRIPT
click $about 1
wait-gone $about 5000
click $page 46376
SCRIPT
  e2e_log "$1: About box checked"

  # Support e-mail: the name is asked for first; "Copy" puts the whole text
  # on the clipboard.
  mail=$(e2e wait-visible '#32770' "$5" 10000)
  e2e_script <<SCRIPT
settle $mail 300 5000
command $mail 109 0
expect-msgbox 5000 "$9" "${10}"
answer-msgbox 1
set-text $mail 46719 "Jörg Müller"
set-text $mail 46721 "j.m@werk.de"
set-text $mail 46717 "Fräse & Drehbank #2: 50% + mehr"
command $mail 46717 $EN_CHANGE
click $mail 46723
sleep 300
SCRIPT
  local clip expected
  clip=$(e2e get-clipboard | tr -d '\r')
  expected=$(printf 'support@nevrakon.de\n%s Build 9699\n\nJörg Müller\nj.m@werk.de\n\nFräse & Drehbank #2: 50%% + mehr' "$7")
  e2e_expect_eq "$clip" "$expected" "the e-mail on the clipboard"
  e2e_screenshot "mail-$1"
  e2e_log "$1: e-mail dialog checked"

  # The manual is missing; declining the download leaves it missing.
  local appdata
  appdata=$(e2e shell-folder common-appdata)
  e2e_script <<SCRIPT
click $mail 1
wait-gone $mail 5000
click $page 46204
SCRIPT
  local box
  box=$(e2e wait-msgbox 10000 | tr -d '\r')
  e2e_expect_eq "${box#*$'\n'}" "$8"$'\n'"${13}" "the download question"
  e2e_script <<SCRIPT
answer-msgbox 7
expect-msgbox 5000 "$9" "$appdata\\Nevrakon\\Lurventiko Tools\\${12}${11}"
answer-msgbox 1
click $sheet $ID_OK
wait-gone $sheet 10000
click $sdr 45632
wait-msgbox 10000
answer-msgbox 6
SCRIPT
  e2e_log "$1: manual checked"
  e2e_wait_exit "$E2E_APP_PID" 15
}

run_language 44 'Cutting data' "$OPTIONS_TITLE_EN" 'About Lurventiko Tools' \
  'Create a support e-mail' 'Check for update' 'Support request Lurventiko Tools' 'Question' \
  'Error' "Please enter the sender's name!" ' Not found' 'Lurventiko_Tools_2025_Manual_English.pdf' \
  $'The user manual is not available in the selected language.\nDo you want to download it?'
run_language 49 'Schnittdatenberechnung' 'Lurventiko Tools 2025 Optionen' 'Über Lurventiko Tools' \
  'Support-E-Mail erstellen' 'Update prüfen' 'Supportanfrage Lurventiko Tools' 'Frage' \
  'Fehler' 'Bitte Absender-Namen angeben!' ' Nicht gefunden' 'Lurventiko_Tools_2025_Handbuch_Deutsch.pdf' \
  $'Das Benutzerhandbuch ist in der aktuell gewählten Sprache nicht vorhanden.\nSoll es heruntergeladen werden?'
e2e_pass
