// farm-remote-config: the remote-configuration service the game asks for its
// purchase event and other switches, on this machine only. Every GET answers
// the values file, read again each time, so a test may change it between fetches.
//
//   farm-remote-config --values values.json --port 0 --port-file PORT
//
// The file is one JSON object of KEY: TEXT (numbers and booleans are sent as
// their text).
#include <CLI/CLI.hpp>

#include "services/remoteconfig/RemoteConfigService.h"


int main(int argc, char** argv) {
    CLI::App cli{"farm-remote-config: the game's remote configuration, on this machine only"};
    int port = 5005;
    std::string portFile, values;
    cli.add_option("--port", port, "the loopback port; 0 takes a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "write the port here once listening");
    cli.add_option("--values", values, "the JSON object of KEY: TEXT to answer")->required();
    CLI11_PARSE(cli, argc, argv);
    standin::PrepareProcess();
    standin::LoopbackServer server([values](const standin::Request& r) {
        if (r.method != "GET") return standin::Response{405, R"({"error":"GET only"})", "application/json"};
        return farmremote::Answer(values);
    });
    return standin::Serve(server, "farm-remote-config", port, portFile);
}
