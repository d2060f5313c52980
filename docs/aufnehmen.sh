#!/bin/bash
# Takes the screenshots in this folder: the window in four languages, the About dialog, the
# calendar in German and Maltese, the tariff card in German, the saved-periods list and the
# months window each in a light and a dark desktop theme, and the window Compare tariffs.
# Usage: docs/aufnehmen.sh PATH-TO-ventrolo   (needs xvfb-run, xdotool and ImageMagick; the
# dark picture takes its palette from GTK's dark Adwaita through qt6-gtk-platformtheme)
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
# dialog, the calendar of the current date, the tariff card, or the window with both years
# of the list open and a period chosen from the keyboard, light or dark.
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
    local umgebung=()
    [ "$was" = verlauf_dunkel ] && umgebung=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    env "${umgebung[@]}" XDG_CONFIG_HOME="$ordner" QT_QPA_PLATFORM=xcb "$programm" >/dev/null 2>&1 &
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
        xdotool key a # the About entry's mnemonic; Licences comes first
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
    verlauf | verlauf_dunkel)
        # As a keyboard user gets there: Shift+Tab from the current reading past the dates
        # into the list, End to the closed year, Right opens it, Home and Down twice choose
        # the newest year's second period. The pointer rests on the header line, which has
        # no tooltip.
        xdotool mousemove $((X + 40)) $((Y + 40))
        sleep 0.3
        for taste in shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab End Right Home Down Down; do
            xdotool key "$taste"
            sleep 0.25
        done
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

