// farm-ads: the local ad network the game's rewarded videos come from.
//
//   farm-ads --port 0 --port-file PORT [--fill admob=empty,placement=fill] [--video-seconds 5] [--admin]
#include <iostream>

#include <CLI/CLI.hpp>

#include "services/ads/AdService.h"

int main(int argc, char** argv) {
    CLI::App cli{"farm-ads: the game's ad networks, on this machine only"};
    farmads::Options o;
    // Used when the flag is absent; 0 asks for a free port, and --port-file then tells a script
    // which one it got.
    int port = 5003;
    std::string portFile, fill;
    cli.add_option("--port", port, "the loopback port; 0 takes a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "write the port here once listening");
    cli.add_option("--fill", fill, "what each network fills requests with: admob=M,placement=M (fill, empty, error)");
    cli.add_option("--video-seconds", o.videoSeconds, "how long a video lasts")->check(CLI::Range(0.5, 600.0));
    cli.add_flag("--admin", o.admin, "serve the test side /_admin/ (fill, events)");
    // CLI11_PARSE returns from main itself on a bad flag or on --help, so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);
    // Without --fill the defaults in o.fill stay; text ParseFills refuses ends the program with
    // status 2 before a server exists.
    if (!fill.empty() && !farmads::AdService::ParseFills(fill, o.fill)) {
        std::cerr << "farm-ads: --fill takes admob=M,placement=M with M fill, empty or error\n";
        return 2;
    }
    standin::PrepareProcess();
    farmads::AdService service(o);
    // The handler holds the service by reference, so the service is declared first and destroyed
    // last.
    standin::LoopbackServer server([&service](const standin::Request& r) { return service.Handle(r); });
    return standin::Serve(server, "farm-ads", port, portFile, o.admin ? " (test side on)" : "");
}
