// The settings document: named sections of key/raw-value pairs, its text syntax and escaping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Ini {
  public:
    using Eintraege = std::vector<std::pair<std::string, std::string>>;

    Ini() = default;
    Ini(const Ini& o);
    Ini& operator=(const Ini& o);
    Ini(Ini&&) noexcept = default;
    Ini& operator=(Ini&&) noexcept = default;

    // Section names in the order each was first created; the written order.
    const std::vector<std::string>& reihenfolge() const { return reihenfolge_; }
    // Section name → its (key, raw value) pairs in insertion order.
    const std::map<std::string, Eintraege>& abschnitte() const { return abschnitte_; }

    // The raw (still escaped) value, or null when the section or the key is missing.
    const std::string* roh(const std::string& abschnitt, const std::string& schluessel) const;
    // Stores a raw value unchanged; an existing key keeps its position.
    void setze_roh(const std::string& abschnitt, const std::string& schluessel,
                   const std::string& roh_wert);
    // Opens the section of that name: created empty (and appended to the order) when missing.
    void oeffnen(const std::string& abschnitt) { anlegen(abschnitt); }
    // Escapes wert and stores it.
    void setze(const std::string& abschnitt, const std::string& schluessel,
               const std::string& wert);

    bool operator==(const Ini& o) const {
        return reihenfolge_ == o.reihenfolge_ && abschnitte_ == o.abschnitte_;
    }

  private:
    // Key → position for one section, open addressing over the positions (+1; 0 is free): the
    // history section holds up to ~15,000 keys, and a scan per lookup would make loading
    // quadratic. The keys themselves stay only in the entries.
    // It also points to its section's entries (map nodes do not move), so a lookup needs one
    // search by section name, not two.
    struct Index {
        Eintraege* eintraege = nullptr;
        std::vector<std::uint32_t> plaetze;
    };
    // The section of that name, created empty (and appended to the order) when missing.
    Index& anlegen(const std::string& name);
    static std::size_t finden(const Index& idx, std::string_view schluessel, std::size_t h);
    static void eintragen(Index& idx, std::string schluessel, std::string roh_wert);
    friend class Dokumentleser;

    std::vector<std::string> reihenfolge_;
    std::map<std::string, Eintraege> abschnitte_;
    std::map<std::string, Index> index_;
};

// What reading hands on, line by line, as views into the text: each section header, and each
// key with its raw value under the section opened last.
class IniLeser {
  public:
    virtual void abschnitt(std::string_view name) = 0;
    virtual void eintrag(std::string_view schluessel, std::string_view roh_wert) = 0;

  protected:
    ~IniLeser() = default;
};

// Reads the file's bytes into leser. False as soon as a line breaks the syntax: the file is
// then damaged, and nothing leser was given may be used.
bool ini_durchgehen(std::string_view text, IniLeser& leser);

// Reads a document from the file's bytes. False (and ini untouched) when a line breaks the
// syntax: the file is then damaged and nothing of it may be used.
bool ini_lesen(std::string_view text, Ini& ini);

// The file text of a document: sections in creation order, separated by one empty line.
std::string ini_text(const Ini& ini);

std::string escapen(std::string_view wert);
// The same, appended to aus: saving writes some 15,000 values without a copy of each.
void escapen_in(std::string& aus, std::string_view wert);
std::string unescapen(std::string_view roh);