# The months window on a history of monthly readings from 2023 on, with August 2024 missing and
# the last reading on 18 October; $2 = "dunkel" takes the dark theme; $3 = "vergleich" takes
# the window Compare tariffs on the same history with three offers instead.
aufnahme_monate() {
    local datei=$1 thema=${2:-hell} was=${3:-monate}
    local ordner
    ordner=$(mktemp -d)
    mkdir -p "$ordner/Ventrolo"
    cat >"$ordner/Ventrolo/einstellungen.ini" <<INI
[allgemein]
sprache=en
waehrung=EUR

[tarif]
anbieter=Quillmoor Gas
tarif=Basic 12
arbeitspreis_ct=11.9
grundpreis_jahr=12.5
preise_brutto=true
ust_prozent=19
brennwert=11.2
zustandszahl=0.9531
tage_jahr=365
kwh_runden=true
grundpreis_monat=true
abschlag=95

[zaehler]
letzter_datum=2024-10-18
letzter_stand=6887.86
aktueller_datum=2024-11-15
aktueller_stand=

[verlauf]
anzahl=21
z0_anbieter=Quillmoor Gas
z0_tarif=Basic 12
z0=2024-09-30;2024-10-18;6821.62;6887.86;707;76.92;91.53;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z1_anbieter=Quillmoor Gas
z1_tarif=Basic 12
z1=2024-08-31;2024-09-30;6777.46;6821.62;471;57.46;68.38;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z2_anbieter=Quillmoor Gas
z2_tarif=Basic 12
z2=2024-06-30;2024-07-31;6737.54;6757.5;213;32.01;38.09;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z3_anbieter=Quillmoor Gas
z3_tarif=Basic 12
z3=2024-05-31;2024-06-30;6712.7;6737.54;265;36.86;43.87;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z4_anbieter=Quillmoor Gas
z4_tarif=Basic 12
z4=2024-04-30;2024-05-31;6652.81;6712.7;639;74.61;88.78;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z5_anbieter=Quillmoor Gas
z5_tarif=Basic 12
z5=2024-03-31;2024-04-30;6536.89;6652.81;1237;134.06;159.53;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z6_anbieter=Quillmoor Gas
z6_tarif=Basic 12
z6=2024-02-29;2024-03-31;6342.95;6536.89;2070;217.71;259.07;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z7_anbieter=Quillmoor Gas
z7_tarif=Basic 12
z7=2024-01-31;2024-02-29;6118.84;6342.95;2392;249.21;296.57;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z8_anbieter=Quillmoor Gas
z8_tarif=Basic 12
z8=2023-12-31;2024-01-31;5847.9;6118.84;2892;299.91;356.89;11.9;12.5;19;11.2;0.9531;365;1;1;1;95
z9_anbieter=Quillmoor Gas
z9_tarif=Basic 12
z9=2023-11-30;2023-12-31;5572;5847.9;2945;342.33;407.37;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z10_anbieter=Quillmoor Gas
z10_tarif=Basic 12
z10=2023-10-31;2023-11-30;5374;5572;2114;248.41;295.61;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z11_anbieter=Quillmoor Gas
z11_tarif=Basic 12
z11=2023-09-30;2023-10-31;5250;5374;1324;159.8;190.16;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z12_anbieter=Quillmoor Gas
z12_tarif=Basic 12
z12=2023-08-31;2023-09-30;5202;5250;512;68.01;80.94;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z13_anbieter=Quillmoor Gas
z13_tarif=Basic 12
z13=2023-07-31;2023-08-31;5180.3;5202;232;36.83;43.83;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z14_anbieter=Quillmoor Gas
z14_tarif=Basic 12
z14=2023-06-30;2023-07-31;5158.6;5180.3;232;36.83;43.83;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z15_anbieter=Quillmoor Gas
z15_tarif=Basic 12
z15=2023-05-31;2023-06-30;5131.6;5158.6;288;42.79;50.92;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z16_anbieter=Quillmoor Gas
z16_tarif=Basic 12
z16=2023-04-30;2023-05-31;5066.5;5131.6;695;88.97;105.87;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z17_anbieter=Quillmoor Gas
z17_tarif=Basic 12
z17=2023-03-31;2023-04-30;4940.5;5066.5;1345;161.81;192.56;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z18_anbieter=Quillmoor Gas
z18_tarif=Basic 12
z18=2023-02-28;2023-03-31;4729.7;4940.5;2250;264.07;314.24;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z19_anbieter=Quillmoor Gas
z19_tarif=Basic 12
z19=2023-01-31;2023-02-28;4494.5;4729.7;2511;292.42;347.98;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
z20_anbieter=Quillmoor Gas
z20_tarif=Basic 12
z20=2022-12-31;2023-01-31;4200;4494.5;3144;364.74;434.04;13.4;12.5;19;11.2;0.9531;365;1;1;1;95
INI
    cat >>"$ordner/Ventrolo/einstellungen.ini" <<INI

[angebote]
anzahl=3
a0_name=Northwind Fix 24
a0=10.49;14.9;19;1;1;0;2026-12-31
a1_name=Lowmere Online
a1=9.89;189;19;1;0;75;2025-12-31
a2_name=Harbour Eco
a2=11.2;9.5;19;1;1;0;
INI
    local umgebung=()
    [ "$thema" = dunkel ] && umgebung=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    env "${umgebung[@]}" XDG_CONFIG_HOME="$ordner" QT_QPA_PLATFORM=xcb "$programm" >/dev/null 2>&1 &
    local pid=$!
    local fenster X Y WIDTH HEIGHT SCREEN WINDOW
    fenster=$(xdotool search --sync --onlyvisible --name '^Ventrolo$' | head -1)
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$fenster")"
    xdotool mousemove $((X + 300)) $((Y + 300))
    sleep 0.3
    xdotool key alt+v
    sleep 0.5
    if [ "$was" = vergleich ]; then
        xdotool key Down Return
        fenster=$(xdotool search --sync --onlyvisible --name '^Compare tariffs$' | head -1)
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$fenster")"
    else
        xdotool key Return
        fenster=$(xdotool search --sync --onlyvisible --name '^Consumption by month$' | head -1)
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$fenster")"
        # The pointer on February, so the chart shows its values.
        xdotool mousemove $((X + 135)) $((Y + 260))
    fi
    sleep 0.5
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
aufnahme de kalender_de.png kalender
aufnahme mt kalender_mt.png kalender
aufnahme de tarifkarte_de.png tarif
aufnahme en verlauf.png verlauf
aufnahme en verlauf_dunkel.png verlauf_dunkel
aufnahme_monate monate.png
aufnahme_monate monate_dunkel.png dunkel
aufnahme_monate vergleich.png hell vergleich
