/* The floor of a safe save in plain C: what any program that keeps the old or the new file
   through a power cut must do at least. */
#include "c_boden.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int c_boden_schreiben(const char* ordner, const char* ziel, const char* daten, size_t laenge) {
    char temp[4096];
    if (snprintf(temp, sizeof temp, "%s/.boden.tmp", ordner) >= (int)sizeof temp)
        return ENAMETOOLONG;
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    while (laenge > 0) {
        const ssize_t n = write(fd, daten, laenge);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int fehler = errno;
            close(fd);
            return fehler;
        }
        daten += n;
        laenge -= (size_t)n;
    }
    if (fsync(fd) != 0 || close(fd) != 0) return errno;
    if (rename(temp, ziel) != 0) return errno;
    const int verzeichnis = open(ordner, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (verzeichnis < 0) return errno;
    const int r = fsync(verzeichnis) != 0 ? errno : 0;
    close(verzeichnis);
    return r;
}
