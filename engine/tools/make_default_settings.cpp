// Lays out the settings files that ship with the program in the given application
// directory: make_default_settings <application directory>

#include "engine/settings/DeliveredSettings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <application directory>\n", argv[0]);
        return 2;
    }
    if (!WriteDeliveredSettings(argv[1])) {
        std::fprintf(stderr, "%s: cannot write the settings files in %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
