#!/bin/bash
# Takes the screenshots in this folder: the window in four languages, the About dialog, the
# calendar in German and Maltese, the tariff card in German and a selected saved period.
# Usage: docs/aufnehmen.sh PATH-TO-ventrolo   (needs xvfb-run, xdotool and ImageMagick)
set -euo pipefail
programm=$(realpath "$1")
ziel=$(dirname "$(realpath "$0")")

if [ -z "${DISPLAY:-}" ] || [ "${AUFNEHMEN_IM_XVFB:-}" != 1 ]; then
    exec env AUFNEHMEN_IM_XVFB=1 xvfb-run -a -s "-screen 0 1440x900x24" "$0" "$@"
fi

# The tariff card's frame in a screenshot of the window. The card ends at the window's
# lower and left inset of 12; inside its own insets of 14 and 12 only its faint background
# shows, so the first pixel of the window's background to the right along a line 6 above
# its bottom, and upwards along a column 6 right of its left edge, lies just past its
# frame. Prints WIDTHxHEIGHT+X+Y.
tarifkarte() {
    local bild=$1 breite=$2 hoehe=$3
    local grund zeile rechts oben
    grund=$(convert "$bild" -format "%[hex:p{4,$((hoehe - 4))}]" info:)
    zeile=$((hoehe - 18))
    rechts=$(convert "$bild" -crop "${breite}x1+0+${zeile}" +repage txt:- |
        awk -v g="$grund" -F'[ ,:]+' 'NR > 1 && $1 > 12 && index($0, "#" g) { print $1 - 1; exit }')
    oben=$(convert "$bild" -crop "1x${zeile}+18+0" +repage -flip txt:- |
        awk -v g="$grund" -v z="$zeile" -F'[ ,:]+' 'NR > 1 && index($0, "#" g) { print z - $2; exit }')
    echo "$((rechts - 12 + 1))x$((hoehe - 12 - oben))+12+${oben}"
}

# One start on a settings file of its own; $3 says what is taken: the window, the About
# dialog, the calendar of the current date, the tariff card, or the window with a period
# chosen.
aufnahme() {
    local sprache=$1 datei=$2 was=${3:-fenster}
    local ordner
    ordner=$(mktemp -d)
    mkdir -p "$ordner/Ventrolo"
    cat >"$ordner/Ventrolo/einstellungen.ini" <<INI
[allgemein]
sprache=$sprache
waehrung=EUR

[tarif]
anbieter=Quillmoor Gas
tarif=Basic 12
arbeitspreis_ct=13.9
grundpreis_jahr=8.78
preise_brutto=true
ust_prozent=19
brennwert=11.55
zustandszahl=0.9622
tage_jahr=365
kwh_runden=true
grundpreis_monat=true
abschlag=95

[zaehler]
letzter_datum=2024-09-01
letzter_stand=5210.4
aktueller_datum=2024-10-15
aktueller_stand=5288.9

[verlauf]
anzahl=4
z0=2024-06-01;2024-09-01;5150;5210.4;671;93.27;110.99;13.9;8.78;19;11.55;0.9622;365;1;1;1;95
z1=2024-01-01;2024-06-01;4600;5150;6112;746.33;888.13;13.9;8.78;19;11.55;0.9622;365;1;1;1;95
z2=2023-07-01;2024-01-01;4010;4600;6557;801.84;954.19;13.9;8.78;19;11.55;0.9622;365;1;1;1;95
z3=2023-01-01;2023-07-01;3150;4010;9557;1156.41;1376.13;13.9;8.78;19;11.55;0.9622;365;1;1;1;95
INI
    for i in 0 1 2 3; do
        printf 'z%s_anbieter=Quillmoor Gas\nz%s_tarif=Basic 12\n' "$i" "$i" >>"$ordner/Ventrolo/einstellungen.ini"
    done
    XDG_CONFIG_HOME=$ordner QT_QPA_PLATFORM=xcb "$programm" >/dev/null 2>&1 &
    local pid=$!
    xdotool search --sync --onlyvisible --name '^Ventrolo$' >/dev/null
    local fenster
    fenster=$(xdotool search --onlyvisible --name '^Ventrolo$' | head -1)
    sleep 1.5 # the first paint
    local X Y WIDTH HEIGHT SCREEN WINDOW
    if [ "$was" = ueber ]; then
        eval "$(xdotool getwindowgeometry --shell "$fenster")"
        # Without a window manager the keyboard follows the pointer.
        xdotool mousemove $((X + 300)) $((Y + 300))
        sleep 0.3
        xdotool key alt+h
        sleep 0.5
        xdotool key a # About, after the licences
        fenster=$(xdotool search --sync --onlyvisible --name '^About Ventrolo$' | head -1)
        sleep 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$fenster")"
    case $was in
    kalender)
        xdotool mousemove $((X + 300)) $((Y + 300))
        sleep 0.3
        xdotool key shift+Tab space # from the current reading to its date, which opens it
        sleep 1
        import -window root -crop "640x400+${X}+${Y}" +repage "$ziel/$datei"
        ;;
    tarif)
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ordner/fenster.png"
        convert "$ordner/fenster.png" -crop "$(tarifkarte "$ordner/fenster.png" "$WIDTH" "$HEIGHT")" \
            +repage "$ziel/$datei"
        ;;
    verlauf)
        # The first row of the open year, below the Add button and the year's header.
        xdotool mousemove $((X + WIDTH - 200)) $((Y + 165)) click 1
        sleep 0.5
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ziel/$datei"
        ;;
    *)
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ziel/$datei"
        ;;
    esac
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$ordner"
}

aufnahme en fenster.png
aufnahme de fenster_de.png
aufnahme el fenster_el.png
aufnahme pl fenster_pl.png
aufnahme en ueber.png ueber
aufnahme de kalender_de.png kalender
aufnahme mt kalender_mt.png kalender
aufnahme de tarifkarte_de.png tarif
aufnahme en verlauf.png verlauf
