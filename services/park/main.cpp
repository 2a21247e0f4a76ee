// park-keeper: the park's room keeper (services/park/Keeper.h).
//
//   park-keeper --prepare DIR
//       writes the broker's first dynamic-security file and the keeper's own
//       credentials into DIR (when missing) and exits;
//   park-keeper --dir DIR --broker HOST:PORT --http-port PORT [--batch-ms MS]
//               [--trust-source ADDRESS]...
//       runs the keeper against the broker, with the sign-up address
//       http://127.0.0.1:PORT/signup, until SIGTERM; a room's events wait
//       MS milliseconds (10) for others to join their batch; sign-ups from a
//       trusted address are never cooled down after a cut-off (players who
//       share it: a proxy, a test rig on loopback).
#include <signal.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "services/park/Keeper.h"

int main(int argc, char** argv) {
    CLI::App cli{"park-keeper: the park's room keeper"};
    std::string prepare, dir, broker = "127.0.0.1:1883";
    park::KeeperOptions options;
    cli.add_option("--prepare", prepare, "write the broker's first security file into this folder and exit");
    cli.add_option("--dir", dir, "the folder with the keeper's credentials");
    cli.add_option("--broker", broker, "the broker, host:port");
    cli.add_option("--http-port", options.httpPort, "the port of the sign-up address");
    double batchMs = options.batchDelay * 1000.0;
    cli.add_option("--batch-ms", batchMs, "how long a member's events wait for others to join their batch")
        ->check(CLI::Range(0.0, 1000.0));
    cli.add_option("--trust-source", options.trustedSources,
                   "an address whose sign-ups a cut-off client does not cool down (several players share it)");
    CLI11_PARSE(cli, argc, argv);

    if (!prepare.empty()) {
        std::string error;
        if (!park::PrepareDirectory(prepare, error)) {
            std::cerr << "park-keeper: " << error << "\n";
            return 1;
        }
        return 0;
    }
    size_t colon = broker.rfind(':');
    if (dir.empty() || colon == std::string::npos || options.httpPort <= 0) {
        std::cerr << "park-keeper: give --dir, --broker HOST:PORT and --http-port\n";
        return 2;
    }
    options.dir = dir;
    options.batchDelay = batchMs / 1000.0;
    options.brokerHost = broker.substr(0, colon);
    options.brokerPort = std::atoi(broker.c_str() + colon + 1);

    // Every thread inherits the mask; the keeper's watcher takes the signals.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);

    park::Keeper keeper(options);
    return keeper.Run();
}
