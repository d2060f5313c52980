// Scratch folders, file helpers and forked children for the tests of the settings file on disk.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace datei_test {

// A fresh folder per test, removed afterwards even when a test left it read-only.
class Testordner {
  public:
    // mkdtemp writes the random letters over the XXXXXX in place, which is why it gets the
    // string's own buffer. If it fails, pfad_ stays empty and nothing is thrown, so a test has to
    // assert that pfad() is not empty before it builds paths from it.
    Testordner() {
        std::string vorlage = ::testing::TempDir() + "ventrolo-datei-XXXXXX";
        if (::mkdtemp(vorlage.data()) != nullptr) pfad_ = vorlage;
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // folder under the other.
    Testordner(const Testordner&) = delete;
    Testordner& operator=(const Testordner&) = delete;
    ~Testordner() {
        if (pfad_.empty()) return;
        std::error_code ec;
        ::chmod(pfad_.c_str(), 0700);
        // An entry is handed out before the iterator descends into it, so the chmod below opens
        // each subfolder just in time. The error_code overloads keep file system errors from
        // throwing out of a destructor.
        for (auto it = std::filesystem::recursive_directory_iterator(pfad_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // chmod follows links, so a link to a folder is left out; otherwise a folder outside
            // the scratch area would have its mode changed.
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(pfad_, ec);
    }
    const std::string& pfad() const { return pfad_; }
    std::string operator/(const std::string& teil) const { return pfad_ + "/" + teil; }

  private:
    std::string pfad_;
};

inline std::optional<std::string> lesen(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    // A missing file gives nullopt and an empty one gives "", so tests can tell the two apart.
    if (!ein) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

inline void schreiben(const std::string& pfad, const std::string& inhalt) {
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus << inhalt;
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(aus.good()) << pfad;
}

// Sorted names in a folder, without "." and "..".
inline std::vector<std::string> eintraege(const std::string& ordner) {
    // A folder that cannot be opened gives an empty list, the same as an empty folder. Names with
    // a leading dot are kept, so leftover temporary files show up.
    std::vector<std::string> namen;
    if (DIR* d = ::opendir(ordner.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") namen.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(namen.begin(), namen.end());
    return namen;
}

inline mode_t modus(const std::string& pfad) {
    struct stat st {};
    // lstat reports a link itself, not its target. 0 means nothing could be read at this path.
    return ::lstat(pfad.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

struct Kind {
    bool normal_beendet = false; // exited with status 0
    std::string wie_beendet;
    std::vector<std::string> felder;
};

// Runs arbeit in a forked child, for what must not touch the test process: dropped
// privileges, resource limits, private mounts. The child's answer comes back as text fields;
// GoogleTest assertions inside the child would be lost.
inline Kind im_kind(const std::function<std::vector<std::string>()>& arbeit) {
    Kind kind;
    int rohr[2];
    if (::pipe(rohr) != 0) {
        kind.wie_beendet = "pipe failed";
        return kind;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        kind.wie_beendet = "fork failed";
        ::close(rohr[0]);
        ::close(rohr[1]);
        return kind;
    }
    // The child must never return from this branch: it would run the rest of the test a second
    // time and its destructors would delete the parent's folder.
    if (pid == 0) {
        ::close(rohr[0]);
        std::string nachricht;
        for (const std::string& feld : arbeit()) {
            // A length before each field lets fields hold line breaks or null bytes: {"", "true"}
            // travels as 4 + 0 + 4 + 4 = 12 bytes.
            const auto laenge = static_cast<std::uint32_t>(feld.size());
            nachricht.append(reinterpret_cast<const char*>(&laenge), sizeof laenge);
            nachricht += feld;
        }
        std::size_t geschrieben = 0;
        while (geschrieben < nachricht.size()) {
            const ssize_t n =
                ::write(rohr[1], nachricht.data() + geschrieben, nachricht.size() - geschrieben);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(3);
            geschrieben += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(rohr[1]);
    std::string nachricht;
    char puffer[4096];
    // The pipe is emptied before waitpid, because a child with an answer larger than the pipe's
    // buffer would block in write while the parent waited for its end.
    for (;;) {
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nachricht.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(rohr[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    kind.normal_beendet = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    kind.wie_beendet = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                         : "signal " + std::to_string(WTERMSIG(status));
    std::size_t pos = 0;
    while (pos + sizeof(std::uint32_t) <= nachricht.size()) {
        std::uint32_t laenge = 0;
        nachricht.copy(reinterpret_cast<char*>(&laenge), sizeof laenge, pos);
        pos += sizeof laenge;
        kind.felder.push_back(nachricht.substr(pos, laenge));
        pos += laenge;
    }
    return kind;
}

} // namespace datei_test
