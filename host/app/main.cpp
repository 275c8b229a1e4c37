#include "app/AppDelegate.h"
#include "host/app/Host.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/SaveFaultPlan.h"
#include <cstdlib>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Sheets and their uploads come and go in blocks of hundreds of kilobytes to megabytes (a band of a
    // sheet's rows, a strip of one being read); a fixed threshold keeps each in its own mapping, handed
    // back to the system when freed, instead of letting glibc raise the threshold after the first free and
    // keep the blocks in the heap, where the holes they leave outlive them.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
    CommandLineResult cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::cout << usageText();
        return EXIT_DONE;
    }
    if (!cl.error.empty()) {
        std::cerr << usageText() << "tavok: " << cl.error << "\n";
        return EXIT_BAD_INPUT;
    }
    // Crash and fault drills inject failures into the save's file operations.
    if (const char* plan = std::getenv("TAVOK_SAVE_FAULT"))
        if (!installSaveFaultPlan(plan, std::cerr)) return EXIT_BAD_INPUT;
    std::unique_ptr<tk::Application> app = createApplication();
    if (!app) {
        std::cerr << "tavok: the game could not be created\n";
        return EXIT_FAILURE_OTHER;
    }
    return runHost(cl.options, *app, std::cout, std::cerr);
}
