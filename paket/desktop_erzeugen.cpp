// Prints the desktop entry, or writes it to the file named as the only argument.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "paket/desktop.h"

int main(int argc, char** argv) {
    const std::string eintrag = desktop_eintrag();
    if (argc < 2) {
        std::cout << eintrag;
        return std::cout.good() ? 0 : 1;
    }
    std::ofstream datei(argv[1], std::ios::binary | std::ios::trunc);
    datei << eintrag;
    datei.close();
    if (!datei) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
