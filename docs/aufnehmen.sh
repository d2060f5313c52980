#!/bin/bash
# Takes the screenshots in this folder: the window in four languages, the About dialog, and the
# saved-periods list as a keyboard user opens it, in a light and in a dark desktop theme.
# Usage: docs/aufnehmen.sh PATH-TO-ventrolo
# (needs xvfb-run, xdotool, ImageMagick and, for the dark theme, qt6-gtk-platformtheme)
set -euo pipefail
programm=$(realpath "$1")
ziel=$(dirname "$(realpath "$0")")

if [ -z "${DISPLAY:-}" ] || [ "${AUFNEHMEN_IM_XVFB:-}" != 1 ]; then
    exec env AUFNEHMEN_IM_XVFB=1 xvfb-run -a -s "-screen 0 1440x900x24" "$0" "$@"
fi

# The window of the other screenshots: a priced period and four saved ones.
fenster_ini() {
    local sprache=$1
    cat <<INI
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
        printf 'z%s_anbieter=Quillmoor Gas\nz%s_tarif=Basic 12\n' "$i" "$i"
    done
}

# A history of four years in which 2024 is the newest; the current year has none, so 2024
# starts open.
verlauf_ini() {
    cat <<'INI'
[allgemein]
sprache=en
waehrung=EUR

[tarif]
anbieter=Stadtwerke Nord
tarif=Basis Gas
arbeitspreis_ct=13.9
grundpreis_jahr=8.78
preise_brutto=true
ust_prozent=19
brennwert=11.55
zustandszahl=0.9622
tage_jahr=365
kwh_runden=true
grundpreis_monat=true
abschlag=120

[zaehler]
letzter_datum=2024-02-01
letzter_stand=15230
aktueller_datum=2024-03-01
aktueller_stand=15388.5

[verlauf]
anzahl=9
z0=2023-10-01;2024-02-01;14630;15230;6668;808.70;962.35;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z1=2023-06-01;2023-10-01;14500;14630;1445;198.39;236.08;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z2=2023-02-01;2023-06-01;14050;14500;5001;613.26;729.78;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z3=2022-10-01;2023-02-01;13490;14050;6224;756.84;900.64;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z4=2022-06-01;2022-10-01;13370;13490;1334;183.49;218.35;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z5=2022-02-01;2022-06-01;12950;13370;4668;569.32;677.49;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z6=2021-10-01;2022-02-01;12320;12950;7003;617.27;734.54;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z7=2021-06-01;2021-10-01;12190;12320;1445;170.58;202.99;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
z8=2021-02-01;2021-06-01;11760;12190;4780;428.14;509.49;13.9;8.78;19;11.55;0.9622;365;1;1;1;0
INI
}

# One start on a settings file of its own. $3: "ueber" also opens the About dialog;
# "verlauf" and "verlauf_dunkel" start on the four years above, light or in the dark GTK
# theme, and walk the list with the keyboard: Shift+Tab from the current reading into the
# list, Down to 2024's period, Down to 2023, Right opens it, Right and Down choose its second
# period.
aufnahme() {
    local sprache=$1 datei=$2 was=${3:-fenster}
    local ordner
    ordner=$(mktemp -d)
    mkdir -p "$ordner/Ventrolo"
    local thema=()
    if [ "$was" = verlauf ] || [ "$was" = verlauf_dunkel ]; then
        verlauf_ini >"$ordner/Ventrolo/einstellungen.ini"
        [ "$was" = verlauf_dunkel ] && thema=(GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3)
    else
        fenster_ini "$sprache" >"$ordner/Ventrolo/einstellungen.ini"
    fi
    env "${thema[@]}" XDG_CONFIG_HOME="$ordner" QT_QPA_PLATFORM=xcb "$programm" >/dev/null 2>&1 &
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
        xdotool key Return
        fenster=$(xdotool search --sync --onlyvisible --name '^About Ventrolo$' | head -1)
        sleep 1
    elif [ "$was" != fenster ]; then
        eval "$(xdotool getwindowgeometry --shell "$fenster")"
        xdotool mousemove $((X + 40)) $((Y + 40)) # on the header line, which has no tooltip
        sleep 0.3
        for taste in shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Down Down Right Right Down; do
            xdotool key "$taste"
            sleep 0.25
        done
        sleep 0.5
    fi
    eval "$(xdotool getwindowgeometry --shell "$fenster")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ziel/$datei"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$ordner"
}

aufnahme en fenster.png
aufnahme de fenster_de.png
aufnahme el fenster_el.png
aufnahme pl fenster_pl.png
aufnahme en ueber.png ueber
aufnahme en verlauf.png verlauf
aufnahme en verlauf_dunkel.png verlauf_dunkel
