// modemsim: the simulated card on two pseudo-terminals, driven from the console.
#include "modemsim/card/Scenario.h"
#include "modemsim/card/SimulatedCard.h"
#include "modemsim/control/ControlConsole.h"
#include "modemsim/transport/CardPorts.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The scenario names come from Scenario::names(), so the text always matches what --scenario
// accepts.
void usage()
{
    std::cout << "usage: modemsim [--scenario NAME] [--link PREFIX]\n"
                 "  --scenario NAME  start in a named scenario:";
    for (const std::string& name : modemsim::Scenario::names())
        std::cout << " " << name;
    std::cout << "\n  --link PREFIX    keep symbolic links PREFIX.at and PREFIX.data to the ports\n"
                 "Then type commands on standard input (help lists them).\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string scenario = "ready";
    std::string linkPrefix;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An unknown scenario name, a missing argument or an unknown option all end in the usage
        // text: exit code 0 for --help, 2 for anything else.
        if (arg == "--scenario" && i + 1 < argc && modemsim::Scenario::exists(argv[i + 1])) {
            scenario = argv[++i];
        } else if (arg == "--link" && i + 1 < argc) {
            linkPrefix = argv[++i];
        } else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }

    // Signals are taken by the main thread alone, so every thread started below blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait() below also needs the signals blocked in the main thread itself, or they would be
    // handled by their default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    modemsim::SimulatedCard card(scenario);
    modemsim::CardPorts ports(card, linkPrefix);
    // Serialises output from the console thread and the plug hook so that their texts do not
    // interleave.
    std::mutex outputMutex;
    const auto say = [&](const std::string& text) {
        std::lock_guard lock(outputMutex);
        std::cout << text << std::flush;
    };

    std::string report;
    // A failure to open the ports ends the program with code 1 before any console starts.
    if (!ports.open(&report)) {
        std::cerr << "modemsim: " << report << "\n";
        return 1;
    }
    say("modemsim: scenario " + scenario + "\n" + report);

    // Pulling the card closes the ports; plugging it back reopens them and prints what open()
    // reported.
    modemsim::ControlConsole console(card, [&](bool plugged) {
        if (!plugged) {
            ports.close();
            return;
        }
        std::string opened;
        ports.open(&opened);
        say(opened);
    });

    std::thread([&] {
        std::string line;
        bool quit = false;
        while (!quit && std::getline(std::cin, line)) {
            // Blank lines are skipped without an error.
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            std::string error;
            const auto cmd = modemsim::parseControlCommand(line, &error);
            if (!cmd) {
                say("modemsim: " + error + "\n");
                continue;
            }
            // Quit is never passed to the console; it ends the loop and stops the process through
            // the same signal a user would send.
            quit = cmd->kind == modemsim::ControlCommand::Kind::Quit;
            if (!quit)
                say(console.execute(*cmd));
        }
        // Without a console (stdin closed) the card keeps serving until it is stopped.
        if (quit)
            kill(getpid(), SIGTERM);
    }).detach();

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives, from outside or from the console's quit.
    sigwait(&stopSignals, &signal);
    ports.close();
    // _Exit ends the process without running destructors, so the detached console thread, perhaps
    // still blocked in getline, never sees the objects it refers to torn down.
    std::_Exit(0);
}
