// What the program knows of the settings file on disk between loading and each save: the
// version it last read or wrote, and why saving is held back.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

// One version of the file. Another file, another size or another modification time means that
// someone else wrote it; the content's hash tells a real change from a rewrite of the same bytes.
struct Dateikennung {
    bool da = false;
    dev_t geraet = 0;
    ino_t knoten = 0;
    off_t groesse = 0;
    long long mzeit_s = 0;
    long mzeit_ns = 0;
    std::size_t pruefsumme = 0;

    // The same version on disk; the hash is compared only when this says no.
    bool gleich_auf_platte(const Dateikennung& o) const {
        return da == o.da &&
               (!da || (geraet == o.geraet && knoten == o.knoten && groesse == o.groesse &&
                        mzeit_s == o.mzeit_s && mzeit_ns == o.mzeit_ns));
    }
};

// Why no save may replace the file. A file that was not read and could not be set aside would
// lose its content; a link whose target is missing would get a fresh file where a synced
// folder is not there yet.
enum class Sperre { keine, unlesbar, kaputt, verweis };

struct Dateistand {
    Dateikennung bekannt;
    Sperre sperre = Sperre::keine;
    // The system's error text: why the file could not be read (unlesbar) or set aside (kaputt).
    std::string grund;
    // Where the link without target points (verweis).
    std::string verweisziel;
    // The file behind a link that this program set aside itself: that the link points to
    // nothing then is no place missing, and a save writes the file anew.
    std::string beiseite_von;
    // The last save failed or was held back, so the next good one is reported.
    bool fehlgeschlagen = false;
};
