// The catalogue's language table.
#include "i18n/i18n_data.h"

namespace i18n_data {

// Ties each language code to the language's own name and its text table, giving readers one array
// to walk. Rows run in ascending code order, bg to sv. Their number must match SPRACHEN: a missing
// row would leave null pointers at the end, an extra one would not compile.
const Zeile LANGS[SPRACHEN] = {
    {"bg", "Български", VALUES_bg},  {"cs", "Čeština", VALUES_cs},
    {"da", "Dansk", VALUES_da},      {"de", "Deutsch", VALUES_de},
    {"el", "Ελληνικά", VALUES_el},   {"en", "English", VALUES_en},
    {"es", "Español", VALUES_es},    {"et", "Eesti", VALUES_et},
    {"fi", "Suomi", VALUES_fi},      {"fr", "Français", VALUES_fr},
    {"ga", "Gaeilge", VALUES_ga},    {"hr", "Hrvatski", VALUES_hr},
    {"hu", "Magyar", VALUES_hu},     {"is", "Íslenska", VALUES_is},
    {"it", "Italiano", VALUES_it},   {"lb", "Lëtzebuergesch", VALUES_lb},
    {"lt", "Lietuvių", VALUES_lt},   {"lv", "Latviešu", VALUES_lv},
    {"mt", "Malti", VALUES_mt},      {"nb", "Norsk bokmål", VALUES_nb},
    {"nl", "Nederlands", VALUES_nl}, {"pl", "Polski", VALUES_pl},
    {"pt", "Português", VALUES_pt},  {"ro", "Română", VALUES_ro},
    {"sk", "Slovenčina", VALUES_sk}, {"sl", "Slovenščina", VALUES_sl},
    {"sv", "Svenska", VALUES_sv},
};

} // namespace i18n_data
